/*
 * Runs Poppler's tools on a PDF and turns what they print into values a test can compare: a map of
 * pdfinfo's lines, or one colour per printer pixel. When a tool gives nothing, the result is an
 * empty map or nullopt, so callers check before they read. freshFolder stands apart from both and
 * gives a test process a directory to write in.
 */
#include "tests/printer/PdfTools.h"

#include "tests/support/ToolOutput.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace printertest {

std::map<std::string, std::string> pdfInfo(const std::string& file)
{
    std::map<std::string, std::string> fields;
    std::optional<std::string> output = testsupport::runTool({ "pdfinfo", file });
    std::istringstream lines(output.value_or(""));
    for (std::string line; std::getline(lines, line);) {
        // The first colon ends the name, so a value with colons of its own, such as a time, stays
        // whole.
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        size_t value = line.find_first_not_of(' ', colon + 1);
        fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
    }
    return fields;
}

std::optional<RenderedPage> renderPage(const std::string& file, int page, int dpiX, int dpiY)
{
    // Poppler blends the edges of an image drawn at exactly its own
    // resolution; four times as fine, the middle of each printer pixel
    // shows its colour alone.
    constexpr int Fine = 4;
    std::optional<std::string> ppm = testsupport::runTool({ "pdftoppm", "-f", std::to_string(page), "-l",
        std::to_string(page), "-rx", std::to_string(dpiX * Fine), "-ry", std::to_string(dpiY * Fine), file });
    if (!ppm)
        return std::nullopt;
    std::optional<testsupport::PpmImage> image = testsupport::PpmImage::parse(std::move(*ppm));
    // A picture under 4 pixels either way would divide down to a page without pixels.
    if (!image || image->width() < Fine || image->height() < Fine)
        return std::nullopt;
    RenderedPage rendered { image->width() / Fine, image->height() / Fine, {} };
    rendered.pixels.resize(size_t(rendered.width) * size_t(rendered.height));
    for (int y = 0; y < rendered.height; ++y) {
        // Printer pixel x = 1 covers columns 4 to 7 of the fine picture and is read at 1 * 4 + 2 =
        // 6.
        for (int x = 0; x < rendered.width; ++x)
            rendered.pixels[size_t(y) * size_t(rendered.width) + size_t(x)]
                = image->at(x * Fine + Fine / 2, y * Fine + Fine / 2);
    }
    return rendered;
}

std::string freshFolder(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test programs running side by side apart. The same name used again in
    // one process gives the same path, so the old contents go first.
    std::filesystem::path folder = std::filesystem::path(tmp && *tmp ? tmp : "/tmp")
        / ("orven-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

}
