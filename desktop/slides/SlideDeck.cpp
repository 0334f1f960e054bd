/*
 * Decides what a path is and serves its pages. open tries a folder, then a PDF, then a single
 * image file, and a path that is none of these or cannot be read becomes a deck with a message. A
 * deck from open fills one of three members: the PDF, the image names or the message. pageCount
 * and renderPage test them in that order, and pages are decoded in renderPage.
 */
#include "desktop/slides/SlideDeck.h"

#include "desktop/slides/FolderListing.h"
#include "desktop/slides/ImageDecoder.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace desktop::slides {

namespace {

    std::string reasonOf(const std::error_code& error)
    {
        std::string text = error.message();
        return text.empty() ? "Unknown error" : text;
    }

    // A PDF may put its header anywhere in its first kilobyte.
    bool startsAsPdf(const std::string& path)
    {
        // read stops short on a file under 1024 bytes, so gcount says how much of head is filled.
        // It is 0 when the file could not be opened, and the answer is then false.
        std::ifstream file(path, std::ios::binary);
        char head[1024];
        file.read(head, sizeof head);
        std::string_view start(head, size_t(file.gcount()));
        return start.find("%PDF-") != std::string_view::npos;
    }

    std::string nameOf(const std::string& path)
    {
        // A trailing slash leaves the filename empty, so /talks/intro/ is named by the last part
        // of its parent path, intro. The root has no such part and keeps the whole path.
        fs::path whole(path);
        std::string name = whole.filename().string();
        if (name.empty())
            name = whole.parent_path().filename().string();
        return name.empty() ? path : name;
    }

}

SlideDeck::SlideDeck(SlideDeck&&) noexcept = default;
SlideDeck& SlideDeck::operator=(SlideDeck&&) noexcept = default;
SlideDeck::~SlideDeck() = default;

SlideDeck SlideDeck::ofMessage(const std::string& path, std::vector<std::string> lines)
{
    SlideDeck deck;
    deck.m_path = path;
    deck.m_name = path.empty() ? std::string("Slides") : nameOf(path);
    deck.m_message = std::move(lines);
    return deck;
}

SlideDeck SlideDeck::open(const std::string& path)
{
    if (path.empty())
        return ofMessage(path, { "No folder of images or PDF document was given" });
    // With an error code to fill, status reports a failure there instead of throwing.
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (error)
        return ofMessage(path, { "Cannot open " + path, reasonOf(error) });

    if (fs::is_directory(status)) {
        auto names = listSlideImages(path, error);
        if (!names)
            return ofMessage(path, { "Cannot open " + path, reasonOf(error) });
        if (names->empty())
            return ofMessage(path, { "No slides in " + path });
        SlideDeck deck;
        deck.m_path = path;
        deck.m_name = nameOf(path);
        deck.m_folder = path;
        deck.m_imageNames = std::move(*names);
        return deck;
    }
    if (!fs::is_regular_file(status))
        return ofMessage(path, { "Cannot show " + path, "Not a folder of images or a PDF document" });

    // A matching extension spares reading the file. As this comes before the image test, a PDF
    // named like an image still opens as a PDF.
    if (hasPdfExtension(path) || startsAsPdf(path)) {
        std::string reason;
        auto pdf = PdfDocument::open(path, reason);
        if (!pdf)
            return ofMessage(path, { "Cannot open " + path, reason });
        if (pdf->pageCount() == 0)
            return ofMessage(path, { "No slides in " + path });
        SlideDeck deck;
        deck.m_path = path;
        deck.m_name = nameOf(path);
        deck.m_pdf = std::move(pdf);
        return deck;
    }
    if (imageKindOfName(path) != ImageKind::None) {
        SlideDeck deck;
        deck.m_path = path;
        deck.m_name = nameOf(path);
        // renderPage joins folder and name again; for a bare file name the folder is empty and the
        // join gives the name alone.
        deck.m_folder = fs::path(path).parent_path().string();
        deck.m_imageNames = { deck.m_name };
        return deck;
    }
    return ofMessage(path, { "Cannot show " + path, "Not a folder of images or a PDF document" });
}

std::string SlideDeck::whyNothingToShow() const
{
    std::string why;
    // Two lines such as "Cannot open /x" and "Permission denied" become "Cannot open /x:
    // Permission denied".
    for (const std::string& line : m_message)
        why += (why.empty() ? "" : ": ") + line;
    return why;
}

int SlideDeck::pageCount() const
{
    if (m_pdf)
        return m_pdf->pageCount();
    if (!m_imageNames.empty())
        return static_cast<int>(m_imageNames.size());
    // The message is itself a page. SlideShow::turn relies on a count of at least 1 when it
    // clamps.
    return 1;
}

SlidePage SlideDeck::renderPage(int index, PixelSize area) const
{
    if (index < 0 || index >= pageCount())
        return SlidePage::ofMessage({ "No page " + std::to_string(index + 1) + " in " + m_path });
    if (m_pdf)
        return m_pdf->renderPage(index, area, m_name);
    if (!m_imageNames.empty()) {
        const std::string& name = m_imageNames[size_t(index)];
        return readImageFile((fs::path(m_folder) / name).string(), name, area);
    }
    return SlidePage::ofMessage(m_message);
}

}
