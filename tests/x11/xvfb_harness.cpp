#include "tests/x11/xvfb_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cstring>

namespace gw {

namespace {

// Starts Xvfb on display number n; false when that display is taken (the server exits).
bool TryDisplay(XvfbServer& server, int n, int width, int height) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (pid == 0) {
        close(pipeFds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        const std::string display = ":" + std::to_string(n);
        const std::string fd = std::to_string(pipeFds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        // Without -noreset the server closes its sockets while it resets after its last client
        // leaves.
        execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-noreset", "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    char number[16] = {0};
    ssize_t got = read(pipeFds[0], number, sizeof number - 1);
    close(pipeFds[0]);
    if (got <= 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return false;
    }
    server.Pid = pid;
    server.Name = ":" + std::string(number, std::strcspn(number, "\n"));
    return true;
}

// Whether a client can connect, allowing a loaded machine a moment.
bool Reachable(const XvfbServer& server) {
    for (int tries = 0; tries < 30; ++tries) {
        if (Display* display = XOpenDisplay(server.Name.c_str())) {
            XCloseDisplay(display);
            return true;
        }
        if (waitpid(server.Pid, nullptr, WNOHANG) == server.Pid) return false;
        usleep(100 * 1000);
    }
    return false;
}

}  // namespace

// A display chosen by the server itself (-displayfd alone) takes no lock file. Each display is
// named here instead, so the server takes the display's lock and refuses one in use; a server
// that announced its number and still takes no client (seen when many test programs start
// servers at once) is stopped and another display tried.
bool StartXvfb(XvfbServer& server, int width, int height) {
    const int first = static_cast<int>(getpid() % 400);
    for (int k = 0; k < 400; ++k) {
        if (!TryDisplay(server, 100 + (first + k) % 400, width, height)) continue;
        if (Reachable(server)) return true;
        StopXvfb(server);
    }
    return false;
}

void StopXvfb(XvfbServer& server) {
    if (server.Pid > 0) {
        kill(server.Pid, SIGTERM);
        waitpid(server.Pid, nullptr, 0);
    }
    server.Pid = 0;
}

}  // namespace gw
