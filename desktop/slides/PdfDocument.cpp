/*
 * Opens a PDF from a path or from memory and turns one page at a time into a SlidePage through
 * poppler. Both ways of opening end in checked, which refuses a missing or locked document.
 * renderPage then goes from page to placement to rendered image to Picture, and a failure at one
 * of these steps becomes a message page, so the caller has no separate error to handle.
 */
#include "desktop/slides/PdfDocument.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

namespace desktop::slides {

namespace {

    // Poppler reports every oddity of a damaged file on the standard error;
    // the viewer says what matters on the page instead.
    void quietPoppler()
    {
        // The initializer of the static runs once, so later opens do not set the handler again.
        static bool done = [] {
            poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
            return true;
        }();
        (void)done;
    }

    struct Placement {
        PixelSize size;
        double dotsPerInch = 0;
    };

    // The page's size in points as it is shown, turned as the page says.
    std::optional<Placement> placementOf(const poppler::page& page, PixelSize area)
    {
        poppler::rectf box = page.page_rect(poppler::crop_box);
        double width = std::fabs(box.width()), height = std::fabs(box.height());
        // Landscape and seascape are quarter turns, so the sides trade places; a page that is
        // upside down keeps its width and height.
        auto turn = page.orientation();
        if (turn == poppler::page::landscape || turn == poppler::page::seascape)
            std::swap(width, height);
        // The divisions below need sides that are finite and not close to zero.
        if (!std::isfinite(width) || !std::isfinite(height) || width < 1e-3 || height < 1e-3 || area.width <= 0
            || area.height <= 0)
            return std::nullopt;
        Placement placement;
        // Compares the two shapes by cross-multiplying to find the side that limits the scale. A
        // page of 612 by 792 points in an area of 1024 by 768 gives 470016 against 811008, so the
        // height decides: the scale is 768 / 792, the width 593 pixels and the resolution about
        // 69.8 dots per inch.
        if (width * area.height >= height * area.width) {
            double scale = area.width / width;
            placement.size
                = { area.width, static_cast<int>(std::clamp(std::lround(height * scale), 1L, long(area.height))) };
            placement.dotsPerInch = 72.0 * scale;
        } else {
            double scale = area.height / height;
            placement.size
                = { static_cast<int>(std::clamp(std::lround(width * scale), 1L, long(area.width))), area.height };
            placement.dotsPerInch = 72.0 * scale;
        }
        if (!std::isfinite(placement.dotsPerInch) || placement.dotsPerInch <= 0)
            return std::nullopt;
        return placement;
    }

    // Pixels of the rendered image, whichever layout poppler chose.
    std::optional<Picture> pictureOf(const poppler::image& image, PixelSize size)
    {
        // A larger image is accepted and its top left part copied; with a smaller one the loops
        // below would read past its pixels.
        if (!image.is_valid() || image.width() < size.width || image.height() < size.height)
            return std::nullopt;
        const int bytesPerPixel = image.format() == poppler::image::format_argb32                              ? 4
            : image.format() == poppler::image::format_bgr24 || image.format() == poppler::image::format_rgb24 ? 3
                                                                                                               : 0;
        if (bytesPerPixel == 0 || image.bytes_per_row() < image.width() * bytesPerPixel)
            return std::nullopt;
        // Picture stores blue first. The 32-bit layout lies in memory as blue, green, red, alpha
        // on a little-endian machine, so three bytes copy straight across and the step of four
        // skips the alpha.
        const bool redFirst = image.format() == poppler::image::format_rgb24;
        Picture picture(size.width, size.height);
        for (int y = 0; y < size.height; ++y) {
            const auto* from = reinterpret_cast<const uint8_t*>(image.const_data()) + size_t(y) * image.bytes_per_row();
            uint8_t* to = picture.row(y);
            for (int x = 0; x < size.width; ++x, from += bytesPerPixel, to += 3) {
                to[0] = redFirst ? from[2] : from[0];
                to[1] = from[1];
                to[2] = redFirst ? from[0] : from[2];
            }
        }
        return picture;
    }

}

// m_bytes is declared before m_document and is therefore destroyed after it, so the buffer
// outlives the document that reads from it. Keep the members in that order.
PdfDocument::PdfDocument(std::unique_ptr<poppler::document> document, std::vector<char> bytes)
    : m_bytes(std::move(bytes))
    , m_document(std::move(document))
{
}

// Defined here because unique_ptr needs the complete poppler::document to delete it, and the
// header only declares that class.
PdfDocument::~PdfDocument() = default;

std::unique_ptr<PdfDocument> PdfDocument::checked(
    std::unique_ptr<poppler::document> document, std::vector<char> bytes, std::string& reason)
{
    if (!document) {
        reason = "Not a readable PDF document";
        return nullptr;
    }
    if (document->is_locked()) {
        reason = "The document is protected by a password";
        return nullptr;
    }
    return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(document), std::move(bytes)));
}

std::unique_ptr<PdfDocument> PdfDocument::open(const std::string& path, std::string& reason)
{
    quietPoppler();
    return checked(std::unique_ptr<poppler::document>(poppler::document::load_from_file(path)), {}, reason);
}

std::unique_ptr<PdfDocument> PdfDocument::fromBytes(std::vector<char> bytes, std::string& reason)
{
    quietPoppler();
    // Poppler takes the length as an int, so a longer buffer could not be described to it.
    if (bytes.size() > size_t(INT_MAX)) {
        reason = "The file is too large";
        return nullptr;
    }
    // The document reads from the vector's buffer, which moving the vector
    // into the object keeps where it is.
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    return checked(std::move(document), std::move(bytes), reason);
}

// A negative count becomes 0, which SlideDeck::open turns into a message that there are no slides.
int PdfDocument::pageCount() const
{
    return std::max(0, m_document->pages());
}

SlidePage PdfDocument::renderPage(int index, PixelSize area, const std::string& name) const
{
    const std::string title = "Cannot show page " + std::to_string(index + 1) + " of " + name;
    // The range is checked before poppler is asked, so a null page stands both for an index
    // outside the document and for a page poppler could not make.
    std::unique_ptr<poppler::page> page(index >= 0 && index < pageCount() ? m_document->create_page(index) : nullptr);
    if (!page)
        return SlidePage::ofMessage({ title, "The page is missing or damaged" });
    auto placement = placementOf(*page, area);
    if (!placement)
        return SlidePage::ofMessage({ title, "The page has no size" });

    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing);
    renderer.set_image_format(poppler::image::format_argb32);
    // Exactly the placed size, so that the screen shows the page without
    // stretching it again.
    poppler::image image = renderer.render_page(page.get(), placement->dotsPerInch, placement->dotsPerInch, 0, 0,
        placement->size.width, placement->size.height);
    auto picture = pictureOf(image, placement->size);
    if (!picture)
        return SlidePage::ofMessage({ title, "The page could not be drawn" });
    return SlidePage::ofPicture(std::move(*picture));
}

}
