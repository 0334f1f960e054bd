// The cheapest way without a GPU: the mirror's areas written straight into
// the window's surface, scaled by the placement where it scales (each host
// pixel showing one screen pixel, no filtering), and handed to the display
// server by rectangles. No renderer is made.
#pragma once

#include "desktop/frontend/SdlPresenter.h"

#include <memory>

struct SDL_Window;
struct SDL_Surface;

namespace desktop {

class SdlSurfacePresenter final : public SdlPresenter {
public:
    // Null with `error` set where the window's surface is missing or not of
    // 32-bit pixels in the mirror's layout.
    static std::unique_ptr<SdlSurfacePresenter> create(SDL_Window* window, std::string& error);

    bool show(const ScreenMirror& mirror, const std::vector<gdi::IntRect>& areas, const ScreenPlacement& placement,
        std::string& error) override;
    void resized() override { m_surface = nullptr; }
    std::string description() const override { return "window surface, updated by rectangles"; }

private:
    explicit SdlSurfacePresenter(SDL_Window* window)
        : m_window(window)
    {
    }
    bool takeSurface(std::string& error);
    // Fills `target` (window pixels) with the screen pixels it shows.
    void copy(const ScreenMirror& mirror, const gdi::IntRect& target, const ScreenPlacement& placement);

    SDL_Window* m_window;
    SDL_Surface* m_surface = nullptr; // the window's, valid until the window changes size
    std::vector<int> m_columns; // the screen column of each target column
};

}
