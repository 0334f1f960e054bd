// The display device of the session, seen from the windowing layer and
// the session host: creating the screen, device contexts for windows,
// and reading the screen back for presentation.
#pragma once

#include "platform/gdi/Region.h"
#include "platform/kernel/Types.h"

#include <cstdint>
#include <vector>

namespace gdi {

struct DisplayInfo {
    int width = 0;
    int height = 0;
    int planes = 0; // 4 for the 16-colour display, else 1
    int bitsPerPixel = 0; // bits per plane: 1 for depths 1 and 4
};

// Creates the screen at a depth of 1, 4, 8, 16, 24 or 32 bits, black.
// Replaces an earlier screen; false for a bad size or depth.
bool createDisplay(int width, int height, int depth);
void destroyDisplay();
bool hasDisplay();
DisplayInfo displayInfo();

// The screen as 0x00RRGGBB values, `area` clipped to the screen, written
// row by row at `out` with `stride` pixels between rows.
void readScreenRgb(const IntRect& area, uint32_t* out, int stride);

// Everything drawn on the screen since the last call, as disjoint
// rectangles inside the screen.
std::vector<IntRect> takeScreenDamage();

// A device context whose logical origin is `origin` on the screen and
// whose drawing is limited to `visible` (screen coordinates). The
// windowing layer makes window and paint contexts from it; DeleteDC
// releases it.
HDC createWindowDC(POINT origin, Region visible);
// Moves or re-clips such a context, keeping its selected objects.
bool setWindowDCGeometry(HDC dc, POINT origin, Region visible);
// Works out what of a window context is visible (screen coordinates), as
// the windowing layer keeps it for the context `dc`.
using VisibleRegionSource = Region (*)(HDC dc);
// The same two, the visible region left to `source`, asked once when the
// context first draws or its clipping is first asked for: many contexts
// are opened and closed again without either, and a region worked out
// for nothing costs as much as a small fill.
HDC createWindowDC(POINT origin, VisibleRegionSource source);
bool setWindowDCGeometry(HDC dc, POINT origin, VisibleRegionSource source);

// PatBlt with `brush` in place of the context's selected brush, as the
// windowing layer's rectangle fills use it, without selecting it in and
// out. A handle that is not a brush is left to the caller.
enum class BrushFill { Filled, Failed, NotABrush };
BrushFill patBltWithBrush(HDC dc, HBRUSH brush, int x, int y, int width, int height, DWORD rop);
// The same with a solid brush of `color` made for this fill alone, as a
// class background of a system colour asks: no handle is made for it.
bool patBltWithColor(HDC dc, COLORREF color, int x, int y, int width, int height, DWORD rop);

// The region a region handle stands for, to read or change in place
// (update regions); null for a stale or foreign handle.
Region* regionOfHandle(HRGN region);

}
