#include "tests/e2e/XvfbDisplay.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace desktop::testing {

namespace {

    constexpr int StartTimeoutMs = 10000;

    // The display number Xvfb writes, with a line feed, once it accepts
    // connections.
    std::string readDisplayNumber(int fd)
    {
        std::string number;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
        while (number.empty() || number.back() != '\n') {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd entry { fd, POLLIN, 0 };
            if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0)
                return {};
            char buffer[16];
            ssize_t count = read(fd, buffer, sizeof buffer);
            if (count <= 0)
                return {};
            number.append(buffer, static_cast<size_t>(count));
        }
        number.pop_back();
        return number;
    }

}

XvfbDisplay::XvfbDisplay()
{
    int ready[2];
    // The writing end stays open across exec even where it already is 3.
    if (pipe(ready) != 0)
        return;
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char program[] = "Xvfb";
    char displayFd[] = "-displayfd";
    char fd[] = "3";
    char noTcp[] = "-nolisten";
    char tcp[] = "tcp";
    char screen[] = "-screen";
    char zero[] = "0";
    char size[] = "640x480x24";
    char* argv[] = { program, displayFd, fd, noTcp, tcp, screen, zero, size, nullptr };
    if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    if (m_pid > 0) {
        std::string number = readDisplayNumber(ready[0]);
        if (!number.empty())
            m_name = ":" + number;
    }
    close(ready[0]);
}

XvfbDisplay::~XvfbDisplay()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

}
