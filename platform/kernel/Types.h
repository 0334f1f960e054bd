// Base types of the 16-bit system interface: integer widths, handles,
// points and rectangles. Everything the program and the framework call
// by name is declared in terms of these.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int16_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint16_t UINT;
typedef int32_t LONG;
typedef uint32_t DWORD;
typedef uint32_t COLORREF;
// Message parameters and results are as wide as a pointer: messages carry
// handles (WM_ERASEBKGND's device context, WM_SETFOCUS's window) in wParam
// and records (WM_CREATE's CREATESTRUCT, WM_GETTEXT's buffer) in lParam,
// and neither fits the 16-bit widths on this machine. Where the 16-bit
// system packs a handle into half of lParam, the handle goes whole into
// lParam and the other half into wParam, as the 32-bit system does
// (WM_COMMAND: wParam = MAKELONG(id, code), lParam = the control).
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef WORD ATOM;

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef void* HPSTR; // a pointer into a block that may exceed 64 KB

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

// Handles are opaque checked values; they are never dereferenced. The
// pointer types keep them apart at compile time, and every object handle
// converts to the generic one it belongs to.
struct HANDLE__ {};
typedef HANDLE__* HANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HTASK;
typedef HANDLE HRSRC;

struct HWND__ {};
typedef HWND__* HWND;
struct HDC__ {};
typedef HDC__* HDC;
struct HGDIOBJ__ {};
typedef HGDIOBJ__* HGDIOBJ;
struct HPEN__ : HGDIOBJ__ {};
typedef HPEN__* HPEN;
struct HBRUSH__ : HGDIOBJ__ {};
typedef HBRUSH__* HBRUSH;
struct HBITMAP__ : HGDIOBJ__ {};
typedef HBITMAP__* HBITMAP;
struct HPALETTE__ : HGDIOBJ__ {};
typedef HPALETTE__* HPALETTE;
struct HFONT__ : HGDIOBJ__ {};
typedef HFONT__* HFONT;
struct HRGN__ : HGDIOBJ__ {};
typedef HRGN__* HRGN;
struct HICON__ {};
typedef HICON__* HICON;
typedef HICON HCURSOR;
struct HMENU__ {};
typedef HMENU__* HMENU;

struct POINT {
    int16_t x;
    int16_t y;
};
typedef POINT* LPPOINT;

struct SIZE {
    int16_t cx;
    int16_t cy;
};

struct RECT {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

#define LOWORD(l) ((WORD)((DWORD)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w) & 0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define MAKELONG(lo, hi) ((LONG)(((DWORD)(WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))
#define MAKELPARAM(lo, hi) MAKELONG(lo, hi)
#define MAKEPOINT(l) (POINT{(int16_t)LOWORD(l), (int16_t)HIWORD(l)})
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)(WORD)(i))
#define IS_INTRESOURCE(p) (((uintptr_t)(p)) <= 0xFFFF)

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

#define WINAPI
#define CALLBACK
#define FAR
#define NEAR
#define PASCAL
