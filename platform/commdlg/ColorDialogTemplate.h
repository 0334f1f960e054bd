// The colour dialog's template, made in code: the basic and custom
// colours on the left, and to their right the part that defines a colour,
// shown from the start only when the dialog opens in full.
#pragma once

#include "platform/kernel/Module.h"

namespace commdlg {

inline constexpr const char* ColorDialogTitle = "色の設定";

// Widths of the dialog's client area in dialog units.
inline constexpr int16_t ColorDialogNarrowWidth = 100;
inline constexpr int16_t ColorDialogFullWidth = 274;

enum class Opening { ChoicesOnly, Full };

kernel::DialogTemplate colorDialogTemplate(Opening opening);

}
