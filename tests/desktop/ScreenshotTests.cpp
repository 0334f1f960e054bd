/*
 * Checks that the screen written to PNG and BMP files reads back as the pixels GDI drew, and that
 * a failed write reports a reason and spares the file already there. A test creates and paints a
 * small display through the fixture, writes a shot into a temporary directory and reads it back
 * with the image helpers. Expected pixels are read from the display itself, so at low depths the
 * files are held to what the display stores and not to the colours asked for. The display has to
 * exist before a shot is written or its pixels are read.
 */
#include "desktop/ReplacingFile.h"
#include "desktop/Screenshot.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"
#include "tests/desktop/FileSizeLimit.h"
#include "tests/desktop/ImageFiles.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace desktop {
namespace {

    constexpr int Width = 13; // odd, so that rows need padding at every depth
    constexpr int Height = 7;

    class Shots : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // The process id in the name keeps test processes that run at the same time out of
            // each other's files.
            m_dir = std::filesystem::temp_directory_path() / ("orven-shots-" + std::to_string(getpid()));
            std::filesystem::create_directories(m_dir);
        }
        void TearDown() override
        {
            gdi::destroyDisplay();
            std::filesystem::remove_all(m_dir);
        }

        // Four colour bands and a white pixel, drawn through GDI.
        void paintScreen(int depth)
        {
            ASSERT_TRUE(gdi::createDisplay(Width, Height, depth));
            HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
            ASSERT_TRUE(screen);
            const COLORREF colors[] = { RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(128, 128, 128) };
            for (int band = 0; band < 4; ++band) {
                HBRUSH brush = CreateSolidBrush(colors[band]);
                HGDIOBJ previous = SelectObject(screen, brush);
                // Bands are three pixels wide: band 2 covers x = 6 to 8 and band 3 ends at x = 11.
                // Column 12 gets no band, only the white pixel in its bottom row.
                PatBlt(screen, band * 3, 0, 3, Height, PATCOPY);
                // The brush has to leave the device context before DeleteObject, because GDI does
                // not delete an object that is still selected.
                SelectObject(screen, previous);
                DeleteObject(brush);
            }
            SetPixel(screen, Width - 1, Height - 1, RGB(255, 255, 255));
            DeleteDC(screen);
        }

        std::vector<uint32_t> screenPixels() const
        {
            // Rows lie one after another without padding, so pixel (x, y) is at y * Width + x; the
            // Width passed below is that row length in pixels.
            std::vector<uint32_t> pixels(Width * Height);
            gdi::readScreenRgb({ 0, 0, Width, Height }, pixels.data(), Width);
            return pixels;
        }

        std::string file(const char* name) const { return (m_dir / name).string(); }

        std::filesystem::path m_dir;
    };

    TEST_F(Shots, PngHoldsTheScreenPixelForPixel)
    {
        for (int depth : { 1, 4, 8, 16, 24, 32 }) {
            SCOPED_TRACE(depth);
            paintScreen(depth);
            std::string error;
            ASSERT_TRUE(writeScreenPng(file("s.png"), error)) << error;
            auto png = testing::readPng(file("s.png"));
            ASSERT_TRUE(png);
            ASSERT_EQ(png->width, Width);
            ASSERT_EQ(png->height, Height);
            EXPECT_EQ(png->pixels, screenPixels());
            // White can be shown at any of these depths, so this value is fixed and does not
            // depend on what screenPixels returns.
            EXPECT_EQ(png->at(Width - 1, Height - 1), 0xFFFFFFu);
        }
    }

    TEST_F(Shots, BmpKeepsTheDisplaysDepth)
    {
        for (int depth : { 1, 4, 8, 16, 24, 32 }) {
            SCOPED_TRACE(depth);
            paintScreen(depth);
            std::string error;
            ASSERT_TRUE(writeScreenBmp(file("s.bmp"), error)) << error;
            auto bmp = testing::readBmp(file("s.bmp"));
            ASSERT_TRUE(bmp);
            // Up to 8 bits a pixel is an index into a colour table, so depth 4 needs 16 entries;
            // deeper bitmaps have no table.
            size_t colors = depth <= 8 ? 1u << depth : 0;
            // BMP rows are padded to whole 32-bit units. At depth 4 a row has 13 * 4 = 52 bits,
            // (52 + 31) / 32 = 2 units, so 8 bytes; at depth 24 it has 312 bits and takes 40
            // bytes.
            size_t stride = ((static_cast<size_t>(Width) * depth + 31) / 32) * 4;
            EXPECT_EQ(bmp->type, 0x4D42);
            EXPECT_EQ(bmp->headerSize, 40u);
            EXPECT_EQ(bmp->width, Width);
            EXPECT_EQ(bmp->height, Height);
            EXPECT_EQ(bmp->planes, 1);
            EXPECT_EQ(bmp->bitCount, depth);
            EXPECT_EQ(bmp->compression, 0u);
            EXPECT_EQ(bmp->colorsUsed, colors);
            // The pixels follow the 14-byte file header, the 40-byte info header and four bytes
            // for each table entry: 14 + 40 + 1024 = 1078 at depth 8.
            EXPECT_EQ(bmp->offBits, 14 + 40 + colors * 4);
            EXPECT_EQ(bmp->sizeImage, stride * Height);
            EXPECT_EQ(bmp->fileSize, bmp->actualSize);
            EXPECT_EQ(bmp->fileSize, bmp->offBits + stride * Height);
            // 16-bit DIBs are 5-5-5, so only what that holds can come back.
            if (depth == 16)
                continue;
            std::vector<uint32_t> expected = screenPixels();
            for (int y = 0; y < Height; ++y) {
                for (int x = 0; x < Width; ++x)
                    EXPECT_EQ(bmp->rgbAt(x, y), expected[y * Width + x]) << x << "," << y;
            }
        }
    }

    TEST_F(Shots, AFileThatCannotBeWrittenSaysWhy)
    {
        paintScreen(24);
        std::string error;
        // The directory "missing" is never created, so opening a file in it fails whatever rights
        // the test runs with.
        EXPECT_FALSE(writeScreenPng(file("missing/s.png"), error));
        EXPECT_NE(error.find("missing/s.png"), std::string::npos) << error;
        EXPECT_FALSE(writeScreenBmp(file("missing/s.bmp"), error));
        EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    }

    // A write that fails half way, as on a full disk, leaves the file as it
    // was and no half-written copy beside it.
    TEST_F(Shots, AFailedWriteLeavesTheOldFileWhole)
    {
        paintScreen(24);
        const std::string old = "the shot before";
        std::string error;
        for (const char* name : { "s.png", "s.bmp", "s.txt" }) {
            ASSERT_TRUE(writeWholeFile(file(name), old, error)) << error;
            {
                // The block ends the limit before the files are read back and before the last,
                // successful shot. All three outputs exceed 40 bytes: the text has 100, and the
                // bitmap has 54 bytes of headers before its first pixel.
                testing::FileSizeLimit limit(40);
                bool written = std::string(name) == "s.png" ? writeScreenPng(file(name), error)
                    : std::string(name) == "s.bmp"          ? writeScreenBmp(file(name), error)
                                                            : writeWholeFile(file(name), std::string(100, 'x'), error);
                EXPECT_FALSE(written) << name;
            }
            EXPECT_NE(error.find("cannot write " + file(name) + ": File too large"), std::string::npos) << error;
            std::ifstream in(file(name), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old) << name;
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 3) << "no temporary file left";

        ASSERT_TRUE(writeScreenPng(file("s.png"), error)) << error;
        EXPECT_EQ(testing::readPng(file("s.png"))->pixels, screenPixels());
        struct stat info;
        ASSERT_EQ(stat(file("s.png").c_str(), &info), 0);
        // umask can be read only by setting it, so it is set to 0 and put back at once. With a
        // mask of 022 the expected mode is 0666 & ~022 = 0644.
        mode_t mask = umask(0);
        umask(mask);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "a shot gets a new file's usual permissions";
    }

}
}
