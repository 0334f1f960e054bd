/*
 * Turns an image file into a page for the screen. The file is read whole, its first bytes choose
 * the reader, and the decoded pixels are shrunk or copied into a Picture, turned if a JPEG asks
 * for it, and wrapped as a page. Each step that reports a failure ends in a message page through
 * cannotShow, so callers get a page either way.
 */
#include "desktop/slides/ImageDecoder.h"

#include "desktop/slides/BmpReader.h"
#include "desktop/slides/ExifOrientation.h"
#include "desktop/slides/ImageShrinker.h"
#include "desktop/slides/JpegReader.h"
#include "desktop/slides/PngReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace desktop::slides {

namespace {

    // Closes the file on every way out of readWholeFile. It cannot be copied, since two owners
    // would close the same number twice.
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
        // A directory can be opened for reading too, so a successful open does not prove that
        // there is a file to read.
        if (!S_ISREG(status.st_mode)) {
            reason = "Not a file";
            return std::nullopt;
        }
        // Checked before the buffer is allocated, as its size is taken from the file's.
        if (uintmax_t(status.st_size) > MaxImageFileBytes) {
            reason = "The file is too large (more than " + std::to_string(MaxImageFileBytes >> 20) + " MB)";
            return std::nullopt;
        }
        std::vector<uint8_t> bytes(size_t(status.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
            // A signal interrupted the read before it delivered anything, so it is simply
            // repeated.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                reason = std::strerror(errno);
                return std::nullopt;
            }
            // The file has become shorter since its size was taken; the buffer is cut to what was
            // read. Bytes added since then are not read.
            if (got == 0)
                break;
            done += size_t(got);
        }
        bytes.resize(done);
        return bytes;
    }

}

// The name plays no part, so a PNG file called "photo.jpg" still reaches the PNG reader.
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

namespace {

    DecodeResult readImage(std::span<const uint8_t> bytes, ImageKind kind)
    {
        switch (kind) {
        case ImageKind::Png:
            return readPng(bytes);
        case ImageKind::Jpeg:
            return readJpeg(bytes);
        case ImageKind::Bmp:
            return readBmp(bytes);
        case ImageKind::None:
            break;
        }
        return DecodeResult::failed("Not a PNG, JPEG or BMP image");
    }

}

SlidePage decodeImage(std::span<const uint8_t> bytes, const std::string& name, PixelSize area)
{
    const ImageKind kind = imageKindOfContent(bytes);
    DecodeResult decoded = readImage(bytes, kind);
    if (!decoded.pixels)
        return cannotShow(name, decoded.reason);
    const DecodedPixels& pixels = *decoded.pixels;
    const int width = pixels.width, height = pixels.height;

    // A photo is fitted as it is to be shown, and turned once shrunk.
    const Orientation orientation = kind == ImageKind::Jpeg ? jpegOrientation(bytes) : Orientation::Normal;
    const bool swaps = swapsSides(orientation);
    // The fit is worked out for the sides as shown. A photo stored 4000 × 3000 and shown on its
    // side is fitted as 3000 × 4000, say to 810 × 1080.
    PixelSize fitted = fittedSize(swaps ? PixelSize { height, width } : PixelSize { width, height }, area);
    // A width of zero stands for no fit at all, and must not go on to the shrinker, which divides
    // by the target's sides.
    if (fitted.width == 0)
        return cannotShow(name, "There is no room to show it");
    // The shrinker works on the pixels as stored, so 810 × 1080 goes back to 1080 × 810; orient
    // makes it 810 × 1080 again.
    if (swaps)
        fitted = { fitted.height, fitted.width };

    Picture picture;
    if (fitted.width < width || fitted.height < height) {
        auto shrunk = shrinkPixels(pixels.bgr.data(), width, height, fitted);
        if (!shrunk)
            return cannotShow(name, "There is not enough memory to shrink it");
        picture = std::move(*shrunk);
    } else {
        // An image that already fits keeps its size. It is copied row by row because the source is
        // packed while the Picture has a stride of its own.
        picture = Picture(width, height);
        for (int y = 0; y < height; ++y)
            std::memcpy(picture.row(y), pixels.bgr.data() + size_t(y) * size_t(width) * 3, size_t(width) * 3);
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
