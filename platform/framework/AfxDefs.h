// Definitions shared by every class of the application framework: calling
// conventions, framework resource and command ids, control bar and tool bar
// styles, the exception macros and forward declarations.
#pragma once

#include "platform/user/User.h"

#include <cstddef>

#define AFXAPI
#define AFX_DATA
#define afx_msg

// Messages private to the framework.
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364

// Command codes carried through OnCmdMsg.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)0xFFFF)

// Framework resource ids.
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDI_STD_FRAME 0x7A01
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114

// Framework command ids.
#define ID_SEPARATOR 0
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PRINT 0xE107
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_CLEAR_ALL 0xE121
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142

// Control bar styles: alignment in the frame and border lines.
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_NOALIGN 0x00000000L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// Tool bar element styles and states.
#define TBBS_BUTTON 0x0000
#define TBBS_SEPARATOR 0x0001
#define TBBS_CHECKBOX 0x0002
#define TBBS_CHECKED 0x0100
#define TBBS_INDETERMINATE 0x0200
#define TBBS_DISABLED 0x0400
#define TBBS_PRESSED 0x0800

// Exceptions: the framework throws pointers to CException objects. The
// macros keep the framework's own spelling; an exception caught by CATCH
// or CATCH_ALL is deleted at the end of its block unless THROW_LAST passes
// it on, so a block need not call Delete (calling it anyway is harmless).
#define TRY try
#define CATCH(class_name, e)                                                                                           \
    catch (class_name * e)                                                                                             \
    {                                                                                                                  \
        AfxExceptionGuard _afxGuard(e);
#define AND_CATCH(class_name, e)                                                                                       \
    }                                                                                                                  \
    catch (class_name * e)                                                                                             \
    {                                                                                                                  \
        AfxExceptionGuard _afxGuard(e);
#define END_CATCH }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) AND_CATCH(CException, e)
#define END_CATCH_ALL }
#define THROW(e) throw e
#define THROW_LAST()                                                                                                   \
    do {                                                                                                               \
        _afxGuard.release();                                                                                           \
        throw;                                                                                                         \
    } while (0)

class CObject;
class CRuntimeClass;
class CException;
class CCmdTarget;
class CCmdUI;
class CWinApp;
class CWnd;
class CFrameWnd;
class CDialog;
class CDataExchange;
class CControlBar;
class CToolBar;
class CScrollBar;
class CDC;
class CGdiObject;
class CPen;
class CBrush;
class CBitmap;
class CPalette;
class CRgn;
class CString;
struct CCreateContext;
struct AfxTaskState;
