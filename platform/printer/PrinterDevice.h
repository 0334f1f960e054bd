// A printer as a device: device contexts draw with the graphics code onto
// a raster of the page, one page at a time; each finished page goes into
// the document's PDF, and the finished document to its delivery. A
// document that cannot be delivered is reported as a print manager would.
#pragma once

#include "platform/gdi/Device.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SystemPalette.h"
#include "platform/printer/Delivery.h"
#include "platform/printer/PageSetup.h"
#include "platform/printer/PdfWriter.h"
#include "platform/printer/PrintedDocuments.h"

#include <memory>

namespace printer {

class PrinterDevice final : public gdi::Device, public gdi::PrintJob {
public:
    PrinterDevice(PrinterSpec printer, PageSetup page, std::unique_ptr<Delivery> delivery);
    // A document still open is abandoned.
    ~PrinterDevice() override;

    gdi::Surface* surface() override { return m_page.get(); }
    gdi::PixelFormat format() const override { return m_format; }
    int caps(int index) const override;
    gdi::SystemPalette& systemPalette() override { return m_palette; }
    gdi::PrintJob* printJob() override { return this; }

    int startDoc(const DOCINFO* info) override;
    int startPage() override;
    int endPage() override;
    int endDoc() override;
    int abortDoc() override;
    void recordCall(const gdi::DeviceCall& call) override;

private:
    enum class State {
        Idle, // no document
        Document, // between pages
        Page, // drawing a page
        Failed, // the document could not go on: every call fails until it ends
    };

    int fail(const std::string& reason);
    void abandon();
    // The page as 0x00RRGGBB rows: the raster itself, or a conversion of it.
    PageRaster rgbRaster(std::vector<uint32_t>& converted) const;
    int copiesInDocument() const { return m_delivery->copyMaking() == CopyMaking::InDocument ? m_setup.copies : 1; }

    PrinterSpec m_printer;
    PageSetup m_setup;
    std::unique_ptr<Delivery> m_delivery;
    gdi::PixelFormat m_format;
    gdi::SystemPalette m_palette;
    State m_state = State::Idle;
    std::unique_ptr<gdi::Surface> m_page;
    std::unique_ptr<PdfWriter> m_writer;
    PrintedDocument m_record;
    int m_pageNumber = 0;
};

// Tells the user that a printer could not deliver a document.
void reportUndelivered(const std::string& printer, const std::string& reason);

}
