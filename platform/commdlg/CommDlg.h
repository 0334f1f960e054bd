// COMMDLG services by their own names: the system's dialogs for saving a
// file, printing, printer set-up and choosing a colour. Each dialog's
// records and entry point live in a header of its own, included here.
#pragma once

#include "platform/commdlg/FileDialog.h"
#include "platform/user/User.h"

// Why the last common dialog call failed, or 0 when the user cancelled.
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_LOADSTRFAILURE 0x0005
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_LOCKRESFAILURE 0x0008
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B
#define PDERR_SETUPFAILURE 0x1001
#define PDERR_PARSEFAILURE 0x1002
#define PDERR_RETDEFFAILURE 0x1003
#define PDERR_LOADDRVFAILURE 0x1004
#define PDERR_GETDEVMODEFAIL 0x1005
#define PDERR_INITFAILURE 0x1006
#define PDERR_NODEVICES 0x1007
#define PDERR_NODEFAULTPRN 0x1008
#define PDERR_DNDMMISMATCH 0x1009
#define PDERR_CREATEICFAILURE 0x100A
#define PDERR_PRINTERNOTFOUND 0x100B
#define CFERR_NOFONTS 0x2001
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

DWORD CommDlgExtendedError();

#include "platform/commdlg/PrintDialog.h"

namespace commdlg {

// Kept by each dialog's entry point as it returns.
void setExtendedError(DWORD error);

}

#include "platform/commdlg/ColorDialog.h"
