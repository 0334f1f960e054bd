// What shows the session's screen and feeds it input: a window on the
// host, or nothing at all for a headless session. The session calls it
// from its idle hook, so its waiting happens only when every program waits.
#pragma once

#include "platform/kernel/Types.h"

namespace desktop {

enum class InputWait {
    Poll, // take what input there is and return at once (a script plays)
    Block, // wait a short while for input when there is none
};

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Brings what the user sees up to date: the parts of the screen drawn
    // since the last call and the mouse cursor.
    virtual void present() = 0;

    // Turns the host's pending input into session input. Returns false
    // once the user has closed the front end.
    virtual bool pump(InputWait wait) = 0;

    // Keeps showing the screen and taking input for `milliseconds` of
    // real time, for a script's wait that someone watches.
    virtual void pause(DWORD milliseconds) { }
};

}
