// The front end of a session without a window: the screen exists only in
// memory and all input comes from the script. It keeps count of the
// frames it was handed and the areas of the last, for a look from tests.
#pragma once

#include "desktop/frontend/FrontEnd.h"

namespace desktop {

class HeadlessFrontEnd final : public FrontEnd {
public:
    void present(const Frame& frame) override
    {
        ++m_frames;
        m_lastFrame = frame;
    }
    PumpResult pump(int) override { return PumpResult::Nothing; }

    int frames() const { return m_frames; }
    const Frame& lastFrame() const { return m_lastFrame; }

private:
    int m_frames = 0;
    Frame m_lastFrame;
};

}
