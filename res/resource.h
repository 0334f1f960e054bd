// Ids of ORVEN's resources and commands, shared by the resource script
// (orven.rc) and the program.
#pragma once

// The tool bar bitmap and the program icon
#define IDR_MAINFRAME 2

// Strings
#ifndef AFX_IDS_APP_TITLE
#define AFX_IDS_APP_TITLE 0xE000
#endif
#define IDS_APP_TITLE AFX_IDS_APP_TITLE

// Tool cursors
#define IDC_PEN 107
#define IDC_ERASER 112
#define IDC_MARKER 113

// Commands of the tool strip
#define ID_PEN_MODE 32768
#define ID_PEN_COLOR 32770
#define ID_PEN_WIDTH 32771
#define ID_OPERATION 32772
#define ID_ERASER 32773
#define ID_SAVE_SCREEN 32775
#define ID_CUT_OUT 32776
#define ID_WHITEBOARD 32777
#define ID_PAGE_FORWARD 32779
#define ID_PAGE_BACK 32780
#define ID_PRINT_SCREEN 32781
#define ID_MARKER 32782
#ifndef ID_EDIT_CLEAR_ALL
#define ID_EDIT_CLEAR_ALL 0xE121
#endif
#ifndef ID_APP_ABOUT
#define ID_APP_ABOUT 0xE140
#endif

// About box
#define IDD_ABOUTBOX 100

// Operation dialog
#define IDD_OPERATION 112
#define IDC_POINT_TOP 112
#define IDC_POINT_BOTTOM 114
#define IDC_SAVE_SETTINGS 116
#define IDC_RBUTTON 117
#define IDC_MINIMIZE 119
#define IDC_CONFIRM 139
#define IDC_SAVE_ON_EXIT 140
#define IDC_START_BTN_WIDTH 147
#define IDC_START_BTN_COLOR 148
#define IDC_START_BTN_CLEAR 149
#define IDC_START_BTN_SAVE 150
#define IDC_START_BTN_PRINT 151
#define IDC_START_BTN_CUT 152
#define IDC_PEN_BTN_ERASER 153
#define IDC_PEN_BTN_WIDTH 154
#define IDC_PEN_BTN_COLOR 155
#define IDC_PEN_BTN_CLEAR 156
#define IDC_PEN_BTN_WHITEBOARD 157
#define IDC_PEN_BTN_SAVE 158
#define IDC_PEN_BTN_PRINT 159
#define IDC_PEN_BTN_CUT 160
#define IDC_PEN_BTN_PAGE 161
#define IDC_TOOL_ERASE_MODE 162
#define IDC_POSITION_SCROLL 163
#define IDC_POSITION 164
#define IDC_PEN_BTN_MARKER 165
#define IDC_CLIPBOARD_COPY 171

// Cut-out dialog
#define IDD_CUTOUT 113
#define IDC_PREVIEW 165
#define IDC_CUT_SAVE 166
#define IDC_CUT_PRINT 167
#define IDC_PREVIEW_HSCROLL 168
#define IDC_PREVIEW_VSCROLL 169
#define IDC_ZOOM 170

// Pen width dialog
#define IDD_PEN_WIDTH 134
#define IDC_WIDTH_THIN 1001
#define IDC_WIDTH_MEDIUM 1002
#define IDC_WIDTH_THICK 1003
#define IDC_WIDTH_SCROLL 1004
#define IDC_WIDTH 1005
