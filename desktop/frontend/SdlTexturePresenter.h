// The way with a GPU: the mirror's areas uploaded into a streaming texture
// of the screen's size, which the renderer scales into the window at every
// show, waiting for the display's refresh where the renderer can.
#pragma once

#include "desktop/frontend/SdlPresenter.h"

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace desktop {

class SdlTexturePresenter final : public SdlPresenter {
public:
    // With SDL's first renderer that works, a GPU's before its software
    // one; null with `error` set where no renderer or texture can be had.
    static std::unique_ptr<SdlTexturePresenter> create(
        SDL_Window* window, int screenWidth, int screenHeight, std::string& error);
    ~SdlTexturePresenter() override;

    bool show(const ScreenMirror& mirror, const std::vector<gdi::IntRect>& areas, const ScreenPlacement& placement,
        std::string& error) override;
    bool waitsForRefresh() const override { return m_vsync; }
    std::string description() const override;

private:
    SdlTexturePresenter() = default;

    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::string m_rendererName;
    bool m_vsync = false;
    bool m_crisp = true; // the texture's scale mode, nearest when true
};

// Whether a renderer drawn by a GPU (not a software rasteriser behind
// OpenGL) can be had for windows of this display; asks on a hidden window.
bool hasGpuRenderer();

}
