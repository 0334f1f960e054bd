// An X server of its own for a test: Xvfb on a display number it chooses
// itself (-displayfd), since other tests run X servers at the same time.
#pragma once

#include <string>
#include <sys/types.h>

namespace desktop::testing {

class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

}
