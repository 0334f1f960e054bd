// Printing a packed DIB on one page: the placements of the whole screen and
// of a cut-out region, the stretch mode, and the page as the printer writes it.
#include "capture/CaptureGlobals.h"
#include "capture/PrintPage.h"
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/printer/PrintedDocuments.h"
#include "platform/printer/Printers.h"
#include "tests/printer/PdfTools.h"
#include "tests/printer/PrinterTestSupport.h"
#include "tests/printer/SessionSteps.h"
#include "res/resource.h"
#include "tests/program/support/MainFrameProbe.h"
#include "tests/program/support/OrvenSession.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

using namespace orventest;
using printertest::Check;
using printertest::SessionStep;

// Found by argument lookup: PAGEPLACE lives in the global namespace.
static bool operator==(const PAGEPLACE& a, const PAGEPLACE& b)
{
    // All four members have to match, so a shift by one printer pixel in any of them fails a test.
    return a.x == b.x && a.y == b.y && a.cx == b.cx && a.cy == b.cy;
}

// Lets a failed EXPECT_EQ print a placement readably, for example 240,240 1920x1440.
static std::ostream& operator<<(std::ostream& out, const PAGEPLACE& p)
{
    return out << p.x << "," << p.y << " " << p.cx << "x" << p.cy;
}

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kBlack = RGB(0, 0, 0);

// The width is four fifths of the page and the left margin one tenth: 2400 gives 1920 and 240. The
// height keeps the screen's shape and is corrected for unequal resolutions: 1920 * 480 / 640 =
// 1440, or 720 when dpiY is half of dpiX. The top is the smaller of the left margin and the
// centred position: (3300 - 1440) / 2 = 930 yields to 240, while landscape takes (2400 - 1980) / 2
// = 210 because its margin is 330.
TEST(PrintPlacement, TheWholeScreenTakesFourFifthsOfThePageWidth)
{
    struct Case {
        int horz, vert, dpiX, dpiY, cxScreen, cyScreen;
        PAGEPLACE expected;
    } cases[] = {
        { 2400, 3300, 300, 300, 640, 480, { 240, 240, 1920, 1440 } }, // portrait: 930 would be lower than 240
        { 3300, 2400, 300, 300, 640, 480, { 330, 210, 2640, 1980 } }, // landscape: centred
        { 2400, 3300, 300, 150, 640, 480, { 240, 240, 1920, 720 } },
        { 2400, 3300, 300, 300, 640, 4800, { 240, -5550, 1920, 14400 } }, // higher than the page: centred
        { 2480, 3508, 300, 300, 1920, 1080, { 248, 248, 1984, 1116 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceScreenOnPage(c.horz, c.vert, c.dpiX, c.dpiY, c.cxScreen, c.cyScreen), c.expected)
            << c.horz << "x" << c.vert << " at " << c.dpiX << "x" << c.dpiY;
}

// The expected corner is 150 on both axes, a sixteenth of the page width, even though the height
// differs. The region is limited to what remains, 2400 - 150 = 2250 by 3300 - 150 = 3150. Width
// and height are limited separately, so 2300 x 100 becomes 2250 x 100 and, at zoom 200, 4500 x
// 200. Zoom 0 gives the same result as 100, and both add one pixel to each side; the other zooms
// multiply exactly.
TEST(PrintPlacement, ACutOutIsPrintedPixelForPixelScaledByTheZoom)
{
    struct Case {
        int cx, cy;
        UINT zoom;
        PAGEPLACE expected;
    } cases[] = {
        { 200, 100, 100, { 150, 150, 201, 101 } }, // one printer pixel more than the region
        { 200, 100, 0, { 150, 150, 201, 101 } },
        { 200, 100, 250, { 150, 150, 500, 250 } },
        { 2300, 100, 200, { 150, 150, 4500, 200 } }, // squeezed to 2250 first, then zoomed
        { 2300, 3300, 100, { 150, 150, 2251, 3151 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceCutoutOnPage(2400, 3300, c.cx, c.cy, c.zoom), c.expected) << c.cx << "x" << c.cy << " " << c.zoom;
}

TEST(PrintPlacement, ThePrintersScaleOverridesTheZoomAndItsColoursChooseTheStretchMode)
{
    DEVMODE mode {};
    // Scales 0 and 100 both count as no scale set, so the caller's zoom of 250 stands; only 50
    // replaces it.
    for (int scale : { 0, 100, 50 }) {
        mode.dmScale = int16_t(scale);
        EXPECT_EQ(PrintZoom(&mode, 250), scale == 50 ? 50u : 250u) << scale;
    }
    // Without a DEVMODE there is no printer scale to read, and the zoom passes through.
    EXPECT_EQ(PrintZoom(nullptr, 250), 250u);
    EXPECT_EQ(PrintStretchMode(256), COLORONCOLOR);
    EXPECT_EQ(PrintStretchMode(3), COLORONCOLOR);
    // Two colours is the last count that gets BLACKONWHITE; the boundary lies between this and the
    // 3 above.
    EXPECT_EQ(PrintStretchMode(2), BLACKONWHITE);
    EXPECT_EQ(PrintStretchMode(-1), BLACKONWHITE) << "a negative count is compared signed";
}

// A packed DIB in a movable global block, as the capture hands it over.
HGLOBAL globalDib(int bitCount, const std::vector<std::vector<COLORREF>>& rows)
{
    std::vector<uint8_t> dib = printertest::packedDib(bitCount, rows);
    // A movable handle is not a pointer, so the block is locked for the copy and unlocked before
    // it is handed over. Who frees it depends on the call: PrintScreenSnapshot releases the block
    // itself, while after PrintCutout it still belongs to the caller.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(dib.size()));
    std::memcpy(GlobalLock(block), dib.data(), dib.size());
    GlobalUnlock(block);
    return block;
}

// 640 x 480 in four quarters: red, green above blue, black.
std::vector<std::vector<COLORREF>> quarters()
{
    // The first row is the top one, so red and green are expected in the upper half of the printed
    // page.
    std::vector<std::vector<COLORREF>> rows(480, std::vector<COLORREF>(640));
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            rows[size_t(y)][size_t(x)] = y < 240 ? (x < 320 ? kRed : kGreen) : (x < 320 ? kBlue : kBlack);
    return rows;
}

// Counts the open handles of one kind. Tests compare the count before and after a call, so an
// object left behind shows up as a difference.
size_t live(kernel::HandleKind kind)
{
    return kernel::HandleTable::the().liveCount(kind);
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_spool = printertest::freshFolder("capture-spool");
        // Printing has to be started before a test adds its printer, and the spool folder must
        // exist by then.
        printer::startPrinting({ m_spool });
    }
    void TearDown() override
    {
        // Printing ends before its spool folder is deleted, and the documents are read in the test
        // body, before this runs.
        printer::endPrinting();
        std::filesystem::remove_all(m_spool);
    }

    // ORVEN runs; `print` opens the print dialog, which the steps answer.
    void printWhileOrvenRuns(const std::function<void()>& print, std::vector<SessionStep> steps)
    {
        // The session ends with this function, so callers look at the printed documents after the
        // program has closed.
        OrvenSession session;
        std::function<bool()> next = printertest::stepper(std::move(steps));
        std::vector<Step> run { print };
        // Allows up to 40 calls for answering the dialogs, which limits how long a script may be.
        // Each entry holds its own copy of the stepper, so the stepper's position has to be shared
        // between copies.
        for (int i = 0; i < 40; ++i)
            run.push_back([next] { next(); });
        session.run(run);
    }

    std::string m_spool;
};

TEST_F(Printing, TheScreenSnapshotGoesOnOnePageWhereThePlacementPutsIt)
{
    // A tenth of a 300 dpi portrait page in both size and resolution, which keeps the rendered
    // page small enough to check pixel by pixel.
    printer::addPrinter({ .name = "Page", .width = 240, .height = 330, .dpiX = 30, .dpiY = 30 });
    BOOL printed = FALSE;
    size_t globals = 0, dcs = 0;
    // A 24-bit DIB has no colour table, so its pixels directly follow the header.
    g_dwColorTableSize = 0;
    printWhileOrvenRuns(
        [&] {
            // Counted before the DIB is made, so the counts match afterwards only if the call has
            // freed it.
            globals = live(kernel::HandleKind::Global);
            dcs = live(kernel::HandleKind::DC);
            {
                // The inner block destroys the dialog object before the handles are counted again.
                CPrintDialog dlg(FALSE, PRINT_DIALOG_FLAGS);
                printed = PrintScreenSnapshot(dlg, globalDib(24, quarters()), 640, 480);
            }
            EXPECT_EQ(live(kernel::HandleKind::Global), globals);
            EXPECT_EQ(live(kernel::HandleKind::DC), dcs);
        },
        { Check([] { EXPECT_EQ(printer::printedDocuments().size(), 0u); }), "settext 1154 2", "button OK" });
    EXPECT_TRUE(printed);
    const auto& documents = printer::printedDocuments();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].pages, 2) << "two copies";
    // The drawing is recorded once although the two copies make two pages.
    ASSERT_EQ(documents[0].calls.size(), 1u);
    const gdi::DeviceCall& call = documents[0].calls[0].call;
    EXPECT_STREQ(call.name, "StretchDIBits");
    // 240 / 10 = 24 and 240 * 4 / 5 = 192 across, 192 * 480 / 640 = 144 down. The centred top
    // would be 93, so the margin of 24 is used.
    EXPECT_EQ(call.dest, (std::array { 24, 24, 192, 144 }));
    EXPECT_EQ(call.source, (std::array { 0, 0, 640, 480 }));
    EXPECT_EQ(call.stretchMode, COLORONCOLOR);

    // Renders the second copy at the printer's own 30 dpi, so one picture pixel is one printer
    // pixel.
    auto page = printertest::renderPage(*documents[0].file, 2, 30, 30);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->width, 240);
    // Samples the middle of each quarter: a quarter and three quarters of 192 are 48 and 144, of
    // 144 they are 36 and 108.
    EXPECT_EQ(page->at(24 + 48, 24 + 36), 0xFF0000u);
    EXPECT_EQ(page->at(24 + 144, 24 + 36), 0x00FF00u);
    EXPECT_EQ(page->at(24 + 48, 24 + 108), 0x0000FFu);
    EXPECT_EQ(page->at(24 + 144, 24 + 108), 0x000000u);
    // The picture covers columns 24 to 215 and rows 24 to 167; these three points lie just outside
    // its left, right and bottom edges and must stay white.
    EXPECT_EQ(page->at(23, 24), 0xFFFFFFu);
    EXPECT_EQ(page->at(24 + 192, 24 + 143), 0xFFFFFFu);
    EXPECT_EQ(page->at(24 + 191, 24 + 144), 0xFFFFFFu);
}

TEST_F(Printing, ACancelledDialogReleasesTheSnapshotAndPrintsNothing)
{
    // Starts as TRUE so that the FALSE expected below can only come from the call.
    BOOL printed = TRUE;
    printWhileOrvenRuns(
        [&] {
            const size_t globals = live(kernel::HandleKind::Global);
            HGLOBAL dib = globalDib(8, quarters());
            {
                CPrintDialog dlg(FALSE, PRINT_DIALOG_FLAGS);
                printed = PrintScreenSnapshot(dlg, dib, 640, 480);
            }
            EXPECT_EQ(live(kernel::HandleKind::Global), globals);
        },
        { "button ｷｬﾝｾﾙ" });
    EXPECT_FALSE(printed);
    EXPECT_TRUE(printer::printedDocuments().empty());
}

// A 200 x 100 region on a monochrome page 2400 wide: at zoom 250 it is
// 500 x 250 at (150, 150) in BLACKONWHITE; with the printer's scale at 50
// it is half size whatever the zoom.
TEST_F(Printing, ACutOutPrintsAtTheZoomOrThePrintersScale)
{
    printer::addPrinter({ .name = "Mono", .width = 2400, .height = 3300, .dpiX = 300, .dpiY = 300, .colors = 2 });
    std::vector<std::vector<COLORREF>> region(100, std::vector<COLORREF>(200, kBlack));
    HGLOBAL dib = globalDib(1, region);
    printWhileOrvenRuns([&] { PrintCutout(dib, 250); }, { "button OK" });
    // The first OK closes the printer's settings, the second the print dialog.
    printWhileOrvenRuns([&] { PrintCutout(dib, 250); },
        { "button 設定(S)...", "settext 1155 50", "button OK", "button OK" });
    // The same block served both printings, so it is freed here, once.
    GlobalFree(dib);
    const auto& documents = printer::printedDocuments();
    ASSERT_EQ(documents.size(), 2u);
    ASSERT_EQ(documents[0].calls.size(), 1u);
    EXPECT_EQ(documents[0].calls[0].call.dest, (std::array { 150, 150, 500, 250 }));
    EXPECT_EQ(documents[0].calls[0].call.source, (std::array { 0, 0, 200, 100 }));
    EXPECT_EQ(documents[0].calls[0].call.stretchMode, BLACKONWHITE);
    ASSERT_EQ(documents[1].calls.size(), 1u);
    // The printer's scale of 50 replaces the zoom of 250: 200 * 50 / 100 = 100 and 100 * 50 / 100
    // = 50.
    EXPECT_EQ(documents[1].calls[0].call.dest, (std::array { 150, 150, 100, 50 }));
}

}

namespace {

// In pen mode the print command ends by taking the mouse back, also when
// the dialog is cancelled, and nothing it made is left behind.
TEST_F(Printing, ThePrintCommandInPenModeTakesTheMouseBack)
{
    OrvenSession session;
    size_t globals = 0, dcs = 0, bitmaps = 0;
    std::function<bool()> cancel = printertest::stepper({ "button ｷｬﾝｾﾙ" });
    session.run({
        [] { postCommand(ID_PEN_MODE); },
        [&] {
            // The baseline is taken a step after pen mode was requested, so that objects belonging
            // to the mode are not mistaken for leftovers of printing.
            globals = live(kernel::HandleKind::Global);
            dcs = live(kernel::HandleKind::DC);
            bitmaps = live(kernel::HandleKind::Bitmap);
            postCommand(ID_PRINT_SCREEN);
        },
        [&] {
            char title[32] = {};
            ::GetWindowText(::GetActiveWindow(), title, sizeof title);
            // Makes sure the print dialog is really up before the cancel is sent to it.
            EXPECT_STREQ(title, "印刷");
            cancel();
        },
        [&] {
            MainFrameProbe frame = MainFrameProbe::running();
            EXPECT_EQ(::GetCapture(), frame.hwnd());
            EXPECT_EQ(live(kernel::HandleKind::Global), globals);
            EXPECT_EQ(live(kernel::HandleKind::DC), dcs);
            EXPECT_EQ(live(kernel::HandleKind::Bitmap), bitmaps);
        },
    });
    EXPECT_TRUE(printer::printedDocuments().empty());
}

}
