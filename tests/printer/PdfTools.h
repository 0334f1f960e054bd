// Poppler's command-line tools read a printed PDF back: pdfinfo for its
// pages and page size, pdftoppm for its pixels.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace printertest {

// pdfinfo's fields ("Pages", "Page size", ...).
std::map<std::string, std::string> pdfInfo(const std::string& file);

struct RenderedPage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Page `page` (from 1) as printer pixels of `dpiX` by `dpiY`: the colour at the middle of each.
std::optional<RenderedPage> renderPage(const std::string& file, int page, int dpiX, int dpiY);

// A fresh empty folder of the test's own under the temporary directory.
std::string freshFolder(const std::string& name);

}
