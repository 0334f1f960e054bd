// One way of getting the mirror's pixels into an SDL window: the window's
// own surface updated by rectangles, or a streaming texture of a renderer.
// Each uploads only the areas it is given.
#pragma once

#include "desktop/frontend/ScreenMirror.h"
#include "desktop/frontend/WindowFit.h"

#include <string>
#include <vector>

namespace desktop {

enum class Presentation {
    Automatic, // the texture where a GPU draws it, else the window surface
    WindowSurface,
    Texture,
};

class SdlPresenter {
public:
    virtual ~SdlPresenter() = default;

    // Uploads `areas` of `mirror` (screen coordinates) to where
    // `placement` puts them and shows them. The whole window is drawn
    // afresh (the border around the screen too) when `areas` covers the
    // mirror's bounds.
    virtual bool show(const ScreenMirror& mirror, const std::vector<gdi::IntRect>& areas,
        const ScreenPlacement& placement, std::string& error)
        = 0;

    // The window changed size; the next show draws all of it.
    virtual void resized() { }

    // Showing waits for the host display's refresh.
    virtual bool waitsForRefresh() const { return false; }

    // For --help and the first line of a session that is asked to say.
    virtual std::string description() const = 0;
};

}
