/*
 * Asks for a file name and writes a packed DIB under it, putting a file header in front of the
 * block's own bytes. The overload that takes a default name builds the dialog and passes it to the
 * one that takes a dialog, which hands the chosen path to WriteBitmapFile. Cancelling ends the
 * path before a file is opened.
 */
#include "capture/BitmapFile.h"

#include "platform/framework/CFile.h"
#include "platform/framework/CWinApp.h"
#include "platform/kernel/Kernel.h"

CBitmapFileDialog::CBitmapFileDialog(LPCSTR lpszDefaultName)
    : CFileDialog(FALSE, "BMP", lpszDefaultName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ (*.BMP)|*.BMP||")
{
}

BitmapFileResult SaveBitmapFile(
    CBitmapFileDialog& dlg, CCmdTarget* pWaiter, HGLOBAL hDIB, DWORD dwDIBBytes, DWORD dwHeaderBytes)
{
    if (dlg.DoModal() != IDOK)
        return BitmapFileResult::Cancelled;
    return WriteBitmapFile(dlg.GetPathName(), pWaiter, hDIB, dwDIBBytes, dwHeaderBytes);
}

BitmapFileResult WriteBitmapFile(
    LPCSTR lpszPathName, CCmdTarget* pWaiter, HGLOBAL hDIB, DWORD dwDIBBytes, DWORD dwHeaderBytes)
{
    CFile file;
    CFileException fileException;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fileException)) {
        AfxMessageBox("ファイルが開けません", MB_ICONINFORMATION, 0);
        return BitmapFileResult::Failed;
    }

    pWaiter->BeginWaitCursor();
    auto* lpDIB = static_cast<BYTE*>(::GlobalLock(hDIB));
    BITMAPFILEHEADER bmfHeader;
    bmfHeader.bfType = 0x4D42;
    // Both sums count from the start of the file: with a 40-byte header, no colour table and 64
    // bytes of rows, the size is 118 and the rows start at 54.
    bmfHeader.bfSize = dwDIBBytes + sizeof(BITMAPFILEHEADER);
    bmfHeader.bfReserved1 = 0;
    bmfHeader.bfReserved2 = 0;
    bmfHeader.bfOffBits = dwHeaderBytes + sizeof(BITMAPFILEHEADER);

    // Closing belongs to the protected region: the file takes the old
    // one's place only then, and that can fail as a write can.
    BOOL bWritten = FALSE;
    TRY
    {
        file.Write(&bmfHeader, sizeof(BITMAPFILEHEADER));
        file.WriteHuge(lpDIB, dwDIBBytes);
        ::GlobalUnlock(hDIB);
        lpDIB = NULL;
        file.Close();
        bWritten = TRUE;
    }
    CATCH_ALL(e)
    {
        file.Abort();
    }
    END_CATCH_ALL

    pWaiter->EndWaitCursor();
    // The pointer is still set only when a write threw before the unlock in the block above; a
    // failed Close arrives here with it NULL, so the lock is not released twice.
    if (lpDIB != NULL)
        ::GlobalUnlock(hDIB);
    if (!bWritten) {
        AfxMessageBox("ファイルに書き込めません", MB_ICONINFORMATION, 0);
        return BitmapFileResult::Failed;
    }
    return BitmapFileResult::Saved;
}

BitmapFileResult SaveBitmapFile(
    LPCSTR lpszDefaultName, CCmdTarget* pWaiter, HGLOBAL hDIB, DWORD dwDIBBytes, DWORD dwHeaderBytes)
{
    CBitmapFileDialog dlg(lpszDefaultName);
    return SaveBitmapFile(dlg, pWaiter, hDIB, dwDIBBytes, dwHeaderBytes);
}
