// The state dump's view of a framework tool bar: its elements as the
// framework keeps them.
#pragma once

#include "platform/kernel/Types.h"

namespace desktop {

class JsonWriter;

// Writes the "buttons" key for `window` when it is a tool bar of the
// framework; false, writing nothing, for any other window.
bool dumpToolBarButtons(JsonWriter& json, HWND window);

}
