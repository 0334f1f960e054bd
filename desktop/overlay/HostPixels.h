// The host's real pixels without the overlay in them. Every top-level
// window of the host is redirected off the screen (automatically, so the
// server or a compositing manager still shows them), which lets its own
// contents be read even where the overlay covers it; an area is the host's
// windows read bottom to top through shared memory, black where none is.
#pragma once

#include "platform/gdi/Region.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>
#include <string>

namespace desktop {

class HostPixels {
public:
    // Null with `error` saying why where the display lacks Composite or
    // shared memory images. Windows whose id is `skip` are never read.
    static std::unique_ptr<HostPixels> open(Display* display, int width, int height, std::string& error);
    ~HostPixels();
    HostPixels(const HostPixels&) = delete;
    HostPixels& operator=(const HostPixels&) = delete;

    void skipWindow(Window window) { m_skip = window; }

    // Writes the host's pixels of `area` as 0x00RRGGBB values at `out`,
    // `stride` pixels between rows.
    void read(const gdi::IntRect& area, uint32_t* out, int stride);

private:
    HostPixels(Display* display, int width, int height);
    void readWindow(Window window, const gdi::IntRect& area, uint32_t* out, int stride);

    Display* m_display;
    int m_width;
    int m_height;
    Window m_skip = None;
    XShmSegmentInfo m_shm {};
    bool m_attached = false;
};

// Whether the last X request failed; clears the note. The overlay sets a
// handler that notes errors instead of ending the program, since host
// windows may go away between being listed and being read.
bool takeXError(Display* display);
// The same for a request that was answered, whose errors came before its
// answer.
bool takeAnsweredXError();
void noteXErrors();

}
