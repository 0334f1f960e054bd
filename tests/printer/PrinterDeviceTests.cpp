// Printer devices: their capabilities under every device mode, drawing on
// the page raster, and the documents they write.
#include "desktop/Desktop.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/HandleTable.h"
#include "platform/printer/PdfWriter.h"
#include "platform/printer/PrintedDocuments.h"
#include "platform/printer/Printers.h"
#include "platform/user/User.h"
#include "tests/printer/PdfTools.h"
#include "tests/printer/PrinterTestSupport.h"
#include "tests/support/SessionHelpers.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace printertest {
namespace {

    constexpr COLORREF Black = RGB(0, 0, 0), White = RGB(255, 255, 255), Red = RGB(255, 0, 0),
                       Blue = RGB(0, 0, 255);

    // Compared before and after a print, to show that DeleteDC gives back what the document took.
    size_t liveDCs()
    {
        return kernel::HandleTable::the().liveCount(kernel::HandleKind::DC);
    }

    class PrinterDevice : public PrinterSession {
    protected:
        HDC open(const char* name, const DEVMODE* mode = nullptr)
        {
            return CreateDC(nullptr, name, nullptr, mode);
        }
    };

    TEST_F(PrinterDevice, CapabilitiesFollowPaperOrientationAndResolution)
    {
        // The two resolutions differ so that a turned page shows whether they are swapped along
        // with the sides: 2400 x 3300 at 300 x 150 becomes 3300 x 2400 at 150 x 300.
        printer::addPrinter({ .name = "Half", .width = 2400, .height = 3300, .dpiX = 300, .dpiY = 150, .colors = 2 });
        // The paper sizes are rounded to the nearest pixel: A4 is 210 mm wide, and 210 / 25.4 *
        // 300 = 2480.3 gives 2480, while its 297 mm come to 3507.9 and give 3508.
        struct Case {
            const char* printer;
            int orientation, paper;
            int horz, vert, dpiX, dpiY, colors, bits;
        } cases[] = {
            { "PDF", DMORIENT_PORTRAIT, DMPAPER_A4, 2480, 3508, 300, 300, 256, 24 },
            { "PDF", DMORIENT_LANDSCAPE, DMPAPER_A4, 3508, 2480, 300, 300, 256, 24 },
            { "PDF", DMORIENT_PORTRAIT, DMPAPER_LETTER, 2550, 3300, 300, 300, 256, 24 },
            { "PDF", DMORIENT_PORTRAIT, DMPAPER_B5, 2150, 3035, 300, 300, 256, 24 },
            { "Half", DMORIENT_PORTRAIT, DMPAPER_USER, 2400, 3300, 300, 150, 2, 1 },
            { "Half", DMORIENT_LANDSCAPE, DMPAPER_USER, 3300, 2400, 150, 300, 2, 1 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.printer) + " " + std::to_string(c.orientation) + " " + std::to_string(c.paper));
            DEVMODE mode = devModeFor(c.printer, c.orientation, c.paper, 1);
            HDC dc = open(c.printer, &mode);
            ASSERT_TRUE(dc);
            EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.horz);
            EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.vert);
            EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpiX);
            EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpiY);
            EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), c.colors);
            // The depth is the product of the two, so the check holds however a device divides it
            // between planes and bits.
            EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES), c.bits);
            EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
            // Millimetres, rounded down: 2480 * 254 / 3000 = 209 for A4 upright. Multiplying by 10
            // on both sides keeps 25.4 in whole numbers.
            EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), c.horz * 254 / (c.dpiX * 10));
            EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHDIB);
            EXPECT_TRUE(DeleteDC(dc));
        }
        // A name that was never added gives no device at all, rather than some default printer.
        EXPECT_EQ(open("No such printer"), nullptr);
    }

    // A 4 x 2 picture stretched onto a page at every DIB depth and in both
    // stretch modes: enlarged, every pixel is a block; halved, BLACKONWHITE
    // keeps black where COLORONCOLOR keeps one of the pair.
    TEST_F(PrinterDevice, StretchDIBitsDrawsOnThePageAtEveryDepthInBothModes)
    {
        printer::addPrinter({ .name = "Mono", .width = 60, .height = 40, .dpiX = 72, .dpiY = 72, .colors = 2 });
        printer::addPrinter({ .name = "Colour", .width = 60, .height = 40, .dpiX = 72, .dpiY = 72, .colors = 256 });
        for (const char* name : { "Colour", "Mono" }) {
            for (int bits : { 1, 4, 8, 24 }) {
                SCOPED_TRACE(std::string(name) + " at " + std::to_string(bits) + " bits");
                // A 1-bit picture has room for two colours, and a two-colour printer can show no
                // more. In both cases the picture keeps to black and white, so that the pixels
                // read back can be compared exactly.
                const bool mono = bits == 1 || std::string(name) == "Mono";
                const COLORREF second = mono ? Black : Red, fourth = mono ? Black : Blue;
                const std::vector<std::vector<COLORREF>> rows
                    = { { Black, White, second, fourth }, { White, Black, White, second } };
                std::vector<uint8_t> dib = packedDib(bits, rows);
                HDC dc = open(name);
                DOCINFO info { 10, nullptr, nullptr };
                ASSERT_GT(StartDoc(dc, &info), 0);
                ASSERT_GT(StartPage(dc), 0);
                for (int mode : { COLORONCOLOR, BLACKONWHITE }) {
                    // Each mode draws in its own half of the 40-pixel page, so the second pass
                    // cannot pass on pixels left by the first.
                    const int top = mode == COLORONCOLOR ? 0 : 20;
                    SetStretchBltMode(dc, mode);
                    // The result counts the scan lines taken from the source, 2, and not the 6
                    // rows drawn.
                    EXPECT_EQ(StretchDIBits(dc, 5, top + 2, 12, 6, 0, 0, 4, 2, bitsOf(dib), infoOf(dib), DIB_RGB_COLORS,
                                  SRCCOPY),
                        2);
                    // 4 x 2 onto 12 x 6 makes blocks of 3 x 3: the pixel 7 to the right and 4 down
                    // in the picture must show rows[4 / 3][7 / 3], which is rows[1][2].
                    for (int y = 0; y < 6; ++y)
                        for (int x = 0; x < 12; ++x)
                            EXPECT_EQ(GetPixel(dc, 5 + x, top + 2 + y), rows[size_t(y / 3)][size_t(x / 3)])
                                << x << "," << y;
                    // One row of four pixels goes into two, so each pixel drawn stands for a pair.
                    // The first pair is one black and one white pixel in either row of the
                    // picture, which is why the checks below need not know which row it came from.
                    StretchDIBits(dc, 30, top + 2, 2, 1, 0, 1, 4, 1, bitsOf(dib), infoOf(dib), DIB_RGB_COLORS, SRCCOPY);
                    if (mode == BLACKONWHITE) {
                        EXPECT_EQ(GetPixel(dc, 30, top + 2), Black);
                    } else {
                        // Which pixel of the pair survives is left open. Only a mixture of the two
                        // would be wrong here.
                        const COLORREF kept = GetPixel(dc, 30, top + 2);
                        EXPECT_TRUE(kept == White || kept == Black) << std::hex << kept;
                    }
                    // One pixel left of the picture, where nothing has been drawn. The pixels are
                    // read before EndPage, while the page is still the one being drawn.
                    EXPECT_EQ(GetPixel(dc, 4, top + 2), White) << "the page starts white";
                }
                EXPECT_GT(EndPage(dc), 0);
                EXPECT_GT(EndDoc(dc), 0);
                DeleteDC(dc);
            }
        }
    }

    // A page of 120 x 80 printer pixels at 60 x 30 dpi: the PDF page is 144 x 192
    // points and, rendered at the printer's resolution, has the picture's
    // pixels exactly where the transfer put them.
    TEST_F(PrinterDevice, WritesEachDocumentAsAPdfWithThePixelsWhereTheyWereDrawn)
    {
        // The unequal resolutions give the page its shape: 120 / 60 = 2 inches is 144 points, and
        // 80 / 30 inches is 192 points.
        printer::addPrinter({ .name = "Small", .width = 120, .height = 80, .dpiX = 60, .dpiY = 30 });
        const std::vector<std::vector<COLORREF>> rows = { { Red, Blue, Black }, { Blue, Black, Red } };
        std::vector<uint8_t> dib = packedDib(24, rows);
        const size_t dcsBefore = liveDCs();
        HDC dc = open("Small");
        DOCINFO info { 10, "Slides", nullptr };
        ASSERT_GT(StartDoc(dc, &info), 0);
        StartPage(dc);
        SetStretchBltMode(dc, COLORONCOLOR);
        // Each source pixel becomes a block of 10 x 10, with the picture's corner at 10, 20.
        StretchDIBits(dc, 10, 20, 30, 20, 0, 0, 3, 2, bitsOf(dib), infoOf(dib), DIB_RGB_COLORS, SRCCOPY);
        EndPage(dc);
        ASSERT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        EXPECT_EQ(liveDCs(), dcsBefore);

        // The record of the print is checked first, then the file itself, so a wrong page can be
        // told from a wrong transfer.
        const auto& printed = printer::printedDocuments();
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed[0].printer, "Small");
        ASSERT_TRUE(printed[0].file);
        // The document's name from DOCINFO becomes the name of the file in the spool folder.
        EXPECT_EQ(*printed[0].file, m_spool + "/Slides.pdf");
        EXPECT_EQ(printed[0].pages, 1);
        ASSERT_EQ(printed[0].calls.size(), 1u);
        const gdi::DeviceCall& call = printed[0].calls[0].call;
        EXPECT_STREQ(call.name, "StretchDIBits");
        EXPECT_EQ(call.dest, (std::array { 10, 20, 30, 20 }));
        EXPECT_EQ(call.source, (std::array { 0, 0, 3, 2 }));
        EXPECT_EQ(call.stretchMode, COLORONCOLOR);
        EXPECT_EQ(filesIn(m_spool), std::vector<std::string> { "Slides.pdf" });
        // The mask can only be read by setting it, so it is set to 0 and put back at once. With a
        // mask of 022 the file must have 0666 & ~022 = 0644.
        const mode_t mask = umask(0);
        umask(mask);
        EXPECT_EQ(std::filesystem::status(*printed[0].file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0666 & ~mask))
            << "an ordinary file of the user's";

        auto fields = pdfInfo(*printed[0].file);
        EXPECT_EQ(fields["Pages"], "1");
        EXPECT_EQ(fields["Page size"].substr(0, 14), "144 x 192 pts");
        // Rendered at the printer's own 60 x 30, the page comes back at 120 x 80, one pixel for
        // each the device had.
        auto page = renderPage(*printed[0].file, 1, 60, 30);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->width, 120);
        ASSERT_EQ(page->height, 80);
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 120; ++x) {
                const bool inside = x >= 10 && x < 40 && y >= 20 && y < 40;
                // The pixel 25, 35 lies in block (35 - 20) / 10 = 1 down and (25 - 10) / 10 = 1
                // across, so it must be rows[1][1], black.
                const COLORREF expected = inside ? rows[size_t((y - 20) / 10)][size_t((x - 10) / 10)] : White;
                // A COLORREF has red in its lowest byte and the rendered page has blue there, so
                // the channels are put together anew. ASSERT stops at the first wrong pixel, where
                // EXPECT could report 9600 of them.
                ASSERT_EQ(page->at(x, y), (uint32_t(GetRValue(expected)) << 16) | (uint32_t(GetGValue(expected)) << 8)
                        | GetBValue(expected))
                    << x << "," << y;
            }
        }
    }

    TEST_F(PrinterDevice, CopiesAreRepeatedPagesAndAnotherDocumentTakesTheNextName)
    {
        printer::addPrinter({ .name = "Small", .width = 40, .height = 40, .dpiX = 72, .dpiY = 72 });
        DEVMODE mode = devModeFor("Small", DMORIENT_PORTRAIT, DMPAPER_USER, 3);
        // Both documents go without a name and into the same folder, so the second must find a
        // file name of its own instead of writing over the first.
        for (int document = 0; document < 2; ++document) {
            HDC dc = open("Small", &mode);
            DOCINFO info { 10, nullptr, nullptr };
            StartDoc(dc, &info);
            StartPage(dc);
            PatBlt(dc, 0, 0, 10, 10, BLACKNESS);
            EndPage(dc);
            EXPECT_GT(EndDoc(dc), 0);
            DeleteDC(dc);
        }
        const auto& printed = printer::printedDocuments();
        ASSERT_EQ(printed.size(), 2u);
        // The copies are counted in: one page drawn, three asked for, three pages in the record
        // and in the PDF.
        EXPECT_EQ(printed[0].pages, 3);
        EXPECT_EQ(printed[0].copies, 3);
        EXPECT_EQ(pdfInfo(*printed[0].file)["Pages"], "3");
        EXPECT_NE(*printed[0].file, *printed[1].file);
        EXPECT_EQ(filesIn(m_spool).size(), 2u);
    }

    TEST_F(PrinterDevice, AnAbandonedDocumentLeavesNothing)
    {
        // Two ways to give up: AbortDoc followed by DeleteDC, and DeleteDC alone with the page and
        // the document still open.
        for (bool aborted : { true, false }) {
            HDC dc = open("PDF");
            DOCINFO info { 10, nullptr, nullptr };
            ASSERT_GT(StartDoc(dc, &info), 0);
            StartPage(dc);
            if (aborted) {
                EXPECT_GT(AbortDoc(dc), 0);
            }
            DeleteDC(dc);
        }
        // Checked after both rounds, so neither a record nor a half-written file may remain from
        // either.
        EXPECT_TRUE(printer::printedDocuments().empty());
        EXPECT_TRUE(filesIn(m_spool).empty());
    }

    // A spool folder that cannot be made: StartDoc fails and says so in a
    // message box, the rest of the document fails quietly, nothing is printed.
    TEST_F(PrinterDevice, ASpoolFolderThatCannotBeWrittenIsReportedInAMessageBox)
    {
        // A plain file stands where the spool folder's parent would have to be. No directory can
        // be made beneath it, whatever rights the user of the test has.
        std::ofstream(m_spool + "/plain-file") << "x";
        desktop::endDesktop();
        std::string error;
        // This desktop takes the place of the one from SetUp, and TearDown ends it. It has to
        // start despite the bad folder, since the failure is expected only from StartDoc.
        ASSERT_TRUE(desktop::startDesktop({ 160, 120, 24, {}, m_spool + "/plain-file/spool" }, error));
        HDC dc = open("PDF");
        std::string shown;
        // StartDoc does not return while its message box is open, so the step that reads the
        // caption and presses Enter runs from inside the call, when the session is idle.
        testsupport::runWithIdleSteps(
            [&] {
                DOCINFO info { 10, nullptr, nullptr };
                EXPECT_EQ(StartDoc(dc, &info), SP_ERROR);
            },
            { [&] {
                HWND box = GetActiveWindow();
                char caption[64] = {};
                GetWindowText(box, caption, sizeof caption);
                // Copied out because the box is gone by the time the text is compared. An empty
                // string there would mean that the step never saw a box.
                shown = caption;
                testsupport::injectKeyStroke(VK_RETURN);
            } },
            "the print manager's message box");
        EXPECT_EQ(shown, "印刷マネージャ");
        // The same device context is used after the failure: the calls that follow must return an
        // error too, with no step at hand to close a second box.
        EXPECT_EQ(StartPage(dc), SP_ERROR);
        EXPECT_EQ(EndDoc(dc), SP_ERROR);
        DeleteDC(dc);
        EXPECT_TRUE(printer::printedDocuments().empty());
    }

}
}

namespace printertest {
namespace {

    // A full disk: the writer notices the failed write and says why.
    TEST(PdfWriter, AFailedWriteIsNoticedWithItsCause)
    {
        // Linux accepts an open of /dev/full and fails each write to it with ENOSPC, which stands
        // in for a disk that fills up.
        const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            GTEST_SKIP() << "no /dev/full here";
        auto writer = printer::PdfWriter::create(fd, "full");
        ASSERT_TRUE(writer);
        std::vector<uint32_t> pixels(64 * 64, 0x123456);
        // The row stride is in bytes: 64 pixels of 4 bytes each.
        writer->addPage({ pixels.data(), 64, 64, 64 * 4, 72, 72 }, 1);
        std::string error;
        // The outcome is asked of finish, which has to report a write that failed at any point
        // before it, with the system's own text for the cause.
        EXPECT_FALSE(writer->finish(error));
        EXPECT_EQ(error, std::strerror(ENOSPC));
        close(fd);
    }

}
}
