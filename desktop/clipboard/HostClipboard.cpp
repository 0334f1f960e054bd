#include "desktop/clipboard/HostClipboard.h"

#include "desktop/Screenshot.h"
#include "desktop/clipboard/DibPixels.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Clipboard.h"
#include "platform/user/User.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace desktop {

namespace {

    bool isSet(const char* value)
    {
        return value && *value;
    }

    // The tool's path as the shell would find it, or nothing.
    std::string findTool(const EnvironmentLookup& environment, const std::string& tool)
    {
        const char* path = environment("PATH");
        std::string dirs = isSet(path) ? path : "/usr/local/bin:/usr/bin:/bin";
        size_t start = 0;
        while (start <= dirs.size()) {
            size_t end = dirs.find(':', start);
            if (end == std::string::npos)
                end = dirs.size();
            std::string dir = end > start ? dirs.substr(start, end - start) : ".";
            std::string candidate = dir + "/" + tool;
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
            start = end + 1;
        }
        return {};
    }

    // Writes everything, without dying of SIGPIPE when the reader has gone.
    bool sendAll(int socket, const std::vector<uint8_t>& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }

    class SpawnActions {
    public:
        explicit SpawnActions(int input)
        {
            posix_spawn_file_actions_init(&m_actions);
            posix_spawn_file_actions_adddup2(&m_actions, input, STDIN_FILENO);
            // xclip talks about every request it serves.
            posix_spawn_file_actions_addopen(&m_actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&m_actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            // The session's window, socket and files stay with the session.
            posix_spawn_file_actions_addclosefrom_np(&m_actions, STDERR_FILENO + 1);
        }
        ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
        SpawnActions(const SpawnActions&) = delete;
        SpawnActions& operator=(const SpawnActions&) = delete;
        const posix_spawn_file_actions_t* get() const { return &m_actions; }

    private:
        posix_spawn_file_actions_t m_actions;
    };

}

std::unique_ptr<HostClipboard> HostClipboard::forEnvironment(const EnvironmentLookup& environment, std::ostream& err)
{
    bool wayland = isSet(environment("WAYLAND_DISPLAY"));
    bool x11 = isSet(environment("DISPLAY"));
    std::string wlCopy = wayland ? findTool(environment, "wl-copy") : std::string();
    if (!wlCopy.empty()) {
        return std::unique_ptr<HostClipboard>(
            new HostClipboard("wl-copy", { wlCopy, "--foreground", "--type", "image/png" }, err));
    }
    if (x11) {
        std::string xclip = findTool(environment, "xclip");
        std::vector<std::string> command;
        if (!xclip.empty())
            command = { xclip, "-quiet", "-selection", "clipboard", "-target", "image/png", "-in" };
        return std::unique_ptr<HostClipboard>(new HostClipboard("xclip", std::move(command), err));
    }
    if (wayland)
        return std::unique_ptr<HostClipboard>(new HostClipboard("wl-copy", {}, err));
    return nullptr;
}

HostClipboard::HostClipboard(std::string toolName, std::vector<std::string> command, std::ostream& err)
    : m_toolName(std::move(toolName))
    , m_command(std::move(command))
    , m_err(err)
{
}

HostClipboard::~HostClipboard()
{
    withdraw();
}

void HostClipboard::update()
{
    HANDLE dib = user::Clipboard::the().peek(CF_DIB);
    std::optional<Pixels> pixels;
    if (dib) {
        pixels = pixelsOfPackedDib(static_cast<const uint8_t*>(GlobalLock(dib)), GlobalSize(dib));
        GlobalUnlock(dib);
    }
    std::vector<uint8_t> png;
    if (!pixels || !encodePng(pixels->rgb.data(), pixels->width, pixels->height, png)) {
        withdraw();
        return;
    }
    offer(png);
}

void HostClipboard::offer(const std::vector<uint8_t>& png)
{
    withdraw();
    if (m_command.empty()) {
        if (!m_toldMissing)
            m_err << "orven: " << m_toolName << " is not installed: pictures stay on the session's own clipboard\n";
        m_toldMissing = true;
        return;
    }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        m_err << "orven: cannot offer the picture to the desktop: " << std::strerror(errno) << "\n";
        return;
    }
    std::vector<char*> argv;
    for (std::string& argument : m_command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int failure = -1;
    {
        SpawnActions actions(ends[0]);
        failure = posix_spawn(&pid, m_command[0].c_str(), actions.get(), nullptr, argv.data(), environ);
    }
    close(ends[0]);
    if (failure != 0) {
        close(ends[1]);
        m_err << "orven: cannot start " << m_toolName << ": " << std::strerror(failure) << "\n";
        return;
    }
    // The tool owns the desktop's clipboard once it has read the whole image.
    bool fed = sendAll(ends[1], png);
    close(ends[1]);
    m_server = pid;
    if (!fed)
        withdraw();
}

void HostClipboard::withdraw()
{
    if (m_server <= 0)
        return;
    kill(m_server, SIGTERM);
    while (waitpid(m_server, nullptr, 0) < 0 && errno == EINTR) { }
    m_server = -1;
}

}
