// What the session knows of one printer: its name, how documents reach
// it, its own page and resolution, its colours and the scale of its
// device mode.
#pragma once

#include <string>

namespace printer {

enum class PrinterKind {
    File, // writes each document as a PDF into the spool directory
    Cups, // a queue of the CUPS server
};

struct PrinterSpec {
    std::string name;
    PrinterKind kind = PrinterKind::File;
    // The printer's own page, portrait, in printer pixels.
    int width = 0;
    int height = 0;
    int dpiX = 300;
    int dpiY = 300;
    int colors = 256; // NUMCOLORS
    int scale = 100; // of its default device mode
    // The paper its own page is: a DMPAPER_ value, DMPAPER_USER for a size
    // of its own.
    int paper = 0;
};

}
