/*
 * Lets a second start of the command ask a session already running on the same display to do the
 * work, over a local socket. Both sides derive the socket's path from the user's runtime directory
 * and an identity of the display. The starting side checks the directory and the peer, sends one
 * line and waits a bounded time for one of two replies. The running side binds the socket,
 * collects requests without blocking each time poll is called, and returns how many starts were
 * asked for. Sockets of pending requests belong to the listener, which closes them and removes the
 * path when it is destroyed.
 */
#include "desktop/Handover.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace desktop {

namespace {

    // The trailing space is part of the verb, so whatever follows these six bytes up to the
    // newline is the display's identity.
    constexpr std::string_view RequestVerb = "start ";
    // Replies are compared whole, newline included, so one that is cut short counts as no answer.
    constexpr const char* Accepted = "ok\n";
    constexpr const char* ElsewhereReply = "other display\n";
    constexpr int AnswerTimeoutMs = 3000;
    constexpr size_t MaxReply = 64;
    // Longer names of a display are shortened to a digest, so that the
    // socket's path and the request stay small.
    constexpr size_t MaxIdentity = 96;

    // The slash is left out so that an identity stays a single file name, and the space and
    // newline so that it cannot break up the request line.
    bool isPlainIdentityByte(unsigned char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == ':'
            || c == '_' || c == '-';
    }

    // Text that has been through escaped() also contains percent signs, so a received identity may
    // hold them.
    bool isIdentityByte(unsigned char c)
    {
        return isPlainIdentityByte(c) || c == '%';
    }

    // Each byte outside the plain set becomes a percent sign and two hex digits, so "/run/w" gives
    // "%2Frun%2Fw". A percent sign is escaped too, as "%25", which keeps different texts
    // different.
    std::string escaped(std::string_view text)
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : text) {
            if (isPlainIdentityByte(c)) {
                out += static_cast<char>(c);
                continue;
            }
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    }

    // FNV-1a: the same text gives the same digest in every process.
    std::string digestOf(std::string_view text)
    {
        uint64_t hash = 0xcbf29ce484222325ull;
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 0x100000001b3ull;
        }
        // Sixteen hex digits and the terminating null.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        return hex;
    }

    std::string variable(const EnvironmentLookup& environment, const char* name)
    {
        const char* value = environment(name);
        return value ? std::string(value) : std::string();
    }

    // [protocol/]host:display[.screen]; "unix" and no host both mean this
    // machine's local socket.
    std::string x11Display(std::string display)
    {
        // The last colon is the separator, since the host part may contain colons itself. ":0.1"
        // and "unix:0" both become ":0", and "localhost:10.0" becomes "localhost:10": the screen
        // number is dropped because all screens belong to one display.
        size_t colon = display.rfind(':');
        if (colon == std::string::npos)
            return display;
        std::string host = display.substr(0, colon);
        std::string number = display.substr(colon + 1);
        number = number.substr(0, number.find('.'));
        if (host == "unix" || host == "unix/unix" || host == "unix/")
            host.clear();
        return host + ":" + number;
    }

    std::string directoryOf(const std::string& path)
    {
        // Expects a path with a slash in it, which handoverSocketPath provides; without one the
        // whole path would come back.
        return path.substr(0, path.rfind('/'));
    }

    bool makeAddress(const std::string& path, sockaddr_un& address)
    {
        std::memset(&address, 0, sizeof address);
        address.sun_family = AF_UNIX;
        // A path as long as the field is refused as well, because the terminating null needs a
        // byte.
        if (path.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        return true;
    }

    int64_t steadyMilliseconds()
    {
        using namespace std::chrono;
        // The steady clock does not jump when the system time is set, so deadlines made from it
        // keep their length.
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    // Sends a short text whole or not at all, without waiting: a fresh
    // socket always has room for it.
    bool sendAll(int socket, std::string_view text)
    {
        // MSG_NOSIGNAL turns a peer that has hung up into an error here; otherwise SIGPIPE would
        // end the process.
        ssize_t count = ::send(socket, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        return count == static_cast<ssize_t>(text.size());
    }

    // One line from the session, waiting at most `timeoutMs` in all.
    std::string receiveLine(int socket, int timeoutMs)
    {
        std::string received;
        int64_t deadline = steadyMilliseconds() + timeoutMs;
        while (received.size() < MaxReply && received.find('\n') == std::string::npos) {
            int64_t left = deadline - steadyMilliseconds();
            pollfd entry { socket, POLLIN, 0 };
            // Each wait gets only what is left of the total, so a peer that sends byte by byte
            // cannot stretch the timeout.
            if (left <= 0 || ::poll(&entry, 1, static_cast<int>(left)) <= 0)
                break;
            char buffer[MaxReply];
            // Asking only for the space still open keeps the text within MaxReply. With 10 bytes
            // received, at most 54 more are read.
            ssize_t count = ::read(socket, buffer, sizeof buffer - received.size());
            if (count <= 0)
                break;
            received.append(buffer, static_cast<size_t>(count));
        }
        // May be empty or lack its newline after a timeout, an error or a hang-up; the caller
        // tells this by comparing the whole text.
        return received;
    }

    // The directory of the socket must be this user's own, a real
    // directory that nobody else can enter: a socket in any other one may
    // have been put there by someone else.
    std::string privacyProblem(const std::string& directory, const struct stat& info)
    {
        // The callers fill info with lstat, so a symbolic link is refused here even if it leads to
        // a directory.
        if (!S_ISDIR(info.st_mode))
            return directory + " is not a directory";
        if (info.st_uid != ::getuid())
            return directory + " belongs to another user (uid " + std::to_string(info.st_uid) + ")";
        // The permission bits must be exactly 0700; the message also shows the set-id and sticky
        // bits, which do not affect the decision.
        if ((info.st_mode & 0777) != 0700) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
            return directory + " has mode " + mode + ", not 0700";
        }
        return {};
    }

    // Made 0700 when it is missing; an existing one must be private.
    bool ensurePrivateDirectory(const std::string& directory, std::string& error)
    {
        // An existing directory is no failure yet: it goes through the same examination below as
        // one just made.
        if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make " + directory + ": " + std::strerror(errno);
            return false;
        }
        struct stat info;
        if (::lstat(directory.c_str(), &info) != 0) {
            error = "cannot examine " + directory + ": " + std::strerror(errno);
            return false;
        }
        error = privacyProblem(directory, info);
        return error.empty();
    }

    bool peerIsThisUser(int connection, uid_t* peerUser = nullptr)
    {
        // The kernel supplies these credentials, so they do not depend on anything the peer sends.
        ucred peer {};
        socklen_t length = sizeof peer;
        if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
            return false;
        if (peerUser)
            *peerUser = peer.uid;
        return peer.uid == ::getuid();
    }

    // Whether a session answers at the socket: connects and hangs up at once,
    // which the session takes as no request.
    bool someoneListens(const sockaddr_un& address)
    {
        int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (connection < 0)
            return false;
        // A full backlog (EAGAIN) is a live session too.
        bool connected = ::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
            || errno == EAGAIN;
        ::close(connection);
        // A socket file that no process listens on refuses the connection, and this is how
        // bindInPlaceOfStale recognises a leftover.
        return connected;
    }

    // Binds `listener` at the path, taking the place of a socket left
    // behind by a session that ended without tidying up. Whatever else is
    // there stays: a live session's socket, and every file that is not a
    // socket at all.
    bool bindInPlaceOfStale(int listener, const sockaddr_un& address, const std::string& path, std::string& error)
    {
        // Tried twice: first on the path as it is, then after a stale socket has been unlinked,
        // since bind fails on a path that exists.
        auto bindHere = [&] { return ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address); };
        if (bindHere() == 0)
            return true;
        if (errno != EADDRINUSE) {
            error = "cannot listen at " + path + ": " + std::strerror(errno);
            return false;
        }
        struct stat info;
        // lstat looks at the entry itself, so a symbolic link to a socket is not taken for one and
        // stays where it is.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
            error = path + " exists and is not a socket; it is left alone";
            return false;
        }
        if (someoneListens(address)) {
            error = "another session listens at " + path;
            return false;
        }
        ::unlink(path.c_str());
        if (bindHere() == 0)
            return true;
        error = "cannot listen at " + path + ": " + std::strerror(errno);
        return false;
    }

}

// Both sides must arrive at the same text, as it goes into the socket's name and the request. With
// the x11 driver and DISPLAY ":0.0" the result is "x11-:0". An overlay session passes "x11" too
// and so shares its identity with a windowed session on that display.
std::string displayIdentity(std::string_view videoDriver, const EnvironmentLookup& environment)
{
    std::string identity;
    if (videoDriver == "x11")
        identity = "x11-" + x11Display(variable(environment, "DISPLAY"));
    else if (videoDriver == "wayland") {
        std::string name = variable(environment, "WAYLAND_DISPLAY");
        // An unset variable means the default name that Wayland clients use, so both spellings
        // give one identity.
        identity = "wayland-" + (name.empty() ? std::string("wayland-0") : name);
    } else
        identity = videoDriver.empty() ? std::string("none") : std::string(videoDriver);
    identity = escaped(identity);
    // The short form stays under the limit: 16 driver bytes escape to at most 48, and with the
    // dash and 16 digits that makes 65.
    if (identity.size() > MaxIdentity)
        identity = escaped(videoDriver.substr(0, 16)) + "-" + digestOf(identity);
    return identity;
}

std::string handoverSocketPath(const EnvironmentLookup& environment, const std::string& display)
{
    const char* runtime = environment("XDG_RUNTIME_DIR");
    // A relative XDG_RUNTIME_DIR is ignored, since its meaning would change with the working
    // directory of each start. The fallback carries the user id to keep users apart.
    std::string directory = runtime && runtime[0] == '/' ? std::string(runtime)
                                                         : "/tmp/orven-" + std::to_string(::getuid());
    std::string path = directory + "/orven-" + display + ".socket";
    // Only the display's part can be shortened. If the directory alone is too long, makeAddress
    // rejects the path later.
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        path = directory + "/orven-" + digestOf(display) + ".socket";
    return path;
}

// The result decides what the new start does: after NoSession, OtherDisplay and Untrusted it goes
// on to open a session of its own, after Accepted it ends successfully, and after NoAnswer it ends
// with an error.
HandoverOutcome handOverStart(const std::string& socketPath, const std::string& display)
{
    sockaddr_un address;
    if (!makeAddress(socketPath, address))
        return { HandoverResult::NoSession, {} };
    std::string directory = directoryOf(socketPath);
    struct stat info;
    if (::lstat(directory.c_str(), &info) != 0)
        return { HandoverResult::NoSession, {} };
    // Checked before connecting, so that nothing is sent to a socket in a directory open to other
    // users.
    if (std::string problem = privacyProblem(directory, info); !problem.empty())
        return { HandoverResult::Untrusted, problem };
    // Never waits to connect: a session too busy to take connections is
    // one that does not answer.
    int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return { HandoverResult::NoSession, {} };
    if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // Kept before the close, which may change errno. EAGAIN means that the listener's queue is
        // full; other errors, such as a missing or refusing socket, count as no session.
        bool busy = errno == EAGAIN;
        ::close(connection);
        if (busy)
            return { HandoverResult::NoAnswer, "the session at " + socketPath + " takes no connections" };
        return { HandoverResult::NoSession, {} };
    }
    uid_t peer = 0;
    if (!peerIsThisUser(connection, &peer)) {
        ::close(connection);
        return { HandoverResult::Untrusted,
            "the session at " + socketPath + " runs as another user (uid " + std::to_string(peer) + ")" };
    }
    std::string request = std::string(RequestVerb) + display + "\n";
    // A request that could not be sent leaves the reply empty, which ends as NoAnswer below.
    std::string reply = sendAll(connection, request) ? receiveLine(connection, AnswerTimeoutMs) : std::string();
    ::close(connection);
    if (reply == Accepted)
        return { HandoverResult::Accepted, {} };
    if (reply == ElsewhereReply)
        return { HandoverResult::OtherDisplay, {} };
    return { HandoverResult::NoAnswer, "the session at " + socketPath + " did not answer" };
}

// Judges all that has been received so far, so it can be called again as more arrives. "sta" is
// Incomplete, "stop" is Malformed at once, "start x11-:0\n" is Complete with display "x11-:0", and
// "start \n" is Malformed because it names no display.
HandoverRequest readHandoverRequest(std::string_view received)
{
    HandoverRequest request;
    size_t end = received.find('\n');
    std::string_view line = received.substr(0, end);
    // What has come so far must begin the verb or hold it and a display.
    size_t verb = std::min(line.size(), RequestVerb.size());
    bool fits = line.substr(0, verb) == RequestVerb.substr(0, verb)
        && std::all_of(line.begin() + static_cast<std::ptrdiff_t>(verb), line.end(),
            [](char c) { return isIdentityByte(static_cast<unsigned char>(c)); });
    if (!fits) {
        request.state = RequestState::Malformed;
    } else if (end == std::string_view::npos) {
        // A full buffer without a newline is refused here, which also means that serve has room
        // left whenever it reads again.
        request.state = received.size() < MaxHandoverRequest ? RequestState::Incomplete : RequestState::Malformed;
    } else if (line.size() <= RequestVerb.size() || end + 1 != received.size()) {
        // No display, or more than the one line.
        request.state = RequestState::Malformed;
    } else {
        request.state = RequestState::Complete;
        request.display = std::string(line.substr(RequestVerb.size()));
    }
    return request;
}

// A caller may supply its own clock; an empty one is replaced by the steady clock. Deadlines are
// set and checked with the same clock.
HandoverListener::HandoverListener(int socket, std::string path, std::string display, MonotonicClock clock)
    : m_socket(socket)
    , m_path(std::move(path))
    , m_display(std::move(display))
    , m_clock(clock ? std::move(clock) : MonotonicClock(steadyMilliseconds))
{
}

std::unique_ptr<HandoverListener> HandoverListener::listen(
    const std::string& socketPath, std::string display, std::string& error, MonotonicClock clock)
{
    sockaddr_un address;
    if (!makeAddress(socketPath, address)) {
        error = "socket path too long: " + socketPath;
        return nullptr;
    }
    // Comes before the socket is made, so a directory that fails the check leaves nothing to undo.
    if (!ensurePrivateDirectory(directoryOf(socketPath), error))
        return nullptr;
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        error = std::string("cannot make a socket: ") + std::strerror(errno);
        return nullptr;
    }
    // On this failure only the descriptor is closed: the path may belong to another session or be
    // some other file. Once the bind has succeeded the path is this listener's, so a failing
    // listen removes it too.
    if (!bindInPlaceOfStale(listener, address, socketPath, error)) {
        ::close(listener);
        return nullptr;
    }
    if (::listen(listener, static_cast<int>(MaxPendingConnections)) != 0) {
        error = "cannot listen at " + socketPath + ": " + std::strerror(errno);
        ::close(listener);
        ::unlink(socketPath.c_str());
        return nullptr;
    }
    ::chmod(socketPath.c_str(), 0600);
    return std::unique_ptr<HandoverListener>(
        new HandoverListener(listener, socketPath, std::move(display), std::move(clock)));
}

HandoverListener::~HandoverListener()
{
    // Clients still waiting see the connection close and report that the session did not answer.
    for (const Connection& connection : m_connections)
        ::close(connection.socket);
    ::close(m_socket);
    ::unlink(m_path.c_str());
}

void HandoverListener::acceptWaiting()
{
    while (true) {
        // The listening socket does not block, so the loop ends as soon as no connection is
        // waiting.
        int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0)
            return;
        // A connection of another user, or one beyond the limit, is closed without a reply, so the
        // number of open descriptors stays bounded.
        if (!peerIsThisUser(connection) || m_connections.size() >= MaxPendingConnections) {
            ::close(connection);
            continue;
        }
        // The time allowed for the request runs from its acceptance here, not from its first byte.
        m_connections.push_back({ connection, {}, m_clock() + RequestDeadlineMs });
    }
}

HandoverListener::Progress HandoverListener::answer(const Connection& connection, const HandoverRequest& request)
{
    if (request.display != m_display) {
        sendAll(connection.socket, ElsewhereReply);
        return Progress::Ended;
    }
    // A start counts only when the reply could be sent; a client that has already gone causes
    // none.
    return sendAll(connection.socket, Accepted) ? Progress::StartAsked : Progress::Ended;
}

HandoverListener::Progress HandoverListener::serve(Connection& connection, int64_t now)
{
    while (true) {
        char buffer[128];
        // Greater than zero on each pass, because readHandoverRequest refuses a full buffer that
        // holds no complete request. With no room, recv would return 0 and look like a hang-up.
        size_t room = MaxHandoverRequest - connection.received.size();
        ssize_t count = ::recv(connection.socket, buffer, std::min(sizeof buffer, room), MSG_DONTWAIT);
        if (count < 0 && errno == EINTR)
            continue;
        // The deadline matters only when nothing is left to read, so a request that is already
        // here is still answered when poll comes late.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return now >= connection.deadline ? Progress::Ended : Progress::Waiting;
        // Zero means that the peer hung up, as someoneListens does straight after connecting; this
        // ends the connection without a start.
        if (count <= 0)
            return Progress::Ended;
        connection.received.append(buffer, static_cast<size_t>(count));
        // The text is parsed from its beginning each time, so a request that arrives in pieces is
        // handled like one that comes whole.
        HandoverRequest request = readHandoverRequest(connection.received);
        if (request.state == RequestState::Malformed)
            return Progress::Ended;
        if (request.state == RequestState::Complete)
            return answer(connection, request);
    }
}

// Does not block, so the session's idle hook can call it regularly. The caller starts the program
// once for each start counted.
int HandoverListener::poll()
{
    acceptWaiting();
    int starts = 0;
    // Read once, so that all connections in this round are measured against the same moment.
    int64_t now = m_clock();
    for (size_t i = 0; i < m_connections.size();) {
        Progress progress = serve(m_connections[i], now);
        if (progress == Progress::Waiting) {
            ++i;
            continue;
        }
        starts += progress == Progress::StartAsked;
        ::close(m_connections[i].socket);
        // The next connection moves into this index, which is why i advances only past those still
        // waiting.
        m_connections.erase(m_connections.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return starts;
}

}
