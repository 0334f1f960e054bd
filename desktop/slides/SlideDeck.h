// What a slide show shows, read from the PATH it was started on: the
// images of a folder, the pages of a PDF, one image, or a single page that
// says why there is nothing to show.
#pragma once

#include "desktop/slides/PdfDocument.h"
#include "desktop/slides/SlidePage.h"

#include <memory>
#include <string>
#include <vector>

namespace desktop::slides {

class SlideDeck {
public:
    // Reads the folder's listing or opens the document; pages are decoded
    // only when they are rendered.
    static SlideDeck open(const std::string& path);

    SlideDeck(SlideDeck&&) noexcept;
    SlideDeck& operator=(SlideDeck&&) noexcept;
    ~SlideDeck();

    int pageCount() const; // at least 1
    // Page `index` (from 0) for the area it is shown in.
    SlidePage renderPage(int index, PixelSize area) const;
    // The name of the folder or file, for the window's title.
    const std::string& name() const { return m_name; }
    // Why there is nothing to show, as the deck's one page says it: empty
    // for a deck of slides.
    std::string whyNothingToShow() const;
    // The files of an image deck, in the order shown.
    const std::vector<std::string>& imageNames() const { return m_imageNames; }

private:
    SlideDeck() = default;
    static SlideDeck ofMessage(const std::string& path, std::vector<std::string> lines);

    std::string m_path;
    std::string m_name;
    std::string m_folder; // where the images lie
    std::vector<std::string> m_imageNames;
    std::unique_ptr<PdfDocument> m_pdf;
    std::vector<std::string> m_message; // the one page of a deck that has nothing else
};

}
