/*
 * Keeps the session's list of printers and turns a device name into an open PrinterDevice.
 * startPrinting resets the registry and installs openPrinter as the device opener; from then on
 * opening a device looks up its name, works out the page and picks the delivery for the printer's
 * kind. Queue names from the CUPS server are cached in the registry by availablePrinters, and
 * findPrinter uses them before it asks the server again.
 */
#include "platform/printer/Printers.h"

#include "platform/gdi/Device.h"
#include "platform/printer/CupsQueues.h"
#include "platform/printer/Delivery.h"
#include "platform/printer/PageSetup.h"
#include "platform/printer/PrintedDocuments.h"
#include "platform/printer/PrinterDevice.h"

#include <algorithm>
#include <cmath>

namespace printer {

namespace {

    struct Registry {
        PrintingSetup setup;
        std::vector<PrinterSpec> added;
        std::vector<std::string> queues; // as last asked
    };

    Registry& registry()
    {
        static Registry printers;
        return printers;
    }

    PrinterSpec filePrinter()
    {
        return { FilePrinterName, PrinterKind::File, 2480, 3508, 300, 300, 256, 100, DMPAPER_A4 };
    }

    // A queue gets the page, resolution and colours of the file printer; its own are not asked
    // for.
    PrinterSpec cupsQueue(const std::string& name)
    {
        PrinterSpec queue = filePrinter();
        queue.name = name;
        queue.kind = PrinterKind::Cups;
        return queue;
    }

    // The standard paper that a page of printer pixels is, if any.
    int paperOfPage(const PrinterSpec& printer)
    {
        // Papers are compared in whole pixels, so rounding does not hide a match: A4 is 2100 by
        // 2970 tenths of a millimetre, at 300 dpi 2480.3 by 3507.9, thus 2480 by 3508. A page
        // lying on its side is not turned before comparing.
        for (const Paper& paper : papersOf({ .dpiX = printer.dpiX, .dpiY = printer.dpiY })) {
            if (int(std::lround(paper.widthTenthsMm * printer.dpiX / 254.0)) == printer.width
                && int(std::lround(paper.lengthTenthsMm * printer.dpiY / 254.0)) == printer.height)
                return paper.id;
        }
        return DMPAPER_USER;
    }

    // The order matters: the first printer is the default, and of two with the same name
    // findPrinter returns the earlier.
    std::vector<PrinterSpec> listed(const std::vector<std::string>& queues)
    {
        std::vector<PrinterSpec> printers = registry().added;
        printers.push_back(filePrinter());
        for (const std::string& queue : queues)
            printers.push_back(cupsQueue(queue));
        return printers;
    }

    std::shared_ptr<gdi::Device> openPrinter(LPCSTR, LPCSTR device, LPCSTR, const void* initData)
    {
        if (!device)
            return nullptr;
        std::optional<PrinterSpec> printer = findPrinter(device);
        if (!printer)
            return nullptr;
        // A mode shorter than the structure is ignored as a whole, since reading its later fields
        // would run past its end.
        auto* mode = static_cast<const DEVMODE*>(initData);
        if (mode && mode->dmSize < sizeof(DEVMODE))
            mode = nullptr;
        PageSetup page = pageSetupOf(*printer, mode);
        std::unique_ptr<Delivery> delivery = printer->kind == PrinterKind::Cups
            ? cupsDelivery(printer->name, page)
            : spoolDelivery(registry().setup.spoolDirectory);
        return std::make_shared<PrinterDevice>(*printer, page, std::move(delivery));
    }

}

void startPrinting(const PrintingSetup& setup)
{
    // Printers added earlier are lost here, so addPrinter belongs after this call.
    registry() = { setup, {}, {} };
    forgetPrinted();
    if (setup.cups == CupsQueues::Offered)
        forgetCupsServer();
    gdi::setDeviceOpener(openPrinter);
}

void endPrinting()
{
    // The opener goes first, so that no device is opened from an emptied registry.
    gdi::setDeviceOpener(nullptr);
    registry() = {};
    forgetPrinted();
}

void addPrinter(PrinterSpec printer)
{
    // Kind and paper are set here whatever the caller gave: the paper follows from the size and
    // resolution, which must be filled in.
    printer.kind = PrinterKind::File;
    printer.paper = paperOfPage(printer);
    registry().added.push_back(std::move(printer));
}

std::vector<PrinterSpec> availablePrinters()
{
    Registry& printers = registry();
    printers.queues = printers.setup.cups == CupsQueues::Offered ? cupsQueueNames() : std::vector<std::string> {};
    return listed(printers.queues);
}

std::optional<PrinterSpec> findPrinter(const std::string& name)
{
    // Returns a copy, because the lists searched are temporaries.
    auto find = [&name](const std::vector<PrinterSpec>& printers) -> std::optional<PrinterSpec> {
        auto found = std::find_if(
            printers.begin(), printers.end(), [&name](const PrinterSpec& printer) { return printer.name == name; });
        return found == printers.end() ? std::nullopt : std::optional(*found);
    };
    // A known name is answered without the server, even if its queue has gone since; only an
    // unknown one costs a new query.
    if (auto printer = find(listed(registry().queues)))
        return printer;
    return registry().setup.cups == CupsQueues::Offered ? find(availablePrinters()) : std::nullopt;
}

}
