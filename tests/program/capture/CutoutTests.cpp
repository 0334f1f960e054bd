// The cut-out: the rubber band on every display depth, the right button,
// the dialog's region, preview and scroll bars, the zoom field, the
// clipboard copy and the dialog without a picture.
#include "capture/CutoutDlg.h"
#include "platform/gdi/Dib.h"
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/printer/PrintedDocuments.h"
#include "platform/printer/Printers.h"
#include "platform/user/Clipboard.h"
#include "res/resource.h"
#include "tests/program/capture/BitmapReader.h"
#include "tests/program/capture/SaveDialogTest.h"
#include "tests/printer/PdfTools.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"
#include "tests/program/support/TestWindow.h"
#include "tests/support/SessionHelpers.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orventest;
using kernel::HandleKind;
using kernel::HandleTable;

namespace {

// The dialog and its message boxes are told apart by title alone: findDialog() looks for this one,
// boxSays() for the application's.
constexpr const char* kDialogTitle = "切り取り画面の処理";
constexpr const char* kBoxTitle = "Windows アプリケーション ORVEN";
constexpr const char* kNoPicture = "切り取った画像がありません。";

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kMagenta = 0xFF00FF;

// The tests hold colours as 0x00RRGGBB, while a COLORREF has red in its lowest byte: kRed,
// 0xFF0000, becomes 0x0000FF.
constexpr COLORREF colorref(uint32_t rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Null both when no window has the title and when the window found is not a CCutoutDlg, so steps
// can use it to check that the dialog has closed.
CCutoutDlg* findDialog()
{
    HWND hWnd = ::FindWindow(NULL, kDialogTitle);
    return hWnd ? dynamic_cast<CCutoutDlg*>(AfxFindAttachedWindow(hWnd)) : nullptr;
}

CCutoutDlg& dialog()
{
    CCutoutDlg* pDlg = findDialog();
    if (!pDlg) {
        ADD_FAILURE() << "the cut-out dialog is not open";
        // The function returns a reference and so cannot report a missing dialog by null. The
        // exception ends the calling step before it touches the dialog.
        throw std::runtime_error("no cut-out dialog");
    }
    return *pDlg;
}

void pressButton(HWND parent, const char* text)
{
    // The button is found by its label and pressed with a mouse click at its centre, so it must be
    // visible and uncovered. A failing ASSERT leaves this helper only; the calling step goes on.
    HWND button = testsupport::findChild(parent, text, "Button");
    ASSERT_NE(button, nullptr) << text;
    POINT centre = testsupport::centreOf(button);
    click(centre.x, centre.y);
}

// The message box over the dialog shows this text.
bool boxSays(const std::string& text)
{
    // False when no box is open, as well as when the open box shows another text.
    HWND box = ::FindWindow(NULL, kBoxTitle);
    return box && testsupport::findChild(box, text) != nullptr;
}

// The colour of a pixel of a packed DIB, counted from its top row.
uint32_t dibPixel(HGLOBAL hDIB, int x, int y)
{
    // The block is locked and unlocked again for this one pixel, so the lock count is unchanged
    // after the call.
    auto* pDIB = static_cast<const BYTE*>(::GlobalLock(hDIB));
    const auto* info = reinterpret_cast<const BITMAPINFO*>(pDIB);
    auto layout = gdi::DibLayout::of(info->bmiHeader);
    std::vector<COLORREF> table = gdi::dibColorTable(*info, *layout, DIB_RGB_COLORS, nullptr);
    // The pixel rows follow the header and the colour table, whose entries take four bytes.
    const BYTE* rows = pDIB + info->bmiHeader.biSize + 4 * layout->colorCount();
    // Rows are stored bottom up: in a picture 100 high, y = 0 reads stored row 99.
    COLORREF color
        = gdi::dibPixelColor(rows + layout->stride() * size_t(layout->height() - 1 - y), x, layout->bitCount(), table);
    ::GlobalUnlock(hDIB);
    // Back from COLORREF to 0x00RRGGBB, the form in which screen pixels are compared.
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

// Every pixel of a region of the DIB against the screen's pixels that
// were there, row by row.
int pixelsDifferingFrom(HGLOBAL hDIB, const std::vector<uint32_t>& screen, int width, int height)
{
    // The saved screen area must have exactly this width, because its pixels are indexed as y *
    // width + x. The result is a count, so a failure tells how far the pictures are apart.
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            differing += dibPixel(hDIB, x, y) != screen[size_t(y) * width + x];
    }
    return differing;
}

// Tests read this before and after an action; an equal count means that handles of the kind were
// given back.
size_t live(HandleKind kind)
{
    return HandleTable::the().liveCount(kind);
}

// ---- the rubber band ----

struct BandCase {
    // One drag from the fixed anchor to `corner` on a display of `depth` bits.
    int depth;
    POINT corner; // the anchor is at 100, 100
};

class RubberBand : public ::testing::TestWithParam<BandCase> { };

// The screen changes exactly on the outline of the band between a and b.
void expectOnlyTheOutline(const std::vector<uint32_t>& before, POINT a, POINT b)
{
    // The area is 200 x 200, the full screen of the RubberBand test, and `before` must have been
    // taken with the same bounds.
    std::vector<uint32_t> now = screenArea(0, 0, 200, 200);
    // The band may run in any direction from its anchor, so the edges are sorted first.
    int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            bool inside = x >= left && x <= right && y >= top && y <= bottom;
            // Both ends belong to the band. From 100,100 to 160,140 the outline is 61 pixels wide
            // and 41 high, 200 pixels in all.
            bool outline = inside && (x == left || x == right || y == top || y == bottom);
            size_t i = size_t(y) * 200 + x;
            // Counts both kinds of error: an outline pixel that kept its colour and a pixel
            // elsewhere that changed. The drawing must therefore alter whatever colour lies
            // beneath it.
            wrong += (now[i] != before[i]) != outline;
        }
    }
    EXPECT_EQ(wrong, 0) << "band from " << a.x << "," << a.y << " to " << b.x << "," << b.y;
}

// The screen of 200 x 200 pixels without the rows where the strip shows
// again when the selection ends.
std::vector<uint32_t> belowTheStrip(const std::vector<uint32_t>& screen)
{
    // The strip stands in the first 30 rows, which are cut off as 30 * 200 = 6000 pixels.
    return std::vector<uint32_t>(screen.begin() + 30 * 200, screen.end());
}

std::vector<uint32_t> belowTheStrip()
{
    // The same rows 30 to 199 read from the screen now, so the result compares directly with the
    // cut-down saved copy.
    return screenArea(0, 30, 200, 200);
}

// Each mouse action is checked in the step after it, once the program has handled the input. Every
// comparison uses the screen from before the press, so traces of an earlier band would count as
// errors.
TEST_P(RubberBand, FollowsTheMouseAndLeavesTheScreenAsItWas)
{
    const BandCase& c = GetParam();
    OrvenSession session(200, 200, c.depth);
    createTestWindow("white", 0, 30, 200, 170);
    createTestWindow("red", 80, 80, 30, 30, { .color = colorref(kRed) });
    // The red and blue windows make the outline cross several colours, which it must change on
    // each background.
    createTestWindow("blue", 110, 50, 20, 100, { .color = colorref(kBlue) });
    const POINT anchor { 100, 100 };
    // Halfway to the corner: for 160,140 this is 130,120. The second move then has to remove this
    // smaller band and draw the larger one.
    const POINT middle { static_cast<int16_t>((anchor.x + c.corner.x) / 2),
        static_cast<int16_t>((anchor.y + c.corner.y) / 2) };
    std::vector<uint32_t> before;
    session.run({
        [] { postCommand(ID_CUT_OUT); },
        [&] {
            // Taken after the command has run and the strip has gone, but before the button is
            // pressed.
            before = screenArea(0, 0, 200, 200);
            press(anchor.x, anchor.y);
        },
        [&] {
            EXPECT_EQ(screenArea(0, 0, 200, 200), before) << "a press draws nothing";
            move(middle.x, middle.y);
        },
        [&] {
            expectOnlyTheOutline(before, anchor, middle);
            move(c.corner.x, c.corner.y);
        },
        [&] {
            expectOnlyTheOutline(before, anchor, c.corner);
            EXPECT_TRUE(MainFrameProbe::running().snapshot().bandShown);
            // The left button is still down here, so the right click interrupts a drag in
            // progress.
            click(c.corner.x, c.corner.y, user::MouseButton::Right);
        },
        [&] {
            // Ending the selection brings the strip back, so its rows are left out of the
            // comparison.
            EXPECT_EQ(belowTheStrip(), belowTheStrip(before));
            // The left button comes up only now, after the selection has ended. This late release
            // must not count as the end of a drag and open the dialog.
            release(c.corner.x, c.corner.y);
        },
        [&] {
            EXPECT_EQ(findDialog(), nullptr) << "the release after the right button is passed on";
            EXPECT_EQ(belowTheStrip(), belowTheStrip(before));
        },
    });
}

std::vector<BandCase> bandCases()
{
    std::vector<BandCase> cases;
    for (int depth : { 1, 4, 8, 16, 24, 32 }) {
        // The four corners lie in the four diagonal directions from the anchor at 100,100, giving
        // 24 cases over the six depths.
        for (POINT corner : { POINT { 160, 140 }, POINT { 40, 140 }, POINT { 160, 60 }, POINT { 40, 60 } })
            cases.push_back({ depth, corner });
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryDepthAndDirection, RubberBand, ::testing::ValuesIn(bandCases()),
    [](const auto& info) {
        const BandCase& c = info.param;
        // The direction is derived from the anchor's coordinates: corner 40,140 at depth 8 becomes
        // depth8_down_left.
        return "depth" + std::to_string(c.depth) + (c.corner.y > 100 ? "_down" : "_up")
            + (c.corner.x > 100 ? "_right" : "_left");
    });

// ---- the right button, the capture and the cursor ----

struct CancelCase {
    // `name` becomes the test's name. `penMode` says whether pen mode is on before the cut-out,
    // `dragging` whether the left button is down when the right one is clicked.
    const char* name;
    bool penMode;
    bool dragging;
};

class RightButton : public ::testing::TestWithParam<CancelCase> { };

TEST_P(RightButton, EndsTheSelectionAndGivesTheMouseBackOnlyInNormalMode)
{
    const CancelCase& c = GetParam();
    OrvenSession session(320, 240);
    createTestWindow("white", 0, 30, 320, 210);
    std::vector<uint32_t> before;
    HWND frame = nullptr;
    // Steps are collected in a vector because the pen mode step is optional. Their lambdas refer
    // to locals of this function, so the session has to run them before it returns.
    std::vector<Step> steps;
    if (c.penMode)
        steps.push_back([] { postCommand(ID_PEN_MODE); });
    steps.push_back([] { postCommand(ID_CUT_OUT); });
    steps.push_back([&] {
        frame = MainFrameProbe::running().hwnd();
        // During the selection the frame holds the mouse in both modes; the modes differ only in
        // what happens afterwards.
        EXPECT_EQ(::GetCapture(), frame);
        EXPECT_EQ(user::cursorState().shapeName, "cross");
        EXPECT_FALSE(MainFrameProbe::running().snapshot().stripShown);
        before = screenArea(0, 0, 320, 240);
        // The drag is begun but not finished, so the right click arrives with a band on the
        // screen.
        if (c.dragging) {
            press(100, 100);
            move(150, 150);
        }
    });
    steps.push_back([] { click(150, 150, user::MouseButton::Right); });
    steps.push_back([&] {
        FrameSnapshot s = MainFrameProbe::running().snapshot();
        EXPECT_FALSE(s.cutMode);
        EXPECT_FALSE(s.drawing);
        EXPECT_FALSE(s.bandShown);
        EXPECT_TRUE(s.stripShown);
        EXPECT_EQ(s.penMode, c.penMode);
        // Pen mode needs the mouse for drawing, so the capture stays with the frame. In normal
        // mode it must be free for the other windows.
        EXPECT_EQ(::GetCapture(), c.penMode ? frame : nullptr);
        // The first 40 rows are skipped on both sides, since the strip is visible again there: 40
        // * 320 pixels of the saved screen.
        EXPECT_EQ(screenArea(0, 40, 320, 240), std::vector<uint32_t>(before.begin() + 40 * 320, before.end()));
        // Only the dragging cases still have the left button down.
        if (c.dragging)
            release(150, 150);
        // The cursor's shape is checked in the next step, after this move has been handled.
        move(200, 200);
    });
    steps.push_back([&] {
        EXPECT_EQ(findDialog(), nullptr);
        // The pen is a cursor from the program's resources and is reported by its number, the
        // arrow by name.
        EXPECT_EQ(user::cursorState().shapeName, c.penMode ? std::to_string(IDC_PEN) : "arrow");
    });
    session.run(steps);
}

INSTANTIATE_TEST_SUITE_P(BeforeAndDuringADrag, RightButton,
    ::testing::Values(CancelCase { "NormalModeRightAfterTheCommand", false, false },
        CancelCase { "NormalModeDuringADrag", false, true }, CancelCase { "PenModeRightAfterTheCommand", true, false },
        CancelCase { "PenModeDuringADrag", true, true }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the dialog ----

class AfterTheDialog : public ::testing::TestWithParam<bool> { };

// The dialog needs the mouse for itself, so the frame has to let go before it opens and, in pen
// mode, take the capture again once it has closed.
TEST_P(AfterTheDialog, TheFrameHoldsTheMouseOnlyInPenMode)
{
    bool penMode = GetParam();
    OrvenSession session(640, 480);
    createTestWindow("white", 0, 30, 640, 450);
    HWND frame = nullptr;
    std::vector<Step> steps;
    if (penMode)
        steps.push_back([] { postCommand(ID_PEN_MODE); });
    steps.push_back([] { postCommand(ID_CUT_OUT); });
    steps.push_back([] { drag(400, 300, 450, 350); });
    steps.push_back([&] {
        frame = MainFrameProbe::running().hwnd();
        HWND hDlg = dialog().m_hWnd;
        EXPECT_NE(::GetCapture(), frame) << "the dialog gets the mouse";
        // The dialog is modal, so its owner is disabled while it is open.
        EXPECT_FALSE(::IsWindowEnabled(frame));
        pressButton(hDlg, "終了");
    });
    steps.push_back([&] {
        EXPECT_EQ(findDialog(), nullptr);
        FrameSnapshot s = MainFrameProbe::running().snapshot();
        EXPECT_FALSE(s.cutMode);
        EXPECT_FALSE(s.drawing);
        EXPECT_EQ(::GetCapture(), penMode ? frame : nullptr);
        // In pen mode the cursor must come back together with the capture.
        if (penMode) {
            EXPECT_EQ(user::cursorState().shapeName, std::to_string(IDC_PEN));
        }
    });
    session.run(steps);
}

INSTANTIATE_TEST_SUITE_P(NormalAndPenMode, AfterTheDialog, ::testing::Bool(),
    [](const auto& info) { return std::string(info.param ? "PenMode" : "NormalMode"); });

class Region : public ::testing::TestWithParam<int> { };

// The drag runs from the lower right to the upper left, and the picture must still have its top
// left pixel at 100,200.
TEST_P(Region, IsTheScreenUnderTheBandWhicheverWayItWasDragged)
{
    int depth = GetParam();
    OrvenSession session(640, 480, depth);
    createTestWindow("white", 0, 30, 640, 450);
    createTestWindow("red", 150, 220, 100, 40, { .color = colorref(kRed) });
    // Red lies at 50,20 and green at 150,0 of the region. This layout has no symmetry, so a
    // mirrored or upside-down picture would differ from the screen.
    createTestWindow("green", 250, 180, 30, 60, { .color = colorref(kGreen) });
    std::vector<uint32_t> before;
    size_t globals = 0, bitmaps = 0, palettes = 0;
    session.run({
        [] { postCommand(ID_CUT_OUT); },
        [&] {
            // The bounds are left, top, right and bottom, with right and bottom excluded: 200 x
            // 100 pixels.
            before = screenArea(100, 200, 300, 300);
            // Counted with the selection already active and the dialog not yet open, so the later
            // comparison covers what the dialog and its picture allocate.
            globals = live(HandleKind::Global);
            bitmaps = live(HandleKind::Bitmap);
            palettes = live(HandleKind::Palette);
            drag(300, 300, 100, 200);
        },
        [&] {
            CCutoutDlg& dlg = dialog();
            // The size is the distance between the two points, 300 - 100 = 200, and does not
            // include the end pixel, unlike the outline of the band.
            EXPECT_EQ(dlg.m_cxCut, 200);
            EXPECT_EQ(dlg.m_cyCut, 100);
            ASSERT_NE(dlg.m_hDIB, nullptr);
            const auto* header = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(dlg.m_hDIB));
            int bits = depth <= 8 ? 8 : 24;
            EXPECT_EQ(header->biWidth, 200);
            EXPECT_EQ(header->biHeight, 100);
            EXPECT_EQ(header->biBitCount, bits);
            // Rows of 200 bytes at 8 bits and 600 at 24 bits are multiples of four, so this
            // formula can do without padding.
            EXPECT_EQ(header->biSizeImage, DWORD(200 * bits / 8 * 100));
            ::GlobalUnlock(dlg.m_hDIB);
            // The header size includes the colour table: 40 + 4 * 256 = 1064 bytes at 8 bits, and
            // 40 without a table.
            EXPECT_EQ(dlg.m_dwHeaderSize, DWORD(depth <= 8 ? 40 + 4 * 256 : 40));
            // A palette is made only for the 8-bit display; at 24 bits the member stays empty.
            EXPECT_EQ(dlg.m_palette.GetSafeHandle() != nullptr, depth == 8);
            EXPECT_EQ(pixelsDifferingFrom(dlg.m_hDIB, before, 200, 100), 0);
            EXPECT_EQ(dlg.m_cxPreview, 220);
            EXPECT_EQ(dlg.m_cyPreview, 160);
            // The 200 x 100 picture fits into the 220 x 160 preview, so there is nothing to
            // scroll.
            EXPECT_FALSE(::IsWindowVisible(dlg.m_sbHorz.m_hWnd));
            EXPECT_FALSE(::IsWindowVisible(dlg.m_sbVert.m_hWnd));
            EXPECT_EQ(user::Clipboard::the().count(), 0) << "the clipboard switch is off";
            pressButton(dlg.m_hWnd, "終了");
        },
        [&] {
            EXPECT_EQ(findDialog(), nullptr);
            // With the dialog closed, its memory block, bitmap and palette must all have been
            // given back.
            EXPECT_EQ(live(HandleKind::Global), globals);
            EXPECT_EQ(live(HandleKind::Bitmap), bitmaps);
            EXPECT_EQ(live(HandleKind::Palette), palettes);
        },
    });
}

INSTANTIATE_TEST_SUITE_P(TrueColourAndPalette, Region, ::testing::Values(24, 8),
    [](const auto& info) { return "depth" + std::to_string(info.param); });

TEST(Region, CoveringTheStripsPlaceShowsTheStrip)
{
    OrvenSession session(640, 480);
    // The settings are written before the session runs its steps, so that the program starts with
    // them.
    session.writeIni(settingsText({ "Starting Button=63" }));
    createTestWindow("white", 0, 0, 640, 480);
    std::vector<uint32_t> strip;
    session.run({
        [&] {
            // Read while the strip is still shown, before the command hides it; this is the
            // picture expected in the dialog.
            strip = screenArea(0, 0, 300, 40);
            postCommand(ID_CUT_OUT);
        },
        [] {
            EXPECT_EQ(pixel(10, 10), 0xFFFFFFu) << "the strip stepped aside";
            drag(0, 0, 300, 40);
        },
        [&] {
            CCutoutDlg& dlg = dialog();
            ASSERT_NE(dlg.m_hDIB, nullptr);
            // The strip is hidden during the drag, so it must be shown and painted again before
            // the pixels of the region are taken.
            EXPECT_EQ(pixelsDifferingFrom(dlg.m_hDIB, strip, 300, 40), 0);
            pressButton(dlg.m_hWnd, "終了");
        },
    });
}

TEST(Region, OfOnePointOpensTheDialogWithoutAPictureThatSaysSoWhenAskedToSaveOrPrint)
{
    OrvenSession session(640, 480);
    createTestWindow("white", 0, 30, 640, 450);
    std::vector<uint32_t> before;
    session.run({
        [] { postCommand(ID_CUT_OUT); },
        [&] {
            before = screenArea(0, 30, 640, 480);
            // Press and release at the same point give a region of zero width and height, from
            // which no picture can be made.
            click(500, 400);
        },
        [] {
            EXPECT_TRUE(boxSays("メモリが不足です"));
            EXPECT_EQ(MainFrameProbe::running().snapshot().bandShown, FALSE);
            // Return closes the message box; the dialog is reached only in the step after that.
            key(VK_RETURN);
        },
        [] {
            CCutoutDlg& dlg = dialog();
            // The dialog opens all the same, and the buttons pressed from here on must cope with
            // the null handle and a size of 0 x 0.
            EXPECT_EQ(dlg.m_hDIB, nullptr);
            EXPECT_EQ(dlg.m_cxCut, 0);
            EXPECT_EQ(dlg.m_cyCut, 0);
            EXPECT_FALSE(::IsWindowVisible(dlg.m_sbHorz.m_hWnd));
            pressButton(dlg.m_hWnd, "保存");
        },
        [] {
            EXPECT_TRUE(boxSays(kNoPicture));
            key(VK_RETURN);
        },
        [] { pressButton(dialog().m_hWnd, "印刷"); },
        [] {
            EXPECT_TRUE(boxSays(kNoPicture));
            key(VK_RETURN);
        },
        [] { pressButton(dialog().m_hWnd, "終了"); },
        [&] {
            EXPECT_EQ(findDialog(), nullptr);
            // The strip's rows are left out here as well. The rest of the screen must be unchanged
            // once box and dialog are gone.
            EXPECT_EQ(screenArea(0, 30, 640, 480), before) << "no band was ever drawn";
        },
    });
}

// ---- the preview and its scroll bars ----

// A 300 x 300 region at 100, 40: red and blue above its row 100, green and
// yellow below, split at its column 100, and its last column magenta.
uint32_t quadrant(int column, int row)
{
    // Tested first, because the magenta column runs through all 300 rows, past both the blue and
    // the yellow part.
    if (column == 299)
        return kMagenta;
    if (row < 100)
        return column < 100 ? kRed : kBlue;
    return column < 100 ? kGreen : kYellow;
}

// Region column c and row r are at screen 100 + c, 40 + r, which must agree with quadrant(). Blue
// and yellow are 199 wide and end before screen column 399, which is left to magenta.
void createQuadrants()
{
    createTestWindow("red", 100, 40, 100, 100, { .color = colorref(kRed) });
    createTestWindow("blue", 200, 40, 199, 100, { .color = colorref(kBlue) });
    createTestWindow("green", 100, 140, 100, 200, { .color = colorref(kGreen) });
    createTestWindow("yellow", 200, 140, 199, 200, { .color = colorref(kYellow) });
    createTestWindow("magenta", 399, 40, 1, 300, { .color = colorref(kMagenta) });
}

// One scroll message and the position its bar must have afterwards. `thumb` is given for the two
// thumb codes; the other steps pass 0.
struct ScrollStep {
    UINT message;
    UINT code;
    int thumb;
    int expectedPosition;
};

void sendScroll(CCutoutDlg& dlg, const ScrollStep& step)
{
    // The scroll message carries the code in its low word, the thumb position in its high word and
    // the bar's window in lParam, as a real bar sends it. The bar must match the message's
    // direction.
    CScrollBar& bar = step.message == WM_HSCROLL ? dlg.m_sbHorz : dlg.m_sbVert;
    ::SendMessage(dlg.m_hWnd, step.message, MAKELONG(step.code, step.thumb), reinterpret_cast<LPARAM>(bar.m_hWnd));
}

// The preview's pixels inside its frame against the region's pixels at
// the bars' positions; the frame's own border may be painted over the
// picture's first and last rows and columns.
int previewPixelsWrong(CCutoutDlg& dlg, int columnFrom, int columnTo, int rowFrom, int rowTo)
{
    RECT frame;
    dlg.GetDlgItem(IDC_PREVIEW)->GetWindowRect(&frame);
    // A bar's position is the picture column or row shown at the frame's left or top edge: at
    // position 80, frame column 19 shows picture column 99.
    int x0 = dlg.m_sbHorz.GetScrollPos();
    int y0 = dlg.m_sbVert.GetScrollPos();
    int wrong = 0;
    // Every seventh row is sampled but every column, so a horizontal shift of one pixel shows at
    // the colour edges.
    for (int row = rowFrom; row <= rowTo; row += 7) {
        for (int column = columnFrom; column <= columnTo; ++column)
            wrong += pixel(frame.left + column, frame.top + row) != quadrant(x0 + column, y0 + row);
    }
    return wrong;
}

class Preview : public ::testing::TestWithParam<int> { };

TEST_P(Preview, ScrollsThroughARegionLargerThanItsFrame)
{
    OrvenSession session(640, 480, GetParam());
    createTestWindow("white", 0, 30, 640, 450);
    createQuadrants();
    // The order matters, since each expected position starts from the one before: a page moves by
    // 8, a line by 1. Repeated steps at 0 and at 80 check that the position stops at the ends of
    // the range.
    const std::vector<ScrollStep> steps = {
        { WM_HSCROLL, SB_PAGEDOWN, 0, 8 },
        { WM_HSCROLL, SB_LINEDOWN, 0, 9 },
        { WM_HSCROLL, SB_LINEUP, 0, 8 },
        { WM_HSCROLL, SB_PAGEUP, 0, 0 },
        { WM_HSCROLL, SB_PAGEUP, 0, 0 },
        { WM_HSCROLL, SB_LINEUP, 0, 0 },
        { WM_HSCROLL, SB_THUMBTRACK, 30, 30 },
        { WM_HSCROLL, SB_ENDSCROLL, 0, 30 },
        { WM_HSCROLL, SB_BOTTOM, 0, 80 },
        { WM_HSCROLL, SB_PAGEDOWN, 0, 80 },
        { WM_HSCROLL, SB_LINEDOWN, 0, 80 },
        { WM_VSCROLL, SB_THUMBPOSITION, 50, 50 },
        { WM_VSCROLL, SB_BOTTOM, 0, 140 },
        { WM_VSCROLL, SB_TOP, 0, 0 },
        { WM_VSCROLL, SB_PAGEDOWN, 0, 8 },
    };
    session.run({
        [] { postCommand(ID_CUT_OUT); },
        [] { drag(100, 40, 400, 340); },
        [&] {
            CCutoutDlg& dlg = dialog();
            ASSERT_EQ(dlg.m_cxCut, 300);
            int low = -1, high = -1;
            dlg.m_sbHorz.GetScrollRange(&low, &high);
            EXPECT_EQ(low, 0);
            // The range is what does not fit into the preview: 300 - 220 = 80 columns and 300 -
            // 160 = 140 rows.
            EXPECT_EQ(high, 80);
            dlg.m_sbVert.GetScrollRange(&low, &high);
            EXPECT_EQ(high, 140);
            EXPECT_TRUE(::IsWindowVisible(dlg.m_sbHorz.m_hWnd));
            EXPECT_TRUE(::IsWindowVisible(dlg.m_sbVert.m_hWnd));
            EXPECT_EQ(dlg.m_sbHorz.GetScrollPos(), 0);
            // The outermost pixels are left out here, since the frame's border may cover them
            // before the first scroll.
            EXPECT_EQ(previewPixelsWrong(dlg, 1, 218, 1, 158), 0) << "at the start";

            ::SetDlgItemText(dlg.m_hWnd, IDC_ZOOM, "37");
            for (const ScrollStep& step : steps) {
                sendScroll(dlg, step);
                CScrollBar& bar = step.message == WM_HSCROLL ? dlg.m_sbHorz : dlg.m_sbVert;
                EXPECT_EQ(bar.GetScrollPos(), step.expectedPosition) << "code " << step.code;
                // After a scroll the whole frame is compared, from column 0 to 219 and row 0 to
                // 159, because the picture is then drawn over the border too.
                EXPECT_EQ(previewPixelsWrong(dlg, 0, 219, 0, 159), 0) << "code " << step.code;
            }
            // Columns 80 to 299 at the bottom of the horizontal bar.
            sendScroll(dlg, { WM_HSCROLL, SB_BOTTOM, 0, 80 });
            RECT frame;
            dlg.GetDlgItem(IDC_PREVIEW)->GetWindowRect(&frame);
            // The horizontal position is 80 and the vertical one 8. Frame column 19 is therefore
            // picture column 99, the last red one, column 20 is the first blue one, and row 20 is
            // picture row 28, above the split.
            EXPECT_EQ(pixel(frame.left + 19, frame.top + 20), kRed);
            EXPECT_EQ(pixel(frame.left + 20, frame.top + 20), kBlue);
            EXPECT_EQ(pixel(frame.left + 218, frame.top + 20), kBlue);
            // 80 + 219 = 299, the region's last column: at the end of the range the picture's
            // right edge meets the frame's.
            EXPECT_EQ(pixel(frame.left + 219, frame.top + 20), kMagenta);

            char zoom[8] = {};
            ::GetDlgItemText(dlg.m_hWnd, IDC_ZOOM, zoom, sizeof zoom);
            // A scroll handler that refreshed the dialog's fields from its members would overwrite
            // what the user has typed but not yet confirmed.
            EXPECT_STREQ(zoom, "37") << "scrolling leaves a typed zoom alone";
            pressButton(dlg.m_hWnd, "終了");
        },
        [] { EXPECT_EQ(findDialog(), nullptr); },
    });
}

INSTANTIATE_TEST_SUITE_P(TrueColourAndPalette, Preview, ::testing::Values(24, 8),
    [](const auto& info) { return "depth" + std::to_string(info.param); });

// ---- the zoom field and the ways out ----

struct ZoomCase {
    // Also used in the test's name, so it may contain only letters, digits and underscores.
    const char* typed;
    const char* message;
};

class Zoom : public ::testing::TestWithParam<ZoomCase> { };

TEST_P(Zoom, ABadValueKeepsTheDialogOpenWithTheFrameworksMessage)
{
    const ZoomCase& c = GetParam();
    OrvenSession session(640, 480);
    createTestWindow("white", 0, 30, 640, 450);
    session.run({
        [] { postCommand(ID_CUT_OUT); },
        [] { drag(300, 300, 350, 330); },
        [&] {
            ::SetDlgItemText(dialog().m_hWnd, IDC_ZOOM, c.typed);
            // The exit button checks the zoom field first, so a bad value stops the dialog from
            // closing.
            pressButton(dialog().m_hWnd, "終了");
        },
        [&] {
            EXPECT_TRUE(boxSays(c.message)) << c.typed;
            key(VK_RETURN);
        },
        [] {
            CCutoutDlg& dlg = dialog();
            // After the message the focus is back in the field at fault, ready for a new value.
            // With 250, which is in range, the same button then closes the dialog.
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg.m_hWnd, IDC_ZOOM));
            ::SetDlgItemText(dlg.m_hWnd, IDC_ZOOM, "250");
            pressButton(dlg.m_hWnd, "終了");
        },
        [] { EXPECT_EQ(findDialog(), nullptr); },
    });
}

// 1000 is the first value above the range; 0 and 5 lie below it. Text that is no number has its
// own message, so the two checks can be told apart.
INSTANTIATE_TEST_SUITE_P(OutOfRangeAndNotANumber, Zoom,
    ::testing::Values(ZoomCase { "0", "10 から 999 迄の整数を入力してください。" },
        ZoomCase { "5", "10 から 999 迄の整数を入力してください。" },
        ZoomCase { "1000", "10 から 999 迄の整数を入力してください。" },
        ZoomCase { "abc", "整数を入力してください。" }),
    [](const auto& info) { return std::string("typed_") + info.param.typed; });

TEST(Zoom, EscapeAndTheCloseBoxOnlyBeep)
{
    OrvenSession session(640, 480);
    createTestWindow("white", 0, 30, 640, 450);
    int beeps = 0;
    session.run({
        [] { postCommand(ID_CUT_OUT); },
        [] { drag(300, 300, 350, 330); },
        [&] {
            // The count is read just before the key, so earlier beeps do not matter.
            beeps = user::beepCount();
            key(VK_ESCAPE);
        },
        [&] {
            EXPECT_EQ(user::beepCount(), beeps + 1);
            // Escape would normally cancel a dialog; here it must stay open, and so it must after
            // the close command.
            ASSERT_NE(findDialog(), nullptr);
            ::SendMessage(dialog().m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        },
        [&] {
            EXPECT_EQ(user::beepCount(), beeps + 2);
            ASSERT_NE(findDialog(), nullptr);
            pressButton(dialog().m_hWnd, "終了");
        },
        [] { EXPECT_EQ(findDialog(), nullptr); },
    });
}

// ---- the clipboard ----

class ClipboardCopy : public ::testing::TestWithParam<int> { };

TEST_P(ClipboardCopy, HoldsTheRegionFromTheMomentTheDialogShowsAndAfterItClosed)
{
    int depth = GetParam();
    OrvenSession session(640, 480, depth);
    session.writeIni(settingsText({ "Clipboard Copy=1" }));
    createTestWindow("white", 0, 30, 640, 450);
    // Red covers columns 20 to 39 and rows 0 to 19 of the region, which starts at 300,300.
    createTestWindow("red", 320, 300, 20, 20, { .color = colorref(kRed) });
    // The lists are compared in order, so the DIB must come first. A palette is offered only at 8
    // bits.
    const std::vector<UINT> expected
        = depth == 8 ? std::vector<UINT> { CF_DIB, CF_BITMAP, CF_PALETTE } : std::vector<UINT> { CF_DIB, CF_BITMAP };
    user::Clipboard& clipboard = user::Clipboard::the();
    std::vector<uint8_t> copied;
    session.run({
        [] { postCommand(ID_CUT_OUT); },
        [] { drag(300, 300, 350, 330); },
        [&] {
            CCutoutDlg& dlg = dialog();
            EXPECT_EQ(clipboard.formats(), expected);
            HGLOBAL hCopy = clipboard.peek(CF_DIB);
            ASSERT_NE(hCopy, nullptr);
            // The clipboard needs a block of its own, because the dialog frees its picture when it
            // closes.
            EXPECT_NE(hCopy, dlg.m_hDIB);
            EXPECT_EQ(::GlobalSize(hCopy), ::GlobalSize(dlg.m_hDIB));
            EXPECT_TRUE(::GlobalFlags(hCopy) & GMEM_DDESHARE);
            // Point 25,5 lies in the red window, 5,5 to the left of it.
            EXPECT_EQ(dibPixel(hCopy, 25, 5), kRed);
            EXPECT_EQ(dibPixel(hCopy, 5, 5), 0xFFFFFFu);
            auto* bytes = static_cast<const uint8_t*>(::GlobalLock(hCopy));
            // The bytes are kept for the next step, where the copy must be unchanged although the
            // dialog has gone.
            copied.assign(bytes, bytes + ::GlobalSize(hCopy));
            ::GlobalUnlock(hCopy);
            pressButton(dlg.m_hWnd, "終了");
        },
        [&] {
            EXPECT_EQ(findDialog(), nullptr);
            EXPECT_EQ(clipboard.formats(), expected);
            HGLOBAL hCopy = clipboard.peek(CF_DIB);
            auto* bytes = static_cast<const uint8_t*>(::GlobalLock(hCopy));
            EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + ::GlobalSize(hCopy)), copied);
            ::GlobalUnlock(hCopy);
            BITMAP bm {};
            // For a bitmap, GetObject returns the number of bytes written. A full BITMAP shows
            // that the handle is still valid.
            EXPECT_EQ(::GetObject(reinterpret_cast<HGDIOBJ>(clipboard.peek(CF_BITMAP)), sizeof bm, &bm),
                int(sizeof bm));
            EXPECT_EQ(bm.bmWidth, 50);
            EXPECT_EQ(bm.bmHeight, 30);
            if (depth == 8) {
                // For a palette, GetObject stores its number of entries as a WORD.
                WORD entries = 0;
                ::GetObject(reinterpret_cast<HGDIOBJ>(clipboard.peek(CF_PALETTE)), sizeof entries, &entries);
                EXPECT_EQ(entries, 256);
            }
        },
    });
}

INSTANTIATE_TEST_SUITE_P(TrueColourAndPalette, ClipboardCopy, ::testing::Values(24, 8),
    [](const auto& info) { return "depth" + std::to_string(info.param); });

TEST(ClipboardCopy, ANewCopyReplacesTheLastAndFreesIt)
{
    OrvenSession session(640, 480);
    session.writeIni(settingsText({ "Clipboard Copy=1" }));
    createTestWindow("white", 0, 30, 640, 450);
    size_t globals = 0;
    session.run({
        [] { postCommand(ID_CUT_OUT); },
        [] { drag(300, 300, 350, 330); },
        [] { pressButton(dialog().m_hWnd, "終了"); },
        [&] {
            // At this point the first copy is already on the clipboard and its dialog is closed.
            globals = live(HandleKind::Global);
            postCommand(ID_CUT_OUT);
        },
        [] { drag(100, 100, 120, 120); },
        [] { pressButton(dialog().m_hWnd, "終了"); },
        [&] {
            // The second copy adds a block, so the count can be equal only if the first one was
            // freed.
            EXPECT_EQ(live(HandleKind::Global), globals);
            BITMAP bm {};
            ::GetObject(reinterpret_cast<HGDIOBJ>(user::Clipboard::the().peek(CF_BITMAP)), sizeof bm, &bm);
            // The new region is 120 - 100 = 20 wide, the old one was 50, so this must be the
            // second copy.
            EXPECT_EQ(bm.bmWidth, 20);
        },
    });
}

TEST(ClipboardCopy, IsSkippedSilentlyWhileAnotherProgramHoldsTheClipboard)
{
    OrvenSession session(640, 480);
    session.writeIni(settingsText({ "Clipboard Copy=1" }));
    createTestWindow("white", 0, 30, 640, 450);
    HWND other = createTestWindow("other", 600, 440, 20, 20);
    size_t globals = 0, bitmaps = 0;
    session.run({
        [&] {
            // The clipboard stays open in the name of the other window through all the steps and
            // is closed at the end of the last one.
            ASSERT_TRUE(::OpenClipboard(other));
            ::EmptyClipboard();
            // After SetClipboardData the block belongs to the clipboard, so the test does not free
            // it.
            HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 8);
            ::SetClipboardData(CF_TEXT, text);
            // Counted with the text block already allocated; blocks and bitmaps prepared for the
            // failed copy must not remain on top of this.
            globals = live(HandleKind::Global);
            bitmaps = live(HandleKind::Bitmap);
            postCommand(ID_CUT_OUT);
        },
        [] { drag(300, 300, 350, 330); },
        [] {
            // This is the message shown when a region cannot be made into a picture; a copy that
            // could not be placed must not bring it up.
            EXPECT_FALSE(boxSays("メモリが不足です")) << "the user is not told";
            pressButton(dialog().m_hWnd, "終了");
        },
        [&] {
            EXPECT_EQ(user::Clipboard::the().formats(), std::vector<UINT> { CF_TEXT });
            EXPECT_EQ(live(HandleKind::Global), globals);
            EXPECT_EQ(live(HandleKind::Bitmap), bitmaps);
            ::CloseClipboard();
        },
    });
}

// ---- saving ----

class SaveRegion : public SaveDialogTest, public ::testing::WithParamInterface<int> { };

TEST_P(SaveRegion, WritesTheRegionThatImageMagickReadsBackAndKeepsThePicture)
{
    int depth = GetParam();
    OrvenSession session(640, 480, depth);
    createTestWindow("white", 0, 30, 640, 450);
    createTestWindow("red", 150, 220, 100, 40, { .color = colorref(kRed) });
    createTestWindow("blue", 250, 180, 30, 60, { .color = colorref(kBlue) });
    std::vector<uint32_t> before;
    // The name is typed without an extension, so the dialog has to add .BMP.
    std::string file = path("region.BMP");
    session.run({
        [] { postCommand(ID_CUT_OUT); },
        [&] {
            before = screenArea(100, 200, 300, 300);
            drag(300, 300, 100, 200);
        },
        [] { pressButton(dialog().m_hWnd, "保存"); },
        [&] {
            EXPECT_EQ(activeTitle(), "名前を付けて保存");
            char name[64] = {};
            ::GetDlgItemText(::GetActiveWindow(), 1152, name, sizeof name);
            // The name proposed by the program, read before another one is typed over it.
            EXPECT_STREQ(name, "orvencut.bmp");
            typeName(path("region"));
        },
        [&] {
            CCutoutDlg& dlg = dialog();
            EXPECT_NE(dlg.m_hDIB, nullptr) << "the dialog keeps its picture";
            // Saving has to lock the block to read it, and must have released that lock again.
            EXPECT_EQ(::GlobalFlags(dlg.m_hDIB) & GMEM_LOCKCOUNT, 0u);
            pressButton(dlg.m_hWnd, "終了");
        },
    });
    std::vector<uint8_t> bytes = fileBytes(file);
    // A file header of 14 bytes and an info header of 40 are the least a bitmap has; the reads
    // below rely on them being there.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(littleEndian32(bytes, 2), bytes.size());
    // Offset 10 holds the place where the pixels begin: after 54 bytes of headers and, at 8 bits,
    // 256 * 4 = 1024 bytes of table.
    EXPECT_EQ(littleEndian32(bytes, 10), depth == 8 ? 54u + 1024u : 54u);
    // 21078 bytes at 8 bits and 60054 at 24. The rows need no padding at this width.
    EXPECT_EQ(bytes.size(), (depth == 8 ? 54u + 1024u + 200u * 100u : 54u + 600u * 100u));
    auto picture = readWithImageMagick(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 200);
    // ImageMagick gives the top row first, as does the saved screen, so both can be indexed alike.
    EXPECT_EQ(picture->height, 100);
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            differing += picture->at(x, y) != before[size_t(y) * 200 + x];
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(TrueColourAndPalette, SaveRegion, ::testing::Values(24, 8),
    [](const auto& info) { return "depth" + std::to_string(info.param); });

// A plain TEST_F on the same fixture runs once, outside the list of depths, and must not call
// GetParam().
TEST_F(SaveRegion, CancelledWritesNothingAndTheDialogStaysWithItsPicture)
{
    OrvenSession session(640, 480);
    createTestWindow("white", 0, 30, 640, 450);
    session.run({
        [] { postCommand(ID_CUT_OUT); },
        [] { drag(300, 300, 100, 200); },
        [] { pressButton(dialog().m_hWnd, "保存"); },
        [] {
            EXPECT_EQ(activeTitle(), "名前を付けて保存");
            // The save dialog is the cut-out dialog's, which waits under it.
            EXPECT_EQ(::GetWindow(::GetActiveWindow(), GW_OWNER), dialog().m_hWnd);
            EXPECT_FALSE(::IsWindowEnabled(dialog().m_hWnd));
            // Escape cancels the save dialog, although the cut-out dialog beneath answers the same
            // key with a beep.
            key(VK_ESCAPE);
        },
        [&] {
            CCutoutDlg& dlg = dialog();
            EXPECT_TRUE(::IsWindowEnabled(dlg.m_hWnd));
            EXPECT_NE(dlg.m_hDIB, nullptr);
            // The folder comes from the fixture; even an empty or partly written file would be
            // noticed.
            EXPECT_TRUE(std::filesystem::is_empty(m_dir)) << "nothing written";
            pressButton(dlg.m_hWnd, "終了");
        },
    });
}

// ---- printing ----

// A page of 480 x 660 printer pixels at 60 dpi: the region goes a
// sixteenth of the width, 30 pixels, in from the top left.
class PrintRegion : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_spool = printertest::freshFolder("cutout-spool");
        // The spool folder has to exist before printing starts, since it is passed along here.
        printer::startPrinting({ m_spool });
        printer::addPrinter({ .name = "Page", .width = 480, .height = 660, .dpiX = 60, .dpiY = 60 });
    }
    void TearDown() override
    {
        // Printing is ended before its folder is removed.
        printer::endPrinting();
        std::filesystem::remove_all(m_spool);
    }

    // The cut-out dialog on 200 x 100 pixels at 100, 200 whose red part is
    // at 50, 20 of the region, with the zoom field holding `zoom`; the
    // steps that follow the press of "印刷".
    void printRegion(const char* zoom, std::vector<Step> steps)
    {
        // The session lasts for this call only. The printed documents stay readable afterwards,
        // until TearDown ends printing.
        OrvenSession session(640, 480);
        createTestWindow("white", 0, 30, 640, 450);
        createTestWindow("red", 150, 220, 100, 40, { .color = colorref(kRed) });
        // The full run is the opening steps, the caller's steps and a closing one. The caller's
        // steps start with the print dialog or an error box in front and must deal with it.
        std::vector<Step> run {
            [] { postCommand(ID_CUT_OUT); },
            [] { drag(300, 300, 100, 200); },
            [zoom] {
                ::SetDlgItemText(dialog().m_hWnd, IDC_ZOOM, zoom);
                pressButton(dialog().m_hWnd, "印刷");
            },
        };
        run.insert(run.end(), steps.begin(), steps.end());
        run.push_back([] {
            EXPECT_NE(dialog().m_hDIB, nullptr) << "the dialog keeps its picture";
            // The exit button checks the zoom, so the caller's steps must leave the cut-out dialog
            // active with a valid value in its field.
            pressButton(dialog().m_hWnd, "終了");
        });
        session.run(run);
    }

    static std::string activeTitle()
    {
        char title[64] = {};
        ::GetWindowText(::GetActiveWindow(), title, sizeof title);
        return title;
    }

    std::string m_spool;
};

TEST_F(PrintRegion, PrintsTheRegionOnePixelLargerAtZoom100)
{
    printRegion("100", {
                           [] {
                               EXPECT_EQ(activeTitle(), "印刷");
                               pressButton(::GetActiveWindow(), "OK");
                           },
                       });
    const auto& documents = printer::printedDocuments();
    ASSERT_EQ(documents.size(), 1u);
    ASSERT_EQ(documents[0].calls.size(), 1u);
    const gdi::DeviceCall& call = documents[0].calls[0].call;
    EXPECT_STREQ(call.name, "StretchDIBits");
    // Left, top, width and height. 480 / 16 = 30 gives the margin; at zoom 100 the 200 x 100
    // region is stretched by one pixel each way, which does not happen at the other zooms tested.
    EXPECT_EQ(call.dest, (std::array { 30, 30, 201, 101 }));
    EXPECT_EQ(call.source, (std::array { 0, 0, 200, 100 }));
    EXPECT_EQ(call.stretchMode, COLORONCOLOR);

    ASSERT_TRUE(documents[0].file);
    // Rendered at the printer's own 60 dpi, so one pixel of the page is one printer pixel.
    auto page = printertest::renderPage(*documents[0].file, 1, 60, 60);
    ASSERT_TRUE(page);
    // Red covers 50 to 149 by 20 to 59 of the region. The samples stay two pixels inside its
    // corners, clear of the shift caused by the extra pixel and of blurred edges.
    EXPECT_EQ(page->at(30 + 50 + 2, 30 + 20 + 2), kRed);
    EXPECT_EQ(page->at(30 + 149 - 2, 30 + 59 - 2), kRed);
    EXPECT_EQ(page->at(30 + 10, 30 + 10), 0xFFFFFFu);
    EXPECT_EQ(page->at(30 + 160, 30 + 20 + 2), 0xFFFFFFu);
}

TEST_F(PrintRegion, PrintsAtTheZoomOfTheField)
{
    printRegion("250", { [] { pressButton(::GetActiveWindow(), "OK"); } });
    const auto& documents = printer::printedDocuments();
    ASSERT_EQ(documents.size(), 1u);
    ASSERT_EQ(documents[0].calls.size(), 1u);
    // 200 * 250 / 100 = 500 and 100 * 250 / 100 = 250, with no extra pixel.
    EXPECT_EQ(documents[0].calls[0].call.dest, (std::array { 30, 30, 500, 250 }));
}

TEST_F(PrintRegion, ThePrintersScaleOverridesTheField)
{
    printRegion("250", {
                           [] { pressButton(::GetActiveWindow(), "設定(S)..."); },
                           [] {
                               ::SetDlgItemText(::GetActiveWindow(), 1155, "50");
                               // This OK closes the settings and returns to the print dialog,
                               // whose own OK in the next step starts the job.
                               pressButton(::GetActiveWindow(), "OK");
                           },
                           [] { pressButton(::GetActiveWindow(), "OK"); },
                       });
    const auto& documents = printer::printedDocuments();
    ASSERT_EQ(documents.size(), 1u);
    ASSERT_EQ(documents[0].calls.size(), 1u);
    // 50 percent of 200 x 100. The 250 in the zoom field must have no effect, neither instead of
    // the printer's scale nor multiplied with it.
    EXPECT_EQ(documents[0].calls[0].call.dest, (std::array { 30, 30, 100, 50 }));
}

TEST_F(PrintRegion, ARegionWiderThanThePageIsSqueezedWhole)
{
    // 160 wide: 10 in, at most 150 wide.
    printer::endPrinting();
    // Printing is started afresh so that the narrow printer replaces the one added by SetUp.
    printer::startPrinting({ m_spool });
    printer::addPrinter({ .name = "Narrow", .width = 160, .height = 660, .dpiX = 20, .dpiY = 20 });
    printRegion("100", { [] { pressButton(::GetActiveWindow(), "OK"); } });
    const auto& documents = printer::printedDocuments();
    ASSERT_EQ(documents.size(), 1u);
    ASSERT_EQ(documents[0].calls.size(), 1u);
    // The margin is 160 / 16 = 10, which leaves 150 for the width, plus the extra pixel of zoom
    // 100. The height stays at 101, so the picture is squeezed in one direction only.
    EXPECT_EQ(documents[0].calls[0].call.dest, (std::array { 10, 10, 151, 101 }));
    // The source is still the whole region: nothing is cut off at the page's edge.
    EXPECT_EQ(documents[0].calls[0].call.source, (std::array { 0, 0, 200, 100 }));
}

TEST_F(PrintRegion, ABadZoomIsReportedBeforeThePrintDialog)
{
    printRegion("5", {
                         [] {
                             // The active window is the message box, so the zoom was checked
                             // before a print dialog could open.
                             EXPECT_EQ(activeTitle(), "Windows アプリケーション ORVEN");
                             EXPECT_TRUE(boxSays("10 から 999 迄の整数を入力してください。"));
                             key(VK_RETURN);
                         },
                         [] {
                             // With the box closed, the cut-out dialog itself is active, not a
                             // print dialog. The field then gets a valid zoom, without which the
                             // shared last step could not close the dialog.
                             EXPECT_EQ(activeTitle(), kDialogTitle);
                             ::SetDlgItemText(dialog().m_hWnd, IDC_ZOOM, "100");
                         },
                     });
    EXPECT_TRUE(printer::printedDocuments().empty());
}

TEST_F(PrintRegion, CancelledPrintsNothing)
{
    // The label of the print dialog's cancel button is in half-width katakana and must match
    // exactly to be found.
    printRegion("100", { [] { pressButton(::GetActiveWindow(), "ｷｬﾝｾﾙ"); } });
    // Cancelling must leave no document at all, not even an empty one.
    EXPECT_TRUE(printer::printedDocuments().empty());
}

}
