// What the print dialogs edit: the printer chosen among the session's
// printers, its device mode and the copies. The dialogs work on a copy
// and hand it back only when the user confirms.
#pragma once

#include "platform/commdlg/PrintDialog.h"
#include "platform/printer/PrinterSpec.h"

#include <vector>

namespace commdlg {

struct PrintChoice {
    std::vector<printer::PrinterSpec> printers; // the default first
    size_t printer = 0;
    DEVMODE mode {};
    int copies = 1;
    DWORD flags = 0;

    const printer::PrinterSpec& current() const { return printers[printer]; }
    // Another printer, with its own default device mode.
    void choosePrinter(size_t index);
};

// Each runs its dialog modally; true when the user confirmed, with `choice` changed.
bool runPrintDialog(HWND owner, PrintChoice& choice);
bool runSetupDialog(HWND owner, PrintChoice& choice);

inline constexpr int MaxCopies = 999;
inline constexpr int MinScale = 10;
inline constexpr int MaxScale = 400;

}
