// Saving a packed DIB as a Windows bitmap file through the save dialog:
// what the whole-screen save and the cut-out dialog's save share. The
// file is the 14-byte file header followed by the block's first bytes
// unchanged: its header, colour table and pixel rows.
#pragma once

#include "platform/framework/CFileDialog.h"

enum class BitmapFileResult { Saved, Cancelled, Failed };

// The save dialog for bitmap files, with `lpszDefaultName` in its name
// field.
class CBitmapFileDialog : public CFileDialog {
public:
    explicit CBitmapFileDialog(LPCSTR lpszDefaultName);
};

// Shows `dlg` and, when the user chose a name, writes `dwDIBBytes` bytes
// of the packed DIB `hDIB`, whose pixel rows start `dwHeaderBytes` into
// it, with the wait cursor of `pWaiter` shown while the file is written.
// A file that cannot be opened or written is reported to the user, and an
// existing file under that name is then left as it was. The block is
// locked only while it is written and stays with the caller.
BitmapFileResult SaveBitmapFile(
    CBitmapFileDialog& dlg, CCmdTarget* pWaiter, HGLOBAL hDIB, DWORD dwDIBBytes, DWORD dwHeaderBytes);

// The writing alone, to `lpszPathName`.
BitmapFileResult WriteBitmapFile(
    LPCSTR lpszPathName, CCmdTarget* pWaiter, HGLOBAL hDIB, DWORD dwDIBBytes, DWORD dwHeaderBytes);

// The dialog and the writing, with a dialog made for `lpszDefaultName`
// ("orvencut.bmp").
BitmapFileResult SaveBitmapFile(
    LPCSTR lpszDefaultName, CCmdTarget* pWaiter, HGLOBAL hDIB, DWORD dwDIBBytes, DWORD dwHeaderBytes);
