/*
 * Checks the slide code from file names up to turning pages: which files count and in what order,
 * how PNG, JPEG, BMP and PDF content becomes a picture, what is said when nothing can be shown,
 * and which pages stay decoded. The tests write files into a temporary folder or build them as
 * bytes in memory, then look at the page that comes back, either a picture or lines of text.
 * Helpers assemble file headers field by field, so that a case can claim a size or an orientation
 * that no ordinary writer would give it.
 */
#include "desktop/slides/FolderListing.h"
#include "desktop/slides/ImageDecoder.h"
#include "desktop/slides/SlideDeck.h"
#include "desktop/slides/SlideShow.h"
#include "tests/slides/SlideFixtures.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace desktop::slides::test {
namespace {

    constexpr uint32_t Red = 0xFF0000, Blue = 0x0000FF;

    std::vector<std::string> messageOf(const SlideDeck& deck, int index = 0)
    {
        return deck.renderPage(index, { 64, 48 }).message;
    }

    // The span is a view and does not keep the text alive. A temporary string may be passed inside
    // a decodeImage call, because it lives until the end of that full expression.
    std::span<const uint8_t> bytesOf(const std::string& text)
    {
        return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
    }

    // Within `tolerance` on each channel: JPEG is not exact.
    bool near(uint32_t a, uint32_t b, int tolerance)
    {
        // The three shifts cover blue, green and red; the top byte is ignored. The channels become
        // int before the subtraction, so a negative difference does not wrap. The limit is
        // inclusive, and a tolerance of 0 asks for equal colours.
        for (int shift : { 0, 8, 16 }) {
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
                return false;
        }
        return true;
    }

    TEST(SlideOrder, ReadsNamesAsPeopleDo)
    {
        struct Case {
            const char* first;
            const char* second;
        };
        // Digits compare by value (2 before 10) and letters without regard to case (a, B, c).
        // "intro.png" comes before "intro-2.png" although the byte of '-' is lower than that of
        // '.', so plain byte order would fail here. "ä" begins with a byte above 0x7F, which a
        // comparison of signed chars would put before "a".
        const Case cases[] = {
            { "slide2.png", "slide10.png" },
            { "a.png", "B.png" },
            { "B.png", "c.png" },
            { "img01.png", "img1.png" }, // same value: the bytes decide
            { "intro.png", "intro-2.png" },
            { "9.png", "10.png" },
            { "a.png", "ä.png" },
        };
        // Both directions are checked because sorting needs a strict order: a comparison that is
        // true both ways, or true for two equal names, would make std::sort undefined.
        for (const auto& c : cases) {
            EXPECT_TRUE(comesBefore(c.first, c.second)) << c.first << " before " << c.second;
            EXPECT_FALSE(comesBefore(c.second, c.first)) << c.second << " after " << c.first;
        }
        EXPECT_FALSE(comesBefore("same.png", "same.png"));
    }

    TEST(SlideFolder, ShowsImagesInNameOrderAndLeavesOtherFilesOut)
    {
        TemporaryFolder folder;
        TestImage image = TestImage::filled(2, 2, 0xFF00FF00);
        // Seven files with PNG content under various extensions and letter cases. The one that
        // starts with a dot must be left out, which leaves the six pages expected below.
        for (const char* name : { "slide10.png", "b.PNG", "C.Jpeg", "slide9.png", "a.jpg", "d.bmp", ".hidden.png" })
            writePng(folder.file(name), image);
        // "png" has the letters of an extension but no dot, so it must not count as an image.
        for (const char* name : { "notes.txt", "movie.gif", "noext", "png" })
            folder.write(name, "not a slide");
        // A directory with an image's name must not become a slide either.
        std::filesystem::create_directory(folder.file("folder.png"));

        SlideDeck deck = SlideDeck::open(folder.path());
        const std::vector<std::string> expected = { "a.jpg", "b.PNG", "C.Jpeg", "d.bmp", "slide9.png", "slide10.png" };
        EXPECT_EQ(deck.imageNames(), expected);
        EXPECT_EQ(deck.pageCount(), 6);
        // The content decides how a file is decoded, not its name.
        EXPECT_FALSE(deck.renderPage(0, { 8, 8 }).isMessage());
    }

    TEST(SlideFolder, SaysWhyThereIsNothingToShow)
    {
        TemporaryFolder folder;
        std::filesystem::create_directory(folder.file("empty"));
        folder.write("notes.txt", "hello");
        folder.write("broken.pdf", "%PDF-1.4 nothing else");
        struct Case {
            std::string path;
            std::vector<std::string> message;
        };
        // Four different reasons: a folder without images, a path that does not exist, a file of
        // the wrong kind, and a file that starts like a PDF but cannot be read as one.
        const Case cases[] = {
            { folder.file("empty"), { "No slides in " + folder.file("empty") } },
            { folder.file("missing"), { "Cannot open " + folder.file("missing"), "No such file or directory" } },
            { folder.file("notes.txt"),
                { "Cannot show " + folder.file("notes.txt"), "Not a folder of images or a PDF document" } },
            { folder.file("broken.pdf"),
                { "Cannot open " + folder.file("broken.pdf"), "Not a readable PDF document" } },
        };
        for (const auto& c : cases) {
            SlideDeck deck = SlideDeck::open(c.path);
            // A failed open still gives a deck of one page, and that page carries the reason.
            EXPECT_EQ(deck.pageCount(), 1) << c.path;
            EXPECT_EQ(messageOf(deck), c.message) << c.path;
        }
    }

    TEST(SlideImages, DecodesEachKindOfFile)
    {
        TemporaryFolder folder;
        TestImage image = TestImage::halves(8, 4, Red, Blue);
        struct Case {
            const char* name;
            void (*write)(const std::string&, const TestImage&);
            int tolerance;
        };
        // PNG and BMP keep the colours exactly. The JPEG gets a wide tolerance because the edge
        // between red and blue runs through its only row of blocks and spreads into the pixels
        // around it.
        const Case cases[] = {
            { "a.png", writePng, 0 },
            { "b.bmp", writeBmp, 0 },
            { "c.jpg", writeJpeg, 40 },
        };
        for (const auto& c : cases) {
            c.write(folder.file(c.name), image);
            SlidePage page = readImageFile(folder.file(c.name), c.name, { 64, 48 });
            ASSERT_FALSE(page.isMessage()) << c.name << ": " << (page.message.empty() ? "" : page.message.back());
            // An image smaller than the area keeps its own size: 8 by 4 stays 8 by 4 in 64 by 48,
            // although fittedSize would enlarge it.
            ASSERT_EQ(page.picture.size(), (PixelSize { 8, 4 })) << c.name;
            EXPECT_TRUE(near(page.picture.pixel(0, 0), Red, c.tolerance)) << c.name;
            EXPECT_TRUE(near(page.picture.pixel(7, 3), Blue, c.tolerance)) << c.name;
        }
    }

    TEST(SlideImages, ReadsTheInvertedCmykOfPrintFiles)
    {
        TemporaryFolder folder;
        struct Case {
            uint8_t cmyk[4];
            uint32_t rgb;
        };
        // The values are amounts of ink, 255 being full: magenta and yellow without cyan give red,
        // cyan and yellow give green, black alone gives black and no ink gives white.
        const Case cases[] = {
            { { 0, 255, 255, 0 }, Red },
            { { 255, 0, 255, 0 }, 0x00FF00 },
            { { 0, 0, 0, 255 }, 0x000000 },
            { { 0, 0, 0, 0 }, 0xFFFFFF },
        };
        for (const auto& c : cases) {
            writeAdobeCmykJpeg(folder.file("print.jpg"), 8, 8, c.cmyk);
            SlidePage page = readImageFile(folder.file("print.jpg"), "print.jpg", { 64, 48 });
            ASSERT_FALSE(page.isMessage()) << page.message.back();
            // One flat colour fills the 8 by 8 image, so there is no edge to blur and a small
            // tolerance is enough.
            EXPECT_TRUE(near(page.picture.pixel(4, 4), c.rgb, 8)) << std::hex << page.picture.pixel(4, 4);
        }
    }

    TEST(SlideImages, ShrinksLargeImagesToTheScreenKeepingTheirShape)
    {
        // The width decides the scale: 16 / 64 is a quarter and 16 / 32 a half, so the smaller one
        // applies and gives 16 by 8. The seam falls at x = 8, and the pixels read at 1 and 14 lie
        // far enough from it to be exact.
        SlidePage page = decodeImage(bytesOf(pngBytes(TestImage::halves(64, 32, Red, Blue))), "wide.png", { 16, 16 });
        ASSERT_FALSE(page.isMessage());
        EXPECT_EQ(page.picture.size(), (PixelSize { 16, 8 }));
        EXPECT_EQ(page.picture.pixel(1, 4), Red);
        EXPECT_EQ(page.picture.pixel(14, 4), Blue);
    }

    // Fine black and white lines look grey from afar: half the light,
    // which is 188 in sRGB, not the 128 of averaging the bytes.
    TEST(SlideImages, ShrinksInLinearLightAtAnyRatio)
    {
        struct Case {
            int width, height;
            PixelSize area, shown;
        };
        // The ratios are 2, 8, 20 and 375. In the last case the width would be 2 * 16 / 6000, far
        // below one pixel, and must be held at 1.
        const Case cases[] = {
            { 64, 64, { 32, 32 }, { 32, 32 } },
            { 64, 64, { 8, 8 }, { 8, 8 } },
            { 400, 40, { 20, 20 }, { 20, 2 } },
            { 2, 6000, { 16, 16 }, { 1, 16 } },
        };
        for (const auto& c : cases) {
            TestImage lines = TestImage::filled(c.width, c.height, 0xFF000000);
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    // A checkerboard, so that a block of either even width or even height is
                    // exactly half white: 2 of 4 pixels at ratio 2, and 375 of 750 in the 2 by 375
                    // blocks of the last case.
                    if ((x + y) % 2)
                        lines.pixels[size_t(y) * size_t(c.width) + size_t(x)] = 0xFFFFFFFF;
                }
            }
            SlidePage page = decodeImage(bytesOf(pngBytes(lines)), "lines.png", c.area);
            ASSERT_FALSE(page.isMessage());
            ASSERT_EQ(page.picture.size(), c.shown) << c.width << "x" << c.height;
            for (int y = 0; y < c.shown.height; ++y) {
                for (int x = 0; x < c.shown.width; ++x)
                    ASSERT_TRUE(near(page.picture.pixel(x, y), 0xBCBCBC, 8))
                        << c.width << "x" << c.height << " at " << x << "," << y << ": " << std::hex
                        << page.picture.pixel(x, y);
            }
        }
    }

    // A JPEG file with an Exif segment after its start that holds only
    // the orientation tag, in the byte order given.
    std::string withOrientation(const std::string& jpeg, int orientation, bool bigEndian)
    {
        // The lengths are given because both marks contain a zero byte, at which a plain C string
        // would end.
        std::string tiff = bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
        // Appends `size` bytes in the chosen order: 0x0112 in two bytes becomes 01 12 when big
        // endian and 12 01 when little endian.
        auto number = [&](uint32_t value, int size) {
            for (int i = 0; i < size; ++i)
                tiff += char((value >> (8 * (bigEndian ? size - 1 - i : i))) & 0xFF);
        };
        // The directory starts at offset 8, right after this header, and holds one entry: tag
        // 0x0112, type 3 (a 16-bit number), count 1. The value takes the first two bytes of a
        // four-byte field and zeros fill the rest. The closing 0 says that no directory follows.
        number(8, 4);
        number(1, 2);
        number(0x0112, 2);
        number(3, 2);
        number(1, 4);
        number(uint32_t(orientation), 2);
        number(0, 2);
        number(0, 4);
        std::string segment = std::string("Exif\0\0", 6) + tiff;
        // The length counts its own two bytes but not the marker: 6 for the Exif mark and 26 of
        // TIFF data make 32, so 34 is written. It is big endian whatever order the TIFF part uses.
        size_t length = segment.size() + 2;
        std::string app1 = std::string("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + segment;
        // The first two bytes are the start marker, which has to stay in front of the new segment.
        return jpeg.substr(0, 2) + app1 + jpeg.substr(2);
    }

    TEST(SlideImages, TurnsPhotosAsTheCameraSays)
    {
        // Quarters of the stored image: red, blue above; green, white below.
        TestImage stored = TestImage::filled(64, 32, 0);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x)
                stored.pixels[size_t(y * 64 + x)]
                    = 0xFF000000 | (y < 16 ? (x < 32 ? Red : Blue) : (x < 32 ? 0x00FF00 : 0xFFFFFF));
        }
        TemporaryFolder folder;
        writeJpeg(folder.file("photo.jpg"), stored);
        std::ifstream file(folder.file("photo.jpg"), std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being read as a
        // function declaration.
        std::string jpeg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

        constexpr uint32_t R = Red, B = Blue, G = 0x00FF00, W = 0xFFFFFF;
        struct Case {
            int orientation;
            PixelSize area, shown;
            uint32_t quarters[4]; // top left, top right, bottom left, bottom right as shown
        };
        // Orientation 6 turns the stored image a quarter clockwise: green from the bottom left
        // moves to the top left and red to the top right, with white and blue below, hence G, R,
        // W, B. Values 5 to 8 swap the sides, so 64 by 32 becomes 32 by 64. The second case of 6
        // also shrinks: 32 by 64 fits a 32 by 32 area as 16 by 32.
        const Case cases[] = {
            { 1, { 96, 96 }, { 64, 32 }, { R, B, G, W } }, { 2, { 96, 96 }, { 64, 32 }, { B, R, W, G } },
            { 3, { 96, 96 }, { 64, 32 }, { W, G, B, R } }, { 4, { 96, 96 }, { 64, 32 }, { G, W, R, B } },
            { 5, { 96, 96 }, { 32, 64 }, { R, G, B, W } }, { 6, { 96, 96 }, { 32, 64 }, { G, R, W, B } },
            { 7, { 96, 96 }, { 32, 64 }, { W, B, G, R } }, { 8, { 96, 96 }, { 32, 64 }, { B, W, R, G } },
            { 6, { 32, 32 }, { 16, 32 }, { G, R, W, B } },
            { 9, { 96, 96 }, { 64, 32 }, { R, B, G, W } }, // no such value: as stored
        };
        for (bool bigEndian : { false, true }) {
            for (const auto& c : cases) {
                SlidePage page
                    = decodeImage(bytesOf(withOrientation(jpeg, c.orientation, bigEndian)), "photo.jpg", c.area);
                ASSERT_FALSE(page.isMessage());
                ASSERT_EQ(page.picture.size(), c.shown) << "orientation " << c.orientation;
                const int w = c.shown.width, h = c.shown.height;
                // Points near the middle of each quarter, mirrored about the centre: for 64 by 32
                // they are x 16 and 47, y 8 and 23. They keep clear of the seams, where JPEG mixes
                // the colours.
                const int xs[] = { w / 4, w - 1 - w / 4, w / 4, w - 1 - w / 4 };
                const int ys[] = { h / 4, h / 4, h - 1 - h / 4, h - 1 - h / 4 };
                for (int q = 0; q < 4; ++q)
                    EXPECT_TRUE(near(page.picture.pixel(xs[q], ys[q]), c.quarters[q], 48))
                        << "orientation " << c.orientation << " quarter " << q << ": " << std::hex
                        << page.picture.pixel(xs[q], ys[q]);
            }
        }
    }

    TEST(SlideImages, FitsWithTheShapeKept)
    {
        struct Case {
            PixelSize image, area, fitted;
        };
        // The smaller of the two ratios applies, also when enlarging: 4 by 4 grows to 24 by 24,
        // and 16 by 9 on 1024 by 768 gives 1024 * 9 / 16 = 576 rows. A side that would round to
        // nothing stays at 1, while an image with an empty side gives 0 by 0.
        const Case cases[] = {
            { { 4, 4 }, { 32, 24 }, { 24, 24 } },
            { { 64, 32 }, { 16, 16 }, { 16, 8 } },
            { { 1, 1000 }, { 32, 24 }, { 1, 24 } },
            { { 1000, 1 }, { 32, 24 }, { 32, 1 } },
            { { 1024, 768 }, { 1024, 768 }, { 1024, 768 } },
            { { 16, 9 }, { 1024, 768 }, { 1024, 576 } },
            { { 0, 5 }, { 32, 24 }, { 0, 0 } },
        };
        for (const auto& c : cases) {
            PixelSize fitted = fittedSize(c.image, c.area);
            EXPECT_EQ(fitted, c.fitted) << c.image.width << "x" << c.image.height;
            // A fitted size fits itself: the screen shows it without stretching again.
            if (fitted.width > 0) {
                EXPECT_EQ(fittedSize(fitted, c.area), fitted);
            }
        }
    }

    TEST(SlideImages, ShowsTransparentPartsOverBlack)
    {
        TestImage image = TestImage::filled(2, 1, 0x00FFFFFF);
        // Alpha 0x80 over black leaves 255 * 128 / 255 = 128, which is the 0x80 of red expected
        // below. The blend works on the stored bytes; in linear light, as used for shrinking, the
        // result would be brighter. The first pixel is white with alpha 0 and must vanish.
        image.pixels[1] = 0x80FF0000;
        SlidePage page = decodeImage(bytesOf(pngBytes(image)), "clear.png", { 8, 8 });
        ASSERT_FALSE(page.isMessage());
        EXPECT_EQ(page.picture.pixel(0, 0), 0x000000u);
        EXPECT_EQ(page.picture.pixel(1, 0), 0x800000u);
    }

    // A PNG chunk with its length and check sum.
    std::string pngChunk(const std::string& type, const std::string& data)
    {
        auto big = [](uint32_t value) {
            std::string bytes;
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes += char((value >> shift) & 0xFF);
            return bytes;
        };
        // The check sum covers the type and the data but not the length. It has to be right, or a
        // decoder could refuse the chunk for its sum before it gets to what the case is about.
        std::string checked = type + data;
        uint32_t crc = 0xFFFFFFFF;
        for (char c : checked) {
            // Without the cast a signed char above 0x7F would be sign extended and spoil the upper
            // bits of the sum.
            crc ^= uint8_t(c);
            for (int bit = 0; bit < 8; ++bit)
                crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
        }
        // The length counts the data alone, so the empty IDAT chunk has length 0. The final
        // inversion belongs to the CRC, as does the start value of all ones.
        return big(uint32_t(data.size())) + checked + big(~crc);
    }

    // A PNG signature and header claiming `width` x `height`, and an
    // empty first chunk of image data.
    std::string pngHeader(uint32_t width, uint32_t height)
    {
        std::string header;
        for (uint32_t value : { width, height }) {
            for (int shift = 24; shift >= 0; shift -= 8)
                header += char((value >> shift) & 0xFF);
        }
        // Eight bits per channel, colour type 2 (RGB), and zeros for compression, filter and
        // interlacing. The explicit length keeps the zero bytes; with the two sizes the header has
        // its 13 bytes.
        header += std::string("\x08\x02\x00\x00\x00", 5);
        return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header) + pngChunk("IDAT", "");
    }

    // The headers of a 24-bit BMP of `width` x `height`, with one row of
    // pixels after them.
    std::string bmpHeader(int32_t width, int32_t height, uint32_t compression = 0)
    {
        std::string bytes = "BM";
        auto little = [&](uint32_t value, int size) {
            for (int i = 0; i < size; ++i)
                bytes += char((value >> (8 * i)) & 0xFF);
        };
        little(0, 4);
        little(0, 4);
        // The pixels start at 54: 14 bytes of file header and the 40 of the information header
        // that begins with the next field.
        little(54, 4);
        little(40, 4);
        little(uint32_t(width), 4);
        little(uint32_t(height), 4);
        little(1, 2);
        little(24, 2);
        little(compression, 4);
        // Image size, two resolutions and two colour counts stay zero, which completes the 54
        // bytes.
        for (int i = 0; i < 5; ++i)
            little(0, 4);
        // Rows are padded to a multiple of four bytes, and three spare bytes cover the largest
        // padding: width 7 needs 21 + 3 = 24. With any height above 1 the data therefore ends
        // early.
        bytes += std::string(size_t(width) * 3 + 3, '\x40');
        return bytes;
    }

    TEST(SlideImages, RefusesWhatItCannotOrShouldNotDecode)
    {
        std::string good = pngBytes(TestImage::filled(16, 16, 0xFF123456));
        struct Case {
            std::string bytes;
            std::string reason;
        };
        // Byte 28 of a BMP is the low byte of its bits per pixel, so the replaced one claims 7
        // bits. The 10000 by 10000 PNG must be refused for its size, which its header alone
        // reveals, as it has no image data. A width of 1 << 31 is beyond what PNG allows and
        // counts as damage instead. The tall and wide BMPs claim far more rows than the one they
        // carry, and the cut at 50 falls inside the 54 header bytes.
        const Case cases[] = {
            { "", "Not a PNG, JPEG or BMP image" },
            { "GIF89a\x01\x00\x01\x00", "Not a PNG, JPEG or BMP image" },
            { good.substr(0, good.size() / 2), "The PNG image is damaged or of a kind this viewer cannot read" },
            { std::string("\xFF\xD8\xFF\xE0", 4) + std::string(40, '\0'),
                "The JPEG image is damaged or of a kind this viewer cannot read" },
            { "BM" + std::string(60, '\xFF'), "The BMP image is damaged or of a kind this viewer cannot read" },
            { bmpHeader(2, 1).replace(28, 1, "\x07"), "The BMP image is damaged or of a kind this viewer cannot read" },
            { pngHeader(10000, 10000), "The image is too large (10000 × 10000 pixels)" },
            { bmpHeader(7, 8000000), "The BMP image is cut off" },
            { bmpHeader(720919, 50, 0xD4D4D4D4), "The BMP image is cut off" }, // read as uncompressed all the same
            { bmpHeader(720919, 50).substr(0, 50), "The BMP image is cut off" }, // inside its header
            { pngHeader(1u << 31, 1), "The PNG image is damaged or of a kind this viewer cannot read" },
        };
        for (const auto& c : cases) {
            // The same name goes with every case, so the kind named in the reason must come from
            // the content, not from the extension.
            SlidePage page = decodeImage(bytesOf(c.bytes), "x.png", { 32, 24 });
            ASSERT_TRUE(page.isMessage()) << c.reason;
            EXPECT_EQ(page.message, (std::vector<std::string> { "Cannot show x.png", c.reason }));
        }
    }

    TEST(SlidePdf, RendersEachPageAtTheSizeItIsShown)
    {
        TemporaryFolder folder;
        // Without the .pdf extension: the header tells it is a PDF.
        writePdf(folder.file("talk"), { { 400, 300, Red }, { 300, 400, Blue } });
        SlideDeck deck = SlideDeck::open(folder.file("talk"));
        ASSERT_EQ(deck.pageCount(), 2) << (messageOf(deck).empty() ? "" : messageOf(deck).back());

        SlidePage first = deck.renderPage(0, { 40, 30 });
        ASSERT_FALSE(first.isMessage());
        EXPECT_EQ(first.picture.size(), (PixelSize { 40, 30 }));
        EXPECT_EQ(first.picture.pixel(20, 15), Red);
        // The far corner shows that the page reaches the edges of the picture, with no unpainted
        // row or column.
        EXPECT_EQ(first.picture.pixel(39, 29), Red);

        SlidePage second = deck.renderPage(1, { 40, 30 });
        ASSERT_FALSE(second.isMessage());
        // The height decides: 300 * 30 / 400 is 22.5, which becomes 23.
        EXPECT_EQ(second.picture.size(), (PixelSize { 23, 30 }));
        EXPECT_EQ(second.picture.pixel(11, 15), Blue);
    }

    TEST(SlideShowPages, KeepsTheShownPageAndItsNeighboursDecoded)
    {
        TemporaryFolder folder;
        // Page i is filled with the colour value i, so the pixel read later tells which page is
        // shown.
        for (int i = 1; i <= 5; ++i)
            writePng(folder.file("p" + std::to_string(i) + ".png"), TestImage::filled(2, 2, 0xFF000000 | uint32_t(i)));
        SlideShow show(SlideDeck::open(folder.path()), { 4, 4 });
        auto first = show.currentPage();
        EXPECT_FALSE(show.holdsNextPage());
        // The first call decodes page 2 and reports that it did work. Page 1 has no page before
        // it, so the second call finds nothing left to do.
        EXPECT_TRUE(show.decodeAhead());
        EXPECT_FALSE(show.decodeAhead());
        ASSERT_TRUE(show.turn(Turn::Next));
        EXPECT_EQ(show.currentPage()->picture.pixel(0, 0), 2u);
        // On page 2 the page before is still held, and page 3 is the one left to decode.
        EXPECT_TRUE(show.decodeAhead());
        ASSERT_TRUE(show.turn(Turn::Previous));
        // Comparing with the object kept from the start shows that page 1 was held and not decoded
        // again; equal pixels would not prove that.
        EXPECT_EQ(show.currentPage(), first);
        EXPECT_TRUE(show.turn(Turn::Last));
        // Turning past the end reports false and leaves page 5 in place.
        EXPECT_FALSE(show.turn(Turn::Next));
        EXPECT_EQ(show.currentPage()->picture.pixel(0, 0), 5u);
        // There is no page after the last one, and this counts as held, so a caller does not wait
        // for a page that cannot come.
        EXPECT_TRUE(show.holdsNextPage());
    }

}
}
