// USER's drawing services over the graphics services: brush rectangles,
// focus rectangles, formatted text, bitmaps from resources, and update
// regions given as region handles.
#include "UserTestSupport.h"
#include "platform/kernel/Module.h"

#include <cstring>
#include <memory>

using namespace usertest;

namespace {

// Draws on the display through m_screen and reads the result back with pixel(). The fixture makes
// that device context after the session has started and deletes it before the session ends, so its
// own steps sit inside those of UserSession. The bitmap test puts a packed DIB into a registered
// module and copies the loaded bitmap to the screen by way of a memory context. The last test
// leaves the painting to a window, which needs the queue to run before the pixels are read.
class Drawing : public UserSession {
protected:
    void SetUp() override
    {
        UserSession::SetUp();
        m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        DeleteDC(m_screen);
        UserSession::TearDown();
    }
    HDC m_screen = nullptr;
};

TEST_F(Drawing, BrushRectanglesAndTheFocusRectangle)
{
    RECT area { 2, 2, 12, 8 };
    // A system colour stands in for a brush as its index plus one, since index 0 would otherwise
    // be a null brush.
    EXPECT_TRUE(FillRect(m_screen, &area, reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1)));
    EXPECT_EQ(pixel(2, 2), RGB(128, 128, 128));
    EXPECT_EQ(pixel(11, 7), RGB(128, 128, 128));
    EXPECT_EQ(pixel(12, 7), Desktop) << "right and bottom edges are outside";
    EXPECT_EQ(pixel(11, 8), Desktop);

    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT frame { 20, 2, 30, 8 };
    EXPECT_TRUE(FrameRect(m_screen, &frame, black));
    EXPECT_EQ(pixel(20, 2), Black);
    EXPECT_EQ(pixel(29, 7), Black);
    EXPECT_EQ(pixel(25, 5), Desktop);

    RECT focus { 40, 2, 50, 8 };
    // The focus rectangle is drawn by inverting every other pixel, which is why a second call with
    // the same rectangle removes it.
    DrawFocusRect(m_screen, &focus);
    EXPECT_NE(pixel(40, 2), Desktop);
    EXPECT_EQ(pixel(41, 2), Desktop) << "dotted";
    EXPECT_EQ(pixel(45, 5), Desktop);
    DrawFocusRect(m_screen, &focus);
    EXPECT_EQ(pixel(40, 2), Desktop) << "drawn twice, it is gone";

    InvertRect(m_screen, &area);
    // The area was filled with 128 above, and 255 - 128 = 127.
    EXPECT_EQ(pixel(5, 5), RGB(127, 127, 127));
}

TEST_F(Drawing, DrawTextMeasuresBreaksAndAligns)
{
    struct Case {
        const char* text;
        UINT format;
        int width;
        int right, bottom; // of the rectangle DT_CALCRECT gives
    };
    // A plain character is 8 x 16 pixels. "two three" is the longer line, 9 * 8 = 72. At width 44
    // "aa bb" (40) fits and "cc" wraps, yet the right edge stays at the 44 given. "&File" measures
    // 4 characters, or 5 when the & is kept. The tab goes to the stop at 64, and "b" ends at 72.
    const Case cases[] = {
        { "AB", DT_SINGLELINE, 100, 16, 16 },
        { "\xE3\x81\x82x", DT_SINGLELINE, 100, 24, 16 }, // a full-width character is 16 pixels
        { "one\ntwo three", 0, 100, 72, 32 },
        { "aa bb cc", DT_WORDBREAK, 44, 44, 32 },
        { "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86", DT_WORDBREAK, 40, 40, 32 },
        { "&File", DT_SINGLELINE, 100, 32, 16 },
        { "&File", DT_SINGLELINE | DT_NOPREFIX, 100, 40, 16 },
        { "a\tb", DT_SINGLELINE | DT_EXPANDTABS, 100, 72, 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RECT rect { 0, 0, static_cast<int16_t>(c.width), 0 };
        int height = DrawText(m_screen, c.text, -1, &rect, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.bottom);
        EXPECT_EQ(rect.right, c.right);
        EXPECT_EQ(rect.bottom, c.bottom);
    }

    SetBkMode(m_screen, TRANSPARENT);
    RECT box { 0, 0, 64, 48 };
    DrawText(m_screen, "&W", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    bool inked = false;
    // One character centred in 64 x 48 starts at (64 - 8) / 2 = 28 and (48 - 16) / 2 = 16, so its
    // cell is x 28 to 35, y 16 to 31.
    for (int y = 16; y < 32; ++y) {
        for (int x = 28; x < 36; ++x)
            inked = inked || pixel(x, y) == Black;
    }
    EXPECT_TRUE(inked) << "centred both ways";
    EXPECT_EQ(pixel(27, 20), Desktop);
    bool underlined = true;
    // The underline is row 14 of the cell, 16 + 14 = 30, and runs the full 8 pixels.
    for (int x = 28; x < 36; ++x)
        underlined = underlined && pixel(x, 30) == Black;
    EXPECT_TRUE(underlined) << "the prefixed character is underlined";

    RECT clip { 0, 40, 4, 48 };
    DrawText(m_screen, "WWWW", -1, &clip, DT_SINGLELINE);
    EXPECT_EQ(pixel(6, 44), Desktop) << "clipped to the rectangle";
}

HINSTANCE g_instance = nullptr;

int keepInstance(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    g_instance = instance;
    return 0;
}

TEST_F(Drawing, BitmapsLoadFromPackedDibResources)
{
    // 2 x 2 pixels at 24 bits, bottom-up: blue, green / red, white.
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + 16);
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::memcpy(dib.data(), &header, sizeof header);
    // Pixels are stored blue, green, red, and each row of 6 bytes is padded to 8. The bottom row
    // comes first: red, white, then blue, green.
    const uint8_t rows[16] = { 0, 0, 255, 255, 255, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0 };
    std::memcpy(dib.data() + sizeof header, rows, sizeof rows);
    auto module = std::make_shared<kernel::Module>();
    module->name = "bitmaps";
    module->bitmaps[2] = dib;
    // Ten bytes cannot hold even the 40-byte header.
    module->bitmaps[3] = std::vector<uint8_t>(10, 0);
    kernel::registerModule(module);
    kernel::startTask("bitmaps", keepInstance, SW_SHOW, kernel::TaskLifetime::Resident);

    HBITMAP bitmap = LoadBitmap(g_instance, MAKEINTRESOURCE(2));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(LoadBitmap(g_instance, MAKEINTRESOURCE(3)), nullptr) << "truncated";
    EXPECT_EQ(LoadBitmap(g_instance, MAKEINTRESOURCE(4)), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(2)), nullptr);
    BITMAP info;
    ASSERT_TRUE(GetObject(bitmap, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmBitsPixel, 24) << "made for the display";
    HDC memory = CreateCompatibleDC(m_screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(m_screen, 10, 10, 2, 2, memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    EXPECT_EQ(pixel(10, 10), Blue);
    EXPECT_EQ(pixel(11, 10), Green);
    EXPECT_EQ(pixel(10, 11), Red);
    EXPECT_EQ(pixel(11, 11), White);
}

TEST_F(Drawing, PaintingIsClippedToAnUpdateRegionGivenAsARegion)
{
    HWND window = create({ .x = 0, .y = 0, .width = 64, .height = 48, .brush = Blue, .paint = Green });
    // Takes the first painting out of the way, so that the next one comes from the region alone.
    user::runUntilIdle();
    HRGN first = CreateRectRgn(0, 0, 10, 10);
    HRGN second = CreateRectRgn(30, 30, 40, 40);
    CombineRgn(first, first, second, RGN_OR);
    // Black over the whole window marks whatever the next painting does not reach.
    ink(0, 0, 64, 48, Black);
    InvalidateRgn(window, first, TRUE);
    // The update region is the window's own copy, so both handles can go before anything is
    // painted.
    DeleteObject(first);
    DeleteObject(second);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    // The update rectangle encloses both squares, 0 to 40, and so contains (20, 20). That pixel
    // staying black shows that painting follows the region and not its bounds.
    EXPECT_EQ(update.right, 40);
    user::runUntilIdle();
    EXPECT_EQ(pixel(5, 5), Green);
    EXPECT_EQ(pixel(35, 35), Green);
    EXPECT_EQ(pixel(20, 20), Black) << "between the two parts";
}

}
