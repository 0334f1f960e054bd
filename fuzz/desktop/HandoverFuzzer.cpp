// Feeds arbitrary bytes, in pieces, to a listening session as one second
// start would send them, and checks what must hold for any peer: a start
// is counted only for a whole request for the session's display, at most
// once a connection; exactly such a request is always answered; and no
// connection is kept once its peer has hung up.
//
// Seeds are in fuzz/desktop/handover_corpus; copy them to a scratch folder
// and run
//   handover_fuzzer -max_total_time=60 SCRATCH
#include "desktop/Handover.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace desktop;
namespace fs = std::filesystem;

namespace {

constexpr const char* Display = "fuzz";

void check(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "hand-over invariant broken: %s\n", what);
    std::abort();
}

struct Session {
    std::string path;
    std::unique_ptr<HandoverListener> listener;
};

Session& session()
{
    static Session session = [] {
        std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/orven-handover-fuzz-XXXXXX";
        check(::mkdtemp(pattern.data()) != nullptr, "temporary directory");
        Session made { pattern + "/orven.socket", nullptr };
        std::string error;
        made.listener = HandoverListener::listen(made.path, Display, error);
        if (!made.listener)
            std::fprintf(stderr, "cannot listen: %s\n", error.c_str());
        check(made.listener != nullptr, "a listening session");
        return made;
    }();
    return session;
}

int connectTo(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    check(client >= 0, "a client socket");
    check(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "a connection");
    return client;
}

// What the session may answer: the bytes up to the first line feed make a
// request for its display.
bool beginsWithAStart(const std::string& bytes)
{
    size_t end = bytes.find('\n');
    if (end == std::string::npos)
        return false;
    HandoverRequest request = readHandoverRequest(std::string_view(bytes).substr(0, end + 1));
    return request.state == RequestState::Complete && request.display == Display;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::vector<std::string> pieces;
    std::string sent;
    while (input.remaining_bytes() > 0 && pieces.size() < 64) {
        pieces.push_back(input.ConsumeRandomLengthString(MaxHandoverRequest + 8));
        sent += pieces.back();
    }
    HandoverRequest request = readHandoverRequest(sent);
    check(request.state != RequestState::Complete || sent.size() <= MaxHandoverRequest, "an oversized request read");

    Session& here = session();
    int client = connectTo(here.path);
    int starts = 0;
    for (const std::string& piece : pieces) {
        ::send(client, piece.data(), piece.size(), MSG_NOSIGNAL);
        starts += here.listener->poll();
    }
    ::shutdown(client, SHUT_WR);
    starts += here.listener->poll();
    char reply[32] = {};
    ssize_t got = ::recv(client, reply, sizeof reply - 1, 0);
    ::close(client);
    starts += here.listener->poll();

    check(starts <= 1, "two starts from one connection");
    check(starts == 0 || beginsWithAStart(sent), "a start without a request for this display");
    bool exactlyOne = request.state == RequestState::Complete && request.display == Display;
    check(!exactlyOne || starts == 1, "a whole request left unanswered");
    check(starts == 0 || (got == 3 && std::strcmp(reply, "ok\n") == 0), "a start without its answer");
    check(here.listener->pendingConnections() == 0, "a connection kept after its peer hung up");
    return 0;
}
