/*
 * Builds the picture and PDF files that slide tests read, so that a test can name its colours and
 * sizes in code. The image writers first unpack a TestImage into RGBA bytes and hand those to stb;
 * the CMYK JPEG goes through libjpeg and the PDF pages through cairo. Failures are reported to the
 * running gtest test instead of being returned. TemporaryFolder gives the files a place that lasts
 * as long as the object.
 */
#include "tests/slides/SlideFixtures.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <stb_image_write.h>

namespace desktop::slides::test {

namespace {

    // Shifts each pixel apart, so the result does not depend on the machine's byte order:
    // 0xFF336699 becomes 33 66 99 FF, red first and alpha last.
    std::vector<uint8_t> rgbaBytes(const TestImage& image)
    {
        std::vector<uint8_t> bytes;
        for (uint32_t pixel : image.pixels) {
            bytes.push_back(uint8_t(pixel >> 16));
            bytes.push_back(uint8_t(pixel >> 8));
            bytes.push_back(uint8_t(pixel));
            bytes.push_back(uint8_t(pixel >> 24));
        }
        return bytes;
    }

    // Write callback for stb. The context is the string that pngBytes passes in, and appending
    // keeps earlier bytes if the data comes in pieces.
    void appendTo(void* context, void* data, int size)
    {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    }

}

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orven-slides-XXXXXX").string();
    // mkdtemp makes the folder and replaces the six X in place, so pattern holds the real name
    // afterwards.
    if (!::mkdtemp(pattern.data()))
        ADD_FAILURE() << "cannot make a temporary folder";
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // With an error code remove_all reports a failure there and does not throw a filesystem error
    // out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TemporaryFolder::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream(file(name), std::ios::binary | std::ios::trunc) << bytes;
}

TestImage TestImage::filled(int width, int height, uint32_t argb)
{
    return { width, height, std::vector<uint32_t>(size_t(width) * size_t(height), argb) };
}

TestImage TestImage::halves(int width, int height, uint32_t left, uint32_t right)
{
    TestImage image = filled(width, height, 0);
    for (int y = 0; y < height; ++y) {
        // An odd width gives the spare column to the right: of 5 columns, 0 and 1 are left, 2 to 4
        // right.
        for (int x = 0; x < width; ++x)
            image.pixels[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000 | (x < width / 2 ? left : right);
    }
    return image;
}

std::string pngBytes(const TestImage& image)
{
    std::string bytes;
    auto rgba = rgbaBytes(image);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has a string
    // to return.
    EXPECT_TRUE(stbi_write_png_to_func(appendTo, &bytes, image.width, image.height, 4, rgba.data(), image.width * 4));
    return bytes;
}

void writePng(const std::string& path, const TestImage& image)
{
    auto rgba = rgbaBytes(image);
    ASSERT_TRUE(stbi_write_png(path.c_str(), image.width, image.height, 4, rgba.data(), image.width * 4));
}

void writeBmp(const std::string& path, const TestImage& image)
{
    auto rgba = rgbaBytes(image);
    std::vector<uint8_t> rgb;
    // Takes the first three of every four bytes, which drops the alpha.
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgb.insert(rgb.end(), rgba.begin() + long(i), rgba.begin() + long(i) + 3);
    ASSERT_TRUE(stbi_write_bmp(path.c_str(), image.width, image.height, 3, rgb.data()));
}

void writeJpeg(const std::string& path, const TestImage& image)
{
    auto rgba = rgbaBytes(image);
    ASSERT_TRUE(stbi_write_jpg(path.c_str(), image.width, image.height, 4, rgba.data(), 100));
}

void writeAdobeCmykJpeg(const std::string& path, int width, int height, const uint8_t cmyk[4])
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    jpeg_compress_struct info {};
    jpeg_error_mgr error {};
    // The standard handler ends the process on a libjpeg error, so no error return is checked
    // below.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // The defaults are derived from in_color_space, so that must be set before; for CMYK they also
    // turn on the Adobe marker.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) {
        // Full ink, 255, is stored as 0 and no ink as 255. The one row built here serves for every
        // scanline.
        for (int c = 0; c < 4; ++c)
            row.push_back(uint8_t(255 - cmyk[c]));
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

void writePdf(const std::string& path, const std::vector<PdfPage>& pages)
{
    ASSERT_FALSE(pages.empty());
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), pages[0].width, pages[0].height);
    cairo_t* cr = cairo_create(surface);
    for (const PdfPage& page : pages) {
        // The size applies to the page about to be drawn, so it has to be set before painting; the
        // size given at creation is just the first page's.
        cairo_pdf_surface_set_size(surface, page.width, page.height);
        cairo_set_source_rgb(
            cr, ((page.color >> 16) & 0xFF) / 255.0, ((page.color >> 8) & 0xFF) / 255.0, (page.color & 0xFF) / 255.0);
        cairo_paint(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the document, so the status is read after it and before the
    // surface is destroyed.
    cairo_surface_finish(surface);
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

}
