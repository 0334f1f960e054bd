// Renders ORVEN's tool bar images, icon and cursors enlarged into PNG
// files, for a person to judge the art:
//
//     orven_res_preview OUTDIR
//
// toolbar.png      the images, 10 times, five to a row
// buttons.png      every image on a raised button face, 3 times
// icon.png         the icon on the desktop colour, 8 times
// cursor_ID.png    each cursor, 8 times, over light grey (left half) and
//                  dark blue (right half), the hot spot ringed in red
#include "res/OrvenResources.h"
#include "res/compiler/ResourceImages.h"

#include <cstdio>
#include <filesystem>
#include <png.h>
#include <string>
#include <vector>

namespace {

// A picture in memory, one 0xRRGGBB value to a pixel, stored row by row from the top.
class Canvas {
public:
    Canvas(int width, int height, uint32_t fill)
        : m_width(width)
        , m_height(height)
        , m_pixels(size_t(width) * height, fill)
    {
    }

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Pixels outside the canvas are dropped, so callers may draw over the edge; fill clips the
    // same way because it goes through here.
    void set(int x, int y, uint32_t rgb)
    {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_pixels[size_t(y) * m_width + x] = rgb;
    }

    // Unlike set, this does not check the range: x and y must lie inside the canvas.
    uint32_t get(int x, int y) const { return m_pixels[size_t(y) * m_width + x]; }

    void fill(int x, int y, int w, int h, uint32_t rgb)
    {
        for (int dy = 0; dy < h; ++dy)
            for (int dx = 0; dx < w; ++dx)
                set(x + dx, y + dy, rgb);
    }

    bool writePng(const std::string& path) const
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports an error by jumping back to this point, where setjmp then returns
        // nonzero. The branch frees the PNG structures and closes the file.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            std::fclose(file);
            return false;
        }
        png_init_io(png, file);
        png_set_IHDR(png, info, m_width, m_height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
            PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(size_t(m_width) * 3);
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                uint32_t rgb = get(x, y);
                // PNG wants red, green, blue; the casts to a byte cut off the higher bits.
                row[size_t(x) * 3] = png_byte(rgb >> 16);
                row[size_t(x) * 3 + 1] = png_byte(rgb >> 8);
                row[size_t(x) * 3 + 2] = png_byte(rgb);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        // Buffered data may reach the disk only at the close, so a full disk can show up here and
        // has to count as a failure.
        return std::fclose(file) == 0;
    }

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
};

// Reads a little-endian number. The top byte is widened to unsigned before the shift, since a
// value from 0x80 up would otherwise run into the sign bit of int. The vector must hold four bytes
// from at.
uint32_t dword(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

// A 4-bit packed DIB with its colour table, rows top-down.
Canvas decodeDib(const std::vector<uint8_t>& dib)
{
    int width = int(dword(dib, 4));
    int height = int(dword(dib, 8));
    // A colour count of zero in the header stands for the full table of a 4-bit picture, 16
    // entries. The pixels then begin at 40 + 16 * 4 = 104.
    uint32_t colors = dword(dib, 32) ? dword(dib, 32) : 16;
    size_t bits = 40 + colors * 4;
    // Rows are padded to a multiple of four bytes: 17 pixels are 68 bits, which round up to 96
    // bits or 12 bytes.
    size_t rowBytes = (size_t(width) * 4 + 31) / 32 * 4;
    Canvas canvas(width, height, 0);
    for (int y = 0; y < height; ++y) {
        // The DIB stores its bottom row first, so row 0 of the canvas is read from the last stored
        // row.
        const uint8_t* row = &dib[bits + size_t(height - 1 - y) * rowBytes];
        for (int x = 0; x < width; ++x) {
            // Two pixels share a byte, the left one in the high half.
            int index = x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4;
            const uint8_t* quad = &dib[40 + size_t(index) * 4];
            // A colour table entry holds blue, green, red and a spare byte, hence the reversed
            // order.
            canvas.set(x, y, uint32_t(quad[2]) << 16 | quad[1] << 8 | quad[0]);
        }
    }
    return canvas;
}

Canvas enlarged(const Canvas& source, int scale)
{
    Canvas result(source.width() * scale, source.height() * scale, 0);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            result.fill(x * scale, y * scale, scale, scale, source.get(x, y));
    return result;
}

// Masks are 32 pixels wide, four bytes to a row, with the leftmost pixel in the highest bit. For x
// = 10, y = 1 this tests 0x20 in byte 5.
bool bit(const std::vector<uint8_t>& mask, int x, int y)
{
    return mask[size_t(y) * 4 + x / 8] & (0x80 >> (x % 8));
}

void renderToolbar(const std::vector<uint8_t>& dib, const std::string& dir)
{
    Canvas bitmap = decodeDib(dib);
    const int scale = 10, gap = 4, columns = 5;
    const int images = bitmap.width() / 16;
    // Rounds up, so that a last row that is not full still gets its space: 7 images need (7 + 4) /
    // 5 = 2 rows.
    const int rows = (images + columns - 1) / columns;
    Canvas out(columns * (16 * scale + gap) + gap, rows * (bitmap.height() * scale + gap) + gap, 0x808080);
    for (int k = 0; k < images; ++k) {
        // Image 6 of a bitmap 15 high lands in column 1 of row 1, at left = 4 + 164 = 168 and top
        // = 4 + 154 = 158.
        int left = gap + k % columns * (16 * scale + gap), top = gap + k / columns * (bitmap.height() * scale + gap);
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < 16; ++x)
                out.fill(left + x * scale, top + y * scale, scale, scale, bitmap.get(k * 16 + x, y));
    }
    out.writePng(dir + "/toolbar.png");

    // Buttons of 24 x 22 as the strip draws them: white top-left edge,
    // dark grey and black bottom-right edges, the image at 4, 3.
    Canvas strip(8 + images * 23 + 8, 24, 0xC0C0C0);
    for (int k = 0; k < images; ++k) {
        // The step is 23 for buttons 24 wide, so neighbours share one black column.
        int left = 8 + k * 23, top = 1;
        // Each fill covers part of the one before, so the order matters. What stays visible is a
        // black outline, one grey line at the right and bottom, one white line at the left and
        // top, and the face.
        strip.fill(left, top, 24, 22, 0x000000);
        strip.fill(left + 1, top + 1, 22, 20, 0x808080);
        strip.fill(left + 1, top + 1, 21, 19, 0xFFFFFF);
        strip.fill(left + 2, top + 2, 20, 18, 0xC0C0C0);
        // Exactly 15 rows are copied through the unchecked get, so the bitmap must be at least
        // that high.
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                strip.set(left + 4 + x, top + 3 + y, bitmap.get(k * 16 + x, y));
    }
    enlarged(strip, 3).writePng(dir + "/buttons.png");
}

void renderIcon(const kernel::IconImage& icon, const std::string& dir)
{
    Canvas canvas(48, 48, 0x008080);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t screen = canvas.get(x + 8, y + 8);
            // The AND mask comes first, then the XOR with the colour. A clear bit blanks the
            // screen and gives the plain colour; a set bit with black keeps the desktop, and with
            // white inverts it, 0x008080 to 0xFF7F7F.
            uint32_t shown = bit(icon.andMask, x, y) ? screen : 0;
            canvas.set(x + 8, y + 8, shown ^ rc::standardColors[icon.colors[size_t(y) * 32 + x]]);
        }
    enlarged(canvas, 8).writePng(dir + "/icon.png");
}

void renderCursor(WORD id, const kernel::CursorImage& cursor, const std::string& dir)
{
    const int scale = 8;
    Canvas canvas(32, 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t screen = x < 16 ? 0xC0C0C0 : 0x000080;
            // The two masks give four cases: neither bit is black, XOR alone white, AND alone the
            // background, and both the inverted background, 0xC0C0C0 turning into 0x3F3F3F. The
            // two backgrounds make the last two cases tell apart.
            uint32_t shown = (bit(cursor.andMask, x, y) ? screen : 0) ^ (bit(cursor.xorMask, x, y) ? 0xFFFFFF : 0);
            canvas.set(x, y, shown);
        }
    Canvas out = enlarged(canvas, scale);
    // The ring is the border of the enlarged hot pixel and is drawn after the enlargement, so that
    // it stays one pixel thin. A hot spot at 3, 5 is framed from 24, 40 to 31, 47.
    int hx = cursor.hotX * scale, hy = cursor.hotY * scale;
    for (int i = 0; i < scale; ++i) {
        out.set(hx + i, hy, 0xFF0000);
        out.set(hx + i, hy + scale - 1, 0xFF0000);
        out.set(hx, hy + i, 0xFF0000);
        out.set(hx + scale - 1, hy + i, 0xFF0000);
    }
    out.writePng(dir + "/cursor_" + std::to_string(id) + ".png");
}

}

// Needs exactly one argument and returns 2 without it. The directory is made before any rendering,
// because fopen creates files but no directories.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: orven_res_preview OUTDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    auto module = orvenResources();
    for (const auto& [id, dib] : module->bitmaps)
        renderToolbar(dib, dir);
    for (const auto& [id, icon] : module->icons)
        renderIcon(icon, dir);
    for (const auto& [id, cursor] : module->cursors)
        renderCursor(id, cursor, dir);
    std::printf("%s\n", dir.c_str());
    return 0;
}
