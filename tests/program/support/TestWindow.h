// Windows of another program for the tests: each is the one top-level
// window of a task of its own, fills itself with one colour, records every
// message it receives, and may behave as presentation programs do (hide
// the cursor, grab the mouse on a press).
#pragma once

#include "platform/kernel/Types.h"

#include <vector>

namespace orventest {

struct TestWindowOptions {
    COLORREF color = RGB(255, 255, 255);
    bool topmost = false;
    bool caption = false;
    bool visible = true;
    bool grabOnPress = false;
    int hideCursor = 0; // ShowCursor(FALSE) calls when the window is created
};

struct RecordedMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool operator==(const RecordedMessage&) const = default;
};

HWND createTestWindow(LPCSTR title, int x, int y, int width, int height, const TestWindowOptions& options = {});
// The messages of the window, in the order received; only the kinds asked
// for when a filter is given.
std::vector<RecordedMessage> recordedMessages(HWND window, const std::vector<UINT>& only = {});
void clearRecordedMessages(HWND window);

// Every test window's messages of these kinds, in the order received
// across all windows, since the last clear.
std::vector<std::pair<HWND, RecordedMessage>> recordedSequence(const std::vector<UINT>& only);
void clearRecordedSequence();

}
