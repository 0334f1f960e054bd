// A PDF document whose pages are rendered one at a time, each at the size
// it is shown at.
#pragma once

#include "desktop/slides/SlidePage.h"

#include <memory>
#include <string>
#include <vector>

namespace poppler {
class document;
}

namespace desktop::slides {

class PdfDocument {
public:
    // The document, or null with `reason` saying why it cannot be read.
    static std::unique_ptr<PdfDocument> open(const std::string& path, std::string& reason);
    static std::unique_ptr<PdfDocument> fromBytes(std::vector<char> bytes, std::string& reason);
    ~PdfDocument();

    int pageCount() const;
    // Page `index` (from 0) at the largest size of its shape that fits
    // `area`, or a message page naming `name` when it cannot be drawn.
    SlidePage renderPage(int index, PixelSize area, const std::string& name) const;

private:
    PdfDocument(std::unique_ptr<poppler::document> document, std::vector<char> bytes);
    static std::unique_ptr<PdfDocument> checked(
        std::unique_ptr<poppler::document> document, std::vector<char> bytes, std::string& reason);

    std::vector<char> m_bytes; // what a document read from memory reads from
    std::unique_ptr<poppler::document> m_document;
};

}
