// The front end in a window of the host, through SDL: the virtual screen
// scaled by the zoom (or over the whole monitor), the mouse cursor drawn in
// software over the picture, and the host's mouse, keys and text input
// (input methods included) turned into session input.
#pragma once

#include "desktop/frontend/FrontEnd.h"
#include "platform/gdi/Region.h"
#include "platform/kernel/Module.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace desktop {

enum class ClockSource {
    Virtual, // a script sets the time
    RealTime, // the session's clock follows the host's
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

    // The size of the monitor the window opens on.
    bool monitorSize(int& width, int& height) const;

    // Opens the window for a screen of `width` x `height`, each virtual
    // pixel shown as `zoom` x `zoom` host pixels, or over the whole
    // monitor, scaled to fit.
    bool openWindow(int width, int height, int zoom, bool fullscreen, ClockSource clock, std::string& error);

    void present() override;
    bool pump(InputWait wait) override;
    void pause(DWORD milliseconds) override;

private:
    SdlFrontEnd() = default;
    void handle(const SDL_Event& event);
    void upload(const gdi::IntRect& area);
    int clampX(int x) const;
    int clampY(int y) const;

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_width = 0;
    int m_height = 0;
    ClockSource m_clock = ClockSource::Virtual;
    bool m_closed = false;
    bool m_wholeScreenStale = true; // the next present uploads everything
    std::vector<uint32_t> m_screen; // what the framebuffer held at the last present
    std::vector<uint32_t> m_staging;
    gdi::IntRect m_cursorShown; // where the cursor was drawn last, empty when hidden
    const kernel::CursorImage* m_cursorImage = nullptr;
    std::set<UINT> m_keysDown; // pressed as keys, so released as keys
};

}
