/*
 * Compares the program's built-in resources with the values they must have: the title string, the
 * dialogs, the tool bar's bitmap, the cursors and the icon. The tests read one shared module that
 * is built on first use and handed out as const, so they don't depend on their order. Pictures are
 * checked by decoding their bytes down to single pixels, and dialogs by comparing their items in
 * order. Several tests use both a resource's symbol and its plain number, so the two have to stay
 * in step.
 */
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "res/OrvenResources.h"
#include "res/resource.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

const kernel::Module& resources()
{
    // Built at the first call and kept until the program ends, so references into it stay valid
    // for all tests.
    static auto module = orvenResources();
    return *module;
}

// For masks of 32 x 32 pixels with one bit for each pixel: four bytes make a row, and the leftmost
// pixel is the highest bit. The point (11, 20) is in byte 20 * 4 + 1 = 81 under the bit 0x80 >> 3
// = 0x10. There is no range check, so callers check the mask's 128 bytes first.
bool maskBit(const std::vector<uint8_t>& mask, int x, int y)
{
    return mask[size_t(y) * 4 + x / 8] & (0x80 >> (x % 8));
}

// What a dialog item is expected to hold. As in any dialog template, positions and sizes are in
// dialog units, not pixels.
struct Item {
    const char* className;
    const char* text;
    int id;
    DWORD style;
    int x, y, cx, cy;
};

// Compares item by item in the order of the template, so a moved item fails as well as a changed
// one.
void expectItems(const kernel::DialogTemplate& dialog, const std::vector<Item>& expected)
{
    // Has to stop the function when the counts differ, because the loop uses the same index for
    // both lists.
    ASSERT_EQ(dialog.items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Adds the item's index to each failure message, since the comparisons below look alike
        // for all items.
        SCOPED_TRACE("item " + std::to_string(i));
        const kernel::DialogItemTemplate& item = dialog.items[i];
        EXPECT_EQ(item.className, expected[i].className);
        EXPECT_EQ(item.text, expected[i].text);
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.style, expected[i].style);
        EXPECT_EQ(item.exStyle, 0u);
        EXPECT_EQ(item.x, expected[i].x);
        EXPECT_EQ(item.y, expected[i].y);
        EXPECT_EQ(item.cx, expected[i].cx);
        EXPECT_EQ(item.cy, expected[i].cy);
    }
}

// The styles shared by the visible items. Controls that start hidden are written out with WS_CHILD
// alone.
const DWORD child = WS_CHILD | WS_VISIBLE;

TEST(OrvenResources, ApplicationTitleString)
{
    EXPECT_EQ(resources().name, "orven");
    // Checked first because at() throws for a missing key; this way a missing string is reported
    // as a plain failure.
    ASSERT_TRUE(resources().strings.count(57344));
    EXPECT_EQ(resources().strings.at(57344), "Windows アプリケーション ORVEN");
    EXPECT_EQ(IDS_APP_TITLE, 57344);
}

TEST(OrvenResources, AboutBoxTemplate)
{
    ASSERT_TRUE(resources().dialogs.count(IDD_ABOUTBOX));
    // Read by number after the symbol was looked up, so a changed value of the symbol would not go
    // unnoticed. The bitmap and the icon are read in the same way with 2.
    const kernel::DialogTemplate& about = resources().dialogs.at(100);
    EXPECT_EQ(about.style, DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
    EXPECT_EQ(about.caption, "ORVEN のバージョン情報");
    EXPECT_EQ(about.pointSize, 10);
    EXPECT_EQ(about.faceName, "System");
    // As vectors the four numbers are compared at once, and a failure prints all of them.
    EXPECT_EQ(std::vector<int>({ about.x, about.y, about.cx, about.cy }), std::vector<int>({ 34, 22, 223, 143 }));
    expectItems(about,
        {
            { "STATIC", "2", -1, child | SS_ICON, 11, 17, 18, 20 },
            { "STATIC", "ORVEN Application Version 3.10", -1, child | SS_LEFTNOWORDWRAP, 40, 10, 131, 8 },
            { "STATIC", "ﾌﾟﾚｾﾞﾝﾃｰｼｮﾝ支援ツール  ORVEN", -1, child | SS_LEFT, 70, 35, 138, 25 },
            { "BUTTON", "OK", IDOK, child | BS_DEFPUSHBUTTON | WS_TABSTOP, 180, 10, 32, 14 },
            { "STATIC",
                "1. ﾍﾟﾝのｱｲｺﾝを押すと画面上に手書き入力出来ます。\n2 .ﾍﾟﾝの太さ、色を変更出来ます。\n"
                "3.画面全体をホワイトボードに出来ます。\n4.画面全体を印刷、保存出来ます。\n"
                "5.画面の一部を切り取って印刷、保存が出来ます。",
                -1, child | SS_LEFT, 10, 70, 205, 45 },
            { "STATIC", "＜概要＞", -1, child | SS_LEFT, 10, 60, 40, 8 },
            { "STATIC", "終了: 一番左のｱｲｺﾝでﾀﾞｲｱﾛｸﾞを表示し終了ﾎﾞﾀﾝを押す", -1, child | SS_LEFT, 10, 125, 205, 12 },
        });
}

// The images stand side by side, 15 of 16 pixels each, which makes 240 pixels. At 4 bits a pixel
// that is 120 bytes a row, already a multiple of 4, so the rows need no padding.
TEST(OrvenResources, ToolBarBitmapIsFifteenImagesOfFourBits)
{
    ASSERT_TRUE(resources().bitmaps.count(IDR_MAINFRAME));
    const std::vector<uint8_t>& dib = resources().bitmaps.at(2);
    const size_t rowBytes = 120, colorTable = 16 * sizeof(RGBQUAD);
    // 40 bytes of header, 64 of colours and 1800 of pixels, 1904 in all. The test stops here if
    // the size is wrong, because the reads below rely on it.
    ASSERT_EQ(dib.size(), sizeof(BITMAPINFOHEADER) + colorTable + rowBytes * 15);
    BITMAPINFOHEADER header;
    // Copied out because a byte vector's data need not be aligned for the header's type.
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 240);
    EXPECT_EQ(header.biHeight, 15);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 4);
    EXPECT_EQ(header.biCompression, DWORD(BI_RGB));
    EXPECT_EQ(header.biSizeImage, rowBytes * 15);

    const uint32_t standard[16] = { 0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF };
    for (int i = 0; i < 16; ++i) {
        const uint8_t* quad = &dib[40 + size_t(i) * 4];
        // An RGBQUAD is stored as blue, green, red and a reserved byte, so the parts are put
        // together in reverse to match the 0xRRGGBB table. Colour 1 has the bytes 0, 0, 0x80, 0
        // and gives 0x800000.
        EXPECT_EQ(uint32_t(quad[2]) << 16 | quad[1] << 8 | quad[0], standard[i]) << "colour " << i;
        EXPECT_EQ(quad[3], 0);
    }

    // Rows run bottom-up; the ground of every image is light grey (7).
    auto pixel = [&](int x, int y) {
        // Row y from the top is stored as row 14 - y, and each byte holds two pixels with the left
        // one in the high half. Pixel (15, 0) is in byte 104 + 14 * 120 + 7 = 1791, in the low
        // half.
        uint8_t byte = dib[40 + colorTable + size_t(14 - y) * rowBytes + x / 2];
        return x % 2 ? byte & 15 : byte >> 4;
    };
    // Looks at the four corners of each image. The last one goes from x 224 to 239, the right edge
    // of the bitmap.
    for (int k = 0; k < 15; ++k) {
        SCOPED_TRACE("image " + std::to_string(k));
        EXPECT_EQ(pixel(16 * k, 0), 7);
        EXPECT_EQ(pixel(16 * k + 15, 0), 7);
        EXPECT_EQ(pixel(16 * k, 14), 7);
        EXPECT_EQ(pixel(16 * k + 15, 14), 7);
    }
}

// The hot spot is the pixel that counts as the pointer's position, so it has to lie on a drawn
// part of the cursor and not on a transparent one.
TEST(OrvenResources, CursorsHaveTheirHotSpotsOnTheirDrawing)
{
    enum class Shown { Black, White, Transparent, Inverted };
    struct Case {
        WORD id;
        int hotX, hotY;
        Shown atHotSpot;
    };
    const Case cases[] = {
        { IDC_PEN, 0, 0, Shown::Black }, // the pen's point
        { IDC_ERASER, 11, 20, Shown::White }, // inside the white end
        { IDC_MARKER, 2, 2, Shown::Inverted }, // the felt tip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cursor " + std::to_string(c.id));
        ASSERT_TRUE(resources().cursors.count(c.id));
        const kernel::CursorImage& cursor = resources().cursors.at(c.id);
        EXPECT_EQ(cursor.hotX, c.hotX);
        EXPECT_EQ(cursor.hotY, c.hotY);
        ASSERT_EQ(cursor.andMask.size(), 128u);
        ASSERT_EQ(cursor.xorMask.size(), 128u);
        auto shown = [&](int x, int y) {
            bool a = maskBit(cursor.andMask, x, y), x_ = maskBit(cursor.xorMask, x, y);
            // The AND bit says whether the screen is kept, and the XOR bit is applied to the
            // result. So 0 and 0 give black, 0 and 1 white, 1 and 0 leave the screen as it is, and
            // 1 and 1 invert it.
            return a ? (x_ ? Shown::Inverted : Shown::Transparent) : (x_ ? Shown::White : Shown::Black);
        };
        EXPECT_EQ(shown(c.hotX, c.hotY), c.atHotSpot);
        // The top left corner is left out of these checks because the pen has its hot spot there,
        // and that pixel must be black.
        EXPECT_EQ(shown(31, 0), Shown::Transparent);
        EXPECT_EQ(shown(0, 31), Shown::Transparent);
        EXPECT_EQ(shown(31, 31), Shown::Transparent);
        // Counts over the 1024 pixels, with loose limits: small changes to the drawing pass, while
        // an empty or one-coloured cursor fails.
        int black = 0, white = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                black += shown(x, y) == Shown::Black;
                white += shown(x, y) == Shown::White;
            }
        EXPECT_GT(black, 20) << "an outline";
        EXPECT_GT(white, 20) << "a white body";
    }
}

TEST(OrvenResources, ProgramIconIsOpaqueWithBlueLetters)
{
    ASSERT_TRUE(resources().icons.count(IDR_MAINFRAME));
    const kernel::IconImage& icon = resources().icons.at(2);
    // One byte with a colour index for each of the 32 x 32 pixels, while the mask has one bit for
    // each.
    ASSERT_EQ(icon.colors.size(), 1024u);
    ASSERT_EQ(icon.andMask.size(), 128u);
    // All 128 mask bytes are zero, so no pixel lets the screen through.
    EXPECT_EQ(std::count(icon.andMask.begin(), icon.andMask.end(), 0), 128);
    EXPECT_EQ(std::count_if(icon.colors.begin(), icon.colors.end(), [](uint8_t c) { return c > 15; }), 0);
    // Index 12 is pure blue, 0x0000FF, in the standard 16 colours listed in the tool bar's test.
    EXPECT_GT(std::count(icon.colors.begin(), icon.colors.end(), 12), 100);
}

// These dialogs have many items, so only their ids are compared, in order; the styles of selected
// items follow in the next test.
TEST(OrvenResources, OperationCutOutAndPenWidthTemplates)
{
    struct Case {
        WORD id;
        DWORD style;
        const char* caption;
        const char* face;
        int pointSize;
        int cx, cy;
        // The ids in template order, which is also the order in which the Tab key goes through the
        // controls. -1 may occur several times, so such items can be told apart only by their
        // position.
        std::vector<int> ids;
    };
    const DWORD modal = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    const Case cases[] = {
        { IDD_OPERATION, modal | WS_SYSMENU, "ORVEN の 操作", "System", 10, 223, 204,
            { -1, 112, 114, 163, 164, 117, 162, 171, -1, 140, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                147, 148, 149, 150, 151, 152, 153, 165, 154, 155, 156, 157, 158, 159, 160, 161, 119, 116, 139 } },
        { IDD_CUTOUT, modal | WS_SYSMENU | WS_VISIBLE, "切り取り画面の処理", "system", 10, 183, 98,
            { 1, 2, 166, 170, 167, 165, 168, 169, -1, -1 } },
        { IDD_PEN_WIDTH, modal | WS_VISIBLE, "ペンの太さ", "ＭＳ 明朝", 12, 101, 41,
            { 1, 2, 1001, 1002, 1003, 1004, 1005 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dialog " + std::to_string(c.id));
        ASSERT_TRUE(resources().dialogs.count(c.id));
        const kernel::DialogTemplate& dialog = resources().dialogs.at(c.id);
        EXPECT_EQ(dialog.style, c.style);
        EXPECT_EQ(dialog.caption, c.caption);
        EXPECT_EQ(dialog.faceName, c.face);
        EXPECT_EQ(dialog.pointSize, c.pointSize);
        EXPECT_EQ(dialog.cx, c.cx);
        EXPECT_EQ(dialog.cy, c.cy);
        std::vector<int> ids;
        for (const auto& item : dialog.items)
            ids.push_back(item.id);
        // Comparing whole lists catches a missing, added or moved item in one check.
        EXPECT_EQ(ids, c.ids);
    }
}

TEST(OrvenResources, HiddenControlsOfTheLaterDialogs)
{
    // The cancel buttons exist only to be disabled; the preview's scroll
    // bars appear when the picture is larger than the frame.
    struct Case {
        WORD dialog;
        // The item's position in its dialog, counted from 0, as in the id lists above: item 5 of
        // the cut-out dialog is id 165. Adding an item in front of it shifts these numbers.
        size_t item;
        DWORD style;
    };
    // WS_VISIBLE is left out for the cancel buttons and the two scroll bars, so they start hidden;
    // the other rows take it from child.
    const Case cases[] = {
        { IDD_CUTOUT, 1, WS_CHILD | WS_DISABLED | BS_PUSHBUTTON },
        { IDD_CUTOUT, 5, child | SS_BLACKFRAME },
        { IDD_CUTOUT, 6, WS_CHILD | SBS_HORZ | SBS_TOPALIGN },
        { IDD_CUTOUT, 7, WS_CHILD | SBS_VERT | SBS_LEFTALIGN },
        { IDD_CUTOUT, 8, child | SS_LEFT | WS_GROUP },
        { IDD_PEN_WIDTH, 1, WS_CHILD | WS_DISABLED | BS_PUSHBUTTON },
        { IDD_PEN_WIDTH, 6, child | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NOHIDESEL },
        { IDD_OPERATION, 1, child | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP },
        { IDD_OPERATION, 3, child | SBS_HORZ | WS_GROUP },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dialog " + std::to_string(c.dialog) + " item " + std::to_string(c.item));
        EXPECT_EQ(resources().dialogs.at(c.dialog).items.at(c.item).style, c.style);
    }
    // Item 10 is the one with id 1. The space between its two characters is the full-width one,
    // U+3000, written as an escape because it is easily mistaken for ordinary spaces.
    EXPECT_EQ(resources().dialogs.at(IDD_OPERATION).items.at(10).text, "終\u3000了");
}

}
