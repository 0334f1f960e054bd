// Where a printed document goes once it is whole: a PDF file in the spool
// directory, or a CUPS queue. The document is first written into a file
// of the delivery's choosing; nothing is left behind when it is abandoned.
#pragma once

#include "platform/printer/PageSetup.h"
#include "platform/printer/PrintedDocuments.h"

#include <memory>
#include <string>

namespace printer {

enum class CopyMaking {
    InDocument, // the document holds every copy
    ByReceiver, // one copy is sent and the receiver makes the rest
};

class Delivery {
public:
    virtual ~Delivery() = default;
    // An open file to write the document into, or -1 with `error` saying why.
    virtual int begin(const std::string& title, std::string& error) = 0;
    // The file is complete: hands it on and notes in `record` where it went.
    virtual bool deliver(PrintedDocument& record, std::string& error) = 0;
    // Gives the document up; nothing of it is left.
    virtual void discard() = 0;
    virtual CopyMaking copyMaking() const = 0;
};

// Writes `TITLE.pdf` (or `TITLE-2.pdf`, ...) into `directory`, never over
// an existing file; the document takes its name only once it is whole.
std::unique_ptr<Delivery> spoolDelivery(std::string directory);

// Sends the document to a CUPS queue, with copies, orientation and paper
// as job options.
std::unique_ptr<Delivery> cupsDelivery(std::string queue, const PageSetup& page);

}
