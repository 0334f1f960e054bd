// A device context: the drawing state of one client of a device (selected
// objects, colours, modes, origins, clip region) and the way its logical
// coordinates and clipping reach the surface it draws on.
#pragma once

#include "platform/gdi/ColorMatcher.h"
#include "platform/gdi/Device.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Painter.h"
#include "platform/gdi/StockObjects.h"

#include <memory>
#include <optional>
#include <vector>

namespace gdi {

enum class DCKind {
    Display, // the whole screen, clipped by no window
    Window, // part of the screen: an origin and a visible region
    Memory, // draws on its selected bitmap
    Printer, // draws on the page raster of its device's print job
};

struct DCState {
    uint32_t pen = 0;
    uint32_t brush = 0;
    uint32_t font = 0;
    uint32_t palette = 0;
    bool paletteInBackground = false;
    uint32_t bitmap = 0;
    int rop2 = R2_COPYPEN;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    IntPoint windowOrg;
    IntPoint viewportOrg;
    IntPoint position; // logical
    // In the context's device coordinates; none means the whole drawing area.
    std::optional<Region> clip;
};

class DeviceContext final : public kernel::HandleObject {
public:
    static constexpr HandleKind Kind = HandleKind::DC;

    static HDC create(DCKind kind, const std::shared_ptr<Device>& device);
    // The same, handing back the context itself; null when none was made.
    static DeviceContext* make(DCKind kind, const std::shared_ptr<Device>& device);
    // DeleteDC: false for a stale or foreign handle. Screen and window
    // contexts are made and deleted around nearly every paint, so one
    // deleted is kept, made as fresh as a new one, and taken again by the
    // next one made: to its caller that is a new context with a new handle,
    // and while kept it is no live context at all.
    static bool destroy(HDC dc);
    ~DeviceContext() override;

    // A context lives for a single stroke segment often; its memory is recycled.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);

    DCKind kind() const { return m_kind; }
    Device& device() { return *m_device; }
    const std::shared_ptr<Device>& sharedDevice() const { return m_device; }
    uint32_t handle() const { return m_handle; }

    // The surface drawing lands on; null when there is none.
    Surface* surface();
    PixelFormat format();
    // The format of bitmaps made compatible with this context: a memory
    // context's is that of its selected bitmap.
    PixelFormat compatibleFormat() { return m_kind == DCKind::Memory ? format() : m_device->format(); }
    ColorMatcher colors();

    DCState& state() { return m_state; }
    const DCState& state() const { return m_state; }

    // Window contexts: where the logical origin lies on the screen and what of it is visible.
    void setWindowGeometry(IntPoint origin, Region&& visible);
    // The same, the visible region worked out by `source` when first
    // needed; inline, as every window context opened is placed so.
    void setWindowGeometry(IntPoint origin, VisibleRegionSource source)
    {
        m_origin = origin;
        m_visible.clear();
        m_visibleSource = source;
    }

    // Every drawing call asks these, so they are inline.
    IntPoint toDevice(int x, int y) const
    {
        return { x - m_state.windowOrg.x + m_state.viewportOrg.x, y - m_state.windowOrg.y + m_state.viewportOrg.y };
    }
    IntRect toDevice(const IntRect& logical) const
    {
        IntPoint topLeft = toDevice(logical.left, logical.top);
        return { topLeft.x, topLeft.y, topLeft.x + logical.width(), topLeft.y + logical.height() };
    }
    IntPoint toSurface(int x, int y) const
    {
        IntPoint point = toDevice(x, y);
        IntPoint origin = surfaceOrigin();
        return { point.x + origin.x, point.y + origin.y };
    }
    IntRect deviceToLogical(const IntRect& device) const;
    IntPoint surfaceOrigin() const { return m_kind == DCKind::Window ? m_origin : IntPoint {}; }

    // The drawing area without a clip region, in device coordinates.
    Region drawingArea();
    // Everything drawing may touch, in surface coordinates.
    Region effectiveClip();
    int clipComplexity();
    int excludeClip(const IntRect& device);
    int intersectClip(const IntRect& device);
    int selectClip(const Region* device);

    // A painter for the surface, clipped; none when nothing can be drawn.
    std::optional<Painter> painter();
    // The clip a painter would borrow on `target`, the surface, and its
    // bounds, when it lies within the surface as it stands: no clip, only
    // the surface's bounds, for a context clipped to nothing else. False
    // for a clip that is to be cut or worked out first, or when there is
    // no surface.
    bool borrowedClip(Surface*& target, const Region*& clip, IntRect& bounds);

    // Native paints of the selected objects for the current surface.
    Pen* pen();
    Brush* brush();
    LogicalPalette* palette();
    Paint penPaint();
    Paint penPaint(const Pen* selected);
    std::optional<Paint> brushPaint();
    std::optional<Paint> brushPaint(const Brush& brush);
    Paint solidPaint(COLORREF color) { return Paint::solid(solidNative(color, format())); }
    // The same for `target`, the surface this context draws on, when the caller holds it already.
    Paint solidPaint(COLORREF color, const Surface& target) { return Paint::solid(solidNative(color, target.format())); }

    HGDIOBJ select(HGDIOBJ object);
    HPALETTE selectPalette(HPALETTE palette);
    int save();
    bool restore(int level);

private:
    DeviceContext(DCKind kind, const std::shared_ptr<Device>& device, const InitialSelections& initial);
    // The stock objects into the state, as a new context starts.
    void selectStock();
    // As fresh as a new context, its selections released; true.
    bool startAgain();
    // The same for a context that holds only what a new one holds but
    // its colours, modes and origins (holdsOnlyStock).
    void remake();
    // No selections to release, no clip, no saved states.
    bool holdsOnlyStock() const { return holdsOnlyInitial(m_state) && !m_state.clip && m_saved.empty(); }
    // A context made anew, not taken again; null when none was made.
    static DeviceContext* makeNew(DCKind kind, const std::shared_ptr<Device>& device);
    // A kept context taken again for another device.
    void useDevice(const std::shared_ptr<Device>& device);
    // Puts the context into the handle table; null when it finds no room.
    static DeviceContext* enter(std::unique_ptr<DeviceContext> context);
    bool clipWithin(const IntRect& bounds) const;
    // A window context's visible region, worked out now if it was left
    // to its source; every reader of it asks here.
    const Region& visible()
    {
        if (m_visibleSource)
            workOutVisible();
        return m_visible;
    }
    void workOutVisible();
    // The stock objects a context starts with need no selection counts:
    // they are never deleted.
    bool isInitialStock(uint32_t value) const
    {
        return value == m_stock.pen || value == m_stock.brush || value == m_stock.font || value == m_stock.palette
            || value == m_stock.bitmap;
    }
    // The native value of a solid colour on the current surface.
    // A plain colour on a true-colour surface, as nearly every fill and pen
    // asks for, is its value as it stands, worked out inline.
    uint32_t solidNative(COLORREF color, PixelFormat target)
    {
        if ((color >> 24) == 0 && (target == PixelFormat::Rgb32 || target == PixelFormat::Rgb24))
            return rgbToXrgb(color);
        return matchedNative(color, target);
    }
    uint32_t matchedNative(COLORREF color, PixelFormat target);
    uint32_t replaceSelection(uint32_t& slot, uint32_t value, HandleKind kind);
    // Most contexts end holding what they started with: nothing to count.
    bool holdsOnlyInitial(const DCState& state) const
    {
        return state.pen == m_stock.pen && state.brush == m_stock.brush && state.font == m_stock.font
            && state.palette == m_stock.palette && (!state.bitmap || state.bitmap == m_stock.bitmap);
    }
    void releaseSelections(const DCState& state)
    {
        if (!holdsOnlyInitial(state))
            releaseHeld(state);
    }
    void releaseHeld(const DCState& state);
    void adoptSelections(DCState& state);

    DCKind m_kind;
    std::shared_ptr<Device> m_device;
    uint32_t m_handle = 0;
    InitialSelections m_stock {};
    IntPoint m_origin;
    Region m_visible;
    // Set while m_visible is still to be worked out.
    VisibleRegionSource m_visibleSource = nullptr;
    DCState m_state;
    std::vector<DCState> m_saved;
};

// Every call on a context passes here, so it is inline.
inline DeviceContext* lookupDC(HDC dc)
{
    return lookup<DeviceContext>(dc);
}

// Tells the print job of a printer context about a drawing call; other
// contexts draw without a record. Every drawing call passes here, so it is inline.
inline void recordCall(DeviceContext& context, const DeviceCall& call)
{
    if (context.kind() == DCKind::Printer)
        recordPrinterCall(context, call);
}
// The same for a call that names only its destination, whose record is
// made only for a printer: the screen's calls would make it for nothing.
inline void recordCall(DeviceContext& context, const char* name, int x, int y, int width, int height)
{
    if (context.kind() == DCKind::Printer)
        recordPrinterCall(context, { name, { x, y, width, height } });
}
HBITMAP createBitmapOf(int width, int height, PixelFormat format);

}
