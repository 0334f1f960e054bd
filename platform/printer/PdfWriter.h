// One PDF document written page by page onto an open file: each page is
// a raster of printer pixels placed pixel for pixel on a page of its size
// at its resolution. The one place that knows cairo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace printer {

struct PageRaster {
    const uint32_t* pixels; // 0x00RRGGBB, top row first
    int width;
    int height;
    size_t strideBytes; // a multiple of 4
    int dpiX;
    int dpiY;
};

class PdfWriter {
public:
    // Writes to `fd`, which stays the caller's; null when cairo cannot start.
    static std::unique_ptr<PdfWriter> create(int fd, const std::string& title);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // The page `copies` times; its image is kept in the file once.
    bool addPage(const PageRaster& page, int copies);
    // Ends the document; false, with `error` saying why, when any part of
    // it could not be written.
    bool finish(std::string& error);

    int pagesWritten() const { return m_pages; }

private:
    struct State;
    explicit PdfWriter(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
    int m_pages = 0;
};

}
