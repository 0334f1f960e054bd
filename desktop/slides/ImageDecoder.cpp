#include "desktop/slides/ImageDecoder.h"

#include "desktop/slides/ExifOrientation.h"
#include "desktop/slides/ImageShrinker.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace desktop::slides {

namespace {

    constexpr uint32_t BmpUncompressed = 0, BmpBitFields = 3;

    struct StbFree {
        void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
    };
    using StbPixels = std::unique_ptr<unsigned char, StbFree>;

    const char* kindName(ImageKind kind)
    {
        switch (kind) {
        case ImageKind::Png:
            return "PNG";
        case ImageKind::Jpeg:
            return "JPEG";
        case ImageKind::Bmp:
            return "BMP";
        case ImageKind::None:
            break;
        }
        return "image";
    }

    class FileDescriptor {
    public:
        explicit FileDescriptor(int fd)
            : m_fd(fd)
        {
        }
        ~FileDescriptor()
        {
            if (m_fd >= 0)
                ::close(m_fd);
        }
        FileDescriptor(const FileDescriptor&) = delete;
        FileDescriptor& operator=(const FileDescriptor&) = delete;
        int get() const { return m_fd; }

    private:
        int m_fd;
    };

    // The whole file, or an empty result with `reason` set.
    std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path, std::string& reason)
    {
        FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat status { };
        if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
            reason = std::strerror(errno);
            return std::nullopt;
        }
        if (!S_ISREG(status.st_mode)) {
            reason = "Not a file";
            return std::nullopt;
        }
        if (uintmax_t(status.st_size) > MaxImageFileBytes) {
            reason = "The file is too large (more than " + std::to_string(MaxImageFileBytes >> 20) + " MB)";
            return std::nullopt;
        }
        std::vector<uint8_t> bytes(size_t(status.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                reason = std::strerror(errno);
                return std::nullopt;
            }
            if (got == 0)
                break;
            done += size_t(got);
        }
        bytes.resize(done);
        return bytes;
    }

    // Colour times coverage: what the pixel looks like over black.
    void composeOverBlack(unsigned char* rgba, size_t pixels)
    {
        for (size_t i = 0; i < pixels; ++i) {
            unsigned char* at = rgba + i * 4;
            unsigned alpha = at[3];
            for (int c = 0; c < 3; ++c)
                at[c] = static_cast<unsigned char>((at[c] * alpha + 127) / 255);
        }
    }

    // Packs pixels of `channels` bytes into blue, green, red triples in
    // place; the write never overtakes the read.
    void packAsBgr(unsigned char* pixels, size_t count, int channels)
    {
        for (size_t i = 0; i < count; ++i) {
            const unsigned char* from = pixels + i * size_t(channels);
            unsigned char red = from[0], green = from[1], blue = from[2];
            unsigned char* to = pixels + i * 3;
            to[0] = blue;
            to[1] = green;
            to[2] = red;
        }
    }

    uint32_t littleEndian(std::span<const uint8_t> bytes, size_t at, int size)
    {
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | bytes[at + size_t(i)];
        return value;
    }

    // An uncompressed BMP stores its rows as they are, so a file too short
    // for the rows it declares has been cut off, and decoding it would
    // invent the rest (millions of rows from a few bytes). The last row
    // may lack its padding, as some writers leave it out.
    bool holdsItsRows(std::span<const uint8_t> bmp)
    {
        constexpr size_t InfoHeaderEnd = 14 + 40;
        if (bmp.size() < InfoHeaderEnd || littleEndian(bmp, 14, 4) < 40)
            return true;
        const uint32_t compression = littleEndian(bmp, 30, 4);
        if (compression != BmpUncompressed && compression != BmpBitFields)
            return true;
        const uint64_t offset = littleEndian(bmp, 10, 4);
        const int64_t width = std::abs(int64_t(int32_t(littleEndian(bmp, 18, 4))));
        const int64_t height = std::abs(int64_t(int32_t(littleEndian(bmp, 22, 4))));
        const uint64_t bits = littleEndian(bmp, 28, 2);
        if (width == 0 || height == 0 || bits == 0)
            return true;
        const uint64_t rowBytes = (uint64_t(width) * bits + 7) / 8;
        const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
        return offset + stride * uint64_t(height - 1) + rowBytes <= bmp.size();
    }

}

ImageKind imageKindOfContent(std::span<const uint8_t> bytes)
{
    static constexpr uint8_t png[] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    if (bytes.size() >= sizeof png && std::memcmp(bytes.data(), png, sizeof png) == 0)
        return ImageKind::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return ImageKind::Jpeg;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return ImageKind::Bmp;
    return ImageKind::None;
}

SlidePage cannotShow(const std::string& name, const std::string& reason)
{
    return SlidePage::ofMessage({ "Cannot show " + name, reason });
}

SlidePage decodeImage(std::span<const uint8_t> bytes, const std::string& name, PixelSize area)
{
    ImageKind kind = imageKindOfContent(bytes);
    if (kind == ImageKind::None)
        return cannotShow(name, "Not a PNG, JPEG or BMP image");
    if (bytes.size() > size_t(INT32_MAX))
        return cannotShow(name, "The file is too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    const std::string damaged
        = std::string("The ") + kindName(kind) + " image is damaged or of a kind this viewer cannot read";

    if (kind == ImageKind::Bmp && !holdsItsRows(bytes))
        return cannotShow(name, "The BMP image is cut off");
    int width = 0, height = 0, components = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &components) || width <= 0 || height <= 0)
        return cannotShow(name, damaged);
    if (int64_t(width) * height > MaxImagePixels)
        return cannotShow(
            name, "The image is too large (" + std::to_string(width) + " × " + std::to_string(height) + " pixels)");

    const int channels = components == 2 || components == 4 ? 4 : 3;
    int loadedWidth = 0, loadedHeight = 0;
    StbPixels pixels(stbi_load_from_memory(data, length, &loadedWidth, &loadedHeight, &components, channels));
    if (!pixels || loadedWidth != width || loadedHeight != height)
        return cannotShow(name, damaged);

    const size_t count = size_t(width) * size_t(height);
    if (channels == 4)
        composeOverBlack(pixels.get(), count);
    packAsBgr(pixels.get(), count, channels);

    // A photo is fitted as it is to be shown, and turned once shrunk.
    const Orientation orientation = kind == ImageKind::Jpeg ? jpegOrientation(bytes) : Orientation::Normal;
    const bool swaps = swapsSides(orientation);
    PixelSize fitted = fittedSize(swaps ? PixelSize { height, width } : PixelSize { width, height }, area);
    if (fitted.width == 0)
        return cannotShow(name, "There is no room to show it");
    if (swaps)
        fitted = { fitted.height, fitted.width };

    Picture picture;
    if (fitted.width < width || fitted.height < height) {
        auto shrunk = shrinkPixels(pixels.get(), width, height, fitted);
        if (!shrunk)
            return cannotShow(name, "There is not enough memory to shrink it");
        picture = std::move(*shrunk);
    } else {
        picture = Picture(width, height);
        for (int y = 0; y < height; ++y)
            std::memcpy(picture.row(y), pixels.get() + size_t(y) * size_t(width) * 3, size_t(width) * 3);
    }
    if (orientation != Orientation::Normal)
        picture = orient(picture, orientation);
    return SlidePage::ofPicture(std::move(picture));
}

SlidePage readImageFile(const std::string& path, const std::string& name, PixelSize area)
{
    std::string reason;
    auto bytes = readWholeFile(path, reason);
    if (!bytes)
        return cannotShow(name, reason);
    return decodeImage(*bytes, name, area);
}

}
