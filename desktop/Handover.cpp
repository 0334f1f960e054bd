#include "desktop/Handover.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace desktop {

namespace {

    constexpr const char* Request = "start\n";
    constexpr const char* Reply = "ok\n";
    constexpr int AnswerTimeoutMs = 3000;
    constexpr int RequestTimeoutMs = 500;

    std::string directoryOf(const std::string& path)
    {
        return path.substr(0, path.rfind('/'));
    }

    bool makeAddress(const std::string& path, sockaddr_un& address)
    {
        std::memset(&address, 0, sizeof address);
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        return true;
    }

    // Reads until `expected` has come or the time is up.
    bool receive(int socket, const char* expected, int timeoutMs)
    {
        std::string received;
        size_t wanted = std::strlen(expected);
        while (received.size() < wanted) {
            pollfd entry { socket, POLLIN, 0 };
            if (::poll(&entry, 1, timeoutMs) <= 0)
                return false;
            char buffer[16];
            ssize_t count = ::read(socket, buffer, std::min(sizeof buffer, wanted - received.size()));
            if (count <= 0)
                return false;
            received.append(buffer, static_cast<size_t>(count));
        }
        return received == expected;
    }

    bool sendAll(int socket, const char* text)
    {
        size_t length = std::strlen(text);
        while (length > 0) {
            ssize_t count = ::send(socket, text, length, MSG_NOSIGNAL);
            if (count <= 0)
                return false;
            text += count;
            length -= static_cast<size_t>(count);
        }
        return true;
    }

    // A directory of our own that nobody else can enter: made 0700 when it is
    // missing; an existing one must be ours, a real directory, and closed to
    // group and others.
    bool ensurePrivateDirectory(const std::string& directory, std::string& error)
    {
        if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make " + directory + ": " + std::strerror(errno);
            return false;
        }
        struct stat info;
        if (::lstat(directory.c_str(), &info) != 0) {
            error = "cannot examine " + directory + ": " + std::strerror(errno);
            return false;
        }
        if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
            error = directory + " is not a private directory of this user";
            return false;
        }
        return true;
    }

    // Whether a session answers at the socket: connects and hangs up at once,
    // which the session takes as no request.
    bool someoneListens(const sockaddr_un& address)
    {
        int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connection < 0)
            return false;
        bool connected = ::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(connection);
        return connected;
    }

}

std::string handoverSocketPath(const EnvironmentLookup& environment)
{
    const char* runtime = environment("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return std::string(runtime) + "/orven.socket";
    return "/tmp/orven-" + std::to_string(::getuid()) + "/orven.socket";
}

HandoverResult handOverStart(const std::string& socketPath)
{
    sockaddr_un address;
    if (!makeAddress(socketPath, address))
        return HandoverResult::NoSession;
    int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return HandoverResult::NoSession;
    if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(connection);
        return HandoverResult::NoSession;
    }
    bool accepted = sendAll(connection, Request) && receive(connection, Reply, AnswerTimeoutMs);
    ::close(connection);
    return accepted ? HandoverResult::Accepted : HandoverResult::NoAnswer;
}

std::unique_ptr<HandoverListener> HandoverListener::listen(const std::string& socketPath, std::string& error)
{
    sockaddr_un address;
    if (!makeAddress(socketPath, address)) {
        error = "socket path too long: " + socketPath;
        return nullptr;
    }
    if (!ensurePrivateDirectory(directoryOf(socketPath), error))
        return nullptr;
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        error = std::string("cannot make a socket: ") + std::strerror(errno);
        return nullptr;
    }
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno == EADDRINUSE) {
        // Left behind by a session that ended without tidying up, unless
        // one answers there.
        if (!someoneListens(address)) {
            ::unlink(socketPath.c_str());
            ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    struct stat info;
    if (::stat(socketPath.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || ::listen(listener, 8) != 0) {
        error = "cannot listen at " + socketPath + ": " + std::strerror(errno);
        ::close(listener);
        return nullptr;
    }
    ::chmod(socketPath.c_str(), 0600);
    return std::unique_ptr<HandoverListener>(new HandoverListener(listener, socketPath));
}

HandoverListener::~HandoverListener()
{
    ::close(m_socket);
    ::unlink(m_path.c_str());
}

bool HandoverListener::answer(int connection)
{
    ucred peer {};
    socklen_t length = sizeof peer;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid())
        return false;
    int flags = ::fcntl(connection, F_GETFL);
    ::fcntl(connection, F_SETFL, flags & ~O_NONBLOCK);
    return receive(connection, Request, RequestTimeoutMs) && sendAll(connection, Reply);
}

int HandoverListener::poll()
{
    int starts = 0;
    while (true) {
        int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return starts;
        if (answer(connection))
            ++starts;
        ::close(connection);
    }
}

}
