/*
 * Runs Xvfb, and openbox when asked, as child processes and starts other programs on that display.
 * The display number comes back from Xvfb through a pipe, and later children get it as DISPLAY.
 * start() hands out the object only once the server, and the window manager if wanted, have
 * answered; on failure the half-built object's destructor ends what was already running. Children
 * must be waited for by whoever holds their id: run() does so itself, the destructor does it for
 * those the object records, and callers do it through endProcess() for the ids they were given.
 */
#include "tests/e2e/XvfbDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this.
extern char** environ;

namespace desktop::testing {

namespace {

    // Applies to Xvfb and to openbox separately, so start() may take twice as long.
    constexpr int StartTimeoutMs = 10000;

    // Starts `command` with DISPLAY set to `display` (unless empty) and
    // `actions` applied; the process id, or -1.
    pid_t spawn(const std::vector<std::string>& command, const std::string& display,
        const posix_spawn_file_actions_t* actions, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable) {
            // An inherited DISPLAY is left out, so that the one added below does not stand beside
            // a second.
            if (display.empty() || std::string_view(*variable).rfind("DISPLAY=", 0) != 0)
                variables.push_back(*variable);
        }
        if (!display.empty())
            variables.push_back("DISPLAY=" + display);
        variables.insert(variables.end(), extra.begin(), extra.end());
        // The pointers reach into `variables`, which must not grow from here on: growing could
        // move the strings.
        std::vector<char*> envp;
        for (auto& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        // The argument array needs writable characters, which the const `command` cannot give.
        std::vector<std::string> copies = command;
        std::vector<char*> argv;
        for (auto& argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        // Failure comes back as an error number, not through errno.
        if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
            return -1;
        return pid;
    }

    // Reads the display number Xvfb writes once it accepts clients.
    std::string readDisplayNumber(int fd)
    {
        std::string text;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
        while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd entry { fd, POLLIN, 0 };
            // The short poll lets the loop look at the deadline again; a plain read could block
            // for good.
            if (poll(&entry, 1, 100) <= 0)
                continue;
            char buffer[32];
            ssize_t count = read(fd, buffer, sizeof buffer);
            // Zero means that the write end is closed, as when Xvfb has exited.
            if (count <= 0)
                break;
            text.append(buffer, size_t(count));
        }
        size_t end = text.find('\n');
        // The number counts only with its line end: "99\n" gives "99", while a lone "9" may be
        // half a number and gives nothing.
        return end == std::string::npos || end == 0 ? std::string() : text.substr(0, end);
    }

}

void endProcess(int pid)
{
    // kill() takes 0 and negative ids for whole groups of processes, so the -1 of a process that
    // never started must not reach it.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Looks for an executable entry in each PATH directory. Empty entries are skipped, and without
// PATH nothing is found.
bool hasProgram(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream directories(path ? path : "");
    for (std::string directory; std::getline(directories, directory, ':');) {
        if (!directory.empty() && access((directory + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

bool XvfbDisplay::launch(const std::vector<std::string>& command, const std::string& outputPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes to the file, which is emptied first; standard error stays the
    // test's own.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = spawn(command, m_name, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // Recorded so that the destructor ends it.
    if (pid > 0)
        m_launched.push_back(pid);
    return pid > 0;
}

std::unique_ptr<XvfbDisplay> XvfbDisplay::start(int width, int height, WindowManager manager, std::string& error)
{
    if (!hasProgram("Xvfb")) {
        error = "Xvfb is not installed (Debian package xvfb)";
        return nullptr;
    }
    if (manager == WindowManager::Openbox && !hasProgram("openbox")) {
        error = "openbox is not installed (Debian package openbox)";
        return nullptr;
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = "no pipe for Xvfb";
        return nullptr;
    }
    // Only the read end is closed in the child. Xvfb needs the write end under its own number,
    // which -displayfd names.
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::unique_ptr<XvfbDisplay> display(new XvfbDisplay);
    // Without -noreset the server would reset when its last client leaves, as can happen between
    // two short-lived clients.
    display->m_server
        = spawn({ "Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                    std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset" },
            {}, &actions);
    // With this copy open, the read would not see the end of the pipe if Xvfb exited early, and
    // would wait out the whole time.
    close(pipeFds[1]);
    std::string number = display->m_server > 0 ? readDisplayNumber(pipeFds[0]) : std::string();
    close(pipeFds[0]);
    if (number.empty()) {
        posix_spawn_file_actions_destroy(&actions);
        error = "Xvfb did not start";
        return nullptr;
    }
    display->m_name = ":" + number;
    if (manager == WindowManager::Openbox) {
        display->m_manager = spawn({ "openbox", "--sm-disable" }, display->m_name, &actions);
        // A started process is not enough: programs shown before openbox manages the display would
        // miss what it does for windows.
        if (display->m_manager <= 0 || !display->waitForWindowManager(StartTimeoutMs)) {
            posix_spawn_file_actions_destroy(&actions);
            error = "openbox did not start";
            return nullptr;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return display;
}

// The programs go first, the latest started before the others, then the window manager, and the
// server last, so that no client loses its display while running. Ids of -1 are passed over.
XvfbDisplay::~XvfbDisplay()
{
    for (auto pid = m_launched.rbegin(); pid != m_launched.rend(); ++pid)
        endProcess(*pid);
    endProcess(m_manager);
    endProcess(m_server);
}

// A window manager that follows the desktop conventions names its check
// window on the root.
bool XvfbDisplay::waitForWindowManager(int timeoutMs) const
{
    Display* connection = XOpenDisplay(m_name.c_str());
    if (!connection)
        return false;
    // False creates the atom if it is not there yet, so this works before openbox has named it.
    Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
    bool found = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!found && std::chrono::steady_clock::now() < deadline) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        // Asks for a single window id. A missing property, or one of another type, gives no items,
        // and the loop tries again.
        XGetWindowProperty(connection, DefaultRootWindow(connection), check, 0, 1, False, XA_WINDOW, &type, &format,
            &items, &left, &data);
        found = items > 0;
        if (data)
            XFree(data);
        if (!found)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(connection);
    return found;
}

// The id is not recorded here, so the destructor leaves this process alone and the caller has to
// end it.
int XvfbDisplay::launch(const std::vector<std::string>& command, const std::vector<std::string>& variables) const
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = spawn(command, m_name, &actions, variables);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int XvfbDisplay::run(const std::vector<std::string>& command, std::string* output) const
{
    int pipeFds[2];
    // Both ends close in the child on exec; the copy made as descriptor 1 stays open and is its
    // only hold on the pipe.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    pid_t pid = spawn(command, m_name, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The loop below ends only when no write end is left open, this one included.
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    // Reading comes before waiting, since a child that fills the pipe would otherwise block and
    // never exit.
    for (ssize_t count; (count = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        text.append(buffer, size_t(count));
    }
    close(pipeFds[0]);
    // `output` is left untouched when the command did not start.
    if (pid <= 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (output)
        *output = text;
    // A command killed by a signal gives -1, just as one that did not start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}
