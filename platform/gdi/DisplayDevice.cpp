/*
 * Keeps the session's screen as one surface, answers questions about it, reads it back as RGB and
 * opens window contexts on it. The free functions reach it through the single
 * DisplayDevice::the(), and a non-null surface is what counts as having a display. Before
 * createDisplay succeeds and after destroyDisplay, queries therefore give zeros or empty results
 * and no window context is made. Both forms of the window functions, a ready region or a source
 * asked later, share one pair of templates.
 */
#include "platform/gdi/DisplayDevice.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/StockObjects.h"

#include <algorithm>
#include <utility>

namespace gdi {

bool DisplayDevice::create(int width, int height, int depth)
{
    PixelFormat format;
    if (!pixelFormatForDepth(depth, format) || width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF)
        return false;
    // The new surface is complete before any member changes, so a failed create leaves the earlier
    // screen, its format and its palette as they were.
    auto screen = Surface::create(width, height, format);
    if (!screen)
        return false;
    m_screen = std::move(screen);
    m_format = format;
    m_palette.reset();
    return true;
}

void DisplayDevice::destroy()
{
    // Only the surface goes; the format and palette keep their last values until the next
    // successful create.
    m_screen.reset();
}

int DisplayDevice::caps(int index) const
{
    if (!m_screen)
        return 0;
    const PixelFormatInfo info = pixelFormatInfo(m_format);
    const bool palette = m_format == PixelFormat::Indexed8;
    const int depth = info.depth();
    switch (index) {
    case DRIVERVERSION:
        return 0x030A;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // Millimetres at the 96 dots per inch reported below, 25.4 mm to the inch: 640 pixels give
        // 169. Change one and the other must follow.
        return m_screen->width() * 254 / 960;
    case VERTSIZE:
        return m_screen->height() * 254 / 960;
    case HORZRES:
        return m_screen->width();
    case VERTRES:
        return m_screen->height();
    case BITSPIXEL:
        return info.bitsPerPlane;
    case PLANES:
        return info.planes;
    case NUMBRUSHES:
        return -1;
    case NUMPENS:
        // Five pens per colour: 80 on a 16-colour screen, 100 on a palette screen, where only the
        // 20 static colours count. Deeper screens answer -1.
        return depth <= 8 ? (palette ? 20 : (1 << depth)) * 5 : -1;
    case NUMFONTS:
        return 1;
    case NUMCOLORS:
        return depth <= 4 ? (1 << depth) : (palette ? SystemPalette::ReservedCount : -1);
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT
            | RC_STRETCHDIB | (palette ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
        return palette ? SystemPalette::Size : 0;
    case NUMRESERVED:
        return palette ? SystemPalette::ReservedCount : 0;
    case COLORRES:
        // Capped because a pixel carries at most 24 bits of colour, whatever its storage size.
        return palette ? 18 : std::min(depth, 24);
    default:
        return 0;
    }
}

bool createDisplay(int width, int height, int depth)
{
    if (!DisplayDevice::the()->create(width, height, depth))
        return false;
    // Runs after each successful create, a replaced screen included, so it must bear being called
    // again.
    ensureStockObjects();
    return true;
}

void destroyDisplay()
{
    DisplayDevice::the()->destroy();
}

bool hasDisplay()
{
    return DisplayDevice::the()->surface() != nullptr;
}

DisplayInfo displayInfo()
{
    Surface* screen = DisplayDevice::the()->surface();
    if (!screen)
        return {};
    return { screen->width(), screen->height(), screen->info().planes, screen->info().bitsPerPlane };
}

void readScreenRgb(const IntRect& area, uint32_t* out, int stride)
{
    auto& display = *DisplayDevice::the();
    Surface* screen = display.surface();
    if (!screen || !out)
        return;
    // `out` receives the clipped part, not `area`: for an area starting at (-10, -5), out[0] is
    // screen pixel (0, 0). A caller that wants its own offsets kept must clip first.
    IntRect part = area.intersected(screen->bounds());
    ColorMatcher colors(screen->format(), display.systemPalette(), nullptr);
    uint32_t lookup[256];
    const bool indexed = isIndexed(screen->format());
    if (indexed) {
        // Palette colours are worked out once here rather than for each pixel. Masking keeps rgbOf
        // to values the format can hold, so shallow formats simply repeat their colours through
        // the 256 entries.
        for (uint32_t i = 0; i < 256; ++i)
            lookup[i] = rgbToXrgb(colors.rgbOf(i & screen->info().valueMask));
    }
    const PixelFormat format = screen->format();
    for (int y = part.top; y < part.bottom; ++y) {
        uint32_t* line = out + size_t(y - part.top) * size_t(stride);
        // The lambda is instantiated for the storage type of a pixel, so every branch must compile
        // for each unit even where it cannot run.
        withPixelUnit(format, [&]<class Unit>(Unit*) {
            const Unit* row = screen->row<Unit>(y) + part.left;
            const int count = part.width();
            if (indexed) {
                for (int x = 0; x < count; ++x)
                    line[x] = lookup[row[x] & 0xFF];
            } else if (format == PixelFormat::Rgb565) {
                for (int x = 0; x < count; ++x)
                    line[x] = rgbToXrgb(directRgbOf(format, row[x]));
            } else {
                // The remaining formats already hold 0x00RRGGBB in their low 24 bits; the mask
                // drops whatever the top byte holds.
                for (int x = 0; x < count; ++x)
                    line[x] = uint32_t(row[x]) & 0xFFFFFF;
            }
        });
    }
}

std::vector<IntRect> takeScreenDamage()
{
    Surface* screen = DisplayDevice::the()->surface();
    return screen ? screen->takeDamage() : std::vector<IntRect> {};
}

namespace {
    // `Visible` is a region or the source of one.
    template<class Visible> HDC createWindowDCWith(POINT origin, Visible&& visible)
    {
        if (!hasDisplay())
            return nullptr;
        DeviceContext* context = DeviceContext::make(DCKind::Window, DisplayDevice::uncounted());
        if (!context)
            return nullptr;
        // The overload follows the type of `visible`: a region is moved in, a source is only
        // stored and asked later. This comes before the handle is given out, so no caller meets a
        // context without its geometry.
        context->setWindowGeometry({ origin.x, origin.y }, std::forward<Visible>(visible));
        return kernel::HandleTable::handleOf<HDC>(context->handle());
    }

    template<class Visible> bool setWindowDCGeometryWith(HDC dc, POINT origin, Visible&& visible)
    {
        DeviceContext* context = lookupDC(dc);
        // Other kinds ignore the window origin when mapping to the surface, so a geometry set on
        // them would have no proper effect; they are refused.
        if (!context || context->kind() != DCKind::Window)
            return false;
        context->setWindowGeometry({ origin.x, origin.y }, std::forward<Visible>(visible));
        return true;
    }
}

HDC createWindowDC(POINT origin, Region visible)
{
    return createWindowDCWith(origin, std::move(visible));
}

HDC createWindowDC(POINT origin, VisibleRegionSource source)
{
    return createWindowDCWith(origin, source);
}

bool setWindowDCGeometry(HDC dc, POINT origin, Region visible)
{
    return setWindowDCGeometryWith(dc, origin, std::move(visible));
}

bool setWindowDCGeometry(HDC dc, POINT origin, VisibleRegionSource source)
{
    return setWindowDCGeometryWith(dc, origin, source);
}

}
