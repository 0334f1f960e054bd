// The save-file dialog: its record, flags and entry point.
#pragma once

#include "platform/user/User.h"

typedef UINT (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter; // pairs of NUL-terminated texts, ended by an empty one
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // from 1
    LPSTR lpstrFile; // in: the default name; out: the full path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle; // out: the name without its folder
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    UINT nFileOffset;
    UINT nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef OPENFILENAME* LPOPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000

// The ids of the save dialog's controls.
#define IDC_FILE_NAME 1152
#define IDC_FILE_LIST 1120
#define IDC_FOLDER_LIST 1121
#define IDC_FILE_TYPES 1136
#define IDC_FOLDER_NAME 1088

// Runs the dialog: TRUE with the chosen path in lpstrFile, FALSE when the
// user cancelled (CommDlgExtendedError 0) or the record is unusable.
// The dialog starts in lpstrInitialDir, else in the folder of lpstrFile,
// else in the process's current folder, and never changes the latter.
BOOL GetSaveFileName(OPENFILENAME* ofn);
