#include "tests/x11/xvfb_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace gw {

bool StartXvfb(XvfbServer& server, int width, int height) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    server.Pid = fork();
    if (server.Pid == 0) {
        close(pipeFds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::string fd = std::to_string(pipeFds[1]);
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    char number[16] = {0};
    ssize_t n = read(pipeFds[0], number, sizeof number - 1);
    close(pipeFds[0]);
    if (n <= 0) return false;
    server.Name = ":" + std::string(number, std::strcspn(number, "\n"));
    return true;
}

void StopXvfb(XvfbServer& server) {
    if (server.Pid > 0) {
        kill(server.Pid, SIGTERM);
        waitpid(server.Pid, nullptr, 0);
    }
    server.Pid = 0;
}

}  // namespace gw
