// Every document the session's printers delivered, with the drawing calls
// of its pages, for the state dump.
#pragma once

#include "platform/gdi/Device.h"

#include <optional>
#include <string>
#include <vector>

namespace printer {

struct RecordedCall {
    int page = 0; // from 1
    gdi::DeviceCall call;
};

struct PrintedDocument {
    std::string printer;
    std::optional<std::string> file; // the PDF written into the spool directory
    std::optional<int> job; // the CUPS job
    int pages = 0; // pages delivered, copies included
    int copies = 1;
    std::vector<RecordedCall> calls;
};

const std::vector<PrintedDocument>& printedDocuments();
void notePrinted(PrintedDocument document);
void forgetPrinted();

}
