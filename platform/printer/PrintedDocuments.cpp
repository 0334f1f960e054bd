/*
 * Keeps the delivered documents in one list that lives as long as the process and is emptied by
 * hand; references into its elements do not survive a later addition.
 */
#include "platform/printer/PrintedDocuments.h"

namespace printer {

namespace {

    std::vector<PrintedDocument>& documents()
    {
        static std::vector<PrintedDocument> printed;
        return printed;
    }

}

const std::vector<PrintedDocument>& printedDocuments()
{
    return documents();
}

void notePrinted(PrintedDocument document)
{
    documents().push_back(std::move(document));
}

void forgetPrinted()
{
    documents().clear();
}

}
