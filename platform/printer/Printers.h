// The session's printers, in the order the print dialog offers them:
// those a script added, the file printer "PDF", then the queues of a CUPS
// server where the session offers them. Starting printing makes CreateDC
// open them by name.
#pragma once

#include "platform/printer/PrinterSpec.h"

#include <optional>
#include <string>
#include <vector>

namespace printer {

inline constexpr const char* FilePrinterName = "PDF";

enum class CupsQueues { Offered, NotOffered };

struct PrintingSetup {
    std::string spoolDirectory; // where the file printers write
    CupsQueues cups = CupsQueues::NotOffered;
};

void startPrinting(const PrintingSetup& setup);
// Forgets the added printers and the printed documents.
void endPrinting();

// A file printer of its own page and resolution, offered before "PDF".
void addPrinter(PrinterSpec printer);

// Every printer, the default first; asks the CUPS server anew.
std::vector<PrinterSpec> availablePrinters();
std::optional<PrinterSpec> findPrinter(const std::string& name);

}
