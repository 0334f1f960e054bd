// ChooseColor: the system's dialog for choosing a colour, from 48 basic
// colours, the caller's 16 custom colours, or by defining one with hue,
// saturation and luminosity or red, green and blue.
#pragma once

#include "platform/user/User.h"

typedef UINT (*LPCCHOOKPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct CHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    COLORREF rgbResult; // the initial colour with CC_RGBINIT; the chosen one after OK
    COLORREF* lpCustColors; // 16 colours, read at the start and written back on OK
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef CHOOSECOLOR* LPCHOOSECOLOR;

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020
#define CC_ENABLETEMPLATEHANDLE 0x00000040

// TRUE when the user chose a colour with OK. FALSE when the user
// cancelled (CommDlgExtendedError gives 0) or the dialog could not run
// (it gives the reason). With CC_ENABLEHOOK the hook sees the dialog's
// messages first, WM_INITDIALOG with the record as lParam; a hook that
// answers nonzero has handled the message.
BOOL ChooseColor(LPCHOOSECOLOR lpcc);

// The dialog's controls.
#define COLOR_LUMSCROLL 702
#define COLOR_HUE 703
#define COLOR_SAT 704
#define COLOR_LUM 705
#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_CURRENT 709
#define COLOR_RAINBOW 710
#define COLOR_ADD 712
#define COLOR_MIX 719
#define COLOR_BOX1 720
#define COLOR_CUSTOM1 721
