/*
 * Runs a print job as a state machine around one page raster. startDoc opens the delivery's file
 * and a PDF writer on it, startPage makes a white raster for the device contexts to draw on,
 * endPage adds that raster to the PDF as RGB, and endDoc completes the PDF and hands it to the
 * delivery. A call in the wrong state returns SP_ERROR and changes nothing. Failures go through
 * fail, which drops the document; the job then stays failed until endDoc or abortDoc returns it to
 * idle.
 */
#include "platform/printer/PrinterDevice.h"

#include "platform/gdi/ColorMatcher.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Module.h"
#include "platform/user/User.h"

#include <cmath>

namespace printer {

namespace {

    // Picks the raster by the number of colours: 2 gives one bit, 3 to 16 give four planes, and
    // more, such as the default 256, go straight to RGB.
    gdi::PixelFormat rasterFormatFor(int colors)
    {
        if (colors <= 2)
            return gdi::PixelFormat::Mono1;
        if (colors <= 16)
            return gdi::PixelFormat::Planar4;
        return gdi::PixelFormat::Rgb24;
    }

    // A document without a name is named after the program that prints it.
    std::string titleOf(const DOCINFO* info)
    {
        if (info && info->lpszDocName && *info->lpszDocName)
            return info->lpszDocName;
        kernel::Task* task = kernel::currentTask();
        return task && !task->name.empty() ? task->name : std::string("document");
    }

}

PrinterDevice::PrinterDevice(PrinterSpec printer, PageSetup page, std::unique_ptr<Delivery> delivery)
    : m_printer(std::move(printer))
    , m_setup(std::move(page))
    , m_delivery(std::move(delivery))
    , m_format(rasterFormatFor(m_printer.colors))
{
}

PrinterDevice::~PrinterDevice()
{
    abandon();
}

int PrinterDevice::caps(int index) const
{
    const gdi::PixelFormatInfo info = gdi::pixelFormatInfo(m_format);
    switch (index) {
    case DRIVERVERSION:
        return 0x030A;
    case TECHNOLOGY:
        return DT_RASPRINTER;
    // Whole millimetres, rounded down: 2480 pixels at 300 dpi are 2480 * 254 / 3000 = 209. The
    // multiplication comes first so that the division loses no more than the fraction.
    case HORZSIZE:
        return m_setup.width * 254 / (m_setup.dpiX * 10);
    case VERTSIZE:
        return m_setup.height * 254 / (m_setup.dpiY * 10);
    case HORZRES:
        return m_setup.width;
    case VERTRES:
        return m_setup.height;
    case BITSPIXEL:
        return info.bitsPerPlane;
    case PLANES:
        return info.planes;
    case NUMBRUSHES:
    case NUMPENS:
        return -1;
    case NUMFONTS:
        return 1;
    case NUMCOLORS:
        return m_printer.colors;
    case PDEVICESIZE:
        return int(sizeof(PrinterDevice));
    case CLIPCAPS:
        return CP_RECTANGLE;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT
            | RC_STRETCHDIB;
    // The relative width of a pixel, which shrinks as the horizontal resolution grows, hence the
    // crossed axes: at 600 by 300 dpi the aspect is 300 to 600, a pixel half as wide as it is
    // high.
    case ASPECTX:
        return m_setup.dpiY;
    case ASPECTY:
        return m_setup.dpiX;
    case ASPECTXY:
        return int(std::lround(std::hypot(m_setup.dpiX, m_setup.dpiY)));
    case LOGPIXELSX:
        return m_setup.dpiX;
    case LOGPIXELSY:
        return m_setup.dpiY;
    case COLORRES:
        return m_format == gdi::PixelFormat::Rgb24 ? 24 : info.depth();
    default:
        // Curves, lines, polygons, text: drawn by the graphics code, not by the device.
        return 0;
    }
}

int PrinterDevice::startDoc(const DOCINFO* info)
{
    // A failed document still counts as open here, so a new one is refused until endDoc or
    // abortDoc has ended it.
    if (m_state != State::Idle || !info)
        return SP_ERROR;
    const std::string title = titleOf(info);
    std::string error;
    const int fd = m_delivery->begin(title, error);
    if (fd < 0)
        return fail(error);
    m_writer = PdfWriter::create(fd, title);
    if (!m_writer)
        return fail("PDF 文書を始められません");
    // The delivery fills in where the document went, and endDoc the pages, once they are known.
    m_record = { m_printer.name, std::nullopt, std::nullopt, 0, m_setup.copies, {} };
    m_pageNumber = 0;
    m_state = State::Document;
    return 1;
}

int PrinterDevice::startPage()
{
    if (m_state != State::Document)
        return SP_ERROR;
    m_page = gdi::Surface::create(m_setup.width, m_setup.height, m_format);
    if (!m_page)
        return fail("ページのメモリが足りません");
    m_page->fill(gdi::pixelFormatInfo(m_format).valueMask); // white in every raster format
    ++m_pageNumber;
    m_state = State::Page;
    return 1;
}

// The result only points at its pixels: into m_page for an RGB raster, which leaves `converted`
// empty, otherwise into `converted`. Both must stay alive and unchanged until the writer has used
// it.
PageRaster PrinterDevice::rgbRaster(std::vector<uint32_t>& converted) const
{
    const gdi::Surface& page = *m_page;
    if (m_format == gdi::PixelFormat::Rgb24)
        return { page.row<uint32_t>(0), page.width(), page.height(), page.stride(), m_setup.dpiX, m_setup.dpiY };
    gdi::ColorMatcher colors(m_format, m_palette, nullptr);
    // Colours are looked up once per value, not once per pixel. The mask folds values beyond the
    // format's range onto valid ones, so that all 16 entries are filled even for a raster of two
    // colours.
    uint32_t rgbOf[16];
    for (uint32_t value = 0; value < 16; ++value)
        rgbOf[value] = gdi::rgbToXrgb(colors.rgbOf(value & page.info().valueMask));
    converted.resize(size_t(page.width()) * size_t(page.height()));
    for (int y = 0; y < page.height(); ++y) {
        const uint8_t* row = page.row<uint8_t>(y);
        uint32_t* out = converted.data() + size_t(y) * size_t(page.width());
        for (int x = 0; x < page.width(); ++x)
            out[x] = rgbOf[row[x] & 0x0F];
    }
    return { converted.data(), page.width(), page.height(), size_t(page.width()) * 4, m_setup.dpiX, m_setup.dpiY };
}

int PrinterDevice::endPage()
{
    if (m_state != State::Page)
        return SP_ERROR;
    std::vector<uint32_t> converted;
    // The raster may be freed only after this call, since the writer reads straight from it.
    const bool written = m_writer->addPage(rgbRaster(converted), copiesInDocument());
    m_page.reset();
    if (!written)
        return fail("ページを書き込めません");
    m_state = State::Document;
    return 1;
}

int PrinterDevice::endDoc()
{
    // A page still open is ended as if the program had done so; if that fails, the state is Failed
    // and the next check ends the document.
    if (m_state == State::Page)
        endPage();
    if (m_state == State::Failed) {
        m_state = State::Idle; // reported already; the next document starts afresh
        return SP_ERROR;
    }
    if (m_state != State::Document)
        return SP_ERROR;
    std::string error;
    // Read before the writer goes. The writer must finish and be destroyed before deliver, which
    // may close the file it writes to.
    const int pages = m_writer->pagesWritten();
    const bool finished = m_writer->finish(error);
    m_writer.reset();
    if (!finished || !m_delivery->deliver(m_record, error)) {
        // fail leaves the state at Failed, but this call already is the end of the document, so
        // the device goes back to idle at once.
        fail(error);
        m_state = State::Idle;
        return SP_ERROR;
    }
    m_record.pages = pages;
    notePrinted(std::move(m_record));
    m_record = {};
    m_state = State::Idle;
    return 1;
}

int PrinterDevice::abortDoc()
{
    if (m_state == State::Idle)
        return SP_ERROR;
    abandon();
    return 1;
}

void PrinterDevice::recordCall(const gdi::DeviceCall& call)
{
    // Calls made between pages have no page to belong to and are dropped.
    if (m_state == State::Page)
        m_record.calls.push_back({ m_pageNumber, call });
}

// Reports a failure once and returns SP_ERROR for the caller to pass on. The state is set after
// abandon, which would put it back to Idle, and before the message box, so that the program finds
// the job already failed if it runs meanwhile.
int PrinterDevice::fail(const std::string& reason)
{
    abandon();
    m_state = State::Failed;
    reportUndelivered(m_printer.name, reason);
    return SP_ERROR;
}

// Drops the document without a report, from whatever state. The writer goes before discard,
// because it writes to the file that the delivery closes there. The delivery must accept a discard
// with nothing begun, as the destructor of an idle device asks for one.
void PrinterDevice::abandon()
{
    m_page.reset();
    m_writer.reset();
    m_delivery->discard();
    m_record = {};
    m_state = State::Idle;
}

// The sentence is closed here, so `reason` comes without a full stop.
void reportUndelivered(const std::string& printer, const std::string& reason)
{
    const std::string text = "プリンタ " + printer + " で文書を印刷できませんでした。\n" + reason + "。";
    MessageBox(nullptr, text.c_str(), "印刷マネージャ", MB_OK | MB_ICONEXCLAMATION);
}

}
