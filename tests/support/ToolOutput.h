// Outside programs that read back what the tests wrote (Poppler,
// ImageMagick), and the binary PPM they give on their standard output.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Runs a program (found on PATH unless it is named with a folder) with its
// arguments, no shell between; its standard output, or nothing when it
// cannot run or fails.
std::optional<std::string> runTool(const std::vector<std::string>& arguments);

// A binary PPM (P6, one byte a channel), read in place.
class PpmImage {
public:
    // Nothing when `data` is not such a picture or is cut short.
    static std::optional<PpmImage> parse(std::string data);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // 0x00RRGGBB; the top row is row 0.
    uint32_t at(int x, int y) const;

private:
    PpmImage(std::string data, size_t start, int width, int height);

    std::string m_data;
    size_t m_start = 0;
    int m_width = 0;
    int m_height = 0;
};

}
