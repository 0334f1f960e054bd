/*
 * Lists the images of a folder in the order people read their names. Each directory entry is
 * sieved by name first and by file type second, and the names left are sorted with comesBefore.
 * That comparison splits off the extensions, compares the stems and then the extensions piece by
 * piece, and falls back to the raw bytes. The extension only decides what is listed; the decoder
 * goes by the content.
 */
#include "desktop/slides/FolderListing.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace desktop::slides {

namespace {

    // Changes ASCII letters only, so the result does not hang on the locale and the bytes of UTF-8
    // sequences stay whole.
    char lower(char c)
    {
        return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }

    bool isDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    std::pair<std::string_view, std::string_view> splitExtension(std::string_view name)
    {
        size_t dot = name.rfind('.');
        // A leading dot belongs to the name: ".png" has no extension.
        if (dot == std::string_view::npos || dot == 0)
            return { name, {} };
        return { name.substr(0, dot), name.substr(dot + 1) };
    }

    std::string lowerExtension(std::string_view name)
    {
        std::string extension(splitExtension(name).second);
        std::transform(extension.begin(), extension.end(), extension.begin(), lower);
        return extension;
    }

    // A run of digits starting at `at`, without its leading zeros.
    std::string_view digitRun(std::string_view text, size_t& at)
    {
        size_t start = at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        std::string_view run = text.substr(start, at - start);
        // A run of zeros alone becomes empty, so "0" and "00" tie and come before every other
        // number.
        size_t firstSignificant = run.find_first_not_of('0');
        return firstSignificant == std::string_view::npos ? std::string_view() : run.substr(firstSignificant);
    }

    // -1, 0 or 1 for the order as read, ties left to the caller.
    int compareAsRead(std::string_view a, std::string_view b)
    {
        size_t i = 0, j = 0;
        while (i < a.size() && j < b.size()) {
            if (isDigit(a[i]) && isDigit(b[j])) {
                std::string_view x = digitRun(a, i);
                std::string_view y = digitRun(b, j);
                // Without leading zeros the longer run is the larger number, as 10 is to 9.
                // Nothing is converted, so long runs cannot overflow.
                if (x.size() != y.size())
                    return x.size() < y.size() ? -1 : 1;
                if (int order = x.compare(y))
                    return order < 0 ? -1 : 1;
                continue;
            }
            // Compared as unsigned, bytes above 127 come after ASCII whether or not char is
            // signed.
            auto x = static_cast<unsigned char>(lower(a[i++]));
            auto y = static_cast<unsigned char>(lower(b[j++]));
            if (x != y)
                return x < y ? -1 : 1;
        }
        if (i < a.size())
            return 1;
        if (j < b.size())
            return -1;
        return 0;
    }

}

ImageKind imageKindOfName(std::string_view name)
{
    std::string extension = lowerExtension(name);
    if (extension == "png")
        return ImageKind::Png;
    if (extension == "jpg" || extension == "jpeg")
        return ImageKind::Jpeg;
    if (extension == "bmp")
        return ImageKind::Bmp;
    return ImageKind::None;
}

bool hasPdfExtension(std::string_view name)
{
    return lowerExtension(name) == "pdf";
}

bool comesBefore(std::string_view a, std::string_view b)
{
    // The name before its extension first, so that "intro.png" comes
    // before "intro-2.png" as it reads.
    auto [stemA, extensionA] = splitExtension(a);
    auto [stemB, extensionB] = splitExtension(b);
    int order = compareAsRead(stemA, stemB);
    if (order == 0)
        order = compareAsRead(extensionA, extensionB);
    // "Slide1.png" and "slide01.png" tie as read; their bytes then put the capital first.
    return order != 0 ? order < 0 : a < b;
}

std::optional<std::vector<std::string>> listSlideImages(const std::string& folder, std::error_code& error)
{
    std::vector<std::string> names;
    fs::directory_iterator entries(folder, error);
    if (error)
        return std::nullopt;
    for (fs::directory_iterator end; entries != end;) {
        std::string name = entries->path().filename().string();
        // A link that leads nowhere fails this test and is skipped; its error is kept apart so
        // that it does not end the listing.
        std::error_code ignored;
        bool slide = !name.empty() && name[0] != '.' && imageKindOfName(name) != ImageKind::None
            && entries->is_regular_file(ignored);
        if (slide)
            names.push_back(std::move(name));
        // Unlike ++, this reports failure without throwing. A folder that fails halfway gives no
        // list rather than a partial one.
        entries.increment(error);
        if (error)
            return std::nullopt;
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return comesBefore(a, b); });
    return names;
}

}
