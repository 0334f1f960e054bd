// The front end that presents the session over the real desktop of an X
// display: an override-redirect window over the whole monitor that shows
// only what the session itself shows (its windows and its ink), the rest
// let through to the host's programs. With a compositing manager the
// window is see-through (an ARGB visual, fully transparent elsewhere);
// without one the Shape extension cuts it to what shows. Input reaches the
// session over its own windows, and everywhere while it holds the mouse
// capture (pen mode); elsewhere it goes to the host's programs.
#pragma once

#include "desktop/frontend/FrameClock.h"
#include "desktop/frontend/FrontEnd.h"
#include "desktop/frontend/ScreenMirror.h"
#include "desktop/overlay/HostPixels.h"
#include "desktop/overlay/HostStandIn.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

enum class OverlayLook {
    Shaped, // no compositing manager: the window's shape is what shows
    SeeThrough, // a compositing manager blends the window's alpha
};

class OverlayFrontEnd final : public FrontEnd, public HostScreen {
public:
    // Connects to the X display of the environment; null with `error`
    // saying why the overlay cannot work there.
    static std::unique_ptr<OverlayFrontEnd> connect(std::string& error);
    ~OverlayFrontEnd() override;

    int width() const { return m_width; }
    int height() const { return m_height; }
    OverlayLook look() const { return m_look; }
    // Opens the window over the monitor, for a session whose clock
    // follows the host's (`realTime`) or a script's.
    bool open(bool realTime, std::string& error);

    void present(const Frame& frame) override;
    std::chrono::microseconds timeToNextFrame() const override;
    PumpResult pump(int waitMilliseconds) override;

    const uint32_t* realPixels(const gdi::IntRect& area) override;
    void clickHost(user::MouseButton button) override;

private:
    struct Pointer {
        int x = 0;
        int y = 0;
        unsigned state = 0;
    };
    Pointer pointer();
    // The host's buttons held down on the pointer, as a mask of X's.
    unsigned heldButtons();
    void sendHostClicks();
    bool showsInputFirst() const;
    explicit OverlayFrontEnd(Display* display);
    void handle(XEvent& event, PumpResult& result);
    bool ours(Window window) const { return window == m_window || window == m_catcher; }
    void stayOnTop();
    void watchHostWindow(Window window);
    void hostChanged(const gdi::IntRect& area);
    std::vector<gdi::IntRect> ownWindows() const;
    void updateInputShape();
    void reshape(std::vector<XRectangle>& areas, std::vector<XRectangle>& runs);
    // An image over the window's pixels, which stay ours.
    XImage* windowImage();
    void putPixels(const std::vector<gdi::IntRect>& areas);
    bool putSince(const XExposeEvent& exposed) const;
    void showArea(const gdi::IntRect& area, std::vector<XRectangle>& runs);

    Display* m_display;
    int m_width = 0;
    int m_height = 0;
    OverlayLook m_look = OverlayLook::Shaped;
    Window m_window = None;
    Window m_catcher = None; // takes the mouse over the whole monitor while the session holds the capture
    bool m_catching = false;
    Visual* m_visual = nullptr;
    int m_depth = 24;
    GC m_gc = nullptr;
    Region m_shape = nullptr; // the bounding shape while shaped: where the session shows
    int m_damageEvent = 0;
    bool m_realTime = false;
    FrameClock m_frameClock; // at the monitor's refresh
    std::optional<std::chrono::steady_clock::time_point> m_inputForDueFrame; // when input was taken for it
    std::unique_ptr<HostPixels> m_host;
    std::optional<ScreenMirror> m_mirror;
    std::vector<uint32_t> m_real; // the host's pixels as the stand-in last painted them
    std::vector<uint32_t> m_out; // the window's pixels
    std::map<Window, unsigned long> m_damages; // watched host windows and their damage objects
    std::vector<gdi::IntRect> m_own; // the session's windows on the monitor, as the last frame showed them
    std::vector<uint8_t> m_rowShows; // for each pixel of a row of an area: whether the session shows it
    struct PutAreas {
        std::vector<gdi::IntRect> areas;
        unsigned long serial = 0; // the request that put the first of them
    };
    PutAreas m_framePut; // the last frame's
    std::vector<gdi::IntRect> m_inputShape;
    bool m_inputShapeSet = false;
    std::vector<unsigned> m_hostClicks; // X button numbers waiting for the user's own click to end
};

}
