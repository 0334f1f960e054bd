// The screen of the session: one framebuffer in the native format of its
// depth, the system palette of a palette display, and what was drawn since
// it was last presented.
#pragma once

#include "platform/gdi/Device.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SystemPalette.h"

#include <memory>

namespace gdi {

class DisplayDevice final : public Device {
public:
    // Asked for every context drawn on the screen, so it is inline.
    static const std::shared_ptr<DisplayDevice>& the()
    {
        static const std::shared_ptr<DisplayDevice> display = std::make_shared<DisplayDevice>();
        return display;
    }
    // The same device held without counting, for the contexts drawn on it:
    // it outlives them all, and a context is made for many calls that draw,
    // so making and deleting one should cost no atomic operations.
    static const std::shared_ptr<Device>& uncounted()
    {
        static const std::shared_ptr<Device> alias(std::shared_ptr<Device>(), the().get());
        return alias;
    }

    bool create(int width, int height, int depth);
    void destroy();

    Surface* surface() override { return m_screen.get(); }
    PixelFormat format() const override { return m_format; }
    int caps(int index) const override;
    SystemPalette& systemPalette() override { return m_palette; }

private:
    std::unique_ptr<Surface> m_screen;
    PixelFormat m_format = PixelFormat::Rgb32;
    SystemPalette m_palette;
};

}
