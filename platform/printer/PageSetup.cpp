/*
 * Translates between a printer's description, its device mode and the page to draw on. Paper sizes
 * are held in tenths of a millimetre and portrait, while pages are in printer pixels, so
 * tenthsMmOf() and pixelsOf() convert at the resolution of the matching axis. pageSetupOf() starts
 * from the printer's own page and lays the fields the mode carries over it, turning the page last.
 */
#include "platform/printer/PageSetup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace printer {

namespace {

    struct StandardPaper {
        int id;
        const char* name;
        int width;
        int length;
        const char* media;
    };

    // Sizes are portrait, in tenths of a millimetre. `media` goes to CUPS as the job's paper, so
    // it has to name the same size as the numbers beside it.
    constexpr StandardPaper standardPapers[] = {
        { DMPAPER_A4, "A4 210 x 297 mm", 2100, 2970, "iso_a4_210x297mm" },
        { DMPAPER_LETTER, "レター 8 1/2 x 11 インチ", 2159, 2794, "na_letter_8.5x11in" },
        { DMPAPER_B5, "B5 (JIS) 182 x 257 mm", 1820, 2570, "jis_b5_182x257mm" },
    };

    const StandardPaper* standardPaper(int id)
    {
        for (const StandardPaper& paper : standardPapers) {
            if (paper.id == id)
                return &paper;
        }
        return nullptr;
    }

    // An inch is 254 tenths of a millimetre. A4's 2100 at 600 dpi is 4960.6, rounded to 4961
    // pixels, and 4961 pixels come back as 2100.
    int tenthsMmOf(int pixels, int dpi)
    {
        return int(std::lround(pixels * 254.0 / dpi));
    }

    int pixelsOf(int tenthsMm, int dpi)
    {
        return int(std::lround(tenthsMm * double(dpi) / 254.0));
    }

    // A field counts only when its bit is set in dmFields. A null mode carries nothing, which is
    // how it yields the defaults.
    bool carries(const DEVMODE* mode, DWORD field)
    {
        return mode && (mode->dmFields & field);
    }

}

std::vector<Paper> papersOf(const PrinterSpec& printer)
{
    std::vector<Paper> papers;
    if (printer.paper == DMPAPER_USER)
        papers.push_back({ DMPAPER_USER, "ユーザー定義サイズ", tenthsMmOf(printer.width, printer.dpiX),
            tenthsMmOf(printer.height, printer.dpiY) });
    for (const StandardPaper& paper : standardPapers)
        papers.push_back({ paper.id, paper.name, paper.width, paper.length });
    return papers;
}

DEVMODE defaultDevMode(const PrinterSpec& printer)
{
    DEVMODE mode {};
    // The last byte is left out of the copy and stays 0 from the initialisation, so a long name is
    // cut but still terminated.
    std::strncpy(mode.dmDeviceName, printer.name.c_str(), CCHDEVICENAME - 1);
    mode.dmSpecVersion = DM_SPECVERSION;
    mode.dmDriverVersion = 0x0100;
    mode.dmSize = sizeof(DEVMODE);
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES
        | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR;
    mode.dmOrientation = DMORIENT_PORTRAIT;
    mode.dmPaperSize = int16_t(printer.paper);
    mode.dmPaperWidth = int16_t(tenthsMmOf(printer.width, printer.dpiX));
    mode.dmPaperLength = int16_t(tenthsMmOf(printer.height, printer.dpiY));
    mode.dmScale = int16_t(printer.scale);
    mode.dmCopies = 1;
    mode.dmPrintQuality = int16_t(printer.dpiX);
    mode.dmYResolution = int16_t(printer.dpiY);
    mode.dmColor = printer.colors > 2 ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    return mode;
}

PageSetup pageSetupOf(const PrinterSpec& printer, const DEVMODE* mode)
{
    PageSetup page;
    page.width = printer.width;
    page.height = printer.height;
    page.dpiX = printer.dpiX;
    page.dpiY = printer.dpiY;
    page.paper = printer.paper;
    page.scale = printer.scale;
    if (const StandardPaper* own = standardPaper(printer.paper))
        page.mediaName = own->media;
    // The printer's own paper keeps the pixel size it was described with instead of one computed
    // from the table. A paper the table does not know leaves the page unchanged.
    if (carries(mode, DM_PAPERSIZE) && mode->dmPaperSize != printer.paper) {
        if (const StandardPaper* paper = standardPaper(mode->dmPaperSize)) {
            page.paper = paper->id;
            page.width = pixelsOf(paper->width, printer.dpiX);
            page.height = pixelsOf(paper->length, printer.dpiY);
            page.mediaName = paper->media;
        }
    }
    if (carries(mode, DM_COPIES) && mode->dmCopies > 0)
        page.copies = mode->dmCopies;
    if (carries(mode, DM_SCALE))
        page.scale = mode->dmScale;
    // Has to follow the choice of paper, which sets portrait sizes. The resolutions turn with the
    // sides: A4 at 300 x 600 dpi is 2480 x 7016 pixels, and in landscape 7016 x 2480 at 600 x 300
    // dpi.
    if (carries(mode, DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE) {
        page.landscape = true;
        std::swap(page.width, page.height);
        std::swap(page.dpiX, page.dpiY);
    }
    return page;
}

}
