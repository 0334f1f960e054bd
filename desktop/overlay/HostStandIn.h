// The host's own screen inside the session: one window of the screen's
// size at the bottom of the session's windows that stands for the real
// desktop and the host window over the monitor. It paints the host's real
// pixels, so that whatever the session repaints (the eraser, clearing)
// shows them again, and it turns the clicks it gets (the strip's page
// buttons) into clicks on the host window.
#pragma once

#include "desktop/Programs.h"
#include "platform/gdi/Region.h"
#include "platform/user/Session.h"

#include <cstdint>

namespace desktop {

class HostScreen {
public:
    virtual ~HostScreen() = default;
    // The host's pixels of `area`, read anew, without the session's own
    // picture in them: 0x00RRGGBB values of a copy of the whole screen.
    virtual const uint32_t* realPixels(const gdi::IntRect& area) = 0;
    // Clicks the host window under the middle of the monitor as a user
    // would.
    virtual void clickHost(user::MouseButton button) = 0;
};

// The program `host-screen`, which shows `screen` while the session runs.
BundledProgram hostStandInProgram(HostScreen& screen);

// The stand-in's window, null while it is not open.
HWND hostStandInWindow();

}
