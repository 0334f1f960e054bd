// The print dialog and the print set-up dialog: the printer, the copies
// and the printer's device mode (orientation, paper, scale), handed back
// as movable global blocks and, when asked, as a device context.
#pragma once

#include "platform/gdi/DevMode.h"
#include "platform/user/User.h"

#define PD_ALLPAGES 0x00000000L
#define PD_SELECTION 0x00000001L
#define PD_PAGENUMS 0x00000002L
#define PD_NOSELECTION 0x00000004L
#define PD_NOPAGENUMS 0x00000008L
#define PD_COLLATE 0x00000010L
#define PD_PRINTTOFILE 0x00000020L
#define PD_PRINTSETUP 0x00000040L
#define PD_NOWARNING 0x00000080L
#define PD_RETURNDC 0x00000100L
#define PD_RETURNIC 0x00000200L
#define PD_RETURNDEFAULT 0x00000400L
#define PD_SHOWHELP 0x00000800L
#define PD_ENABLEPRINTHOOK 0x00001000L
#define PD_ENABLESETUPHOOK 0x00002000L
#define PD_ENABLEPRINTTEMPLATE 0x00004000L
#define PD_ENABLESETUPTEMPLATE 0x00008000L
#define PD_ENABLEPRINTTEMPLATEHANDLE 0x00010000L
#define PD_ENABLESETUPTEMPLATEHANDLE 0x00020000L
#define PD_USEDEVMODECOPIES 0x00040000L
#define PD_DISABLEPRINTTOFILE 0x00080000L
#define PD_HIDEPRINTTOFILE 0x00100000L

// Control ids of the two dialogs.
#define stc_PrinterName 1093
#define edt_Copies 1154
#define psh_Setup 1024
#define rad_All 1056
#define rad_Selection 1057
#define rad_Pages 1058
#define chx_PrintToFile 1040
#define cmb_Printer 1136
#define rad_Portrait 1056
#define rad_Landscape 1057
#define cmb_Paper 1137
#define edt_Scale 1155

typedef UINT (*LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT (*LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode; // a DEVMODE
    HGLOBAL hDevNames; // a DEVNAMES
    HDC hDC;
    DWORD Flags;
    UINT nFromPage;
    UINT nToPage;
    UINT nMinPage;
    UINT nMaxPage;
    UINT nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
typedef PRINTDLG* LPPRINTDLG;

// The driver, device and output names of a printer, as offsets from the
// start of the record to NUL-terminated strings that follow it.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
#define DN_DEFAULTPRN 0x0001

// TRUE when the user confirmed; FALSE when cancelled (CommDlgExtendedError
// 0) or failed (its error).
BOOL PrintDlg(PRINTDLG* pd);
