// USER services by their own names: window classes and windows, the
// message queue, painting, input, cursors, dialogs and controls,
// message boxes and the clipboard.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Types.h"

#include <functional>

// Declares the windowing interface that a program is built on: numeric constants, the structures
// that travel with messages, and the calls that act on windows. A program registers a class,
// creates windows of it, then loops over GetMessage, TranslateMessage and DispatchMessage, which
// bring each message to the window's WNDPROC; what that procedure leaves alone goes to
// DefWindowProc. Messages carry their data in wParam and lParam, at times as a pointer to one of
// the structures here. Dialogs, controls, painting and the clipboard are used from inside those
// procedures. The user namespace at the end adds hooks and a way to subclass with real procedure
// pointers.
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// A dialog procedure returns whether it handled the message, not the message's result. A result
// for the sender goes into the dialog's extra bytes at DWL_MSGRESULT.
typedef BOOL (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// Messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
// Asked for by a non-empty update region and not by a queued entry, so a handler that neither
// calls BeginPaint nor validates the region gets the message again and again.
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// Ends a message loop: GetMessage returns zero when it takes this one. It belongs to the queue and
// not to a window, so no window procedure sees it through DispatchMessage.
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_CTLCOLOR 0x0019
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_PAINTICON 0x0026
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
// When wParam is nonzero, lParam points to an NCCALCSIZE_PARAMS; otherwise it points to a single
// RECT.
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
// The non-client mouse messages run in the same order as the client ones, 0x0160 lower:
// WM_NCLBUTTONDOWN 0x00A1 + 0x0160 = WM_LBUTTONDOWN 0x0201. Their points are in screen coordinates
// and wParam is the hit-test code.
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
// The system-key messages lie 4 above their plain forms: WM_KEYDOWN 0x0100 + 4 = 0x0104, WM_CHAR
// 0x0102 + 4 = 0x0106.
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_ENTERIDLE 0x0121
// The control colour messages take the place of WM_CTLCOLOR, whose
// 16-bit form packs the control and its kind into lParam: wParam = the
// control's device context, lParam = the control, the kind is the
// message (WM_CTLCOLORMSGBOX + CTLCOLOR_*), as the 32-bit system does.
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
// These are offsets from WM_CTLCOLORMSGBOX, so their order must stay that of the messages:
// CTLCOLOR_STATIC gives 0x0132 + 6 = 0x0138, WM_CTLCOLORSTATIC.
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
// WM_ENTERIDLE: wParam = MSGF_DIALOGBOX, lParam = the dialog
#define MSGF_DIALOGBOX 0
// WM_MOUSEFIRST and WM_MOUSELAST bound the client mouse messages for range tests and for the
// filter arguments of GetMessage and PeekMessage; a mouse message added outside the range would
// escape both.
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209
#define WM_PARENTNOTIFY 0x0210
#define WM_DESTROYCLIPBOARD 0x0307
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTECHANGED 0x0311
// Control messages are counted from here by each control class on its own, so a number has a
// meaning only together with its window: WM_USER + 1 is BM_SETCHECK to a button, LB_ADDSTRING to a
// list box and CB_LIMITTEXT to a combo box.
#define WM_USER 0x0400

// Parameters that carry handles (see Types.h): WM_SETFOCUS and
// WM_KILLFOCUS wParam = the other window; WM_ERASEBKGND wParam = the device
// context; WM_SETCURSOR and WM_MOUSEACTIVATE wParam = the window under the
// mouse (its top-level window for WM_MOUSEACTIVATE), lParam =
// MAKELONG(hit-test code, mouse message); WM_ACTIVATE wParam =
// MAKELONG(WA_*, minimised), lParam = the other window; WM_ACTIVATEAPP
// lParam = the other task's id; WM_PARENTNOTIFY for WM_CREATE and
// WM_DESTROY wParam = MAKELONG(event, child id), lParam = the child, for
// a button press wParam = the press message, lParam = the point in the
// parent's client coordinates; WM_NCPAINT wParam = 1, the whole frame.

// Mouse key flags
#define MK_LBUTTON 0x0001
// These are bits that combine: the left button held with Shift gives 0x0001 | 0x0004 = 0x0005, so
// test them with & and not with ==.
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// WM_SIZE types
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_ACTIVATE
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_MOUSEACTIVATE results
#define MA_ACTIVATE 1
// The two "eat" results also discard the mouse message that caused the activation, so the click
// does not reach the window as input.
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// Hit-test codes
#define HTERROR (-2)
// Tells the system to go on looking at the windows beneath this one, which lets a window be seen
// but not clicked.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTREDUCE HTMINBUTTON
#define HTZOOM HTMAXBUTTON
// Codes 10 to 17 are the edges and corners of a sizing frame, so one range test from HTLEFT to
// HTBOTTOMRIGHT finds a press that starts sizing.
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18

// System commands
#define SC_SIZE 0xF000
// The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so mask before comparing:
// 0xF012 & 0xFFF0 = 0xF010, SC_MOVE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120

// Window styles
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
// WS_OVERLAPPED is zero and cannot be tested with &; a window is overlapped when it has neither
// WS_POPUP nor WS_CHILD.
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Both bits of WS_BORDER and WS_DLGFRAME together. A test for a caption must compare the masked
// value with WS_CAPTION, since a plain border alone already makes the & nonzero.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP. The bits mean boxes on a
// window with a caption and keyboard order on a control in a dialog.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// Works out to 0x00CF0000: caption 0x00C00000, system menu 0x00080000, thick frame 0x00040000 and
// the two boxes 0x00030000.
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L

// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

// The cast makes this -32768 when widened to int. A bare 0x8000 would be 32768 and would not
// compare equal to it in the int parameters of CreateWindow.
#define CW_USEDEFAULT ((int16_t)0x8000)

// ShowWindow
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// SetWindowPos
#define HWND_TOP ((HWND)(intptr_t)0)
// These four are position codes for insertAfter, not real windows. HWND_TOP has the same value as
// a null handle, so null there means the top of the Z order.
#define HWND_BOTTOM ((HWND)(intptr_t)1)
#define HWND_TOPMOST ((HWND)(intptr_t)-1)
#define HWND_NOTOPMOST ((HWND)(intptr_t)-2)
// The SWP_NO bits each switch off a part of the work, so flags of zero mean move, size, reorder
// and activate at once.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
// Forces a WM_NCCALCSIZE even when the size stays the same; needed after a change of the frame
// styles, or the client area keeps its old place.
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define SWP_DEFERERASE 0x2000

// GetWindow
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
// The owner is a separate relation from the parent: an owned popup is still a top-level window,
// and does not appear among its owner's children.
#define GW_OWNER 4
// Gives the topmost child; following it with GW_HWNDNEXT walks the siblings down the Z order until
// null.
#define GW_CHILD 5

// Get/SetWindowLong and Word
#define GWL_WNDPROC (-4)
// Negative indexes name fields that the system keeps for a window, while zero and up are byte
// offsets into the extra bytes asked for with cbWndExtra.
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
// Class indexes are numbered apart from window ones: -12 is GCW_HCURSOR to GetClassWord but GWW_ID
// to GetWindowWord.
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_HBRBACKGROUND (-10)
#define GCW_STYLE (-26)
#define GCW_HMODULE (-16)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define DWL_MSGRESULT 0
#define DWL_USER 8
// A class registered for dialogs must ask for at least this many bytes in cbWndExtra, because the
// dialog code keeps its own state there; the program's own bytes start after it.
#define DLGWINDOWEXTRA 30

// RedrawWindow
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
// Takes effect only together with RDW_INVALIDATE, since it marks the newly invalid part for
// erasing.
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
// Paints before RedrawWindow returns, where RDW_INVALIDATE alone leaves the painting to a later
// WM_PAINT.
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// PeekMessage
#define PM_NOREMOVE 0x0000
// PM_NOREMOVE is zero, so whether a message stays in the queue is told by the absence of this bit.
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Virtual keys
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_CAPITAL 0x14
// Function keys are consecutive: the code is VK_F1 + n - 1, so F10 is 0x70 + 9 = 0x79.
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_F10 0x79
#define VK_F12 0x7B

// Cursors and icons of the system
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
// Icons and cursors reuse the same numbers: 32512 is both IDC_ARROW and IDI_APPLICATION.
// LoadCursor or LoadIcon decides which is meant, called with a null instance for the system's own.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// System colours
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20

// System metrics
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40
#define SM_PENWINDOWS 41
#define SM_DBCSENABLED 42
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35

// Dialog and control codes
#define IDOK 1
// Escape in a dialog arrives as WM_COMMAND with this id even when no such button exists, so a
// dialog should handle it. IDOK to IDNO are also what MessageBox returns.
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
// Says that the dialog template carries a font size and face name after its title; a reader that
// ignores the bit would take them for the first control.
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// Stands in the high word of the DM_GETDEFID answer to show that there is a default button: id 1
// gives 0x534B0001. Without it, an id of 0 could not be told from none.
#define DC_HASDEFID 0x534B
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
// The same bit as DLGC_WANTALLKEYS; this name is for a control that decides after looking at the
// message passed with WM_GETDLGCODE.
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Buttons
#define BS_PUSHBUTTON 0x00L
// The button kinds are numbers in the low four bits, not flags: BS_AUTORADIOBUTTON 0x09 contains
// the bit of BS_DEFPUSHBUTTON. Mask with 0x0F and compare; BS_LEFTTEXT lies above them and is a
// flag.
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW 0x0BL
#define BS_LEFTTEXT 0x20L
#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)
// Clicks a button as a press and release would (as the 32-bit system numbers it).
#define BM_CLICK 0x00F5
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5
#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define BST_INDETERMINATE 2
// BM_GETSTATE adds this and BST_FOCUS to the check state in the low two bits: checked, pressed and
// focused is 1 | 4 | 8 = 0x000D.
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

// Statics
#define SS_LEFT 0x00L
// Static kinds are numbers too, to be masked and compared. SS_NOPREFIX is a flag beside them and
// makes an ampersand show as itself instead of underlining the next letter.
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define SS_NOPREFIX 0x80L
#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

// Edits
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_READONLY 0x0800L
#define ES_NUMBER 0x2000L
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_REPLACESEL (WM_USER + 18)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_SETPASSWORDCHAR (WM_USER + 28)
#define EM_SETREADONLY (WM_USER + 31)
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
// Sent when the text has changed but is not yet drawn; EN_CHANGE follows after the drawing.
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601

// List boxes
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
// Matters for owner-drawn lists: without it the list keeps the lParam of LB_ADDSTRING as the
// item's data and not as text, so no string is copied or sorted by its letters.
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
// Joins list box bits with window bits, which works because a control's own styles stay in the low
// 16 bits: the sum is 0x00A00003.
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)
#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETSEL (WM_USER + 6)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETSEL (WM_USER + 8)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SELECTSTRING (WM_USER + 13)
#define LB_DIR (WM_USER + 14)
#define LB_GETTOPINDEX (WM_USER + 15)
// Matches items that begin with the given text; LB_FINDSTRINGEXACT wants the whole text. Both
// ignore case.
#define LB_FINDSTRING (WM_USER + 16)
#define LB_GETSELCOUNT (WM_USER + 17)
#define LB_GETSELITEMS (WM_USER + 18)
#define LB_SETTOPINDEX (WM_USER + 24)
#define LB_GETITEMRECT (WM_USER + 25)
#define LB_GETITEMDATA (WM_USER + 26)
#define LB_SETITEMDATA (WM_USER + 27)
#define LB_SETCARETINDEX (WM_USER + 31)
#define LB_GETCARETINDEX (WM_USER + 32)
#define LB_SETITEMHEIGHT (WM_USER + 33)
#define LB_GETITEMHEIGHT (WM_USER + 34)
#define LB_FINDSTRINGEXACT (WM_USER + 35)
#define LB_OKAY 0
// Index 0 is a valid answer, so failure must be tested against LB_ERR and not against zero.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// Combo boxes
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
// Both low bits together, not a flag of its own: testing & CBS_DROPDOWN is also true for this
// kind, so compare the two bits as a number.
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CBS_DISABLENOSCROLL 0x0800L
#define CB_GETEDITSEL (WM_USER + 0)
#define CB_LIMITTEXT (WM_USER + 1)
#define CB_SETEDITSEL (WM_USER + 2)
// The combo box order differs from the list box one: this number, WM_USER + 3, is LB_DELETESTRING
// to a list box, so the two families must not be mixed.
#define CB_ADDSTRING (WM_USER + 3)
#define CB_DELETESTRING (WM_USER + 4)
#define CB_DIR (WM_USER + 5)
#define CB_GETCOUNT (WM_USER + 6)
#define CB_GETCURSEL (WM_USER + 7)
#define CB_GETLBTEXT (WM_USER + 8)
#define CB_GETLBTEXTLEN (WM_USER + 9)
#define CB_INSERTSTRING (WM_USER + 10)
#define CB_RESETCONTENT (WM_USER + 11)
#define CB_FINDSTRING (WM_USER + 12)
#define CB_SELECTSTRING (WM_USER + 13)
#define CB_SETCURSEL (WM_USER + 14)
#define CB_SHOWDROPDOWN (WM_USER + 15)
#define CB_GETITEMDATA (WM_USER + 16)
#define CB_SETITEMDATA (WM_USER + 17)
#define CB_GETDROPPEDCONTROLRECT (WM_USER + 18)
#define CB_SETITEMHEIGHT (WM_USER + 19)
#define CB_GETITEMHEIGHT (WM_USER + 20)
#define CB_SETEXTENDEDUI (WM_USER + 21)
#define CB_GETEXTENDEDUI (WM_USER + 22)
#define CB_GETDROPPEDSTATE (WM_USER + 23)
#define CB_FINDSTRINGEXACT (WM_USER + 24)
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
// Differs from the list box, whose LBN_ERRSPACE is -2.
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// Scroll bars
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
#define SBS_TOPALIGN 0x0002L
#define SBS_LEFTALIGN 0x0002L
#define SBS_BOTTOMALIGN 0x0004L
#define SBS_RIGHTALIGN 0x0004L
#define SB_HORZ 0
#define SB_VERT 1
// Here the window passed is itself a scroll bar control; SB_HORZ and SB_VERT mean a bar in the
// window's own frame.
#define SB_CTL 2
#define SB_BOTH 3
// Request codes are shared by both directions, so WM_HSCROLL or WM_VSCROLL tells whether 0 is a
// line up or a line left.
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
// Sent over and over while the thumb is dragged; SB_THUMBPOSITION comes once, when it is let go.
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

// Message boxes
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
// The type holds one number per group of bits, taken out with the masks: MB_YESNO |
// MB_ICONQUESTION | MB_DEFBUTTON2 is 0x0124, which splits into 0x0004, 0x0020 and 0x0100.
#define MB_TYPEMASK 0x000F
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_DEFMASK 0x0F00
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000

// DrawText
#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
// Like DT_BOTTOM, this needs DT_SINGLELINE; text of several lines starts at the top.
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_NOCLIP 0x0100
// Measures without drawing: DrawText changes the rectangle to fit the text, so pass a copy if the
// original is still needed.
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800

// Clipboard formats
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9

// One queue entry as GetMessage and PeekMessage fill it. The time and pt fields tell when the
// message was made and where the cursor was then, in screen coordinates, which may be behind the
// present state.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// What RegisterClass takes. Windows of the class share its procedure, cursor, icon and background,
// so a change through SetClassWord or SetClassLong reaches more than the window it is called with.
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int16_t cbClsExtra;
    // Bytes added to each window of the class, reached by GetWindowWord and GetWindowLong at
    // offsets from zero; cbClsExtra is one block for the whole class.
    int16_t cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // By the Windows convention this may be a colour index plus one in place of a brush, such as
    // COLOR_WINDOW + 1 = 6; the one is added so that null can still mean no background.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// The lParam of WM_NCCREATE and WM_CREATE points to one of these, valid during the message. Height
// stands before width and y before x, so filling it by position in the usual order would swap
// them.
struct CREATESTRUCT {
    // The last argument of CreateWindow, passed through untouched; the usual way to hand an object
    // to its window procedure.
    void* lpCreateParams;
    HINSTANCE hInstance;
    // For a child window this is its control id and not a menu.
    HMENU hMenu;
    HWND hwndParent;
    int16_t cy;
    int16_t cx;
    int16_t y;
    int16_t x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

// Filled by BeginPaint and handed back unchanged to EndPaint, which needs it to release the device
// context.
struct PAINTSTRUCT {
    HDC hdc;
    // Nonzero when the background is still to be erased, because WM_ERASEBKGND did not do it; the
    // painting code must then fill it.
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};

// Goes with WM_WINDOWPOSCHANGING, where a handler may alter the fields to change the outcome, and
// with WM_WINDOWPOSCHANGED, which reports what was done.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int16_t x;
    int16_t y;
    int16_t cx;
    int16_t cy;
    UINT flags;
};

// Filled with defaults before WM_GETMINMAXINFO, so a handler changes just the limits it cares
// about. The message can arrive before WM_NCCREATE, when a window's own data is not yet attached.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct NCCALCSIZE_PARAMS {
    // On entry: the new window rectangle, the old one and the old client area. On return the first
    // must hold the new client area, so a handler shrinks it by the frame.
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

// Window classes and windows
ATOM RegisterClass(const WNDCLASS* wndClass);
// Fails while a window of the class still exists, so destroy the windows first.
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wndClass);
int GetClassName(HWND window, LPSTR buffer, int size);
WORD GetClassWord(HWND window, int index);
LONG GetClassLong(HWND window, int index);
WORD SetClassWord(HWND window, int index, WORD value);
LONG SetClassLong(HWND window, int index, LONG value);
HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
    HMENU menu, HINSTANCE instance, void* param);
// Sends messages to the new window before it returns, so the procedure runs while the caller does
// not yet have the handle. Null means that creation failed or a handler refused it.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Sends WM_DESTROY while the children still exist and WM_NCDESTROY last, which is the place to
// free data attached to the window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// Returns whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND window, int command);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND window);
// Also asks the ancestors: a window with WS_VISIBLE inside a hidden parent counts as not visible.
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
BOOL IsChild(HWND parent, HWND window);
// For a top-level popup this gives the owner, so it is not a pure step up the tree.
HWND GetParent(HWND window);
HWND SetParent(HWND window, HWND parent);
HWND GetWindow(HWND window, UINT relation);
HWND GetTopWindow(HWND window);
HWND GetNextWindow(HWND window, UINT direction);
HWND GetDesktopWindow();
HWND FindWindow(LPCSTR className, LPCSTR title);
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND WindowFromPoint(POINT point);
LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);
WORD GetWindowWord(HWND window, int index);
WORD SetWindowWord(HWND window, int index, WORD value);
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND dialog, int id);
void SetWindowText(HWND window, LPCSTR text);
// The size counts the closing zero, while the returned length does not: a buffer of 10 holds at
// most 9 characters.
int GetWindowText(HWND window, LPSTR buffer, int size);
int GetWindowTextLength(HWND window);
HINSTANCE GetWindowInstance(HWND window);

// Geometry
void GetWindowRect(HWND window, LPRECT rect);
void GetClientRect(HWND window, LPRECT rect);
void ClientToScreen(HWND window, POINT* point);
void ScreenToClient(HWND window, POINT* point);
// A null window stands for the screen. A RECT can be passed as two points with a count of 2.
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
int GetSystemMetrics(int index);
DWORD GetSysColor(int index);
// Turns a wanted client area into the window rectangle around it, so left and top may become
// negative.
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);

// Activation, enabling, focus, capture
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
// Returns whether the window was disabled before, not success.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();

// Messages
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Puts the message in the queue and returns at once, so lParam must not point to the caller's
// locals. SendMessage runs the procedure first and returns its result.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LONG DispatchMessage(const MSG* msg);
// Posts a WM_CHAR for a key press that makes a character; it must come before DispatchMessage in
// the loop, or edits get no text.
BOOL TranslateMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
BOOL WaitMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();
DWORD GetTickCount();
UINT GetDoubleClickTime();
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls a procedure saved while subclassing; it is the way to call a token from GetWindowLong,
// which cannot be called as a pointer.
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL InSendMessage();
// The state as of the last message taken from the queue, where GetAsyncKeyState asks for the state
// now. A negative value means the key is down; the low bit is the toggle, as for VK_CAPITAL.
int16_t GetKeyState(int virtualKey);
int16_t GetAsyncKeyState(int virtualKey);

// Painting
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
// Must follow each BeginPaint, with the same window and structure.
void EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
// Gives back what GetDC or GetWindowDC lent; BeginPaint's context goes back through EndPaint
// instead.
int ReleaseDC(HWND window, HDC dc);
// A null rectangle means the whole client area. Nothing is painted here; the area is added to what
// the next WM_PAINT covers.
void InvalidateRect(HWND window, LPCRECT rect, BOOL erase);
void InvalidateRgn(HWND window, HRGN region, BOOL erase);
void ValidateRect(HWND window, LPCRECT rect);
void ValidateRgn(HWND window, HRGN region);
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// Sends WM_PAINT straight to the procedure, past the queue, and does nothing if there is nothing
// to paint.
void UpdateWindow(HWND window);
BOOL RedrawWindow(HWND window, LPCRECT rect, HRGN region, UINT flags);
int FillRect(HDC dc, LPCRECT rect, HBRUSH brush);
int FrameRect(HDC dc, LPCRECT rect, HBRUSH brush);
void InvertRect(HDC dc, LPCRECT rect);
// Drawn by inverting, so a second call with the same rectangle takes it away again.
void DrawFocusRect(HDC dc, LPCRECT rect);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
BOOL GrayString(HDC dc, HBRUSH brush, void* unused, LPARAM text, int count, int x, int y, int width, int height);

// Cursors and icons
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Moves a counter and returns it; the cursor shows while it is zero or more, so hides and shows
// must balance.
int ShowCursor(BOOL show);
BOOL GetCursorPos(POINT* point);
void SetCursorPos(int x, int y);
BOOL DestroyCursor(HCURSOR cursor);
BOOL DestroyIcon(HICON icon);
void MessageBeep(UINT type);

// Dialogs
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
// Runs its own message loop and returns the value given to EndDialog. The param arrives as lParam
// of WM_INITDIALOG.
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
// Returns at once with a modeless dialog, whose keys work through IsDialogMessage in the program's
// loop. Close it with DestroyWindow, not EndDialog.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
void EndDialog(HWND dialog, int result);
// A nonzero result means the message has been dealt with, so it must not be translated or
// dispatched again.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Zero is both a valid number and the failure answer; translated tells them apart.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Turns dialog units into pixels: x times the base width / 4 and y times the base height / 8. With
// a base of 8 by 16, (40, 14) becomes (80, 28).
void MapDialogRect(HWND dialog, LPRECT rect);
DWORD GetDialogBaseUnits();
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Scroll bars
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int GetScrollPos(HWND window, int bar);
void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
void GetScrollRange(HWND window, int bar, int* minimum, int* maximum);

// Clipboard
BOOL OpenClipboard(HWND window);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The clipboard owns the handle after success, so the caller must not free it. Call it between
// OpenClipboard and CloseClipboard, after EmptyClipboard.
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// Start with 0 and pass each answer back in; 0 ends the list.
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();

// Rectangles
void SetRect(LPRECT rect, int left, int top, int right, int bottom);
void SetRectEmpty(LPRECT rect);
void CopyRect(LPRECT dest, LPCRECT src);
BOOL IsRectEmpty(LPCRECT rect);
// The left and top edges count as inside, the right and bottom do not: in (0, 0, 10, 10) the point
// (9, 9) is in and (10, 10) is out.
BOOL PtInRect(LPCRECT rect, POINT point);
void OffsetRect(LPRECT rect, int dx, int dy);
// Moves each side outwards, so the width grows by twice dx; negative values shrink it.
void InflateRect(LPRECT rect, int dx, int dy);
BOOL IntersectRect(LPRECT dest, LPCRECT a, LPCRECT b);
// An empty rectangle is left out of the union, so it does not pull the result towards its own
// corner.
BOOL UnionRect(LPRECT dest, LPCRECT a, LPCRECT b);
BOOL EqualRect(LPCRECT a, LPCRECT b);

// What this system adds to the services above.
namespace user {

// A window procedure cannot travel in the 32-bit value of
// GetWindowLong(GWL_WNDPROC): that value is a token that SetWindowLong and
// CallWindowProc accept. Code that subclasses with a procedure of its own
// uses these.
WNDPROC GetWindowProc(HWND window);
// Keep the returned procedure: the new one passes it to CallWindowProc for messages it does not
// handle.
WNDPROC SetWindowProc(HWND window, WNDPROC proc); // returns the previous procedure, NULL on failure

// Called once a new window has its handle, before its first message
// (WM_GETMINMAXINFO or WM_NCCREATE), so that a framework can attach its
// object and subclass the window. One hook; null removes it.
void setWindowCreateHook(std::function<void(HWND window)> hook);

// The scroll bars of windows with WS_HSCROLL or WS_VSCROLL lie in their
// non-client area; the service that keeps their state draws them and
// answers presses on them. `paint` draws both bars of the window into
// its window device context; `press` gets WM_NCLBUTTONDOWN on HTHSCROLL
// or HTVSCROLL with the point in screen coordinates.
struct WindowScrollBarHooks {
    std::function<void(HWND window, HDC windowDC)> paint;
    // hitTest tells which bar was pressed, HTHSCROLL or HTVSCROLL.
    std::function<void(HWND window, int hitTest, POINT screenPoint)> press;
};
void setWindowScrollBarHooks(WindowScrollBarHooks hooks);

}
