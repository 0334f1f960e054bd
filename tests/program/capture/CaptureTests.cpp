// The whole-screen snapshot: the packed DIB at every display depth, the
// strip kept out of it, the whiteboard and ink in it, and every object
// given back.
#include "capture/CaptureGlobals.h"
#include "platform/kernel/Kernel.h"
#include "res/resource.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"
#include "tests/program/support/TestWindow.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace orventest;

namespace {

// At 161 pixels a row takes 20.125 bytes at 1 bit, 80.5 at 4, 161 at 8 and 483 at 24. None of
// these is a multiple of four, so a stride computed without padding shows up as a wrong size or a
// skewed picture.
constexpr int kWidth = 161; // rows need padding at every depth
constexpr int kHeight = 120;

// What a display of `depth` bits must yield: the bit count of the block, the entries in its colour
// table (0 for none) and the padded size of its pixel rows in bytes.
struct DepthCase {
    int depth;
    WORD bitCount;
    DWORD colors;
    DWORD sizeImage;
};

// A captured block, locked for reading, released at the end.
class Snapshot {
public:
    // Takes over the handle. A null handle is accepted and leaves the object false, so a failed
    // capture can be reported by the test.
    explicit Snapshot(HGLOBAL hDIB)
        : m_hDIB(hDIB)
        , m_bytes(hDIB ? static_cast<const uint8_t*>(::GlobalLock(hDIB)) : nullptr)
    {
    }
    ~Snapshot()
    {
        // A failed capture has nothing to unlock or free.
        if (!m_hDIB)
            return;
        ::GlobalUnlock(m_hDIB);
        // GlobalFree returns null on success and the handle itself on failure. The block goes away
        // here, so handle counts can be compared only after the Snapshot's scope has closed.
        EXPECT_EQ(::GlobalFree(m_hDIB), nullptr);
    }
    // Two copies would free the same block twice.
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // Check this before calling header() or pixel(), as both read through the locked pointer
    // without testing it.
    explicit operator bool() const { return m_bytes != nullptr; }
    HGLOBAL handle() const { return m_hDIB; }
    const BITMAPINFOHEADER& header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(m_bytes); }

    // The colour of screen pixel x, y as 0x00RRGGBB (rows are stored bottom up).
    uint32_t pixel(int x, int y) const
    {
        const BITMAPINFOHEADER& h = header();
        // Up to 8 bits the table is full, 2 to the power of the bit count: 16 entries, or 64
        // bytes, at 4 bits. A 24-bit block has no table.
        int colors = h.biBitCount <= 8 ? 1 << h.biBitCount : 0;
        // Rows are rounded up to whole 32-bit words. For 161 pixels at 4 bits: 644 + 31 = 675,
        // divided by 32 gives 21 words, so 84 bytes.
        int stride = (h.biBitCount * h.biWidth + 31) / 32 * 4;
        const uint8_t* row = m_bytes + 40 + 4 * colors + static_cast<size_t>((h.biHeight - 1 - y) * stride);
        // A 24-bit pixel is stored as blue, green, red, hence the reversed offsets.
        if (h.biBitCount == 24)
            return (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x];
        int perByte = 8 / h.biBitCount;
        // The leftmost pixel of a byte sits in its highest bits. At 4 bits, x = 5 is in byte 2
        // with shift 8 - 4 * 2 = 0, the low half; x = 4 has shift 4, the high half.
        int shift = 8 - h.biBitCount * (x % perByte + 1);
        int index = (row[x / perByte] >> shift) & ((1 << h.biBitCount) - 1);
        // Table entries are four bytes in the order blue, green, red, reserved.
        const uint8_t* entry = m_bytes + 40 + 4 * index;
        return (entry[2] << 16) | (entry[1] << 8) | entry[0];
    }

private:
    HGLOBAL m_hDIB;
    const uint8_t* m_bytes;
};

class CaptureDepth : public ::testing::TestWithParam<DepthCase> { };

TEST_P(CaptureDepth, FollowsTheColourDepthRuleAndGivesEveryObjectBack)
{
    const DepthCase& c = GetParam();
    OrvenSession session(kWidth, kHeight, c.depth);
    createTestWindow("slide", 0, 0, kWidth, kHeight, { .color = RGB(255, 255, 255) });
    // Black and white can be shown even by a 1-bit display, so the same two windows serve the
    // whole range of depths.
    createTestWindow("corner", 0, 100, 40, 20, { .color = RGB(0, 0, 0) });
    session.run({ [&] {
        MainFrameProbe frame = MainFrameProbe::running();
        HandleCounts before = handleCounts();
        // A value that no capture leaves behind, so the size check further down shows that this
        // capture set the global.
        g_dwDIBSize = 1;
        HGLOBAL hDIB = frame.captureScreen();
        ASSERT_NE(hDIB, nullptr);
        // While the block is held, it is the one global handle added by the capture.
        EXPECT_EQ(handleCounts().global, before.global + 1);
        {
            // The inner scope frees the block before the handle counts are compared with those
            // from the start.
            Snapshot dib(hDIB);
            const BITMAPINFOHEADER& h = dib.header();
            EXPECT_EQ(h.biSize, 40u);
            EXPECT_EQ(h.biWidth, kWidth);
            EXPECT_EQ(h.biHeight, kHeight);
            EXPECT_EQ(h.biPlanes, 1);
            EXPECT_EQ(h.biBitCount, c.bitCount);
            EXPECT_EQ(h.biCompression, 0u);
            EXPECT_EQ(h.biSizeImage, c.sizeImage);
            EXPECT_EQ(h.biXPelsPerMeter, 0);
            EXPECT_EQ(h.biClrUsed, 0u);
            EXPECT_EQ(g_dwColorTableSize, 4 * c.colors);
            EXPECT_EQ(g_dwDIBSize, 40 + 4 * c.colors + c.sizeImage);
            // GlobalAlloc may round a request up, so the block may be larger than the DIB but not
            // smaller.
            EXPECT_GE(::GlobalSize(hDIB), g_dwDIBSize);
            // The picture as the screen shows it, bottom row last in the
            // block's order.
            EXPECT_EQ(dib.pixel(100, 60), pixel(100, 60));
            // Both sample points lie outside the strip's 86 x 24 rectangle, where screen and
            // capture rightly differ. This one falls in the black window.
            EXPECT_EQ(dib.pixel(10, 110), pixel(10, 110));
            // Without this, a capture and a screen of one uniform colour would pass both
            // comparisons.
            EXPECT_NE(dib.pixel(100, 60), dib.pixel(10, 110));
        }
        // The strip is back, and nothing else of the capture is left.
        EXPECT_TRUE(frame.snapshot().stripShown);
        EXPECT_TRUE(::IsWindowVisible(frame.hwnd()));
        EXPECT_EQ(windowRect(frame.hwnd()), (Rect { 0, 0, 86, 24 }));
        EXPECT_EQ(handleCounts(), before);
    } });
}

// Displays of 16 and 32 bits also give 24-bit blocks without a table. Sizes are words per row
// times 4 times the height: at 24 bits 121 * 4 * 120 = 58080 bytes.
INSTANTIATE_TEST_SUITE_P(EveryDepth, CaptureDepth,
    ::testing::Values(DepthCase { 1, 1, 2, 6 * 4 * kHeight }, DepthCase { 4, 4, 16, 21 * 4 * kHeight },
        DepthCase { 8, 8, 256, 41 * 4 * kHeight }, DepthCase { 16, 24, 0, 121 * 4 * kHeight },
        DepthCase { 24, 24, 0, 121 * 4 * kHeight }, DepthCase { 32, 24, 0, 121 * 4 * kHeight }),
    [](const auto& info) { return "Depth" + std::to_string(info.param.depth); });

TEST(Capture, ASixteenColourScreenOfVgaSizeMakesTheKnownBlock)
{
    OrvenSession session(640, 480, 4);
    session.run({ [] {
        Snapshot dib(MainFrameProbe::running().captureScreen());
        ASSERT_TRUE(dib);
        // 640 pixels at 4 bits are 320 bytes, already a multiple of four, and 320 * 480 = 153600.
        // Adding the 40-byte header and 16 * 4 = 64 bytes of table gives 153704.
        EXPECT_EQ(dib.header().biSizeImage, 153600u);
        EXPECT_EQ(g_dwDIBSize, 153704u);
        EXPECT_EQ(g_dwColorTableSize, 64u);
    } });
}

TEST(Capture, LeavesTheStripOutAndTakesTheWhiteboardAndTheInk)
{
    OrvenSession session(320, 240);
    createTestWindow("slide", 0, 0, 320, 240, { .color = RGB(128, 128, 128) });
    session.run({
        [] {
            Snapshot dib(MainFrameProbe::running().captureScreen());
            ASSERT_TRUE(dib);
            // Where the strip stood, the window below shows.
            EXPECT_EQ(dib.pixel(20, 12), 0x808080u);
            EXPECT_EQ(dib.pixel(80, 20), 0x808080u);
            // The command is posted, not sent, so pen mode is on in the next step, not yet in this
            // one.
            postCommand(ID_PEN_MODE);
        },
        [] { drag(40, 100, 280, 100, 12); },
        [] {
            Snapshot dib(MainFrameProbe::running().captureScreen());
            ASSERT_TRUE(dib);
            EXPECT_EQ(dib.pixel(150, 100), 0x000000u); // the ink
            EXPECT_EQ(dib.pixel(150, 140), 0x808080u);
            postCommand(ID_WHITEBOARD);
        },
        [] {
            MainFrameProbe frame = MainFrameProbe::running();
            // Read before the capture, so that the counted area is the place where the strip
            // stands on the screen.
            Rect strip = windowRect(frame.hwnd());
            Snapshot dib(frame.captureScreen());
            ASSERT_TRUE(dib);
            int white = 0;
            for (int y = strip[1]; y < strip[3]; ++y)
                for (int x = strip[0]; x < strip[2]; ++x)
                    white += dib.pixel(x, y) == 0xFFFFFF;
            // The whole area of the strip has to be white: one remaining pixel of the strip, or of
            // the grey window under the whiteboard, lowers the count.
            EXPECT_EQ(white, (strip[2] - strip[0]) * (strip[3] - strip[1]));
            EXPECT_TRUE(frame.snapshot().stripShown);
        },
        [] {
            // On the screen the strip stands there again, once it has painted.
            Rect strip = windowRect(MainFrameProbe::running().hwnd());
            // If the strip were still missing, its whole area would be white. Fewer white pixels
            // than twelve of its rows hold means that it has been painted.
            EXPECT_LT(countPixels(strip[0], strip[1], strip[2], strip[3], 0xFFFFFF), (strip[2] - strip[0]) * 12);
        },
    });
}

}
