/*
 * Runs both ends of the handover in one process: a listener on a Unix socket in a private
 * directory, and second starts that connect, send a line naming their display and read the answer.
 * The listener works only when polled, so a real second start runs on its own thread while the
 * test polls, and handmade clients use sockets that do not block. Time is a number the tests move
 * themselves. Each test has its own directory, and the last tests check request parsing and socket
 * naming without any connection.
 */
#include "desktop/Handover.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <thread>
#include <gtest/gtest.h>
#include <poll.h>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace desktop {
namespace {

    namespace fs = std::filesystem;

    // The form displayIdentity gives for the X display ":0".
    constexpr const char* Display = "x11-:0";

    // The address starts zeroed. The path has to fit in sun_path together with its closing zero,
    // as strcpy copies whatever length it is given.
    sockaddr_un addressOf(const std::string& path)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        return address;
    }

    // A second start's end of a connection, driven byte by byte.
    class RawClient {
    public:
        // Non-blocking, so a full backlog makes connect fail at once instead of waiting. A Unix
        // socket connects as soon as it is queued, so connected() says nothing about whether the
        // listener has accepted it yet.
        explicit RawClient(const std::string& path)
            : m_socket(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0))
        {
            sockaddr_un address = addressOf(path);
            m_connected = connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        }
        ~RawClient() { close(m_socket); }

        bool connected() const { return m_connected; }
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
        // end the whole test program.
        void send(const std::string& text) { ::send(m_socket, text.data(), text.size(), MSG_NOSIGNAL); }

        // What the session sent, or "EOF" once it hung up; "" while it says
        // nothing and keeps the connection.
        std::string received()
        {
            // The zero timeout only looks at what is there now. A hang-up also wakes poll, and the
            // read below then gives 0.
            pollfd entry { m_socket, POLLIN, 0 };
            if (::poll(&entry, 1, 0) <= 0)
                return "";
            char buffer[64];
            ssize_t count = read(m_socket, buffer, sizeof buffer);
            // A read error counts as a hang-up too, since a session that closes with input unread
            // may show up as a reset rather than a plain end.
            return count <= 0 ? "EOF" : std::string(buffer, static_cast<size_t>(count));
        }

    private:
        int m_socket;
        bool m_connected = false;
    };

    class Handover : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // The process id and test name keep runs side by side apart. Both are part of the
            // socket's path, which a Unix address limits to 108 bytes on Linux, so a long test
            // name or temporary directory uses up that room.
            m_base = fs::temp_directory_path()
                / ("orven-handover-" + std::to_string(getpid()) + "-"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
            fs::remove_all(m_base);
            fs::create_directories(m_base);
        }
        void TearDown() override { fs::remove_all(m_base); }

        // Only builds the path. The directory under the base is left for the listener to create,
        // unless a test makes it first.
        std::string socketIn(const std::string& directory) const
        {
            return (m_base / directory / "orven.socket").string();
        }

        std::unique_ptr<HandoverListener> listenIn(const std::string& directory)
        {
            std::string error;
            // The listener reads the time from m_now through this lambda, so tests reach a
            // deadline by adding to it, without sleeping. The listener must not outlive the
            // fixture.
            auto listener = HandoverListener::listen(socketIn(directory), Display, error, [this] { return m_now; });
            EXPECT_TRUE(listener) << error;
            return listener;
        }

        // A start asked for beside the session, which answers as it polls.
        HandoverOutcome startBeside(HandoverListener& listener, const std::string& path, const std::string& display,
            int& starts)
        {
            // handOverStart waits for an answer that only poll can give, so on one thread the two
            // would block each other. The second start gets its own thread, and this one polls
            // every 5 ms until the outcome is there. An answer is sent from within poll, so its
            // start is already counted in starts when this returns.
            auto second = std::async(std::launch::async, [&] { return handOverStart(path, display); });
            while (second.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
                starts += listener.poll();
            return second.get();
        }

        fs::path m_base;
        int64_t m_now = 0;
    };

    TEST_F(Handover, ASecondStartOnTheSameDisplayIsAnsweredAndOneElsewhereIsNot)
    {
        std::string path = socketIn("run");
        // Not even the directory exists yet, and that counts as no session rather than as an
        // error.
        EXPECT_EQ(handOverStart(path, Display).result, HandoverResult::NoSession);

        auto listener = listenIn("run");
        ASSERT_TRUE(listener);
        struct stat info;
        ASSERT_EQ(stat((m_base / "run").c_str(), &info), 0);
        // The listener made this directory itself, and it must be open to its owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, getuid());
        EXPECT_EQ(info.st_mode & 077, 0u);
        EXPECT_EQ(listener->poll(), 0);

        int starts = 0;
        EXPECT_EQ(startBeside(*listener, path, Display, starts).result, HandoverResult::Accepted);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(startBeside(*listener, path, "x11-:1", starts).result, HandoverResult::OtherDisplay);
        EXPECT_EQ(starts, 1) << "a start on another display is not the session's";

        // Destroying the listener removes its socket file, so the next start finds no session
        // instead of a stale socket.
        listener.reset();
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(handOverStart(path, Display).result, HandoverResult::NoSession);
    }

    TEST_F(Handover, AStaleSocketIsReplacedButALiveOneAndOtherFilesAreNot)
    {
        std::string path = socketIn("run");
        std::string error;
        {
            auto first = listenIn("run");
            ASSERT_TRUE(first);
            // A live socket must not be taken over. The refused attempt must not count as a start
            // with the first listener either, hence the poll that gives 0.
            EXPECT_FALSE(HandoverListener::listen(path, Display, error));
            EXPECT_NE(error.find("another session"), std::string::npos) << error;
            EXPECT_EQ(first->poll(), 0);
        }
        // A socket file nobody listens on, as a crashed session leaves it.
        int stale = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = addressOf(path);
        // bind creates the file and close leaves it behind. As listen was not called, a connection
        // to it is refused.
        ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(stale);
        EXPECT_EQ(handOverStart(path, Display).result, HandoverResult::NoSession);
        // The listener is a temporary that dies with this statement and takes its socket file
        // along, which clears the path for the ordinary file written next.
        EXPECT_TRUE(listenIn("run"));

        std::ofstream(path) << "not a socket";
        EXPECT_EQ(handOverStart(path, Display).result, HandoverResult::NoSession);
        EXPECT_FALSE(HandoverListener::listen(path, Display, error));
        EXPECT_NE(error.find("is not a socket"), std::string::npos) << error;
        // Being refused is not enough: the file must also still have its contents, as it belongs
        // to someone else.
        std::ifstream kept(path);
        std::string text;
        std::getline(kept, text);
        EXPECT_EQ(text, "not a socket");
    }

    TEST_F(Handover, NeitherEndTrustsADirectoryThatIsNotTheUsersAlone)
    {
        fs::create_directories(m_base / "open");
        // Set with chmod because the mode of a newly created directory depends on the umask.
        chmod((m_base / "open").c_str(), 0755);
        std::string error;
        EXPECT_FALSE(HandoverListener::listen(socketIn("open"), Display, error));
        EXPECT_NE(error.find("mode 0755, not 0700"), std::string::npos) << error;

        fs::create_directories(m_base / "target");
        chmod((m_base / "target").c_str(), 0700);
        // The target has the right mode and owner, so the link itself is the only ground for
        // refusal.
        fs::create_directory_symlink(m_base / "target", m_base / "link");
        EXPECT_FALSE(HandoverListener::listen(socketIn("link"), Display, error));

        // A session that answers, in a directory that others may enter.
        auto listener = listenIn("run");
        ASSERT_TRUE(listener);
        // Opened up only after the listener accepted the directory, so this tries the second
        // start's own check. It must give up before its request counts, which is why starts stays
        // 0.
        chmod((m_base / "run").c_str(), 0770);
        int starts = 0;
        HandoverOutcome outcome = startBeside(*listener, socketIn("run"), Display, starts);
        EXPECT_EQ(outcome.result, HandoverResult::Untrusted);
        EXPECT_NE(outcome.reason.find("mode 0770"), std::string::npos) << outcome.reason;
        EXPECT_EQ(starts, 0);
        // Only root can give a directory away. The mode goes back to 0700 first, so that the owner
        // is the only thing left to object to.
        if (getuid() == 0) {
            chmod((m_base / "run").c_str(), 0700);
            ASSERT_EQ(chown((m_base / "run").c_str(), 65534, 65534), 0);
            outcome = startBeside(*listener, socketIn("run"), Display, starts);
            EXPECT_EQ(outcome.result, HandoverResult::Untrusted);
            EXPECT_NE(outcome.reason.find("belongs to another user"), std::string::npos) << outcome.reason;
        }
    }

    // Another user's process listening at a socket of ours: only root can
    // make one, by binding the socket and letting a child of another user
    // listen on it.
    TEST_F(Handover, TheSecondStartRefusesASessionOfAnotherUser)
    {
        if (getuid() != 0)
            GTEST_SKIP() << "needs root to act as another user";
        fs::create_directories(m_base / "run");
        chmod((m_base / "run").c_str(), 0700);
        std::string path = socketIn("run");
        int listening = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = addressOf(path);
        // Bound while still root, so the directory and the socket file pass as the user's own and
        // only the listening process gives the other user away.
        ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        pid_t impostor = fork();
        ASSERT_GE(impostor, 0);
        if (impostor == 0) {
            // The group changes first, since a process that has given up root may no longer change
            // it. listen comes last because Linux reports to a connecting client the credentials
            // held when listen was called. _exit keeps the child from running the test program's
            // own cleanup.
            if (setgid(65534) != 0 || setuid(65534) != 0 || listen(listening, 4) != 0)
                _exit(1);
            // Says yes to anything, as a trap would.
            for (int connection; (connection = accept(listening, nullptr, nullptr)) >= 0; close(connection)) {
                char buffer[64];
                [[maybe_unused]] ssize_t count = read(connection, buffer, sizeof buffer);
                [[maybe_unused]] ssize_t sent = write(connection, "ok\n", 3);
            }
            _exit(0);
        }
        // From here on the child alone holds the listening socket.
        close(listening);
        HandoverOutcome outcome;
        // Until the child has called listen, connections are refused and look like no session, so
        // this tries for up to 200 x 10 ms, about 2 seconds.
        for (int i = 0; i < 200; ++i) {
            outcome = handOverStart(path, Display);
            if (outcome.result != HandoverResult::NoSession)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The child would go on accepting, so it is killed and reaped before the checks, whatever
        // their result.
        kill(impostor, SIGKILL);
        waitpid(impostor, nullptr, 0);
        EXPECT_EQ(outcome.result, HandoverResult::Untrusted);
        EXPECT_NE(outcome.reason.find("runs as another user (uid 65534)"), std::string::npos) << outcome.reason;
    }

    TEST_F(Handover, ARequestSentInPiecesIsAnsweredWithoutWaitingForTheRest)
    {
        auto listener = listenIn("run");
        ASSERT_TRUE(listener);
        RawClient slow(socketIn("run"));
        ASSERT_TRUE(slow.connected());
        std::string request = std::string("start ") + Display + "\n";
        // Stops short of the newline. Each byte alone must neither complete the request, nor bring
        // an answer, nor hold up poll.
        for (size_t i = 0; i + 1 < request.size(); ++i) {
            slow.send(request.substr(i, 1));
            EXPECT_EQ(listener->poll(), 0);
            EXPECT_EQ(slow.received(), "");
        }
        EXPECT_EQ(listener->pendingConnections(), 1u);
        slow.send("\n");
        EXPECT_EQ(listener->poll(), 1);
        EXPECT_EQ(slow.received(), "ok\n");
        // An answered connection is dropped at once, with no need for the client to hang up.
        EXPECT_EQ(listener->pendingConnections(), 0u);
    }

    TEST_F(Handover, SlowOversizedAndSurplusConnectionsAreDropped)
    {
        auto listener = listenIn("run");
        ASSERT_TRUE(listener);
        RawClient slow(socketIn("run"));
        slow.send("sta");
        // This poll takes the connection at time 0, which starts its deadline. One millisecond
        // short of the deadline it is kept, and exactly at the deadline it is dropped.
        EXPECT_EQ(listener->poll(), 0);
        m_now += HandoverListener::RequestDeadlineMs - 1;
        EXPECT_EQ(listener->poll(), 0);
        EXPECT_EQ(slow.received(), "");
        m_now += 1;
        EXPECT_EQ(listener->poll(), 0);
        EXPECT_EQ(slow.received(), "EOF");

        RawClient flood(socketIn("run"));
        // Six bytes over the limit and without a newline: the length alone ends it, as waiting for
        // the line's end would let the input grow.
        flood.send("start " + std::string(MaxHandoverRequest, 'x'));
        EXPECT_EQ(listener->poll(), 0);
        EXPECT_EQ(flood.received(), "EOF");

        std::vector<std::unique_ptr<RawClient>> crowd;
        for (size_t i = 0; i < HandoverListener::MaxPendingConnections; ++i)
            crowd.push_back(std::make_unique<RawClient>(socketIn("run")));
        EXPECT_EQ(listener->poll(), 0);
        EXPECT_EQ(listener->pendingConnections(), HandoverListener::MaxPendingConnections);
        // Connecting works because the kernel queues it; the next poll takes it and hangs up.
        // Those already waiting keep their places, as the last check shows.
        RawClient surplus(socketIn("run"));
        ASSERT_TRUE(surplus.connected());
        EXPECT_EQ(listener->poll(), 0);
        EXPECT_EQ(surplus.received(), "EOF");
        EXPECT_EQ(crowd.front()->received(), "");
    }

    // A session that does not get round to its connections fills its
    // backlog; a second start then gives up at once instead of waiting.
    TEST_F(Handover, ASecondStartDoesNotWaitForASessionThatTakesNoConnections)
    {
        auto listener = listenIn("run");
        ASSERT_TRUE(listener);
        // The clients are kept alive so that each holds its place in the queue. Nothing polls the
        // listener here, so the queue only grows, and the first connect that fails shows it is
        // full.
        std::vector<std::unique_ptr<RawClient>> backlog;
        while (backlog.size() < 64) {
            backlog.push_back(std::make_unique<RawClient>(socketIn("run")));
            if (!backlog.back()->connected())
                break;
        }
        ASSERT_FALSE(backlog.back()->connected()) << "the backlog never filled";
        // Called on this thread without startBeside, since it must return with nobody polling.
        HandoverOutcome outcome = handOverStart(socketIn("run"), Display);
        EXPECT_EQ(outcome.result, HandoverResult::NoAnswer);
        EXPECT_NE(outcome.reason.find("takes no connections"), std::string::npos) << outcome.reason;
    }

    TEST(HandoverRequest, IsOneLineOfTheVerbAndADisplay)
    {
        struct Case {
            std::string received;
            RequestState state;
            const char* display;
        };
        // Input without a newline is incomplete only while it can still become a request: "sta"
        // can, "stop" cannot, and neither can a line over the limit. A display is given only for a
        // complete request. The case with a zero byte passes its length, 9, because a plain
        // literal would end at the zero.
        const Case cases[] = {
            { "", RequestState::Incomplete, "" },
            { "sta", RequestState::Incomplete, "" },
            { "start x11-:0", RequestState::Incomplete, "" },
            { "start x11-:0\n", RequestState::Complete, "x11-:0" },
            { "start wayland-%2Frun\n", RequestState::Complete, "wayland-%2Frun" },
            { "start \n", RequestState::Malformed, "" },
            { "start\n", RequestState::Malformed, "" },
            { "stop", RequestState::Malformed, "" },
            { "start x y\n", RequestState::Malformed, "" },
            { "start x\nstart y\n", RequestState::Malformed, "" },
            { "start x\r\n", RequestState::Malformed, "" },
            { std::string("start x\0\n", 9), RequestState::Malformed, "" },
            { "start " + std::string(MaxHandoverRequest, 'x'), RequestState::Malformed, "" },
        };
        for (const auto& c : cases) {
            HandoverRequest request = readHandoverRequest(c.received);
            EXPECT_EQ(request.state, c.state) << c.received;
            EXPECT_EQ(request.display, c.display) << c.received;
        }
    }

    TEST(HandoverPath, OneSocketForEachDisplayInTheRuntimeDirectoryElseOneOfItsOwnInTmp)
    {
        // Stands in for getenv, with null for a variable that is not set. The returned text lies
        // in the lambda's own copy of the map, so it is valid only while the lambda lives.
        auto environment = [](std::map<std::string, std::string> variables) {
            return [variables](const char* name) -> const char* {
                auto found = variables.find(name);
                return found == variables.end() ? nullptr : found->second.c_str();
            };
        };
        struct Case {
            const char* driver;
            std::map<std::string, std::string> variables;
            const char* identity;
        };
        // An X screen number is dropped, so ":0" and ":0.1" share one session, and "unix:0" is the
        // same local display; a remote host stays in the name. Slashes and spaces are escaped,
        // which keeps the identity usable as a file name and as the single word a request allows.
        const Case cases[] = {
            { "x11", { { "DISPLAY", ":0" } }, "x11-:0" },
            { "x11", { { "DISPLAY", ":0.1" } }, "x11-:0" },
            { "x11", { { "DISPLAY", "unix:0" } }, "x11-:0" },
            { "x11", { { "DISPLAY", ":1" } }, "x11-:1" },
            { "x11", { { "DISPLAY", "remote:10.0" } }, "x11-remote:10" },
            { "wayland", {}, "wayland-wayland-0" },
            { "wayland", { { "WAYLAND_DISPLAY", "/run/a b" } }, "wayland-%2Frun%2Fa%20b" },
            { "dummy", { { "DISPLAY", ":0" } }, "dummy" },
            { "", {}, "none" },
        };
        for (const auto& c : cases)
            EXPECT_EQ(displayIdentity(c.driver, environment(c.variables)), c.identity) << c.driver;
        std::string longName(300, 'w');
        std::string shortened = displayIdentity("wayland", environment({ { "WAYLAND_DISPLAY", longName } }));
        EXPECT_LE(shortened.size(), 40u) << shortened;
        // Names that differ only in their last character must stay apart after shortening, or two
        // displays would share a socket.
        EXPECT_NE(shortened, displayIdentity("wayland", environment({ { "WAYLAND_DISPLAY", longName + "x" } })));

        EXPECT_EQ(handoverSocketPath(environment({ { "XDG_RUNTIME_DIR", "/run/user/7" } }), "x11-:0"),
            "/run/user/7/orven-x11-:0.socket");
        EXPECT_EQ(handoverSocketPath(environment({}), "dummy"),
            "/tmp/orven-" + std::to_string(getuid()) + "/orven-dummy.socket");
        // A path too long for a socket's address names the display by its digest.
        std::string deep = "/" + std::string(70, 'd');
        // Written out in full this would take 71 + 7 + 40 + 7 = 125 bytes, more than the 108 of
        // sun_path on Linux. The directory must survive unchanged, so only the file name can
        // shrink.
        std::string path = handoverSocketPath(environment({ { "XDG_RUNTIME_DIR", deep } }), std::string(40, 'x'));
        EXPECT_LT(path.size(), sizeof(sockaddr_un::sun_path));
        EXPECT_EQ(path.rfind(deep + "/orven-", 0), 0u) << path;
    }

}
}
