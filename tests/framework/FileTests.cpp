// Files: opening with modes and sharing, reading and writing in pieces
// and beyond 64 KB, and failures reported as CFileException.
#include "platform/framework/Afx.h"
#include "tests/desktop/FileSizeLimit.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Drives CFile against real files in a temporary folder that each test sets up empty and removes
// afterwards. Open can report a failure through a CFileException passed to it; other failures are
// thrown as pointers that the catcher has to delete. With modeCreate, new bytes stay apart from an
// existing regular file until Close puts them in its place, while Abort, destruction or a failed
// write keeps the old contents. Sharing, blocks beyond 64 KB and the exception macros are checked
// as well.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path()
            / ("orven-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // What an interrupted run left under the same name has to go first, because strayFiles
        // later lists everything in the folder.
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
    // A missing parent folder counts as a file not found even with modeCreate. A plain file used
    // as a folder is a bad path, as is an empty name, and a folder opened for writing is denied
    // access.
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
        // A failed Open leaves the object closed, with the null handle still in place.
        EXPECT_EQ(file.m_hFile, (int)CFile::hFileNull);
    }

    bool caught = false;
    try {
        // A constructor has no result to return, so the failure that Open would report with FALSE
        // arrives here as a thrown pointer.
        CFile file(path("missing").c_str(), CFile::modeRead);
    } catch (CException* e) {
        auto* fileError = DYNAMIC_DOWNCAST(CFileException, e);
        ASSERT_NE(fileError, nullptr);
        EXPECT_EQ(fileError->m_cause, CFileException::fileNotFound);
        // The exception was thrown as a pointer, and a plain C++ catch does not free it, unlike
        // the CATCH macros used further down.
        e->Delete();
        caught = true;
    }
    EXPECT_TRUE(caught);
}

TEST_F(FileTest, WritesAndReadsBlocksBeyondSixtyFourKilobytes)
{
    // Large enough to need a 32-bit count: cut to 16 bits, 200000 would become 3392, and the
    // length check below would show it.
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
        // Skips the two bytes of "BM" so that the read starts at the first byte of data.
        EXPECT_EQ(file.Seek(2, CFile::begin), 2);
        // Asks for ten bytes more than remain. Reaching the end is no error: ReadHuge returns the
        // 200000 bytes it got, and the buffer is trimmed before the comparison.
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
    // The same object can be opened again after its refusal, and the writer's exclusive hold ended
    // with Close.
    EXPECT_TRUE(other.Open(path("shared.bmp").c_str(), CFile::modeRead | CFile::shareDenyNone, &error));
}

TEST_F(FileTest, OperationsOnAClosedFileThrow)
{
    CFile file;
    // Even a read of no bytes throws, so the check for an open file comes before any look at the
    // arguments.
    const std::function<void()> operations[] = {
        [&] { file.Write("x", 1); },
        [&] { file.Read(nullptr, 0); },
        [&] { file.Seek(0, CFile::begin); },
        [&] { file.GetLength(); },
    };
    for (const auto& operation : operations) {
        // Matches no expected cause, so an operation that fails to throw is noticed.
        int cause = -1;
        TRY
        {
            operation();
        }
        CATCH(CFileException, e)
        {
            // Copied out because END_CATCH deletes the exception and e is gone after the block.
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
        // Counts destructions through the caller's integer, which outlives the exception. The
        // tests can thus see both when it is deleted and whether that happens just once.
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
    // Passes the same exception to the outer block and keeps the inner END_CATCH from deleting it;
    // otherwise the outer block would receive a dead pointer.
    THROW_LAST();
}
END_CATCH
}
CATCH(CException, e)
{
    outer = true;
    // Still the 1 from the first half of the test: the passed-on exception is alive here, and the
    // outer END_CATCH raises the count to 2.
    EXPECT_EQ(deletions, 1);
}
END_CATCH
EXPECT_TRUE(outer);
EXPECT_EQ(deletions, 2);
}

namespace {

std::string contentsOf(const std::filesystem::path& file)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files beside `folder`'s entries that are not `keep`: what a replacement
// left behind.
std::vector<std::string> strayFiles(const std::filesystem::path& folder, const std::string& keep)
{
    std::vector<std::string> stray;
    // Looks only at the folder itself, not below it. A missing `keep` is not reported, so callers
    // check that file separately.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != keep)
            stray.push_back(entry.path().filename().string());
    }
    return stray;
}

}

TEST_F(FileTest, ACreatedFileReplacesTheOldOneOnlyWhenClosedWhole)
{
    std::ofstream(path("picture.bmp")) << "old picture";
    // Set to an explicit mode so that the check after Close can tell whether the replacement took
    // over the old file's permissions.
    std::filesystem::permissions(path("picture.bmp"), std::filesystem::perms(0640));
    CFile file;
    ASSERT_TRUE(
        file.Open(path("picture.bmp").c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    EXPECT_EQ(file.GetFilePath(), path("picture.bmp").c_str());
    file.Write("new", 3);
    // Until it is closed, the old file is there as it was, and the sharing
    // modes keep others out of it.
    EXPECT_EQ(contentsOf(path("picture.bmp")), "old picture");
    CFile other;
    CFileException error;
    EXPECT_FALSE(other.Open(path("picture.bmp").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    file.Close();
    EXPECT_EQ(contentsOf(path("picture.bmp")), "new");
    EXPECT_EQ(std::filesystem::status(path("picture.bmp")).permissions(), std::filesystem::perms(0640));
    EXPECT_TRUE(strayFiles(m_dir, "picture.bmp").empty());

    // Abort, or an object that goes without closing, leaves the old file.
    ASSERT_TRUE(file.Open(path("picture.bmp").c_str(), CFile::modeCreate | CFile::modeWrite));
    file.Write("abandoned", 9);
    file.Abort();
    {
        // Closed by nothing but its destructor at the end of this block, which has to discard the
        // bytes just as Abort does.
        CFile forgotten(path("picture.bmp").c_str(), CFile::modeCreate | CFile::modeWrite);
        forgotten.Write("forgotten", 9);
    }
    EXPECT_EQ(contentsOf(path("picture.bmp")), "new");
    EXPECT_TRUE(strayFiles(m_dir, "picture.bmp").empty());
}

TEST_F(FileTest, AFailedWriteLeavesTheOldFileWholeEvenWhenClosed)
{
    std::string old(100000, 'o');
    std::ofstream(path("full.bmp"), std::ios::binary) << old;
    std::vector<char> picture(300000, 'n');
    // Both ways of ending start from the same old file, so the second pass also relies on the
    // first having left it whole.
    for (bool abort : { true, false }) {
        CFile file;
        ASSERT_TRUE(file.Open(path("full.bmp").c_str(), CFile::modeCreate | CFile::modeReadWrite));
        int cause = CFileException::none;
        {
            // The limit of 65536 bytes stops the 300000-byte write partway. Its block ends before
            // Abort or Close, so what they do is judged after the limit object is gone.
            desktop::testing::FileSizeLimit limit(65536);
            try {
                file.WriteHuge(picture.data(), static_cast<DWORD>(picture.size()));
            } catch (CFileException* e) {
                cause = e->m_cause;
                e->Delete();
            }
        }
        EXPECT_EQ(cause, CFileException::diskFull);
        if (abort) {
            file.Abort();
        } else {
            // Closing does not make the part written count as the file.
            try {
                // Has to throw the cause of the earlier write again. A quiet return would tell the
                // caller that the picture was saved, so the next line counts as a failure.
                file.Close();
                ADD_FAILURE() << "Close after a failed write succeeded";
            } catch (CFileException* e) {
                EXPECT_EQ(e->m_cause, CFileException::diskFull);
                e->Delete();
            }
        }
        EXPECT_EQ(contentsOf(path("full.bmp")), old);
        EXPECT_TRUE(strayFiles(m_dir, "full.bmp").empty());
    }
}

TEST_F(FileTest, DevicesAndLinksAreWrittenWhereTheyAre)
{
    // A device is no file to replace: /dev/full refuses the bytes.
    CFile device;
    // On Linux this device can be opened but answers writes with "no space left", which gives a
    // full disk without filling one.
    ASSERT_TRUE(device.Open("/dev/full", CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    int cause = CFileException::none;
    try {
        device.Write("BM", 2);
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::diskFull);
    device.Abort();
    // Replacing by name would have left a regular file where the device was.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

    // A link keeps pointing at the file it names, which gets the bytes.
    std::ofstream(path("real.bmp")) << "old";
    std::filesystem::create_symlink(path("real.bmp"), path("link.bmp"));
    // The replacement must land on the file the link names. Put at the link's own path, it would
    // turn the link into a regular file and leave real.bmp with its old bytes.
    CFile file(path("link.bmp").c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write("new", 3);
    file.Close();
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.bmp")));
    EXPECT_EQ(contentsOf(path("real.bmp")), "new");
}
