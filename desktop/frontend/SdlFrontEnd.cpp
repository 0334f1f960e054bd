#include "desktop/frontend/SdlFrontEnd.h"

#include "desktop/Utf8.h"
#include "desktop/frontend/SoftwareCursor.h"
#include "platform/gdi/Display.h"
#include "platform/user/Session.h"
#include "platform/user/User.h"

#include <SDL.h>
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace desktop {

namespace {

    constexpr Uint32 BlockingWaitMs = 50;

    std::optional<UINT> virtualKeyOf(SDL_Keycode key)
    {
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

    gdi::IntRect united(const gdi::IntRect& a, const gdi::IntRect& b)
    {
        if (a.isEmpty())
            return b;
        if (b.isEmpty())
            return a;
        return { std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom) };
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
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && std::string_view(asked) == driver;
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
        error = std::string("no display to show the screen on (video driver ") + SDL_GetCurrentVideoDriver() + ")";
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlFrontEnd>(new SdlFrontEnd);
}

SdlFrontEnd::~SdlFrontEnd()
{
    SDL_StopTextInput();
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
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
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

bool SdlFrontEnd::openWindow(int width, int height, int zoom, bool fullscreen, ClockSource clock, std::string& error)
{
    m_width = width;
    m_height = height;
    m_clock = clock;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window
        = SDL_CreateWindow("ORVEN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * zoom, height * zoom, flags);
    if (!m_window) {
        error = SDL_GetError();
        return false;
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer) {
        error = SDL_GetError();
        return false;
    }
    // Every virtual pixel becomes a sharp block of host pixels; the
    // renderer maps mouse positions back to virtual pixels.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_RenderSetLogicalSize(m_renderer, width, height);
    if (!fullscreen)
        SDL_RenderSetIntegerScale(m_renderer, SDL_TRUE);
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!m_texture) {
        error = SDL_GetError();
        return false;
    }
    m_screen.assign(static_cast<size_t>(width) * height, 0);
    m_staging.resize(static_cast<size_t>(CursorSize) * CursorSize);
    m_wholeScreenStale = true;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    return true;
}

void SdlFrontEnd::upload(const gdi::IntRect& area)
{
    gdi::IntRect clipped = area.intersected({ 0, 0, m_width, m_height });
    if (clipped.isEmpty())
        return;
    int width = clipped.right - clipped.left;
    int height = clipped.bottom - clipped.top;
    m_staging.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const uint32_t* source = &m_screen[static_cast<size_t>(clipped.top + y) * m_width + clipped.left];
        std::copy(source, source + width, &m_staging[static_cast<size_t>(y) * width]);
    }
    if (m_cursorImage && !m_cursorShown.isEmpty())
        drawCursor(*m_cursorImage, m_cursorShown.left + m_cursorImage->hotX, m_cursorShown.top + m_cursorImage->hotY,
            clipped, m_staging.data(), width);
    SDL_Rect rect { clipped.left, clipped.top, width, height };
    SDL_UpdateTexture(m_texture, &rect, m_staging.data(), width * static_cast<int>(sizeof(uint32_t)));
}

void SdlFrontEnd::present()
{
    if (!m_texture)
        return;
    gdi::IntRect dirty = gdi::takeDirtyRect().intersected({ 0, 0, m_width, m_height });
    if (m_wholeScreenStale)
        dirty = { 0, 0, m_width, m_height };
    if (!dirty.isEmpty())
        gdi::readScreenRgb(dirty, &m_screen[static_cast<size_t>(dirty.top) * m_width + dirty.left], m_width);

    user::CursorState cursor = user::cursorState();
    const kernel::CursorImage* image = cursor.visible ? cursor.image : nullptr;
    gdi::IntRect shown = image ? cursorBounds(*image, cursor.x, cursor.y) : gdi::IntRect {};
    bool cursorMoved = shown != m_cursorShown || image != m_cursorImage;
    if (dirty.isEmpty() && !cursorMoved)
        return;

    gdi::IntRect previous = m_cursorShown;
    m_cursorShown = shown;
    m_cursorImage = image;
    if (cursorMoved) {
        // The old place gets the screen back, the new one the cursor.
        gdi::IntRect both = united(previous, shown);
        if (!dirty.isEmpty() && !both.intersected(dirty).isEmpty()) {
            dirty = united(dirty, both);
        } else {
            upload(previous);
            upload(shown);
        }
    }
    upload(dirty);
    m_wholeScreenStale = false;
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

int SdlFrontEnd::clampX(int x) const
{
    return std::clamp(x, 0, std::max(0, m_width - 1));
}
int SdlFrontEnd::clampY(int y) const
{
    return std::clamp(y, 0, std::max(0, m_height - 1));
}

void SdlFrontEnd::handle(const SDL_Event& event)
{
    if (m_clock == ClockSource::RealTime)
        user::setClock(SDL_GetTicks());
    switch (event.type) {
    case SDL_QUIT:
        m_closed = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            m_closed = true;
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            m_wholeScreenStale = true;
        break;
    case SDL_MOUSEMOTION:
        user::injectMouseMove(clampX(event.motion.x), clampY(event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (auto button = mouseButtonOf(event.button.button))
            user::injectMouseButton(*button,
                event.type == SDL_MOUSEBUTTONDOWN ? user::ButtonAction::Press : user::ButtonAction::Release,
                clampX(event.button.x), clampY(event.button.y));
        break;
    case SDL_KEYDOWN:
        if (auto key = virtualKeyOf(event.key.keysym.sym)) {
            // A key that types a character reaches the session as that
            // character (SDL_TEXTINPUT, which knows the keyboard layout and
            // the input method); as a key only in a shortcut.
            bool shortcut = event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT);
            if (typesCharacter(*key) && !shortcut)
                break;
            m_keysDown.insert(*key);
            user::injectKey(*key, user::KeyAction::Press);
        }
        break;
    case SDL_KEYUP:
        if (auto key = virtualKeyOf(event.key.keysym.sym); key && m_keysDown.erase(*key))
            user::injectKey(*key, user::KeyAction::Release);
        break;
    case SDL_TEXTINPUT:
        if (auto codePoints = decodeUtf8(event.text.text)) {
            for (uint32_t codePoint : *codePoints)
                user::injectChar(codePoint);
        }
        break;
    default:
        break;
    }
}

void SdlFrontEnd::pause(DWORD milliseconds)
{
    Uint32 deadline = SDL_GetTicks() + milliseconds;
    while (!m_closed && !SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) {
        present();
        SDL_Event event;
        Uint32 left = deadline - SDL_GetTicks();
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<Uint32>(left, BlockingWaitMs))))
            handle(event);
    }
}

bool SdlFrontEnd::pump(InputWait wait)
{
    SDL_Event event;
    bool any = wait == InputWait::Block ? SDL_WaitEventTimeout(&event, BlockingWaitMs) : SDL_PollEvent(&event);
    while (any) {
        handle(event);
        any = SDL_PollEvent(&event);
    }
    if (m_clock == ClockSource::RealTime)
        user::setClock(SDL_GetTicks());
    return !m_closed;
}

}
