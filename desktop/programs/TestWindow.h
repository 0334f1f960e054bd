// The test program `window`: one top-level window in a colour of its own,
// a borderless popup or an overlapped window with caption and frame, that
// records every message it receives. Each start is a new task with one
// window; the task ends when its window is destroyed.
#pragma once

#include "desktop/Programs.h"
#include "desktop/programs/TestWindowSetup.h"
#include "platform/user/User.h"

#include <map>
#include <vector>

namespace desktop {

struct LoggedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message that each test window received, by window handle value,
// in the order received; the logs of destroyed windows stay until reset.
const std::map<uint32_t, std::vector<LoggedMessage>>& testWindowMessageLogs();
void resetTestWindowLogs();

BundledProgram testWindowProgram();

}
