// The front end in a window of the host, through SDL: the virtual screen
// scaled into the window (its aspect kept), the mouse cursor drawn in
// software into the picture, and the host's mouse, keys and text input
// (input methods included) turned into session input. F11 switches
// between the window and the whole monitor and is not passed on.
#pragma once

#include "desktop/frontend/FrameClock.h"
#include "desktop/frontend/FrontEnd.h"
#include "desktop/frontend/ScreenMirror.h"
#include "desktop/frontend/SdlPresenter.h"
#include "desktop/frontend/WindowFit.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace desktop {

enum class ClockSource {
    Virtual, // a script sets the time
    RealTime, // the session's clock follows the host's
};

enum class WindowMode {
    Windowed,
    FullScreen, // over the whole monitor
};

struct WindowRequest {
    int screenWidth = 0;
    int screenHeight = 0;
    int windowWidth = 0; // the window's size before the user resizes it
    int windowHeight = 0;
    WindowMode mode = WindowMode::Windowed;
    ClockSource clock = ClockSource::Virtual;
    Presentation presentation = Presentation::Automatic;
};

class SdlFrontEnd final : public FrontEnd {
public:
    // Connects to the host's display; null with `error` set where none
    // can be opened.
    static std::unique_ptr<SdlFrontEnd> connect(std::string& error);
    ~SdlFrontEnd() override;

    // The name of the video driver that reached the display, as SDL calls
    // it ("x11", "wayland", ...).
    std::string videoDriver() const;

    // The part of the monitor a window may take (without panels).
    bool monitorSize(int& width, int& height) const;

    bool openWindow(const WindowRequest& request, std::string& error);
    // How the screen reaches the window, in words.
    std::string presentationDescription() const;

    void present(const Frame& frame) override;
    std::chrono::microseconds timeToNextFrame() const override;
    PumpResult pump(int waitMilliseconds) override;

private:
    SdlFrontEnd() = default;
    bool createPresenter(Presentation presentation, std::string& error);
    void handle(const SDL_Event& event, PumpResult& result);
    bool handleWindowKey(const SDL_Event& event);
    void placeScreen();
    void show(const std::vector<gdi::IntRect>& areas);
    gdi::IntPoint screenPoint(int windowX, int windowY) const { return m_placement.toScreen(windowX, windowY); }

    SDL_Window* m_window = nullptr;
    std::unique_ptr<SdlPresenter> m_presenter;
    std::optional<ScreenMirror> m_mirror;
    ScreenPlacement m_placement;
    ClockSource m_clock = ClockSource::Virtual;
    FrameClock m_frameClock;
    bool m_closed = false;
    bool m_windowStale = false; // the window lost its picture and shows it again whole
    std::set<UINT> m_keysDown; // pressed as keys, so released as keys
};

}
