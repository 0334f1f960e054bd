/*
 * Decodes a JPEG held in memory into packed blue, green, red triples through libjpeg. readJpeg
 * sets up the decoder, reads the header, checks the size, and only then allocates the pixels and
 * reads the rows; four-component images are converted afterwards in the same buffer. A fatal error
 * in the header or the rows jumps back into readHeader or readRows, which then returns false. The
 * buffer and the decoder belong to readJpeg, outside the frames that a jump cuts short, so they
 * are still released.
 */
#include "desktop/slides/JpegReader.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace desktop::slides {

namespace {

    // A progressive file may hold any number of scans, each a pass over
    // the whole image; real files have a dozen.
    constexpr int MostScans = 256;
    // What the decoder may take beside the image: a progressive file keeps
    // every coefficient of the image until its last scan.
    constexpr long MostWorkingMemory = 512L << 20;

    // libjpeg reports a fatal error by calling error_exit, which must not
    // return: it jumps back to the setjmp of the call in progress. The
    // functions that set a jump hold nothing that needs destroying.
    struct ErrorJump {
        // Must stay first: libjpeg hands back a pointer to the manager, and jumpOut casts it to
        // the whole struct.
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    struct Progress {
        // First for the same reason, as countScans casts the manager's address to Progress.
        jpeg_progress_mgr manager;
        bool tooManyScans;
    };

    struct Decompression {
        jpeg_decompress_struct info;
        ErrorJump error;
        Progress progress;
    };

    [[noreturn]] void jumpOut(j_common_ptr info)
    {
        auto* error = reinterpret_cast<ErrorJump*>(info->err);
        std::longjmp(error->jump, 1);
    }

    // Replaces libjpeg's printing to stderr. Warnings do not stop the decoding, so a slightly
    // damaged image is still shown.
    void ignoreWarning(j_common_ptr)
    {
    }

    // libjpeg calls this again and again as it works, which allows a file to be given up in the
    // middle of a call. The flag lets damaged() tell this case from real damage.
    void countScans(j_common_ptr info)
    {
        auto* decompression = reinterpret_cast<j_decompress_ptr>(info);
        auto* progress = reinterpret_cast<Progress*>(info->progress);
        if (decompression->input_scan_number > MostScans) {
            progress->tooManyScans = true;
            jumpOut(info);
        }
    }

    bool readHeader(Decompression& d, std::span<const uint8_t> bytes)
    {
        // Returns 0 when set and 1 when jumped to. Each function that calls the decoder sets its
        // own, since jumping into one that has returned is undefined.
        if (setjmp(d.error.jump))
            return false;
        // The decoder keeps this pointer, so the bytes must stay in place until readRows is done.
        jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&d.info, TRUE);
        // libjpeg turns YCCK into CMYK but neither into RGB, so these come out with four
        // components for cmykToBgr.
        if (d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK)
            d.info.out_color_space = JCS_CMYK;
        else
            d.info.out_color_space = JCS_EXT_BGR;
        // Fills in the output size without starting to decode, so that readJpeg can refuse it
        // before allocating.
        jpeg_calc_output_dimensions(&d.info);
        return true;
    }

    // Rows of out_color_components bytes a pixel, `stride` apart.
    bool readRows(Decompression& d, uint8_t* out, size_t stride)
    {
        if (setjmp(d.error.jump))
            return false;
        jpeg_start_decompress(&d.info);
        // jpeg_read_scanlines advances output_scanline, which both picks the row and ends the
        // loop.
        while (d.info.output_scanline < d.info.output_height) {
            JSAMPROW row = out + size_t(d.info.output_scanline) * stride;
            jpeg_read_scanlines(&d.info, &row, 1);
        }
        jpeg_finish_decompress(&d.info);
        return true;
    }

    // Adobe's CMYK is stored inverted: 255 is no ink.
    void cmykToBgr(uint8_t* pixels, size_t count, bool inverted)
    {
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* from = pixels + i * 4;
            // All four are read before anything is written, as the first triple overlaps its own
            // source.
            unsigned c = from[0], m = from[1], y = from[2], k = from[3];
            if (!inverted)
                c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
            uint8_t* to = pixels + i * 3;
            // With 255 as no ink, light is the product of ink and black: 128 and 128 give 16511 /
            // 255 = 64.
            to[0] = static_cast<uint8_t>((y * k + 127) / 255);
            to[1] = static_cast<uint8_t>((m * k + 127) / 255);
            to[2] = static_cast<uint8_t>((c * k + 127) / 255);
        }
    }

    class DecompressionScope {
    public:
        explicit DecompressionScope(Decompression& d)
            : m_d(d)
        {
            m_d.info.err = jpeg_std_error(&m_d.error.manager);
            m_d.error.manager.error_exit = jumpOut;
            m_d.error.manager.output_message = ignoreWarning;
            // Creation clears the struct but for its error manager and client data, so the manager
            // goes in before it, and the memory limit and progress monitor after it.
            jpeg_create_decompress(&m_d.info);
            m_d.info.mem->max_memory_to_use = MostWorkingMemory;
            m_d.progress.manager.progress_monitor = countScans;
            m_d.progress.tooManyScans = false;
            m_d.info.progress = &m_d.progress.manager;
        }
        ~DecompressionScope() { jpeg_destroy_decompress(&m_d.info); }
        DecompressionScope(const DecompressionScope&) = delete;
        DecompressionScope& operator=(const DecompressionScope&) = delete;

    private:
        Decompression& m_d;
    };

    std::string damaged(const Decompression& d)
    {
        if (d.progress.tooManyScans)
            return "The JPEG image has too many scans to be shown";
        return "The JPEG image is damaged or of a kind this viewer cannot read";
    }

}

DecodeResult readJpeg(std::span<const uint8_t> bytes)
{
    Decompression d {};
    DecompressionScope scope(d);
    if (!readHeader(d, bytes))
        return DecodeResult::failed(damaged(d));
    if (std::string refusal = sizeRefusal(d.info.output_width, d.info.output_height); !refusal.empty())
        return DecodeResult::failed(refusal);
    const int components = d.info.out_color_components;
    if (components != 3 && components != 4)
        return DecodeResult::failed(damaged(d));

    DecodedPixels pixels;
    pixels.width = static_cast<int>(d.info.output_width);
    pixels.height = static_cast<int>(d.info.output_height);
    const size_t stride = size_t(pixels.width) * size_t(components);
    // For CMYK this is four bytes a pixel, a third more than the result needs; the buffer is cut
    // to size after the conversion.
    pixels.bgr.resize(stride * size_t(pixels.height));
    if (!readRows(d, pixels.bgr.data(), stride))
        return DecodeResult::failed(damaged(d));
    if (components == 4) {
        const size_t count = size_t(pixels.width) * size_t(pixels.height);
        cmykToBgr(pixels.bgr.data(), count, d.info.saw_Adobe_marker);
        pixels.bgr.resize(count * 3);
    }
    return { std::move(pixels), {} };
}

}
