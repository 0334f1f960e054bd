// A desktop session whose printers write into a spool folder of the
// test's own, and packed DIBs of any depth made from a picture of colours.
#pragma once

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace printertest {

class PrinterSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string m_spool;
};

// A packed DIB (header, colour table, rows bottom-up) of `rows`, top row
// first, at 1, 4, 8 or 24 bits; the colours of a table depth must be few
// enough for its table.
std::vector<uint8_t> packedDib(int bitCount, const std::vector<std::vector<COLORREF>>& rows);
inline const BITMAPINFO* infoOf(const std::vector<uint8_t>& dib)
{
    return reinterpret_cast<const BITMAPINFO*>(dib.data());
}
const void* bitsOf(const std::vector<uint8_t>& dib);

// A device mode for `printer` with these settings.
DEVMODE devModeFor(const char* printer, int orientation, int paper, int copies);

// The files in a folder, hidden ones too.
std::vector<std::string> filesIn(const std::string& folder);

}
