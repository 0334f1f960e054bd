// The strip's print command: the whole screen, as the strip left it, on
// one page of the printer the user picks.
#include "capture/PrintPage.h"
#include "frame/MainFrame.h"

void CMainFrame::OnPrintScreen()
{
    PrintScreen();
    if (m_bPenMode)
        Recapture();
}

BOOL CMainFrame::PrintScreen()
{
    CPrintDialog dlg(FALSE, PRINT_DIALOG_FLAGS);

    // Taken before the dialog shows, so that neither it nor the strip is
    // in the picture.
    HGLOBAL hDIB = CaptureScreen();
    if (hDIB == NULL)
        return FALSE;
    return PrintScreenSnapshot(dlg, hDIB, m_cxScreen, m_cyScreen);
}
