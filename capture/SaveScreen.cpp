// The strip's save command: the whole screen, as the strip left it, into
// a bitmap file that the user names.
#include "capture/BitmapFile.h"
#include "capture/CaptureGlobals.h"
#include "frame/MainFrame.h"
#include "platform/kernel/Kernel.h"

void CMainFrame::OnSaveScreen()
{
    SaveScreen();
    if (m_bPenMode)
        Recapture();
}

BOOL CMainFrame::SaveScreen()
{
    CBitmapFileDialog dlg("orven.bmp");

    // Taken before the dialog shows, so that neither it nor the strip is
    // in the picture.
    HGLOBAL hDIB = CaptureScreen();
    if (hDIB == NULL)
        return FALSE;

    auto* lpbi = static_cast<BITMAPINFOHEADER*>(::GlobalLock(hDIB));
    DWORD dwHeaderBytes = lpbi->biSize + g_dwColorTableSize;
    ::GlobalUnlock(hDIB);

    BitmapFileResult result = SaveBitmapFile(dlg, this, hDIB, g_dwDIBSize, dwHeaderBytes);
    ::GlobalFree(hDIB);
    return result != BitmapFileResult::Failed;
}
