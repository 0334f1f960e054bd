// The least that any session's start does: a process that allocates a
// screen of the given size and depth and fills every pixel of it once.
// It exits 0 when every pixel holds the fill, 2 for bad arguments.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: screen_fill WIDTH HEIGHT DEPTH\n");
        return 2;
    }
    const long width = std::atol(argv[1]), height = std::atol(argv[2]), depth = std::atol(argv[3]);
    if (width <= 0 || height <= 0 || depth <= 0 || depth > 32) {
        std::fprintf(stderr, "screen_fill: bad size or depth\n");
        return 2;
    }
    const size_t rowBytes = size_t(width * depth + 7) / 8;
    std::vector<uint8_t> screen(rowBytes * size_t(height));
    constexpr uint8_t kGrey = 0x80;
    for (uint8_t& byte : screen)
        byte = kGrey;
    for (uint8_t byte : screen) {
        if (byte != kGrey)
            return 1;
    }
    return 0;
}
