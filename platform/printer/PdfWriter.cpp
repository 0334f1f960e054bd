/*
 * Turns page rasters into a PDF that cairo streams to a file descriptor. create() opens the
 * document, addPage() adds one raster as one or more pages, and finish() writes the rest and
 * reports whether all of it went out. The State is shared with cairo as the closure of its write
 * callback, so it sits on the heap at a fixed address. The descriptor is not closed here and has
 * to stay open until the document is finished.
 */
#include "platform/printer/PdfWriter.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace printer {

namespace {

    constexpr double PointsPerInch = 72.0;

}

struct PdfWriter::State {
    int fd = -1;
    int writeError = 0; // errno of the first failed write
    cairo_surface_t* document = nullptr;
    int imageSerial = 0;
    std::string imageId;

    // Called by cairo whenever it has output, also from finish(). Short writes are continued; a
    // write of 0 bytes sets no errno, so ENOSPC is recorded for it.
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length)
    {
        auto* state = static_cast<State*>(closure);
        while (length > 0) {
            ssize_t written = ::write(state->fd, data, length);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                state->writeError = written < 0 ? errno : ENOSPC;
                return CAIRO_STATUS_WRITE_ERROR;
            }
            data += written;
            length -= unsigned(written);
        }
        return CAIRO_STATUS_SUCCESS;
    }

    ~State()
    {
        // Destroying an unfinished surface finishes it first, which can still call write(), so the
        // descriptor must be open even when finish() was skipped.
        if (document)
            cairo_surface_destroy(document);
    }
};

std::unique_ptr<PdfWriter> PdfWriter::create(int fd, const std::string& title)
{
    auto state = std::make_unique<State>();
    state->fd = fd;
    // The size is set again for every page before it is drawn.
    state->document = cairo_pdf_surface_create_for_stream(State::write, state.get(), PointsPerInch, PointsPerInch);
    if (cairo_surface_status(state->document) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    if (!title.empty())
        cairo_pdf_surface_set_metadata(state->document, CAIRO_PDF_METADATA_TITLE, title.c_str());
    return std::unique_ptr<PdfWriter>(new PdfWriter(std::move(state)));
}

PdfWriter::PdfWriter(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

PdfWriter::~PdfWriter() = default;

bool PdfWriter::addPage(const PageRaster& page, int copies)
{
    cairo_surface_t* document = m_state->document;
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(page.pixels)), CAIRO_FORMAT_RGB24, page.width,
        page.height, int(page.strideBytes));
    // Copies of one page share one image in the file.
    m_state->imageId = "orven-page-" + std::to_string(++m_state->imageSerial);
    // cairo keeps the pointer and makes no copy, so the id lives in the State and not in a local.
    // The serial makes it differ from page to page, or another page's image could be taken for
    // this one.
    cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_UNIQUE_ID,
        reinterpret_cast<const unsigned char*>(m_state->imageId.data()), m_state->imageId.size(), nullptr, nullptr);
    // A PDF measures in points, 72 to the inch. At 600 dpi a pixel is 0.12 points, so 4961 x 7016
    // pixels make a page of 595.32 x 841.92. The size must be set before anything is drawn on the
    // page.
    const double scaleX = PointsPerInch / page.dpiX, scaleY = PointsPerInch / page.dpiY;
    cairo_pdf_surface_set_size(document, page.width * scaleX, page.height * scaleY);
    cairo_t* cr = cairo_create(document);
    cairo_scale(cr, scaleX, scaleY);
    cairo_set_source_surface(cr, image, 0, 0);
    // Each printer pixel stays one square of colour, never blended with its neighbours.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    // cairo_show_page leaves a blank page behind, so each copy is painted anew. A count below 1
    // adds no page.
    for (int copy = 0; copy < copies; ++copy) {
        cairo_paint(cr);
        cairo_show_page(cr);
        ++m_pages;
    }
    // An error sticks to the context, so one check after the loop covers every copy.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // The document reads the image's pixels only while the page is drawn.
    cairo_surface_flush(document);
    cairo_surface_destroy(image);
    return drawn && cairo_surface_status(document) == CAIRO_STATUS_SUCCESS;
}

bool PdfWriter::finish(std::string& error)
{
    // Finishing writes what cairo still holds back, so a full disk may show only here.
    cairo_surface_finish(m_state->document);
    cairo_status_t status = cairo_surface_status(m_state->document);
    if (status == CAIRO_STATUS_SUCCESS)
        return true;
    // cairo's status says only that writing failed; the recorded errno gives the reason.
    error = m_state->writeError ? std::strerror(m_state->writeError) : cairo_status_to_string(status);
    return false;
}

}
