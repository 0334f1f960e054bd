// A printer's device mode turned into the page a document is drawn on:
// the paper and orientation give its size in printer pixels, and the
// copies and the scale ride along. Also the device mode a printer starts
// with and the papers it offers.
#pragma once

#include "platform/gdi/DevMode.h"
#include "platform/printer/PrinterSpec.h"

#include <string>
#include <vector>

namespace printer {

struct Paper {
    int id; // DMPAPER_
    std::string name;
    int widthTenthsMm; // portrait
    int lengthTenthsMm;
};

// The papers a printer offers, its own page first.
std::vector<Paper> papersOf(const PrinterSpec& printer);

DEVMODE defaultDevMode(const PrinterSpec& printer);

struct PageSetup {
    int width = 0; // printer pixels, as oriented
    int height = 0;
    int dpiX = 0; // as oriented
    int dpiY = 0;
    bool landscape = false;
    int paper = 0;
    int copies = 1;
    int scale = 100;
    // The paper's name as CUPS knows it ("iso_a4_210x297mm"); empty for a
    // printer's own size.
    std::string mediaName;
};

// The page of `printer` with the settings of `mode`; fields the mode does
// not carry keep the printer's defaults. A null mode gives the defaults.
PageSetup pageSetupOf(const PrinterSpec& printer, const DEVMODE* mode);

}
