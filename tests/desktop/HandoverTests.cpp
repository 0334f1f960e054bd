#include "desktop/Handover.h"

#include <cstring>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace desktop {
namespace {

    class Handover : public ::testing::Test {
    protected:
        void SetUp() override
        {
            m_base = std::filesystem::temp_directory_path()
                / ("orven-handover-" + std::to_string(getpid()) + "-"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::remove_all(m_base);
            std::filesystem::create_directories(m_base);
        }
        void TearDown() override { std::filesystem::remove_all(m_base); }

        std::string socketIn(const std::string& directory) const
        {
            return (m_base / directory / "orven.socket").string();
        }

        std::filesystem::path m_base;
    };

    TEST_F(Handover, ASecondStartIsAnsweredByTheListeningSession)
    {
        std::string path = socketIn("run");
        EXPECT_EQ(handOverStart(path), HandoverResult::NoSession);

        std::string error;
        auto listener = HandoverListener::listen(path, error);
        ASSERT_TRUE(listener) << error;
        struct stat info;
        ASSERT_EQ(stat((m_base / "run").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, getuid());
        EXPECT_EQ(info.st_mode & 077, 0u);

        EXPECT_EQ(listener->poll(), 0);
        // The second start waits for the answer, so it runs beside the session.
        auto second = std::async(std::launch::async, [&] { return handOverStart(path); });
        int starts = 0;
        while (second.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            starts += listener->poll();
        EXPECT_EQ(second.get(), HandoverResult::Accepted);
        EXPECT_EQ(starts, 1);

        listener.reset();
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(handOverStart(path), HandoverResult::NoSession);
    }

    TEST_F(Handover, AStaleSocketIsReplacedAndALiveOneIsNot)
    {
        std::string path = socketIn("run");
        std::string error;
        {
            auto first = HandoverListener::listen(path, error);
            ASSERT_TRUE(first) << error;
            // A live session keeps its socket: a second listener is refused.
            EXPECT_FALSE(HandoverListener::listen(path, error));
            EXPECT_EQ(first->poll(), 0);
        }
        // A socket file nobody listens on, as a crashed session leaves it.
        int stale = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(stale);
        EXPECT_EQ(handOverStart(path), HandoverResult::NoSession);
        auto replaced = HandoverListener::listen(path, error);
        EXPECT_TRUE(replaced) << error;
    }

    TEST_F(Handover, RefusesADirectoryThatOthersCanReach)
    {
        std::filesystem::create_directories(m_base / "open");
        chmod((m_base / "open").c_str(), 0755);
        std::string error;
        EXPECT_FALSE(HandoverListener::listen(socketIn("open"), error));
        EXPECT_NE(error.find("not a private directory"), std::string::npos) << error;

        std::filesystem::create_directories(m_base / "target");
        chmod((m_base / "target").c_str(), 0700);
        std::filesystem::create_directory_symlink(m_base / "target", m_base / "link");
        EXPECT_FALSE(HandoverListener::listen(socketIn("link"), error));
    }

    TEST(HandoverPath, UsesTheRuntimeDirectoryElseOneOfItsOwnInTmp)
    {
        EXPECT_EQ(handoverSocketPath([](const char* name) -> const char* {
            return std::string(name) == "XDG_RUNTIME_DIR" ? "/run/user/7" : nullptr;
        }),
            "/run/user/7/orven.socket");
        EXPECT_EQ(handoverSocketPath([](const char*) -> const char* { return nullptr; }),
            "/tmp/orven-" + std::to_string(getuid()) + "/orven.socket");
    }

}
}
