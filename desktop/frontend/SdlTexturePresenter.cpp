/*
 * Uploads the changed rectangles of the mirrored screen into one streaming texture, which an SDL
 * renderer draws scaled into the window. create() makes the renderer and the texture and hands out
 * a presenter only when it has both, so show() uses them unchecked. The texture keeps its pixels
 * between calls: show() uploads just the areas it is given, yet redraws the whole window.
 * hasGpuRenderer() stands apart, trying a renderer on a hidden window of its own and destroying
 * both before it answers.
 */
#include "desktop/frontend/SdlTexturePresenter.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <string_view>

namespace desktop {

namespace {

    constexpr unsigned GlRenderer = 0x1F01; // GL_RENDERER of glGetString

    // Mesa's rasterisers on the CPU announce themselves in GL_RENDERER.
    bool drawsOnTheCpu(SDL_Renderer* renderer)
    {
        SDL_RendererInfo info;
        // A renderer that cannot be queried counts as drawing on the CPU, so true also covers the
        // case where nothing is known.
        if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED))
            return true;
        std::string_view name = info.name;
        if (name == "software")
            return true;
        // Matches by prefix, so that the OpenGL ES renderers are looked into as well; other
        // accelerated ones are taken for a GPU's by their flag alone.
        if (name.rfind("opengl", 0) != 0)
            return false;
        using GetString = const unsigned char* (*)(unsigned);
        // glGetString needs a current OpenGL context, here that of the renderer being asked about.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const char* text = getString ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
        if (!text)
            return true;
        std::string_view glRenderer = text;
        for (std::string_view cpu : { "llvmpipe", "softpipe", "swrast", "Software" }) {
            if (glRenderer.find(cpu) != std::string_view::npos)
                return true;
        }
        return false;
    }

}

bool hasGpuRenderer()
{
    // A GPU that draws for programs shows as a render node; without one
    // the question is settled without waking OpenGL.
    std::error_code error;
    bool renderNode = false;
    // With the error code a missing /dev/dri gives an empty loop instead of an exception. A name
    // such as renderD128 counts, card0 does not.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        renderNode = renderNode || entry.path().filename().string().rfind("renderD", 0) == 0;
    if (!renderNode)
        return false;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!probe)
        return false;
    SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED);
    bool gpu = renderer && !drawsOnTheCpu(renderer);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(probe);
    return gpu;
}

std::unique_ptr<SdlTexturePresenter> SdlTexturePresenter::create(
    SDL_Window* window, int screenWidth, int screenHeight, std::string& error)
{
    std::unique_ptr<SdlTexturePresenter> presenter(new SdlTexturePresenter);
    // Without SDL_RENDERER_ACCELERATED in the flags, SDL may fall back to its software renderer.
    presenter->m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!presenter->m_renderer) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(presenter->m_renderer, &info);
    presenter->m_rendererName = info.name;
    // Holds what the renderer reports rather than what was asked for, since waitsForRefresh()
    // passes it on.
    presenter->m_vsync = info.flags & SDL_RENDERER_PRESENTVSYNC;
    presenter->m_texture = SDL_CreateTexture(
        presenter->m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screenWidth, screenHeight);
    // Returning here lets the destructor free the renderer already made; the error text is copied
    // before that.
    if (!presenter->m_texture) {
        error = SDL_GetError();
        return nullptr;
    }
    // Agrees with the initial m_crisp, as show() sets the mode only when it changes.
    SDL_SetTextureScaleMode(presenter->m_texture, SDL_ScaleModeNearest);
    return presenter;
}

SdlTexturePresenter::~SdlTexturePresenter()
{
    // The texture goes first, because destroying a renderer frees its textures too.
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
}

std::string SdlTexturePresenter::description() const
{
    return "streaming texture, updated by rectangles (renderer " + m_rendererName + (m_vsync ? ", vsync)" : ")");
}

bool SdlTexturePresenter::show(const ScreenMirror& mirror, const std::vector<gdi::IntRect>& areas,
    const ScreenPlacement& placement, std::string& error)
{
    for (const gdi::IntRect& area : areas) {
        gdi::IntRect part = area.intersected(mirror.bounds());
        if (part.isEmpty())
            continue;
        SDL_Rect rect { part.left, part.top, part.width(), part.height() };
        // SDL wants the row pitch in bytes while the mirror counts pixels: a stride of 800 gives
        // 3200.
        SDL_UpdateTexture(m_texture, &rect, mirror.pixelAt(part.left, part.top), mirror.stride() * 4);
    }
    // Whole multiples stay sharp; other scales are smoothed rather than
    // showing pixels of uneven size.
    bool crisp = placement.isIntegerScale();
    if (crisp != m_crisp) {
        SDL_SetTextureScaleMode(m_texture, crisp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        m_crisp = crisp;
    }
    const gdi::IntRect& place = placement.place();
    SDL_Rect target { place.left, place.top, place.width(), place.height() };
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    // The clear paints the bars around the place and is needed at every show, as the back buffer's
    // content is undefined after a present.
    if (SDL_RenderClear(m_renderer) != 0 || SDL_RenderCopy(m_renderer, m_texture, nullptr, &target) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_RenderPresent(m_renderer);
    return true;
}

}
