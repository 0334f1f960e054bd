/*
 * Copies mirror pixels into the surface SDL keeps for the window and asks SDL to put the changed
 * rectangles on display. show() fetches the surface when there is none, maps each screen area to
 * window pixels, lets copy() fill them and then sends them off. resized() drops the surface
 * pointer, because SDL's surface goes stale with the window's size, and the next show() fetches a
 * new one and draws everything.
 */
#include "desktop/frontend/SdlSurfacePresenter.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace desktop {

namespace {

    bool hasMirrorLayout(const SDL_Surface& surface)
    {
        // copy() moves 32-bit values without converting them, so the colour masks have to match
        // 0x00RRGGBB; the alpha mask does not matter.
        const SDL_PixelFormat& format = *surface.format;
        return format.BytesPerPixel == 4 && format.Rmask == 0x00FF0000 && format.Gmask == 0x0000FF00
            && format.Bmask == 0x000000FF;
    }

    SDL_Rect sdlRect(const gdi::IntRect& rect)
    {
        return { rect.left, rect.top, rect.width(), rect.height() };
    }

}

std::unique_ptr<SdlSurfacePresenter> SdlSurfacePresenter::create(SDL_Window* window, std::string& error)
{
    // Otherwise SDL backs the window's surface with a texture of a renderer
    // (OpenGL, drawn on the CPU where there is no GPU) and makes the window
    // anew for it; the display server's own images are cheaper.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::unique_ptr<SdlSurfacePresenter> presenter(new SdlSurfacePresenter(window));
    if (!presenter->takeSurface(error))
        return nullptr;
    return presenter;
}

bool SdlSurfacePresenter::takeSurface(std::string& error)
{
    m_surface = SDL_GetWindowSurface(m_window);
    if (!m_surface) {
        error = SDL_GetError();
        return false;
    }
    if (!hasMirrorLayout(*m_surface)) {
        error = std::string("the window's pixels are ") + SDL_GetPixelFormatName(m_surface->format->format);
        // Left null so that the next show() asks again instead of writing pixels in the wrong
        // layout.
        m_surface = nullptr;
        return false;
    }
    return true;
}

void SdlSurfacePresenter::copy(const ScreenMirror& mirror, const gdi::IntRect& target, const ScreenPlacement& placement)
{
    const gdi::IntRect& place = placement.place();
    auto* base = static_cast<uint8_t*>(m_surface->pixels);
    const int width = target.width();
    if (placement.isUnscaled()) {
        for (int y = target.top; y < target.bottom; ++y) {
            const uint32_t* source = mirror.pixelAt(target.left - place.left, y - place.top);
            std::memcpy(base + size_t(y) * m_surface->pitch + size_t(target.left) * 4, source, size_t(width) * 4);
        }
        return;
    }
    m_columns.resize(size_t(width));
    for (int x = 0; x < width; ++x)
        m_columns[size_t(x)] = placement.screenColumnOf(target.left + x - place.left);
    // Matches no screen row, so the first row is built in full and previous is set before it is
    // read.
    int sourceRow = -1;
    uint32_t* previous = nullptr;
    for (int y = target.top; y < target.bottom; ++y) {
        // The pitch counts bytes and may exceed the row's pixels, so it is applied before the
        // pointer becomes one to pixels.
        auto* line = reinterpret_cast<uint32_t*>(base + size_t(y) * m_surface->pitch) + target.left;
        int row = placement.screenRowOf(y - place.top);
        // Rows that show the same screen row are copies of the first.
        if (row == sourceRow) {
            std::memcpy(line, previous, size_t(width) * 4);
            continue;
        }
        const uint32_t* source = mirror.pixelAt(0, row);
        for (int x = 0; x < width; ++x)
            line[x] = source[m_columns[size_t(x)]];
        sourceRow = row;
        previous = line;
    }
}

bool SdlSurfacePresenter::show(const ScreenMirror& mirror, const std::vector<gdi::IntRect>& areas,
    const ScreenPlacement& placement, std::string& error)
{
    // Decided before takeSurface() sets m_surface: a newly fetched surface lacks the earlier
    // picture, so a few areas would not be enough.
    bool whole = !m_surface || (areas.size() == 1 && areas.front() == mirror.bounds());
    if (!m_surface && !takeSurface(error))
        return false;
    const gdi::IntRect windowBounds { 0, 0, m_surface->w, m_surface->h };
    if (whole)
        SDL_FillRect(m_surface, nullptr, 0);
    std::vector<SDL_Rect> shown;
    if (SDL_MUSTLOCK(m_surface))
        SDL_LockSurface(m_surface);
    const std::vector<gdi::IntRect> everything { mirror.bounds() };
    for (const gdi::IntRect& area : whole ? everything : areas) {
        // Clipping keeps copy() from writing outside the surface's memory.
        gdi::IntRect target = placement.toWindow(area).intersected(windowBounds);
        if (target.isEmpty())
            continue;
        copy(mirror, target, placement);
        shown.push_back(sdlRect(target));
    }
    if (SDL_MUSTLOCK(m_surface))
        SDL_UnlockSurface(m_surface);
    // The border lies outside the shown rectangles, so after the fill the whole window has to be
    // sent.
    int status = whole ? SDL_UpdateWindowSurface(m_window)
                       : SDL_UpdateWindowSurfaceRects(m_window, shown.data(), int(shown.size()));
    if (status != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}
