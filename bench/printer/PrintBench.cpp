// The whole 1920 x 1080 screen stretched onto a page of the file printer
// (A4, 2480 x 3508 at 300 dpi) and written as a PDF, as the strip's print
// command prints it: the device context, the document, the page, one
// StretchDIBits and the PDF file, against cairo writing the same page
// image to a PDF by itself. The page is checked once against a plain
// nearest-neighbour stretch; both files' sizes are reported.
#include "bench/support/CpuRatio.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/printer/PrintedDocuments.h"
#include "platform/printer/Printers.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
constexpr int kPageWidth = 2480, kPageHeight = 3508, kDpi = 300;
// Where the print command puts the screen on this page.
constexpr int kLeft = 248, kTop = 248, kWidth = 1984, kHeight = 1116;
constexpr int kRepetitions = 5;

// A 24-bit packed DIB of the screen: a picture with detail everywhere.
std::vector<uint8_t> screenDib()
{
    const size_t stride = size_t(kScreenWidth) * 3;
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + stride * kScreenHeight);
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = kScreenWidth;
    header.biHeight = kScreenHeight;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = DWORD(stride * kScreenHeight);
    std::memcpy(dib.data(), &header, sizeof header);
    uint8_t* bits = dib.data() + sizeof header;
    for (int row = 0; row < kScreenHeight; ++row) {
        const int y = kScreenHeight - 1 - row; // bottom-up
        for (int x = 0; x < kScreenWidth; ++x) {
            uint8_t* pixel = bits + size_t(row) * stride + size_t(x) * 3;
            pixel[0] = uint8_t((x * 7) ^ y);
            pixel[1] = uint8_t(y / 4 + x / 8);
            pixel[2] = uint8_t((x / 16) * 40 + (y / 16) * 20);
        }
    }
    return dib;
}

uint32_t screenPixel(const std::vector<uint8_t>& dib, int x, int y)
{
    const uint8_t* pixel = dib.data() + sizeof(BITMAPINFOHEADER) + size_t(kScreenHeight - 1 - y) * kScreenWidth * 3
        + size_t(x) * 3;
    return (uint32_t(pixel[2]) << 16) | (uint32_t(pixel[1]) << 8) | pixel[0];
}

// The page as a plain nearest-neighbour stretch makes it: destination
// pixel i takes source pixel i * source / destination.
std::vector<uint32_t> referencePage(const std::vector<uint8_t>& dib)
{
    std::vector<uint32_t> page(size_t(kPageWidth) * kPageHeight, 0xFFFFFF);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            page[size_t(kTop + y) * kPageWidth + size_t(kLeft + x)]
                = screenPixel(dib, x * kScreenWidth / kWidth, y * kScreenHeight / kHeight);
    return page;
}

struct Fixture {
    Fixture()
        : folder(fs::temp_directory_path() / ("orven-print-bench-" + std::to_string(getpid())))
        , dib(screenDib())
        , page(referencePage(dib))
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
        gdi::createDisplay(16, 16, 24);
        printer::startPrinting({ (folder / "spool").string() });
    }
    ~Fixture()
    {
        printer::endPrinting();
        gdi::destroyDisplay();
        fs::remove_all(folder);
    }

    // The print command's calls on the file printer; `check` looks at the
    // page before it goes out. Returns the PDF's size.
    uintmax_t printScreen(bool (*check)(Fixture&, HDC) = nullptr)
    {
        HDC dc = CreateDC(nullptr, printer::FilePrinterName, nullptr, nullptr);
        DOCINFO info { 10, nullptr, nullptr };
        StartDoc(dc, &info);
        StartPage(dc);
        SetStretchBltMode(dc, COLORONCOLOR);
        const auto* header = reinterpret_cast<const BITMAPINFO*>(dib.data());
        StretchDIBits(dc, kLeft, kTop, kWidth, kHeight, 0, 0, kScreenWidth, kScreenHeight,
            dib.data() + sizeof(BITMAPINFOHEADER), header, DIB_RGB_COLORS, SRCCOPY);
        if (check && !check(*this, dc))
            pageDiffers = true;
        EndPage(dc);
        EndDoc(dc);
        DeleteDC(dc);
        uintmax_t size = 0;
        for (const printer::PrintedDocument& document : printer::printedDocuments()) {
            size = fs::file_size(*document.file);
            fs::remove(*document.file);
        }
        printer::forgetPrinted();
        return size;
    }

    // Cairo alone: the same page image into a PDF page of the same size.
    uintmax_t cairoWrites()
    {
        const std::string file = (folder / "reference.pdf").string();
        cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(page.data()),
            CAIRO_FORMAT_RGB24, kPageWidth, kPageHeight, kPageWidth * 4);
        const double scale = 72.0 / kDpi;
        cairo_surface_t* document = cairo_pdf_surface_create(file.c_str(), kPageWidth * scale, kPageHeight * scale);
        cairo_t* cr = cairo_create(document);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_show_page(cr);
        cairo_destroy(cr);
        cairo_surface_finish(document);
        cairo_surface_destroy(document);
        cairo_surface_destroy(image);
        const uintmax_t size = fs::file_size(file);
        fs::remove(file);
        return size;
    }

    static bool samePage(Fixture& fixture, HDC dc)
    {
        gdi::Surface* raster = gdi::lookupDC(dc)->surface();
        if (!raster || raster->width() != kPageWidth || raster->height() != kPageHeight)
            return false;
        for (int y = 0; y < kPageHeight; ++y) {
            const uint32_t* row = raster->row<uint32_t>(y);
            for (int x = 0; x < kPageWidth; ++x)
                if ((row[x] & 0xFFFFFF) != fixture.page[size_t(y) * kPageWidth + size_t(x)])
                    return false;
        }
        return true;
    }

    fs::path folder;
    std::vector<uint8_t> dib;
    std::vector<uint32_t> page;
    bool pageDiffers = false;
};

void ScreenOnA4PageAsPdfAgainstCairo(benchmark::State& state)
{
    Fixture fixture;
    fixture.printScreen(Fixture::samePage);
    if (fixture.pageDiffers) {
        state.SkipWithError("the printed page differs from a plain stretch of the screen");
        return;
    }
    benchsupport::CpuRatio ratio;
    uintmax_t oursBytes = 0, referenceBytes = 0;
    for (auto _ : state) {
        ratio.timeOurs([&] { oursBytes = fixture.printScreen(); });
        ratio.timeReference([&] { referenceBytes = fixture.cairoWrites(); });
    }
    ratio.reportPerTurn(state, 1);
    state.counters["ours_bytes"] = double(oursBytes);
    state.counters["reference_bytes"] = double(referenceBytes);
}
BENCHMARK(ScreenOnA4PageAsPdfAgainstCairo)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
