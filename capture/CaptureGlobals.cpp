/*
 * Holds the two shared snapshot sizes, zero until other code assigns them.
 */
#include "capture/CaptureGlobals.h"

DWORD g_dwDIBSize = 0;
DWORD g_dwColorTableSize = 0;
