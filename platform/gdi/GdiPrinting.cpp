// Printing: a context whose device runs a print job forwards to it; every
// other context refuses.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"

using namespace gdi;

namespace {

// Null covers a dead handle, a context that is not a printer's, and a printer device without a
// job; the callers below turn each of these into SP_ERROR.
PrintJob* jobOf(HDC dc)
{
    DeviceContext* context = lookupDC(dc);
    return context && context->kind() == DCKind::Printer ? context->device().printJob() : nullptr;
}

}

// The context's kind is not tested here; the call is dropped when its device has no job.
void gdi::recordPrinterCall(DeviceContext& context, const DeviceCall& call)
{
    if (PrintJob* job = context.device().printJob())
        job->recordCall(call);
}

int StartDoc(HDC dc, const DOCINFO* info)
{
    PrintJob* job = jobOf(dc);
    return job ? job->startDoc(info) : SP_ERROR;
}

int StartPage(HDC dc)
{
    PrintJob* job = jobOf(dc);
    return job ? job->startPage() : SP_ERROR;
}

int EndPage(HDC dc)
{
    PrintJob* job = jobOf(dc);
    return job ? job->endPage() : SP_ERROR;
}

int EndDoc(HDC dc)
{
    PrintJob* job = jobOf(dc);
    return job ? job->endDoc() : SP_ERROR;
}

int AbortDoc(HDC dc)
{
    PrintJob* job = jobOf(dc);
    return job ? job->abortDoc() : SP_ERROR;
}
