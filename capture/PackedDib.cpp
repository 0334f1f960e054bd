/*
 * Derives a DIB's bit depth, image size and colour table size from a bitmap's dimensions and
 * format.
 */
#include "capture/PackedDib.h"

BITMAPINFOHEADER PackedDibHeader(int16_t nWidth, int16_t nHeight, BYTE nPlanes, BYTE nBitsPixel)
{
    unsigned nProduct = unsigned(nPlanes) * unsigned(nBitsPixel);
    // Products above 8 stay at 24, so 16- and 32-bit bitmaps get a 24-bit header.
    WORD nBitCount = 24;
    if (nProduct <= 1)
        nBitCount = 1;
    else if (nProduct <= 4)
        nBitCount = 4;
    else if (nProduct <= 8)
        nBitCount = 8;

    BITMAPINFOHEADER header {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = nWidth;
    header.biHeight = nHeight;
    header.biPlanes = 1;
    header.biBitCount = nBitCount;
    header.biCompression = BI_RGB;
    // Rounds a row up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, so 8 words or 32
    // bytes.
    int32_t nRowWords = (int32_t(nBitCount) * header.biWidth + 31) / 32;
    header.biSizeImage = static_cast<DWORD>(nRowWords * header.biHeight * 4);
    return header;
}

DWORD PackedDibColorTableSize(const BITMAPINFOHEADER& header)
{
    return header.biBitCount <= 8 ? DWORD(4) << header.biBitCount : 0;
}
