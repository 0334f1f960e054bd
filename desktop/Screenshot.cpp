/*
 * Turns the screen into a complete image file in memory and only then hands the bytes to
 * writeWholeFile, so an encoding failure never touches the target. The PNG path reads 32-bit
 * pixels and packs them to RGB for libpng. The BMP path copies the screen into a bitmap of the
 * display's own format, has GetDIBits convert that into rows and a colour table, and puts the two
 * file headers in front.
 */
#include "desktop/Screenshot.h"

#include "desktop/ReplacingFile.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"

#include <memory>
#include <png.h>

namespace desktop {

namespace {

    // The device contexts and bitmap of one read of the screen, released on
    // every way out.
    class ScreenCopy {
    public:
        // Each step runs only if the one before it gave a handle, and m_copied stays false unless
        // the blit itself succeeded, so ok() covers every failure here.
        ScreenCopy(int width, int height)
        {
            m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
            if (!m_screen)
                return;
            m_bitmap = CreateCompatibleBitmap(m_screen, width, height);
            HDC memory = CreateCompatibleDC(m_screen);
            if (m_bitmap && memory) {
                HGDIOBJ previous = SelectObject(memory, m_bitmap);
                m_copied = BitBlt(memory, 0, 0, width, height, m_screen, 0, 0, SRCCOPY);
                // GetDIBits needs a bitmap that is not selected into a device context, so the old
                // one goes back before the bitmap is read.
                SelectObject(memory, previous);
            }
            if (memory)
                DeleteDC(memory);
        }
        ~ScreenCopy()
        {
            if (m_bitmap)
                DeleteObject(m_bitmap);
            if (m_screen)
                DeleteDC(m_screen);
        }
        ScreenCopy(const ScreenCopy&) = delete;
        ScreenCopy& operator=(const ScreenCopy&) = delete;

        bool ok() const { return m_copied; }
        HDC screen() const { return m_screen; }
        HBITMAP bitmap() const { return m_bitmap; }

    private:
        HDC m_screen = nullptr;
        HBITMAP m_bitmap = nullptr;
        bool m_copied = false;
    };

    // Appends the bytes of `value` as they lie in memory, so the structure's layout and byte order
    // become those of the file.
    template<class T> void put(std::vector<uint8_t>& out, const T& value)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        out.insert(out.end(), bytes, bytes + sizeof value);
    }

}

bool encodePng(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& encoded)
{
    encoded.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Made before setjmp, so that a jump back from libpng does not skip its construction and the
    // early return still frees it.
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    // libpng reports an error in any call below by jumping back here with a non-zero result;
    // `encoded` may then hold part of a PNG.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(
        png, &encoded,
        [](png_structp writer, png_bytep data, png_size_t length) {
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(writer));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint32_t* source = pixels + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // The top byte is dropped: 0x00FF8040 becomes the bytes 255, 128, 64.
            row[x * 3] = static_cast<uint8_t>(source[x] >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(source[x] >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(source[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writePng(const std::string& file, const uint32_t* pixels, int width, int height, std::string& error)
{
    std::vector<uint8_t> encoded;
    if (!encodePng(pixels, width, height, encoded)) {
        error = "cannot write " + file + ": PNG encoding failed";
        return false;
    }
    return writeWholeFile(file, { reinterpret_cast<const char*>(encoded.data()), encoded.size() }, error);
}

bool writeScreenPng(const std::string& file, std::string& error)
{
    gdi::DisplayInfo display = gdi::displayInfo();
    std::vector<uint32_t> pixels(static_cast<size_t>(display.width) * display.height);
    gdi::readScreenRgb({ 0, 0, display.width, display.height }, pixels.data(), display.width);
    return writePng(file, pixels.data(), display.width, display.height, error);
}

bool writeScreenBmp(const std::string& file, std::string& error)
{
    gdi::DisplayInfo display = gdi::displayInfo();
    // Planes and bits per plane are multiplied because the file has a single plane: 4 planes of 1
    // bit become 4 bits per pixel and 16 colours. Above 8 bits the pixels hold the colour
    // themselves and there is no table.
    int bitCount = display.planes * display.bitsPerPixel;
    int colors = bitCount <= 8 ? 1 << bitCount : 0;
    ScreenCopy copy(display.width, display.height);
    if (!copy.ok()) {
        error = "cannot read the screen";
        return false;
    }

    // Room for the largest colour table, 256 entries, since GetDIBits writes the table right
    // behind the header.
    std::vector<uint8_t> infoBytes(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * 256);
    auto* info = reinterpret_cast<BITMAPINFO*>(infoBytes.data());
    BITMAPINFOHEADER& header = info->bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = display.width;
    header.biHeight = display.height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = BI_RGB;
    // Rows of a bitmap file are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits,
    // (120 + 31) / 32 = 4 units, so 16 bytes for 15 of colour.
    size_t stride = ((static_cast<size_t>(display.width) * bitCount + 31) / 32) * 4;
    std::vector<uint8_t> bits(stride * display.height);
    int rows = GetDIBits(copy.screen(), copy.bitmap(), 0, display.height, bits.data(), info, DIB_RGB_COLORS);
    if (rows != display.height) {
        error = "cannot read the screen at " + std::to_string(bitCount) + " bits per pixel";
        return false;
    }
    // Set after the read, so the file carries these values whatever the call left in the header.
    header.biSizeImage = static_cast<DWORD>(bits.size());
    header.biClrUsed = static_cast<DWORD>(colors);

    BITMAPFILEHEADER fileHeader {};
    // Stored low byte first, this is the signature "BM".
    fileHeader.bfType = 0x4D42;
    // The pixels start behind both headers and the colours in use: with headers of 14 and 40
    // bytes, 256 colours of 4 bytes put them at 1078.
    fileHeader.bfOffBits
        = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD));
    fileHeader.bfSize = static_cast<DWORD>(fileHeader.bfOffBits + bits.size());

    std::vector<uint8_t> bytes;
    bytes.reserve(fileHeader.bfSize);
    put(bytes, fileHeader);
    put(bytes, header);
    // Copies only the entries counted in bfOffBits; the rest of the 256 would shift the pixels
    // away from that offset.
    bytes.insert(bytes.end(), infoBytes.begin() + sizeof(BITMAPINFOHEADER),
        infoBytes.begin() + sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD));
    bytes.insert(bytes.end(), bits.begin(), bits.end());

    return writeWholeFile(file, { reinterpret_cast<const char*>(bytes.data()), bytes.size() }, error);
}

}
