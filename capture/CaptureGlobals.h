// Sizes of the last whole-screen snapshot, kept for the bitmap writer and
// the printer, which read the snapshot's block by them.
#pragma once

#include "platform/kernel/Types.h"

extern DWORD g_dwDIBSize;
extern DWORD g_dwColorTableSize;
