// A private Xvfb display for the tests that need a server.
#pragma once
#include <sys/types.h>

#include <string>

namespace gw {

struct XvfbServer {
    pid_t Pid = 0;
    std::string Name;  // ":N"
};

// Starts Xvfb on a free display of width x height x 24; false when it cannot.
bool StartXvfb(XvfbServer& server, int width, int height);
void StopXvfb(XvfbServer& server);

}  // namespace gw
