// Which files of a folder are slides, and in what order they are shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace desktop::slides {

enum class ImageKind { None, Png, Jpeg, Bmp };

// By the name's extension, whatever its case: .png, .jpg, .jpeg, .bmp.
ImageKind imageKindOfName(std::string_view name);
bool hasPdfExtension(std::string_view name);

// Name order as people read it: letters without regard to case, runs of
// digits by their value ("slide2" before "slide10"); names that still tie
// fall back to their bytes, so the order is total.
bool comesBefore(std::string_view a, std::string_view b);

// The names of the images in `folder`, in name order: regular files (or
// links to them) with an image extension. Hidden files are left out: they
// are the side files of other systems and editors, not slides.
std::optional<std::vector<std::string>> listSlideImages(const std::string& folder, std::error_code& error);

}
