// The front end of a session without a window: the screen exists only in
// memory and all input comes from the script.
#pragma once

#include "desktop/frontend/FrontEnd.h"

namespace desktop {

class HeadlessFrontEnd final : public FrontEnd {
public:
    void present() override { }
    bool pump(InputWait) override { return true; }
};

}
