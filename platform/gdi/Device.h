// What a device context draws on: the display, and later a printer whose
// pages are rasters. Memory contexts borrow the capabilities of the device
// they were made compatible with and draw on their selected bitmap.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/PixelFormat.h"

#include <array>
#include <memory>
#include <optional>

namespace gdi {

class DeviceContext;
class Surface;
class SystemPalette;

// One drawing call on a printer's page as its document records it: the
// rectangles as the caller gave them, x, y, width and height in logical
// units, and the stretch mode of a stretching transfer.
struct DeviceCall {
    const char* name = "";
    std::array<int, 4> dest {};
    std::optional<std::array<int, 4>> source;
    std::optional<int> stretchMode;
};

// A document being printed: StartDoc to EndDoc, one page raster at a time.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual int startDoc(const DOCINFO* info) = 0;
    virtual int startPage() = 0;
    virtual int endPage() = 0;
    virtual int endDoc() = 0;
    virtual int abortDoc() = 0;
    virtual void recordCall(const DeviceCall& call) = 0;
};

// Tells the print job of a printer context about a drawing call;
// recordCall (DeviceContext.h) passes here for printer contexts only.
void recordPrinterCall(DeviceContext& context, const DeviceCall& call);

class Device {
public:
    virtual ~Device() = default;
    // The surface the device's own contexts draw on; null while it has none
    // (no screen yet, or a printer between pages).
    virtual Surface* surface() = 0;
    virtual PixelFormat format() const = 0;
    virtual int caps(int index) const = 0;
    virtual SystemPalette& systemPalette() = 0;
    virtual PrintJob* printJob() { return nullptr; }
};

// How a driver other than the display opens its device: the printing
// layer registers one; without it CreateDC knows only "DISPLAY".
using DeviceOpener = std::shared_ptr<Device> (*)(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
void setDeviceOpener(DeviceOpener opener);

}
