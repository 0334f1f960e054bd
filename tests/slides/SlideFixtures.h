// Small slide files written for the tests: images of a few pixels in
// PNG, JPEG and BMP, and PDF documents with pages of one colour each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop::slides::test {

// A folder of its own under the temporary directory, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};

// Pixels 0xAARRGGBB, rows top-down.
struct TestImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    static TestImage filled(int width, int height, uint32_t argb);
    // Left half `left`, right half `right`, opaque.
    static TestImage halves(int width, int height, uint32_t left, uint32_t right);
};

void writePng(const std::string& path, const TestImage& image);
void writeBmp(const std::string& path, const TestImage& image);
void writeJpeg(const std::string& path, const TestImage& image);
std::string pngBytes(const TestImage& image);
// One colour of ink in CMYK, stored inverted as Adobe programs store it.
void writeAdobeCmykJpeg(const std::string& path, int width, int height, const uint8_t cmyk[4]);

struct PdfPage {
    double width = 0; // points
    double height = 0;
    uint32_t color = 0; // 0xRRGGBB over the whole page
};
void writePdf(const std::string& path, const std::vector<PdfPage>& pages);

}
