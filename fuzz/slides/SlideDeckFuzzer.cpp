// Feeds arbitrary bytes to the slide viewer as an image in a folder, as a
// PDF document and as image bytes in memory, renders what it finds, and
// checks what must hold for any input: a deck always has a page, every
// page is a picture that fits the screen or a message with text, and a
// picture has the shape the screen shows without stretching it again.
//
// Seeds are in fuzz/slides/corpus (a PDF with text, so the font library is
// used); copy them to a scratch folder and run
//   slides_deck_fuzzer -max_total_time=60 SCRATCH
#include "desktop/slides/ImageDecoder.h"
#include "desktop/slides/SlideDeck.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace desktop::slides;

namespace {

void check(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "slide invariant broken: %s\n", what);
    std::abort();
}

const std::string& directory()
{
    static std::string path = [] {
        std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/orven-slides-fuzz-XXXXXX";
        check(::mkdtemp(pattern.data()) != nullptr, "temporary directory");
        return pattern;
    }();
    return path;
}

void checkPage(const SlidePage& page, PixelSize area)
{
    if (page.isMessage()) {
        check(!page.message.empty() && !page.message.front().empty(), "a message page without text");
        return;
    }
    const Picture& picture = page.picture;
    check(picture.width() > 0 && picture.height() > 0, "an empty picture");
    check(picture.width() <= area.width && picture.height() <= area.height, "a picture larger than the screen");
    PixelSize fitted = fittedSize(picture.size(), area);
    bool fills = picture.width() == area.width || picture.height() == area.height;
    check(!fills || fitted == picture.size(), "a fitted picture that would be stretched again");
}

void renderAll(const SlideDeck& deck, PixelSize area)
{
    check(deck.pageCount() >= 1, "a deck without pages");
    for (int index = 0; index < std::min(deck.pageCount(), 3); ++index)
        checkPage(deck.renderPage(index, area), area);
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}

// The font library holds what it read of the font configuration until the
// process ends; lsan.supp beside this file says so to LeakSanitizer, unless
// LSAN_OPTIONS names other suppressions.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" ORVEN_LSAN_SUPPRESSIONS;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int mode = input.ConsumeIntegralInRange(0, 2);
    const PixelSize area { input.ConsumeIntegralInRange(1, 96), input.ConsumeIntegralInRange(1, 96) };
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const std::string folder = directory() + "/deck";
    fs::remove_all(folder);
    fs::create_directory(folder);

    if (mode == 0) {
        SlidePage page
            = decodeImage({ reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() }, "fuzz.png", area);
        checkPage(page, area);
    } else if (mode == 1) {
        writeFile(folder + "/slide.png", bytes);
        writeFile(folder + "/slide2.JPG", bytes);
        SlideDeck deck = SlideDeck::open(folder);
        check(deck.pageCount() == 2, "a folder of two images without two pages");
        renderAll(deck, area);
    } else {
        writeFile(folder + "/talk.pdf", bytes);
        renderAll(SlideDeck::open(folder + "/talk.pdf"), area);
    }
    return 0;
}
