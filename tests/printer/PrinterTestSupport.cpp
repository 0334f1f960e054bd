/*
 * Gives printer tests a desktop with its own spool folder, and builds the pictures and device
 * modes they pass to the printer. SetUp makes the folder before the desktop that is told to use
 * it, and TearDown undoes them in reverse. packedDib and bitsOf agree on one layout, a header, a
 * full colour table and the rows, so a change to one needs the same change in the other.
 */
#include "tests/printer/PrinterTestSupport.h"

#include "desktop/Desktop.h"
#include "platform/printer/PageSetup.h"
#include "platform/printer/Printers.h"
#include "tests/printer/PdfTools.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace printertest {

void PrinterSession::SetUp()
{
    m_spool = freshFolder("spool");
    std::string error;
    ASSERT_TRUE(desktop::startDesktop({ 640, 480, 24, {}, m_spool }, error)) << error;
}

void PrinterSession::TearDown()
{
    desktop::endDesktop();
    std::filesystem::remove_all(m_spool);
}

std::vector<uint8_t> packedDib(int bitCount, const std::vector<std::vector<COLORREF>>& rows)
{
    // The first row sets the width for all, so there must be at least one row and none may be
    // shorter.
    const int height = int(rows.size()), width = int(rows[0].size());
    std::vector<COLORREF> table;
    if (bitCount <= 8) {
        for (const auto& row : rows)
            for (COLORREF color : row)
                if (std::find(table.begin(), table.end(), color) == table.end())
                    table.push_back(color);
        // Colours are numbered in the order they first appear, then black fills the table to its
        // full size: 16 entries at 4 bits, even for four colours.
        table.resize(size_t(1) << bitCount, RGB(0, 0, 0));
    }
    // Rows end on a 4-byte boundary: 3 pixels of 24 bits are 72 bits, which take 3 words or 12
    // bytes.
    const size_t stride = ((size_t(width) * size_t(bitCount) + 31) / 32) * 4;
    const size_t header = sizeof(BITMAPINFOHEADER) + table.size() * sizeof(RGBQUAD);
    std::vector<uint8_t> dib(header + stride * size_t(height));
    BITMAPINFOHEADER info {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = WORD(bitCount);
    info.biSizeImage = DWORD(stride * size_t(height));
    std::memcpy(dib.data(), &info, sizeof info);
    for (size_t i = 0; i < table.size(); ++i) {
        RGBQUAD quad { GetBValue(table[i]), GetGValue(table[i]), GetRValue(table[i]), 0 };
        std::memcpy(dib.data() + sizeof info + i * sizeof quad, &quad, sizeof quad);
    }
    for (int y = 0; y < height; ++y) {
        // The last row of the picture comes first in memory.
        uint8_t* row = dib.data() + header + size_t(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const COLORREF color = rows[size_t(y)][size_t(x)];
            if (bitCount == 24) {
                row[x * 3] = GetBValue(color);
                row[x * 3 + 1] = GetGValue(color);
                row[x * 3 + 2] = GetRValue(color);
                continue;
            }
            const int index = int(std::find(table.begin(), table.end(), color) - table.begin());
            const int bit = x * bitCount;
            // The leftmost pixel takes the highest bits: at 4 bits, x = 0 is shifted by 4 and x =
            // 1 by 0, both in byte 0.
            row[bit / 8] |= uint8_t(index << (8 - bitCount - bit % 8));
        }
    }
    return dib;
}

const void* bitsOf(const std::vector<uint8_t>& dib)
{
    const BITMAPINFOHEADER& header = infoOf(dib)->bmiHeader;
    const size_t colors = header.biBitCount <= 8 ? size_t(1) << header.biBitCount : 0;
    return dib.data() + header.biSize + colors * sizeof(RGBQUAD);
}

DEVMODE devModeFor(const char* name, int orientation, int paper, int copies)
{
    std::optional<printer::PrinterSpec> spec = printer::findPrinter(name);
    DEVMODE mode = spec ? printer::defaultDevMode(*spec) : DEVMODE {};
    mode.dmOrientation = int16_t(orientation);
    mode.dmPaperSize = int16_t(paper);
    mode.dmCopies = int16_t(copies);
    return mode;
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code failure;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}
