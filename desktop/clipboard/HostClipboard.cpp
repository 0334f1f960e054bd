/*
 * Offers the session's picture to the host's desktop through a child process that acts as
 * clipboard server. forEnvironment settles which helper and tool can be used; update() ends the
 * previous server, encodes the picture and starts the helper or else the tool. A started helper is
 * unconfirmed as long as m_helperAnswer holds a socket, and tend() must be called repeatedly to
 * settle that. m_server is the one child being tracked, so withdraw() has to come before another
 * start, or the old process would be neither ended nor reaped.
 */
#include "desktop/clipboard/HostClipboard.h"

#include "desktop/Screenshot.h"
#include "desktop/clipboard/ClipboardOffer.h"
#include "desktop/clipboard/DibPixels.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Clipboard.h"
#include "platform/user/User.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace desktop {

namespace {

    // A variable that is set but empty counts as not set.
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
        // With `<=`, a colon at the end of the path still yields its last, empty entry.
        while (start <= dirs.size()) {
            size_t end = dirs.find(':', start);
            if (end == std::string::npos)
                end = dirs.size();
            // An empty entry in PATH means the current directory, as it does to the shell.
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
            // The bytes sent before a failure are not reported, so the caller has to treat the
            // whole transfer as lost.
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }

    enum class ServerErrors { Discarded, Shown };

    // Owns the file actions for one child. They are carried out in the order they are added:
    // `input` must be duplicated onto standard input before the last action closes every
    // descriptor above standard error, `input` itself among them. The copy made by dup2 stays open
    // across the exec although the socket was created with SOCK_CLOEXEC.
    class SpawnActions {
    public:
        SpawnActions(int input, ServerErrors errors)
        {
            posix_spawn_file_actions_init(&m_actions);
            posix_spawn_file_actions_adddup2(&m_actions, input, STDIN_FILENO);
            // xclip talks about every request it serves.
            posix_spawn_file_actions_addopen(&m_actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            if (errors == ServerErrors::Discarded)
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

    // Starts `command` reading from `input`; its process id, or -1 with the
    // reason in `failure`.
    pid_t startServer(std::vector<std::string> command, int input, ServerErrors errors, int& failure)
    {
        // The pointers lead into the strings of `command`, which is a copy of the function's own
        // and outlives the spawn. It must hold at least the program's path.
        std::vector<char*> argv;
        for (std::string& argument : command)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        SpawnActions actions(input, errors);
        // posix_spawn returns its error number instead of setting errno, which is why the reason
        // travels in `failure`.
        failure = posix_spawn(&pid, command[0].c_str(), actions.get(), nullptr, argv.data(), environ);
        return failure == 0 ? pid : -1;
    }

    // GTK on a loaded machine may take a while to reach the display.
    constexpr auto HelperPatience = std::chrono::seconds(10);

    enum class Answer { NotYet, Held, Failed };

    // The helper's one byte on `socket` once it holds the selection; the
    // end of the socket without it when it could not.
    Answer answerOn(int socket)
    {
        pollfd wanted { socket, POLLIN, 0 };
        // A timeout of zero makes this a look without waiting; a signal merely repeats it.
        int ready;
        while ((ready = poll(&wanted, 1, 0)) < 0 && errno == EINTR) { }
        if (ready == 0)
            return Answer::NotYet;
        char byte;
        // A closed socket also counts as ready, but recv then returns 0, so a helper that exits
        // without answering is told apart from one that is still starting.
        return ready == 1 && recv(socket, &byte, 1, MSG_DONTWAIT) == 1 ? Answer::Held : Answer::Failed;
    }

    // orven-clipboard, installed in the folder of the `orven` binary; empty
    // when it is not there.
    std::string helperBesideSession()
    {
        std::error_code failed;
        std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
        if (failed)
            return {};
        std::filesystem::path helper = self.parent_path() / "orven-clipboard";
        return access(helper.c_str(), X_OK) == 0 ? helper.string() : std::string();
    }

}

// Wayland with wl-copy found comes first. With both displays set and no wl-copy, the X11 branch is
// taken. An object is made even when no tool is found, so that the first picture offered can
// report what is missing; null is left for an environment with neither display.
std::unique_ptr<HostClipboard> HostClipboard::forEnvironment(const EnvironmentLookup& environment, std::ostream& err)
{
    bool wayland = isSet(environment("WAYLAND_DISPLAY"));
    bool x11 = isSet(environment("DISPLAY"));
    std::string wlCopy = wayland ? findTool(environment, "wl-copy") : std::string();
    if (!wlCopy.empty()) {
        return std::unique_ptr<HostClipboard>(
            new HostClipboard({}, "wl-copy", { wlCopy, "--foreground", "--type", "image/png" }, err));
    }
    if (x11) {
        std::string xclip = findTool(environment, "xclip");
        std::vector<std::string> command;
        if (!xclip.empty())
            command = { xclip, "-quiet", "-selection", "clipboard", "-target", "image/png", "-in" };
        return std::unique_ptr<HostClipboard>(
            new HostClipboard(helperBesideSession(), "xclip", std::move(command), err));
    }
    if (wayland)
        return std::unique_ptr<HostClipboard>(new HostClipboard({}, "wl-copy", {}, err));
    return nullptr;
}

HostClipboard::HostClipboard(
    std::string helper, std::string toolName, std::vector<std::string> command, std::ostream& err)
    : m_helper(std::move(helper))
    , m_toolName(std::move(toolName))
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
    // The old offer goes first, so every early return below leaves the host without an outdated
    // picture.
    withdraw();
    HANDLE dib = user::Clipboard::the().peek(CF_DIB);
    if (!dib)
        return;
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(dib));
    std::optional<Pixels> pixels = pixelsOfPackedDib(bytes, GlobalSize(dib));
    std::optional<std::vector<uint8_t>> bitmapFile = bitmapFileOfPackedDib(bytes, GlobalSize(dib));
    // Both results are copies, so the block can be unlocked before the slower PNG encoding. A
    // failed lock needs no test of its own, since the DIB functions return nothing for a null
    // pointer.
    GlobalUnlock(dib);
    std::vector<uint8_t> png;
    if (!pixels || !bitmapFile || !encodePng(pixels->rgb.data(), pixels->width, pixels->height, png))
        return;
    if (!m_helper.empty() && offerThroughHelper(png, *bitmapFile))
        return;
    if (!m_helper.empty())
        helperFailed();
    offerThroughTool(png);
}

// The helper is started and fed at once; whether it took the selection is
// heard later, so that the session never waits on GTK's start.
bool HostClipboard::offerThroughHelper(const std::vector<uint8_t>& png, const std::vector<uint8_t>& bitmapFile)
{
    std::vector<uint8_t> offer;
    int ends[2];
    if (!encodeOffer({ { "image/png", png }, { "image/bmp", bitmapFile } }, offer)
        || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    int failure = 0;
    m_server = startServer({ m_helper }, ends[0], ServerErrors::Shown, failure);
    // The child has its own copy of this end. Were ours left open, the helper's exit would not
    // show as the end of the socket, and tend() would have to wait out the deadline.
    close(ends[0]);
    // Shutting down just the writing side ends the helper's input while the same socket stays open
    // for its answer.
    if (m_server <= 0 || !sendAll(ends[1], offer) || shutdown(ends[1], SHUT_WR) != 0) {
        close(ends[1]);
        withdraw();
        return false;
    }
    m_helperAnswer = ends[1];
    m_helperDeadline = std::chrono::steady_clock::now() + HelperPatience;
    // Kept so that tend() can still feed the tool if the helper fails later.
    m_pendingPng = png;
    return true;
}

void HostClipboard::tend()
{
    if (m_helperAnswer < 0) {
        // A server that ended when another program took the clipboard.
        if (m_server > 0 && waitpid(m_server, nullptr, WNOHANG) == m_server)
            m_server = -1;
        return;
    }
    Answer answer = answerOn(m_helperAnswer);
    // Past the deadline, silence is treated like a failure and goes on to the fallback below.
    if (answer == Answer::NotYet && std::chrono::steady_clock::now() < m_helperDeadline)
        return;
    if (answer == Answer::Held) {
        // Closes the answer socket and drops the spare PNG, while the helper keeps running as
        // m_server.
        stopWaitingForHelper();
        return;
    }
    // Must be taken before withdraw(), which clears m_pendingPng through stopWaitingForHelper().
    std::vector<uint8_t> png = std::move(m_pendingPng);
    withdraw();
    helperFailed();
    offerThroughTool(png);
}

void HostClipboard::helperFailed()
{
    if (!m_toldHelperFailed)
        m_err << "orven: orven-clipboard cannot offer the picture on this display: offering it as image/png alone\n";
    m_toldHelperFailed = true;
}

void HostClipboard::offerThroughTool(const std::vector<uint8_t>& png)
{
    // Told once per object, since this is reached again with each new picture.
    if (m_command.empty()) {
        if (!m_toldMissing)
            m_err << "orven: " << m_toolName << " is not installed: pictures stay on the session's own clipboard\n";
        m_toldMissing = true;
        return;
    }
    int ends[2];
    // A socket pair rather than a pipe, because sendAll() relies on send() and its MSG_NOSIGNAL
    // flag, which work on sockets alone.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        m_err << "orven: cannot offer the picture to the desktop: " << std::strerror(errno) << "\n";
        return;
    }
    int failure = 0;
    pid_t pid = startServer(m_command, ends[0], ServerErrors::Discarded, failure);
    close(ends[0]);
    if (pid < 0) {
        close(ends[1]);
        m_err << "orven: cannot start " << m_toolName << ": " << std::strerror(failure) << "\n";
        return;
    }
    // The tool owns the desktop's clipboard once it has read the whole image.
    bool fed = sendAll(ends[1], png);
    // Closing our end is what tells the tool that the image is complete.
    close(ends[1]);
    // Recorded before the result is looked at, so that withdraw() can end and reap a tool that got
    // only part of the image.
    m_server = pid;
    if (!fed)
        withdraw();
}

void HostClipboard::stopWaitingForHelper()
{
    // May be called when nothing is awaited, as withdraw() does on every call.
    if (m_helperAnswer >= 0)
        close(m_helperAnswer);
    m_helperAnswer = -1;
    m_pendingPng.clear();
}

void HostClipboard::withdraw()
{
    stopWaitingForHelper();
    if (m_server <= 0)
        return;
    kill(m_server, SIGTERM);
    // Waits until the child is gone, so the old server cannot overlap with the next one and leaves
    // no zombie. An interrupted wait is repeated.
    while (waitpid(m_server, nullptr, 0) < 0 && errno == EINTR) { }
    m_server = -1;
}

}
