// What shows the session's screen and feeds it input: a window on the
// host, or nothing at all for a headless session. The session calls it
// from its idle hook, so its waiting happens only when every program waits,
// and hands it a frame only when the picture or the cursor changed.
#pragma once

#include "desktop/frontend/Frame.h"

#include <chrono>

namespace desktop {

enum class PumpResult {
    Nothing, // no input came
    Input, // input was handed to the session
    Closed, // the user closed the front end
};

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Shows the areas of `frame` anew, and the cursor where it is now.
    virtual void present(const Frame& frame) = 0;

    // How long until the host can show another frame (its next refresh);
    // zero when it can now.
    virtual std::chrono::microseconds timeToNextFrame() const { return {}; }

    // Turns all of the host's pending input into session input, waiting
    // up to `waitMilliseconds` for some when there is none.
    virtual PumpResult pump(int waitMilliseconds) = 0;
};

}
