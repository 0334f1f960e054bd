/*
 * Draws and measures text on a 40 by 20 test screen and checks the raw pixel values and extents
 * that come back. The font is one shared object, so the fixture loads the default font before each
 * test and again afterwards. Text is laid out in cells 16 pixels high, 8 wide for half-width and
 * 16 wide for full-width characters.
 */
#include "platform/gdi/SystemFont.h"
#include "tests/gdi/GdiTestSupport.h"

namespace gdi::test {
namespace {

    class TextTest : public ScreenTest {
    protected:
        void SetUp() override
        {
            useScreen(40, 20, 8);
            SystemFont::the().loadFrom(SystemFont::defaultPath());
        }
        void TearDown() override
        {
            // MissingFontFileDrawsBoxes leaves the shared font unloaded, and without this reload
            // later tests outside the fixture would inherit that.
            SystemFont::the().loadFrom(SystemFont::defaultPath());
            ScreenTest::TearDown();
        }
    };

    TEST_F(TextTest, DrawsUnifontGlyphsInTheTextColour)
    {
        ASSERT_TRUE(SystemFont::the().isLoaded());
        HDC dc = displayDC();
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        ASSERT_TRUE(TextOut(dc, 3, 2, "A", 1));
        Glyph a = SystemFont::the().glyph('A');
        // The top bit of a glyph row is its leftmost column: x = 0 tests 0x80 against screen
        // column 3, x = 7 tests 0x01 against column 10.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(native(3 + x, 2 + y) != 0, (a.bits[y] & (0x80 >> x)) != 0) << x << "," << y;
        EXPECT_EQ(native(2, 2), 0u);
    }

    TEST_F(TextTest, MeasuresHalfAndFullWidthCharacters)
    {
        HDC dc = displayDC();
        // Widths add up per character, not per byte: two kanji take six bytes of UTF-8 but 2 * 16
        // = 32 pixels. A lone 0xFF, which is not valid UTF-8, still takes a half-width cell.
        struct Case {
            const char* text;
            int width;
        } cases[]
            = { { "ORVEN", 40 }, { "ｶﾀｶﾅ", 32 }, { "終了", 32 }, { "\xE3\x80\x80", 16 }, { "", 0 }, { "\xFF", 8 } };
        for (const Case& c : cases) {
            DWORD extent = GetTextExtent(dc, c.text, int(strlen(c.text)));
            EXPECT_EQ(LOWORD(extent), c.width) << c.text;
            EXPECT_EQ(HIWORD(extent), 16);
        }
        TEXTMETRIC metrics;
        ASSERT_TRUE(GetTextMetrics(dc, &metrics));
        EXPECT_EQ(metrics.tmHeight, 16);
        EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, 16);
    }

    TEST_F(TextTest, OpaqueBackgroundAndAlignment)
    {
        HDC dc = displayDC();
        screen().fill(7);
        SetBkColor(dc, RGB(0, 0, 0));
        SetTextColor(dc, RGB(255, 255, 255));
        SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
        // The point is the lower right corner here, so two spaces of 8 pixels fill columns 4 to 19
        // and rows 2 to 17 with the background colour.
        TextOut(dc, 20, 18, "  ", 2);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(native(x, y), (x >= 4 && x < 20 && y >= 2 && y < 18) ? 0u : 7u) << x << "," << y;
    }

    TEST_F(TextTest, MissingFontFileDrawsBoxes)
    {
        SystemFont::the().loadFrom("/nonexistent/unifont.hex");
        EXPECT_FALSE(SystemFont::the().isLoaded());
        HDC dc = displayDC();
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        // A count of -1 takes the text up to its terminator.
        TextOut(dc, 0, 0, "a終", -1);
        EXPECT_EQ(LOWORD(GetTextExtent(dc, "a終", -1)), 24);
        // The box is hollow: its outline is set at (1, 1) and (6, 14) while (3, 7) inside stays
        // clear. The second box starts at x = 8 and is 16 wide.
        EXPECT_NE(native(1, 1), 0u);
        EXPECT_NE(native(6, 14), 0u);
        EXPECT_EQ(native(3, 7), 0u);
        EXPECT_NE(native(8 + 14, 7), 0u);
    }

}
}
