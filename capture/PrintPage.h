// Printing a packed DIB on one page: where the whole screen and a cut-out
// region go on the page, the stretch mode for the printer's colours, and
// the one-page document that both the strip's print command and the
// cut-out dialog's print button send.
#pragma once

#include "platform/framework/CDC.h"
#include "platform/framework/CPrintDialog.h"

// The flags of the print dialog that both print commands show.
#define PRINT_DIALOG_FLAGS (PD_ALLPAGES | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE)

// A rectangle of the page in printer pixels: its corner and size.
struct PAGEPLACE {
    int x;
    int y;
    int cx;
    int cy;
};

// The whole screen: four fifths of the page width, the screen's proportions
// at the printer's resolution, a tenth of the width from the left, centred
// vertically but never lower than it is from the left.
PAGEPLACE PlaceScreenOnPage(int nHorzRes, int nVertRes, int nLogPixelsX, int nLogPixelsY, int cxScreen, int cyScreen);

// A cut-out region: a sixteenth of the width in from the top left, no
// larger than what remains of the page, scaled by the zoom percentage, or
// one pixel larger than the region at 0 or 100 percent.
PAGEPLACE PlaceCutoutOnPage(int nHorzRes, int nVertRes, int cxCut, int cyCut, UINT nZoom);

// COLORONCOLOR for a printer of more than two colours, else BLACKONWHITE.
int PrintStretchMode(int nNumColors);

// The printer's scale of its set-up where it is neither 0 nor 100, else
// the dialog's zoom.
UINT PrintZoom(const DEVMODE* pDevMode, UINT nZoom);

// One page with the picture at `place`: the document, the page, the stretch
// mode and one stretched transfer of the whole DIB, whose bits follow its
// header and `dwColorTableSize` bytes of colour table.
void PrintDIBPage(CDC& dc, HGLOBAL hDIB, DWORD dwColorTableSize, const PAGEPLACE& place, int cxSource, int cySource,
    int nStretchMode);

// The whole-screen snapshot printed through the dialog `dlg`, not shown
// yet: TRUE when the page was sent. The snapshot is released on every path.
BOOL PrintScreenSnapshot(CPrintDialog& dlg, HGLOBAL hDIB, int cxScreen, int cyScreen);

// The cut-out dialog's printing of its packed DIB at the zoom of its field,
// already validated: the print dialog, then the region on one page. The
// DIB stays the caller's.
void PrintCutout(HGLOBAL hDIB, UINT nZoom);
