// Files: opening with modes and sharing, reading and writing in pieces
// and beyond 64 KB, and failures reported as CFileException.
#include "platform/framework/Afx.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path()
            / ("orven-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string path(const char* name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
};

}

TEST_F(FileTest, OpenFailuresNameTheirCause)
{
    std::filesystem::create_directories(m_dir / "folder");
    std::ofstream(path("plain")) << "x";
    struct Case {
        std::string name;
        UINT flags;
        int cause;
    };
    const Case cases[] = {
        { path("missing"), CFile::modeRead, CFileException::fileNotFound },
        { path("nowhere/new.bmp"), CFile::modeCreate | CFile::modeReadWrite, CFileException::fileNotFound },
        { path("plain/below"), CFile::modeRead, CFileException::badPath },
        { path("folder"), CFile::modeCreate | CFile::modeReadWrite, CFileException::accessDenied },
        { "", CFile::modeRead, CFileException::badPath },
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.name.c_str(), c.flags, &error)) << c.name;
        EXPECT_EQ(error.m_cause, c.cause) << c.name;
        EXPECT_EQ(file.m_hFile, (int)CFile::hFileNull);
    }

    bool caught = false;
    try {
        CFile file(path("missing").c_str(), CFile::modeRead);
    } catch (CException* e) {
        auto* fileError = DYNAMIC_DOWNCAST(CFileException, e);
        ASSERT_NE(fileError, nullptr);
        EXPECT_EQ(fileError->m_cause, CFileException::fileNotFound);
        e->Delete();
        caught = true;
    }
    EXPECT_TRUE(caught);
}

TEST_F(FileTest, WritesAndReadsBlocksBeyondSixtyFourKilobytes)
{
    std::vector<uint8_t> data(200000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    {
        CFile file;
        ASSERT_TRUE(
            file.Open(path("big.bmp").c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
        file.Write("BM", 2);
        file.WriteHuge(data.data(), static_cast<DWORD>(data.size()));
        EXPECT_EQ(file.GetLength(), 200002u);
        EXPECT_EQ(file.Seek(2, CFile::begin), 2);
        std::vector<uint8_t> back(data.size() + 10);
        EXPECT_EQ(file.ReadHuge(back.data(), static_cast<DWORD>(back.size())), data.size());
        back.resize(data.size());
        EXPECT_EQ(back, data);
        EXPECT_EQ(file.Read(back.data(), 10), 0); // at the end
        file.Close();
    }
    // modeCreate truncates an existing file.
    CFile again;
    ASSERT_TRUE(again.Open(path("big.bmp").c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(again.GetLength(), 0u);
    again.Abort();
    again.Abort(); // harmless when closed
}

TEST_F(FileTest, ExclusiveSharingKeepsOthersOutUntilClosed)
{
    std::ofstream(path("shared.bmp")) << "keep";
    CFile writer;
    ASSERT_TRUE(writer.Open(path("shared.bmp").c_str(), CFile::modeReadWrite | CFile::shareExclusive));
    CFile other;
    CFileException error;
    EXPECT_FALSE(other.Open(path("shared.bmp").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(std::filesystem::file_size(m_dir / "shared.bmp"), 4u); // refused, so not truncated
    writer.Close();
    EXPECT_TRUE(other.Open(path("shared.bmp").c_str(), CFile::modeRead | CFile::shareDenyNone, &error));
}

TEST_F(FileTest, OperationsOnAClosedFileThrow)
{
    CFile file;
    const std::function<void()> operations[] = {
        [&] { file.Write("x", 1); },
        [&] { file.Read(nullptr, 0); },
        [&] { file.Seek(0, CFile::begin); },
        [&] { file.GetLength(); },
    };
    for (const auto& operation : operations) {
        int cause = -1;
        TRY
        {
            operation();
        }
        CATCH(CFileException, e)
        {
            cause = e->m_cause;
        }
        END_CATCH
        EXPECT_EQ(cause, CFileException::invalidFile);
    }
}

TEST_F(FileTest, CatchBlocksDeleteTheirExceptionUnlessPassedOn)
{
    struct CountedException : CException {
        explicit CountedException(int* deletions)
            : m_deletions(deletions)
        {
        }
        ~CountedException() override { ++*m_deletions; }
        int* m_deletions;
    };
    int deletions = 0;
    TRY
    {
        throw new CountedException(&deletions);
    }
    CATCH_ALL(e)
    {
        e->Delete(); // asked for inside the block: done once, at its end
        EXPECT_EQ(deletions, 0);
    }
    END_CATCH_ALL
    EXPECT_EQ(deletions, 1);

    bool outer = false;
    TRY { TRY { throw new CountedException(&deletions);
}
CATCH(CException, e)
{
    THROW_LAST();
}
END_CATCH
}
CATCH(CException, e)
{
    outer = true;
    EXPECT_EQ(deletions, 1);
}
END_CATCH
EXPECT_TRUE(outer);
EXPECT_EQ(deletions, 2);
}
