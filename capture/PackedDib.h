// The header of a packed DIB: its depth and colour table follow from the
// planes and bits of the bitmap it is taken from, and its rows, padded to
// four bytes, from its width and height.
#pragma once

#include "platform/gdi/Gdi.h"

BITMAPINFOHEADER PackedDibHeader(int16_t nWidth, int16_t nHeight, BYTE nPlanes, BYTE nBitsPixel);
// 4 x the number of colour-table entries the header's depth calls for.
DWORD PackedDibColorTableSize(const BITMAPINFOHEADER& header);
