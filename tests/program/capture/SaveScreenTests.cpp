// The strip's save command: the save dialog over a snapshot taken before
// it, the bitmap file read back by ImageMagick, and every way out of it,
// failures included, leaving the objects as they were.
#include "capture/CaptureGlobals.h"
#include "platform/framework/CFile.h"
#include "res/resource.h"
#include "tests/desktop/FileSizeLimit.h"
#include "tests/program/capture/BitmapReader.h"
#include "tests/program/capture/SaveDialogTest.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"
#include "tests/program/support/TestWindow.h"
#include "tests/support/SessionHelpers.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orventest;
namespace fs = std::filesystem;

namespace {

// Adds nothing to the base; it gives these tests a suite name of their own.
class SaveScreen : public SaveDialogTest { };

// The pixel data starts after the 14-byte file header, the 40-byte info header and four bytes per
// palette colour: 54 + 2 * 4 = 62, 54 + 16 * 4 = 118, 54 + 256 * 4 = 1078. From 16 bits up there
// is no palette, which leaves 54.
struct FileCase {
    int depth;
    uint32_t offBits;
};

class SaveScreenDepth : public SaveScreen, public ::testing::WithParamInterface<FileCase> { };

TEST_P(SaveScreenDepth, WritesABitmapThatImageMagickReadsAsTheScreen)
{
    const FileCase& c = GetParam();
    OrvenSession session(200, 150, c.depth);
    createTestWindow("slide", 0, 0, 200, 150, { .color = RGB(0, 128, 255) });
    createTestWindow("box", 120, 60, 50, 70, { .color = RGB(255, 255, 0) });
    std::vector<uint32_t> screen;
    session.run({
        [&] {
            // The screen is read before the command is posted, while no dialog covers it.
            screen = screenArea(0, 0, 200, 150);
            postCommand(ID_SAVE_SCREEN);
        },
        [&] {
            EXPECT_EQ(activeTitle(), "名前を付けて保存");
            // Typed without an extension; the file is looked for below as screen.BMP, so the
            // dialog has to add it.
            typeName(path("screen"));
        },
    });
    std::string file = path("screen.BMP");
    std::vector<uint8_t> bytes = fileBytes(file);
    // Both headers must be there before fields are read at fixed offsets: the file size at 2 and
    // the pixel offset at 10.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(littleEndian32(bytes, 2), bytes.size());
    EXPECT_EQ(littleEndian32(bytes, 10), c.offBits);
    auto picture = readWithImageMagick(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 200);
    EXPECT_EQ(picture->height, 150);
    // Below the strip, every pixel as the screen showed it.
    int differing = 0;
    // Differences are counted and reported once, since a wrong picture could otherwise fail up to
    // 126 * 200 = 25200 times.
    for (int y = 24; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            differing += picture->at(x, y) != screen[static_cast<size_t>(y * 200 + x)];
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(picture->at(130, 100), screen[100 * 200 + 130]);
    // The strip covers (30, 12) on the screen, so the picture is compared with (100, 30), a
    // visible pixel of the same slide window, left of the box.
    EXPECT_EQ(picture->at(30, 12), screen[30 * 200 + 100]) << "the strip is not in the picture";
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, SaveScreenDepth,
    ::testing::Values(FileCase { 1, 62 }, FileCase { 4, 118 }, FileCase { 8, 1078 }, FileCase { 16, 54 },
        FileCase { 24, 54 }, FileCase { 32, 54 }),
    [](const auto& info) { return "Depth" + std::to_string(info.param.depth); });

TEST_F(SaveScreen, ASixteenColourVgaScreenMakesTheKnownFile)
{
    OrvenSession session(640, 480, 4);
    session.run({
        [] { postCommand(ID_SAVE_SCREEN); },
        [&] { typeName(path("vga.bmp")); },
    });
    std::vector<uint8_t> bytes = fileBytes(path("vga.bmp"));
    // Four bits per pixel make 640 / 2 = 320 bytes a row; 320 * 480 = 153600, plus 118 bytes
    // before the pixels.
    EXPECT_EQ(bytes.size(), 153718u);
    EXPECT_EQ(littleEndian32(bytes, 2), 153718u);
    EXPECT_EQ(littleEndian32(bytes, 10), 118u);
    // The info header begins at 14 with its own size, 40, and holds the bits per pixel at 28.
    EXPECT_EQ(littleEndian32(bytes, 14), 40u);
    EXPECT_EQ(littleEndian16(bytes, 28), 4);
}

TEST_F(SaveScreen, CancellingWritesNothingAndReleasesTheSnapshot)
{
    OrvenSession session(320, 240);
    session.run({
        // The first dialog makes the system's control colours, kept from then on.
        [] { postCommand(ID_SAVE_SCREEN); },
        [] { testsupport::injectKeyStroke(VK_ESCAPE); },
        [&] {
            HandleCounts before = handleCounts();
            BOOL result = FALSE;
            // Calls the save directly instead of posting the command, so that its result can be
            // seen; the Escape step runs while the dialog is open.
            testsupport::runWithIdleSteps([&] { result = MainFrameProbe::running().saveScreen(); },
                { [] { testsupport::injectKeyStroke(VK_ESCAPE); } }, "the save dialog");
            // Cancelling is not a failure: it returns TRUE, whereas a failed write returns FALSE.
            EXPECT_TRUE(result);
            EXPECT_EQ(handleCounts(), before);
            EXPECT_EQ(::GetCapture(), nullptr) << "in normal mode the capture is left alone";
        },
    });
    EXPECT_TRUE(fs::is_empty(m_dir));
}

TEST_F(SaveScreen, AnExistingFileIsReplacedWholeAfterConsent)
{
    // Much longer than the new file, so an overwrite that did not shorten it would show in the
    // size.
    std::ofstream(path("old.bmp"), std::ios::binary) << std::string(2000000, 'x');
    OrvenSession session(320, 240);
    session.run({
        [] { postCommand(ID_SAVE_SCREEN); },
        [&] { typeName(path("old.bmp")); },
        [&] {
            EXPECT_EQ(activeTitle(), "名前を付けて保存");
            EXPECT_TRUE(
                testsupport::findChild(::GetActiveWindow(), path("old.bmp") + " は既に存在します。\n上書きしますか?"));
            testsupport::injectKeyStroke(VK_RETURN); // "はい" is the default
        },
    });
    // A row is 320 * 3 = 960 bytes, already a multiple of four, so no padding is added: 54 +
    // 230400 = 230454.
    EXPECT_EQ(fs::file_size(path("old.bmp")), 54u + 320 * 240 * 3);
}

TEST_F(SaveScreen, AFailedWriteLeavesTheOldFileWholeAndSaysSo)
{
    std::string old(100000, 'o');
    std::ofstream(path("full.bmp"), std::ios::binary) << old;
    OrvenSession session(320, 240);
    bool told = false;
    BOOL result = TRUE;
    session.run({
        [] { postCommand(ID_SAVE_SCREEN); },
        [] { testsupport::injectKeyStroke(VK_ESCAPE); },
        [&] {
            HandleCounts before = handleCounts();
            // The bitmap needs 230454 bytes, so the write fails partway. The limit lasts until the
            // end of this step.
            desktop::testing::FileSizeLimit limit(65536); // the disk is full after 64 KB
            testsupport::runWithIdleSteps([&] { result = MainFrameProbe::running().saveScreen(); },
                {
                    [&] { typeName(path("full.bmp")); },
                    [] { testsupport::injectKeyStroke(VK_RETURN); }, // replace it
                    [&] {
                        told = showsMessage("ファイルに書き込めません");
                        testsupport::injectKeyStroke(VK_RETURN);
                    },
                },
                "the save");
            EXPECT_EQ(handleCounts(), before);
        },
    });
    EXPECT_TRUE(told);
    EXPECT_FALSE(result);
    std::ifstream in(path("full.bmp"), std::ios::binary);
    // Compares the whole content, not just the size, because a partial overwrite could keep the
    // length.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
    // One entry in the folder means that no temporary file stays behind either.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(SaveScreen, AFileThatCannotBeOpenedIsReported)
{
    std::ofstream(path("busy.bmp")) << "busy";
    CFile holder;
    // Holds the file exclusively for the whole session; it still exists, so the dialog first asks
    // about replacing it and only then does opening fail.
    ASSERT_TRUE(holder.Open(path("busy.bmp").c_str(), CFile::modeReadWrite | CFile::shareExclusive));
    OrvenSession session(320, 240);
    bool told = false;
    session.run({
        [] { postCommand(ID_SAVE_SCREEN); },
        [&] { typeName(path("busy.bmp")); },
        [] { testsupport::injectKeyStroke(VK_RETURN); },
        [&] {
            told = showsMessage("ファイルが開けません");
            testsupport::injectKeyStroke(VK_RETURN);
        },
        [] { EXPECT_EQ(handleCounts().global, 0u); },
    });
    EXPECT_TRUE(told);
    holder.Close();
    // Still the four bytes of "busy": the failed save has not truncated the file.
    EXPECT_EQ(fs::file_size(path("busy.bmp")), 4u);
}

TEST_F(SaveScreen, InPenModeTheStripHoldsTheMouseAgainAfterwards)
{
    OrvenSession session(320, 240);
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [] { postCommand(ID_SAVE_SCREEN); },
        [&] { typeName(path("pen")); },
        [] {
            MainFrameProbe frame = MainFrameProbe::running();
            // The dialog needs the mouse for itself, so the frame has to capture it again once the
            // save is over.
            EXPECT_EQ(::GetCapture(), frame.hwnd());
            EXPECT_EQ(user::cursorState().shapeName, "107");
        },
    });
    EXPECT_TRUE(fs::exists(path("pen.BMP")));
}

}
