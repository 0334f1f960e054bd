// Device contexts, their attributes, origins and clipping.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DisplayDevice.h"
#include "platform/gdi/Gdi.h"

#include <cstring>
#include <utility>

using namespace gdi;

namespace {

DeviceOpener& opener()
{
    static DeviceOpener registered = nullptr;
    return registered;
}

bool namesDisplay(LPCSTR name)
{
    if (!name)
        return false;
    // Only the two cases of a letter differ from it in the case bit alone,
    // so setting that bit compares the letters of the name without case; a
    // fixed count lets the comparison unroll, and it stops at the first
    // difference, the end of a shorter name among them.
    static constexpr char expected[] = "display";
    for (size_t i = 0; i + 1 < sizeof expected; ++i) {
        if ((name[i] | 0x20) != expected[i])
            return false;
    }
    return name[sizeof expected - 1] == 0;
}

DWORD packPoint(IntPoint point)
{
    return DWORD(MAKELONG(int16_t(point.x), int16_t(point.y)));
}

}

void gdi::setDeviceOpener(DeviceOpener registered)
{
    opener() = registered;
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData)
{
    if (namesDisplay(driver) || (!driver && namesDisplay(device))) {
        if (!hasDisplay())
            return nullptr;
        return DeviceContext::create(DCKind::Display, DisplayDevice::uncounted());
    }
    if (!opener())
        return nullptr;
    std::shared_ptr<Device> printer = opener()(driver, device, output, initData);
    return printer ? DeviceContext::create(DCKind::Printer, std::move(printer)) : nullptr;
}

HDC CreateCompatibleDC(HDC dc)
{
    if (!dc)
        return DeviceContext::create(DCKind::Memory, DisplayDevice::uncounted());
    DeviceContext* context = lookupDC(dc);
    if (!context)
        return nullptr;
    return DeviceContext::create(DCKind::Memory, context->sharedDevice());
}

BOOL DeleteDC(HDC dc)
{
    return DeviceContext::destroy(dc);
}

int SaveDC(HDC dc)
{
    DeviceContext* context = lookupDC(dc);
    return context ? context->save() : 0;
}

BOOL RestoreDC(HDC dc, int saved)
{
    DeviceContext* context = lookupDC(dc);
    return context && context->restore(saved);
}

int GetDeviceCaps(HDC dc, int index)
{
    DeviceContext* context = lookupDC(dc);
    return context ? context->device().caps(index) : 0;
}

int SetROP2(HDC dc, int mode)
{
    DeviceContext* context = lookupDC(dc);
    if (!context || mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return std::exchange(context->state().rop2, mode);
}

int GetROP2(HDC dc)
{
    DeviceContext* context = lookupDC(dc);
    return context ? context->state().rop2 : 0;
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    DeviceContext* context = lookupDC(dc);
    return context ? std::exchange(context->state().textColor, color) : CLR_INVALID;
}

COLORREF GetTextColor(HDC dc)
{
    DeviceContext* context = lookupDC(dc);
    return context ? context->state().textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    DeviceContext* context = lookupDC(dc);
    return context ? std::exchange(context->state().bkColor, color) : CLR_INVALID;
}

COLORREF GetBkColor(HDC dc)
{
    DeviceContext* context = lookupDC(dc);
    return context ? context->state().bkColor : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode)
{
    DeviceContext* context = lookupDC(dc);
    if (!context || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(context->state().bkMode, mode);
}

int GetBkMode(HDC dc)
{
    DeviceContext* context = lookupDC(dc);
    return context ? context->state().bkMode : 0;
}

int SetStretchBltMode(HDC dc, int mode)
{
    DeviceContext* context = lookupDC(dc);
    if (!context || mode < BLACKONWHITE || mode > COLORONCOLOR)
        return 0;
    return std::exchange(context->state().stretchMode, mode);
}

int GetStretchBltMode(HDC dc)
{
    DeviceContext* context = lookupDC(dc);
    return context ? context->state().stretchMode : 0;
}

UINT SetTextAlign(HDC dc, UINT align)
{
    DeviceContext* context = lookupDC(dc);
    return context ? std::exchange(context->state().textAlign, align) : 0;
}

DWORD SetWindowOrg(HDC dc, int x, int y)
{
    DeviceContext* context = lookupDC(dc);
    return context ? packPoint(std::exchange(context->state().windowOrg, IntPoint { x, y })) : 0;
}

DWORD SetViewportOrg(HDC dc, int x, int y)
{
    DeviceContext* context = lookupDC(dc);
    return context ? packPoint(std::exchange(context->state().viewportOrg, IntPoint { x, y })) : 0;
}

COLORREF GetNearestColor(HDC dc, COLORREF color)
{
    DeviceContext* context = lookupDC(dc);
    if (!context)
        return CLR_INVALID;
    ColorMatcher colors = context->colors();
    return colors.rgbOf(colors.solid(color));
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* context = lookupDC(dc);
    return context ? context->excludeClip(context->toDevice(IntRect { left, top, right, bottom }.normalized())) : ERROR;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* context = lookupDC(dc);
    return context ? context->intersectClip(context->toDevice(IntRect { left, top, right, bottom }.normalized()))
                   : ERROR;
}

int SelectClipRgn(HDC dc, HRGN region)
{
    DeviceContext* context = lookupDC(dc);
    if (!context)
        return ERROR;
    if (!region)
        return context->selectClip(nullptr);
    RegionObject* object = lookup<RegionObject>(region);
    return object ? context->selectClip(&object->region) : ERROR;
}

int GetClipBox(HDC dc, LPRECT rect)
{
    DeviceContext* context = lookupDC(dc);
    if (!context || !rect)
        return ERROR;
    Region clip = context->effectiveClip();
    IntPoint origin = context->surfaceOrigin();
    IntRect box = clip.bounds();
    *rect = clip.isEmpty() ? RECT { 0, 0, 0, 0 }
                           : context->deviceToLogical(box.translated(-origin.x, -origin.y)).toRect();
    return clip.complexity();
}

BOOL PtVisible(HDC dc, int x, int y)
{
    DeviceContext* context = lookupDC(dc);
    if (!context)
        return FALSE;
    IntPoint point = context->toSurface(x, y);
    return context->effectiveClip().contains(point.x, point.y);
}
