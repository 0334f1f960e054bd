#include "platform/framework/ToolBarImages.h"

#include "platform/framework/AfxDefs.h"
#include "platform/framework/CBrush.h"

#include <algorithm>

namespace afx {

namespace {

    // Ternary raster operations with a monochrome source turned into black
    // (0) and white (1): the brush where the source is black, the
    // destination where it is white; and the other way round.
    constexpr DWORD BrushWhereBlack = 0x00B8074AL; // PSDPxax
    constexpr DWORD BrushWhereWhite = 0x00E20746L; // DSPDxax

    constexpr COLORREF Black = RGB(0, 0, 0);
    constexpr COLORREF White = RGB(255, 255, 255);

    // Straight through the graphics services: buttons are drawn often,
    // and no wrapper of the old brush is wanted.
    void fill(CDC* pDC, CBrush& brush, int x, int y, int cx, int cy)
    {
        HGDIOBJ old = ::SelectObject(pDC->m_hDC, brush);
        ::PatBlt(pDC->m_hDC, x, y, cx, cy, PATCOPY);
        ::SelectObject(pDC->m_hDC, old);
    }

    // A monochrome source reaches a colour destination as black and white
    // only with these colours.
    void takeMonochromeAsIs(CDC* pDC)
    {
        pDC->SetTextColor(Black);
        pDC->SetBkColor(White);
    }

    bool isMonochrome(const CBitmap& bitmap)
    {
        BITMAP info {};
        bitmap.GetObject(sizeof info, &info);
        return info.bmPlanes * info.bmBitsPixel == 1;
    }

}

CBrush& ToolBarImages::Brush::Current()
{
    COLORREF now = ::GetSysColor(nIndex);
    if (!brush.m_hObject || now != color) {
        brush.DeleteObject();
        brush.CreateSolidBrush(now);
        color = now;
    }
    return brush;
}

BOOL ToolBarImages::Load(UINT nIDResource)
{
    CBitmap well;
    if (!well.LoadBitmap(nIDResource))
        return FALSE;
    BITMAP info {};
    well.GetObject(sizeof info, &info);
    m_well.DeleteObject();
    m_well.Attach(well.Detach());
    m_nIDResource = nIDResource;
    m_cx = info.bmWidth;
    m_cy = info.bmHeight;
    MapButtonColors();
    MakeMasks();
    if (!m_sourceDC.m_hDC)
        m_sourceDC.CreateCompatibleDC(nullptr);
    m_face.Current();
    m_shadow.Current();
    m_highlight.Current();
    m_frame.Current();
    return TRUE;
}

void ToolBarImages::Reload()
{
    if (IsLoaded())
        Load(m_nIDResource);
}

void ToolBarImages::MapButtonColors()
{
    struct Mapping {
        COLORREF standard;
        int nIndex;
    };
    static constexpr Mapping mappings[] = { { RGB(0, 0, 0), COLOR_BTNTEXT }, { RGB(128, 128, 128), COLOR_BTNSHADOW },
        { RGB(192, 192, 192), COLOR_BTNFACE }, { RGB(255, 255, 255), COLOR_BTNHIGHLIGHT } };
    // Every mask is taken before any colour changes, so that a colour
    // given the value of another is not changed twice.
    CBitmap masks[4];
    bool changes[4] = {};
    for (int i = 0; i < 4; ++i) {
        changes[i] = ::GetSysColor(mappings[i].nIndex) != mappings[i].standard;
        if (changes[i])
            MakeMask(masks[i], &mappings[i].standard, 1);
    }
    CDC wellDC, maskDC;
    wellDC.CreateCompatibleDC(nullptr);
    maskDC.CreateCompatibleDC(nullptr);
    CBitmap* oldWell = wellDC.SelectObject(&m_well);
    takeMonochromeAsIs(&wellDC);
    for (int i = 0; i < 4; ++i) {
        if (!changes[i])
            continue;
        CBrush brush(::GetSysColor(mappings[i].nIndex));
        CBitmap* oldMask = maskDC.SelectObject(&masks[i]);
        CBrush* oldBrush = wellDC.SelectObject(&brush);
        wellDC.BitBlt(0, 0, m_cx, m_cy, &maskDC, 0, 0, BrushWhereWhite);
        wellDC.SelectObject(oldBrush);
        maskDC.SelectObject(oldMask);
    }
    wellDC.SelectObject(oldWell);
}

void ToolBarImages::MakeMasks()
{
    const COLORREF ground[] = { ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNHIGHLIGHT) };
    MakeMask(m_faceMask, ground, 1);
    MakeMask(m_groundMask, ground, 2);
}

void ToolBarImages::MakeMask(CBitmap& mask, const COLORREF* colors, int nColors)
{
    mask.DeleteObject();
    mask.CreateBitmap(m_cx, m_cy, 1, 1, nullptr);
    CDC wellDC, maskDC;
    wellDC.CreateCompatibleDC(nullptr);
    maskDC.CreateCompatibleDC(nullptr);
    CBitmap* oldWell = wellDC.SelectObject(&m_well);
    CBitmap* oldMask = maskDC.SelectObject(&mask);
    // A colour source becomes white where it has the background colour; a
    // monochrome one is copied as it is, or inverted for a black colour.
    bool monochrome = isMonochrome(m_well);
    for (int i = 0; i < nColors; ++i) {
        bool inverted = monochrome && wellDC.GetNearestColor(colors[i]) != White;
        DWORD rop = i == 0 ? (inverted ? NOTSRCCOPY : SRCCOPY) : (inverted ? MERGEPAINT : SRCPAINT);
        wellDC.SetBkColor(colors[i]);
        maskDC.BitBlt(0, 0, m_cx, m_cy, &wellDC, 0, 0, rop);
    }
    maskDC.SelectObject(oldMask);
    wellDC.SelectObject(oldWell);
}

void ToolBarImages::DrawButton(CDC* pDC, const CRect& rect, UINT nStyle, int iImage, CSize sizeImage)
{
    const int x = rect.left, y = rect.top, cx = rect.Width(), cy = rect.Height();
    bool pushed = nStyle & (TBBS_PRESSED | TBBS_CHECKED);
    bool dithered = (nStyle & (TBBS_CHECKED | TBBS_INDETERMINATE)) && !(nStyle & TBBS_PRESSED);
    CBrush& shadow = m_shadow.Current();
    CBrush& highlight = m_highlight.Current();
    CBrush& frame = m_frame.Current();
    fill(pDC, m_face.Current(), x, y, cx, cy);
    // The frame leaves the four corner pixels out, which rounds the button.
    fill(pDC, frame, x + 1, y, cx - 2, 1);
    fill(pDC, frame, x + 1, y + cy - 1, cx - 2, 1);
    fill(pDC, frame, x, y + 1, 1, cy - 2);
    fill(pDC, frame, x + cx - 1, y + 1, 1, cy - 2);
    if (dithered)
        DrawDither(pDC, x + 2, y + 2, cx - 3, cy - 3);
    if (pushed) {
        fill(pDC, shadow, x + 1, y + 1, cx - 2, 1);
        fill(pDC, shadow, x + 1, y + 1, 1, cy - 2);
    } else {
        fill(pDC, highlight, x + 1, y + 1, cx - 3, 1);
        fill(pDC, highlight, x + 1, y + 1, 1, cy - 3);
        fill(pDC, shadow, x + 1, y + cy - 2, cx - 2, 1);
        fill(pDC, shadow, x + 2, y + cy - 3, cx - 3, 1);
        fill(pDC, shadow, x + cx - 2, y + 1, 1, cy - 2);
        fill(pDC, shadow, x + cx - 3, y + 2, 1, cy - 3);
    }
    if (!IsLoaded() || sizeImage.cx <= 0 || iImage < 0 || iImage >= m_cx / sizeImage.cx)
        return;
    int left = x + (cx - sizeImage.cx) / 2 + (pushed ? 1 : 0);
    int top = y + (cy - sizeImage.cy) / 2 + (pushed ? 1 : 0);
    // An image (with its embossed copy) larger than its button stays in it.
    bool fits = left >= x && top >= y && left + sizeImage.cx + 1 <= rect.right && top + sizeImage.cy + 1 <= rect.bottom;
    int saved = fits ? 0 : pDC->SaveDC();
    if (!fits)
        pDC->IntersectClipRect(&rect);
    DrawImage(pDC, left, top, nStyle, dithered, iImage, sizeImage);
    if (!fits)
        pDC->RestoreDC(saved);
}

void ToolBarImages::SetButtonSize(CSize sizeButton)
{
    CSize inside(sizeButton.cx - 3, sizeButton.cy - 3);
    if (m_dither.m_hObject && m_sizeDither == inside)
        return;
    m_dither.DeleteObject();
    MakeDither(m_dither, inside);
    m_sizeDither = inside;
}

void ToolBarImages::MakeDither(CBitmap& dither, CSize size)
{
    if (size.cx <= 0 || size.cy <= 0 || !dither.CreateBitmap(size.cx, size.cy, 1, 1, nullptr))
        return;
    // Every other pixel, the first one of the first row left out.
    CDC ditherDC;
    ditherDC.CreateCompatibleDC(nullptr);
    CBitmap* old = ditherDC.SelectObject(&dither);
    ditherDC.PatBlt(0, 0, size.cx, size.cy, WHITENESS);
    for (int row = 0; row < size.cy; ++row) {
        for (int column = 1 - row % 2; column < size.cx; column += 2)
            ditherDC.PatBlt(column, row, 1, 1, BLACKNESS);
    }
    ditherDC.SelectObject(old);
}

void ToolBarImages::DrawDither(CDC* pDC, int x, int y, int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return;
    // Buttons of another size than the one set get a dither of their own.
    CBitmap own;
    CBitmap* dither = &m_dither;
    if (!m_dither.m_hObject || m_sizeDither != CSize(cx, cy)) {
        MakeDither(own, CSize(cx, cy));
        dither = &own;
    }
    CBitmap* old = m_sourceDC.SelectObject(dither);
    CBrush* oldBrush = pDC->SelectObject(&m_highlight.Current());
    takeMonochromeAsIs(pDC);
    pDC->BitBlt(x, y, cx, cy, &m_sourceDC, 0, 0, BrushWhereBlack);
    pDC->SelectObject(oldBrush);
    m_sourceDC.SelectObject(old);
}

void ToolBarImages::DrawImage(CDC* pDC, int x, int y, UINT nStyle, bool bDithered, int iImage, CSize sizeImage)
{
    const int sourceX = iImage * sizeImage.cx;
    const int cx = sizeImage.cx;
    const int cy = std::min<int>(sizeImage.cy, m_cy);
    takeMonochromeAsIs(pDC);
    if (nStyle & TBBS_DISABLED) {
        // Embossed: the drawing's shape in highlight, one pixel down and to
        // the right, under the same shape in shadow.
        CBitmap* old = m_sourceDC.SelectObject(&m_groundMask);
        CBrush* oldBrush = pDC->SelectObject(&m_highlight.Current());
        pDC->BitBlt(x + 1, y + 1, cx, cy, &m_sourceDC, sourceX, 0, BrushWhereBlack);
        pDC->SelectObject(&m_shadow.Current());
        pDC->BitBlt(x, y, cx, cy, &m_sourceDC, sourceX, 0, BrushWhereBlack);
        pDC->SelectObject(oldBrush);
        m_sourceDC.SelectObject(old);
        return;
    }
    CBitmap* old = m_sourceDC.SelectObject(&m_well);
    if (bDithered) {
        // The face of the image lets the dithered ground show: the image
        // goes only where its mask is black.
        pDC->BitBlt(x, y, cx, cy, &m_sourceDC, sourceX, 0, SRCINVERT);
        m_sourceDC.SelectObject(&m_faceMask);
        pDC->BitBlt(x, y, cx, cy, &m_sourceDC, sourceX, 0, SRCAND);
        m_sourceDC.SelectObject(&m_well);
        pDC->BitBlt(x, y, cx, cy, &m_sourceDC, sourceX, 0, SRCINVERT);
    } else {
        pDC->BitBlt(x, y, cx, cy, &m_sourceDC, sourceX, 0, SRCCOPY);
    }
    m_sourceDC.SelectObject(old);
}

}
