// The images of a tool bar's buttons and the drawing of a button in each
// of its looks. The images are a bitmap of the program, loaded with
// LoadBitmap, its black, greys and white turned into the button colours;
// the looks are made from it in memory contexts with PatBlt and BitBlt
// and two masks, so that all the pixels are the graphics services' work.
#pragma once

#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CRect.h"
#include "platform/framework/CSize.h"

namespace afx {

class ToolBarImages {
public:
    // The bitmap `nIDResource` of the program's resources; FALSE when
    // there is none, leaving the images as they were.
    BOOL Load(UINT nIDResource);
    // Loads the images again in the button colours now in force.
    void Reload();

    // Buttons of this size are drawn without making anything first.
    void SetButtonSize(CSize sizeButton);

    bool IsLoaded() const { return m_well.m_hObject != nullptr; }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }

    // The button `rect` of `pDC` in the look of `nStyle` (TBBS_PRESSED,
    // TBBS_CHECKED, TBBS_INDETERMINATE, TBBS_DISABLED) showing image
    // `iImage` (none when out of range) of `sizeImage`.
    void DrawButton(CDC* pDC, const CRect& rect, UINT nStyle, int iImage, CSize sizeImage);

private:
    void MapButtonColors();
    void MakeMasks();
    // A monochrome copy of the images: white where a pixel has one of the
    // colours, black elsewhere.
    void MakeMask(CBitmap& mask, const COLORREF* colors, int nColors);
    static void MakeDither(CBitmap& dither, CSize size);
    void DrawDither(CDC* pDC, int x, int y, int cx, int cy);
    void DrawImage(CDC* pDC, int x, int y, UINT nStyle, bool bDithered, int iImage, CSize sizeImage);

    // The brushes of the button colours, made again when a colour changed.
    struct Brush {
        int nIndex = 0;
        COLORREF color = 0;
        CBrush brush;
        CBrush& Current();
    };
    Brush m_face { COLOR_BTNFACE };
    Brush m_shadow { COLOR_BTNSHADOW };
    Brush m_highlight { COLOR_BTNHIGHLIGHT };
    Brush m_frame { COLOR_WINDOWFRAME };
    CDC m_sourceDC; // where the images and the masks are drawn from

    UINT m_nIDResource = 0;
    CBitmap m_well; // the images side by side, in the display's format
    CBitmap m_faceMask; // white where an image shows the button face
    CBitmap m_groundMask; // white where it shows the face or the highlight
    CBitmap m_dither; // black where a checked button shows its highlight
    CSize m_sizeDither;
    int m_cx = 0;
    int m_cy = 0;
};

}
