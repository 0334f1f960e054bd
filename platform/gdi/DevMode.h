// A printer's device mode: the settings a driver prints a document with
// (orientation, paper, scale, copies), handed to CreateDC as its
// initialisation data and kept by the print dialogs.
#pragma once

#include "platform/kernel/Types.h"

#define CCHDEVICENAME 32
#define DM_SPECVERSION 0x030A

#define DM_ORIENTATION 0x0000001L
#define DM_PAPERSIZE 0x0000002L
#define DM_PAPERLENGTH 0x0000004L
#define DM_PAPERWIDTH 0x0000008L
#define DM_SCALE 0x0000010L
#define DM_COPIES 0x0000100L
#define DM_DEFAULTSOURCE 0x0000200L
#define DM_PRINTQUALITY 0x0000400L
#define DM_COLOR 0x0000800L
#define DM_DUPLEX 0x0001000L
#define DM_YRESOLUTION 0x0002000L
#define DM_TTOPTION 0x0004000L

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

#define DMPAPER_LETTER 1
#define DMPAPER_A4 9
#define DMPAPER_B5 13
#define DMPAPER_USER 256

#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2

struct DEVMODE {
    char dmDeviceName[CCHDEVICENAME];
    UINT dmSpecVersion;
    UINT dmDriverVersion;
    UINT dmSize;
    UINT dmDriverExtra;
    DWORD dmFields;
    int16_t dmOrientation;
    int16_t dmPaperSize;
    int16_t dmPaperLength; // tenths of a millimetre
    int16_t dmPaperWidth;
    int16_t dmScale; // percent
    int16_t dmCopies;
    int16_t dmDefaultSource;
    int16_t dmPrintQuality; // positive: horizontal dots per inch
    int16_t dmColor;
    int16_t dmDuplex;
    int16_t dmYResolution; // vertical dots per inch
    int16_t dmTTOption;
};
typedef DEVMODE* LPDEVMODE;
