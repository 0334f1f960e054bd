/*
 * Runs the session's screen in one SDL window. Control starts in connect(), which brings SDL up,
 * and goes on in openWindow(), which makes the window, the mirror and the presenter in that order.
 * Frames go from present() into m_mirror and from there through the presenter to the window, while
 * pump() drains the host's events and injects them into the session. Both directions share
 * m_placement, which places the screen in the window and turns mouse positions back into screen
 * pixels. m_windowStale, set by a resize or an exposure, makes the next show redraw everything
 * from the mirror.
 */
#include "desktop/frontend/SdlFrontEnd.h"

#include "desktop/Utf8.h"
#include "desktop/frontend/SdlSurfacePresenter.h"
#include "desktop/frontend/SdlTexturePresenter.h"
#include "platform/user/Session.h"
#include "platform/user/User.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/extensions/XInput2.h>
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace desktop {

namespace {

    std::optional<UINT> virtualKeyOf(SDL_Keycode key)
    {
        // SDL's letter codes are lower-case ASCII and virtual keys upper-case: SDLK_c is SDLK_a +
        // 2 and gives 'A' + 2, 'C'.
        if (key >= SDLK_a && key <= SDLK_z)
            return static_cast<UINT>('A' + (key - SDLK_a));
        if (key >= SDLK_0 && key <= SDLK_9)
            return static_cast<UINT>('0' + (key - SDLK_0));
        if (key >= SDLK_F1 && key <= SDLK_F12)
            return static_cast<UINT>(VK_F1 + (key - SDLK_F1));
        switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_END:
            return VK_END;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return VK_MENU;
        default:
            return std::nullopt;
        }
    }

    // Keys whose press the windowing layer turns into a character that text
    // input delivers as well.
    bool typesCharacter(UINT key)
    {
        return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == VK_SPACE;
    }

    std::optional<user::MouseButton> mouseButtonOf(Uint8 button)
    {
        switch (button) {
        case SDL_BUTTON_LEFT:
            return user::MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return user::MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return user::MouseButton::Middle;
        default:
            return std::nullopt;
        }
    }

}

namespace {

// SDL falls back to drivers that draw nowhere when no display server
// answers; a window there would run unseen and unreachable. They count
// only when the user asked for one by name.
bool showsOnAMonitor()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return false;
    static const char* const invisible[] = { "offscreen", "dummy", "evdev" };
    bool isInvisible = std::any_of(std::begin(invisible), std::end(invisible),
        [&](const char* name) { return std::string_view(driver) == name; });
    if (!isInvisible)
        return true;
    // A driver from the list passes only if the variable names exactly it; with "dummy" running
    // and the variable unset the result is false.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && std::string_view(asked) == driver;
}

// On X11, SDL asks for every raw pointer event of the whole display (for
// relative mouse mode, which the session never uses), so that each move
// arrives twice; only the window's own events are wanted.
void ignoreRawPointerEvents(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads the version the caller was built against and fails if it is not
    // filled in.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // An empty mask replaces this client's earlier selection for all master devices on the root
    // window; selections on the window itself stay.
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask events { XIAllMasterDevices, int(sizeof mask), mask };
    XISelectEvents(info.info.x11.display, DefaultRootWindow(info.info.x11.display), &events, 1);
}

}

std::unique_ptr<SdlFrontEnd> SdlFrontEnd::connect(std::string& error)
{
    // The session handles interrupts itself and ends in order.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!showsOnAMonitor()) {
        // The driver's name has to be read before SDL_Quit(), which shuts the video driver down.
        error = std::string("no display to show the screen on (video driver ") + SDL_GetCurrentVideoDriver() + ")";
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlFrontEnd>(new SdlFrontEnd);
}

SdlFrontEnd::~SdlFrontEnd()
{
    SDL_StopTextInput();
    // The presenter draws into the window, so it goes before the window does.
    m_presenter.reset();
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_Quit();
}

std::string SdlFrontEnd::videoDriver() const
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

bool SdlFrontEnd::monitorSize(int& width, int& height) const
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return false;
    width = usable.w;
    height = usable.h;
    return true;
}

bool SdlFrontEnd::openWindow(const WindowRequest& request, std::string& error)
{
    m_clock = request.clock;
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (request.mode == WindowMode::FullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow("ORVEN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, request.windowWidth,
        request.windowHeight, flags);
    if (!m_window) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, 160, 100);
    m_mirror.emplace(request.screenWidth, request.screenHeight);
    // The texture takes its size from the mirror, so the mirror comes first. On failure the window
    // stays in m_window until the destructor.
    if (!createPresenter(request.presentation, error))
        return false;
    SDL_DisplayMode mode;
    // SDL gives a rate of 0 where the display names none, which setRefreshRate() turns into 60.
    if (SDL_GetWindowDisplayMode(m_window, &mode) == 0)
        m_frameClock.setRefreshRate(mode.refresh_rate);
    // Needs both the mirror and the presenter, and marks the window stale so that the first
    // present() shows the whole screen.
    placeScreen();
    ignoreRawPointerEvents(m_window);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    return true;
}

bool SdlFrontEnd::createPresenter(Presentation presentation, std::string& error)
{
    if (presentation == Presentation::Automatic)
        presentation = hasGpuRenderer() ? Presentation::Texture : Presentation::WindowSurface;
    if (presentation == Presentation::WindowSurface) {
        m_presenter = SdlSurfacePresenter::create(m_window, error);
    } else {
        m_presenter = SdlTexturePresenter::create(m_window, m_mirror->width(), m_mirror->height(), error);
    }
    return m_presenter != nullptr;
}

std::string SdlFrontEnd::presentationDescription() const
{
    return m_presenter ? m_presenter->description() : std::string();
}

void SdlFrontEnd::placeScreen()
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    m_placement = ScreenPlacement(m_mirror->width(), m_mirror->height(), width, height);
    m_presenter->resized();
    m_windowStale = true;
}

void SdlFrontEnd::show(const std::vector<gdi::IntRect>& areas)
{
    // Counted before the presenter runs, so a show that blocks does not push back the next frame's
    // time.
    m_frameClock.frameShown();
    std::string error;
    if (!m_presenter->show(*m_mirror, areas, m_placement, error))
        SDL_Log("cannot show the screen: %s", error.c_str());
}

void SdlFrontEnd::present(const Frame& frame)
{
    if (!m_presenter)
        return;
    m_mirror->update(frame);
    if (m_windowStale) {
        m_windowStale = false;
        // The mirror's bounds as the only area tell the presenter to redraw the border as well.
        show({ m_mirror->bounds() });
        return;
    }
    show(frame.damage);
}

std::chrono::microseconds SdlFrontEnd::timeToNextFrame() const
{
    // A presenter that waits for the refresh sets the pace itself; waiting on m_frameClock too
    // would delay the frame twice.
    if (!m_presenter || m_presenter->waitsForRefresh())
        return {};
    return m_frameClock.timeToNextFrame();
}

bool SdlFrontEnd::handleWindowKey(const SDL_Event& event)
{
    if (event.key.keysym.sym != SDLK_F11)
        return false;
    // Repeats and the release are swallowed without switching; otherwise holding F11 would flip
    // the window back and forth.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        bool full = SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN;
        if (SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            SDL_Log("cannot switch the whole monitor: %s", SDL_GetError());
        placeScreen();
    }
    return true;
}

void SdlFrontEnd::handle(const SDL_Event& event, PumpResult& result)
{
    // Set before the event is injected, so the session handles it at the present time rather than
    // that of the last pump.
    if (m_clock == ClockSource::RealTime)
        user::setClock(SDL_GetTicks());
    switch (event.type) {
    case SDL_QUIT:
        m_closed = true;
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            m_closed = true;
        else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            placeScreen();
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
            m_windowStale = true;
        return;
    case SDL_MOUSEMOTION: {
        gdi::IntPoint point = screenPoint(event.motion.x, event.motion.y);
        user::injectMouseMove(point.x, point.y);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        auto button = mouseButtonOf(event.button.button);
        if (!button)
            return;
        gdi::IntPoint point = screenPoint(event.button.x, event.button.y);
        user::injectMouseButton(*button,
            event.type == SDL_MOUSEBUTTONDOWN ? user::ButtonAction::Press : user::ButtonAction::Release, point.x,
            point.y);
        break;
    }
    case SDL_KEYDOWN: {
        if (handleWindowKey(event))
            return;
        auto key = virtualKeyOf(event.key.keysym.sym);
        if (!key)
            return;
        // A key that types a character reaches the session as that
        // character (SDL_TEXTINPUT, which knows the keyboard layout and
        // the input method); as a key only in a shortcut.
        bool shortcut = event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT);
        if (typesCharacter(*key) && !shortcut)
            return;
        // Remembered so that the release is passed on only when the press was; a repeated press
        // leaves the set as it is.
        m_keysDown.insert(*key);
        user::injectKey(*key, user::KeyAction::Press);
        break;
    }
    case SDL_KEYUP: {
        if (handleWindowKey(event))
            return;
        auto key = virtualKeyOf(event.key.keysym.sym);
        // The set decides, not the modifiers: after Ctrl+C with Ctrl let go first, the C is still
        // released, while a C typed as text was never entered and its release is dropped.
        if (!key || !m_keysDown.erase(*key))
            return;
        user::injectKey(*key, user::KeyAction::Release);
        break;
    }
    case SDL_TEXTINPUT: {
        // One event can carry several characters, as from an input method; text that does not
        // decode is dropped whole.
        auto codePoints = decodeUtf8(event.text.text);
        if (!codePoints)
            return;
        for (uint32_t codePoint : *codePoints)
            user::injectChar(codePoint);
        break;
    }
    default:
        return;
    }
    // Reached only through break, so window events, unknown buttons and keys left to text input do
    // not count as input.
    result = PumpResult::Input;
}

PumpResult SdlFrontEnd::pump(int waitMilliseconds)
{
    PumpResult result = PumpResult::Nothing;
    // The host's queue is read once; the events it held are then taken
    // without asking the display server again for each.
    if (waitMilliseconds > 0)
        SDL_WaitEventTimeout(nullptr, waitMilliseconds);
    // The wait takes no event out of the queue, as it was given null, so the loop below still
    // finds it.
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        handle(event, result);
    // Also moves the clock when no event came.
    if (m_clock == ClockSource::RealTime)
        user::setClock(SDL_GetTicks());
    // The host lost the picture (uncovered, resized): it comes back whole
    // from the mirror, without waiting for the session to draw.
    if (m_windowStale && m_presenter && m_frameClock.running()) {
        // Before the first frame the mirror holds only zeros, so running() leaves a window exposed
        // that early to present().
        m_windowStale = false;
        show({ m_mirror->bounds() });
    }
    // m_closed is never reset, so once closed each later pump reports Closed, even over input from
    // the same pass.
    return m_closed ? PumpResult::Closed : result;
}

}
