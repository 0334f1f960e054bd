// The two button layouts of the strip, chosen by the start-up and
// pen-mode masks, and the strip's place on the screen.
#include "frame/MainFrame.h"
#include "res/resource.h"
#include "strip/StripGeometry.h"

namespace {

struct StripButton {
    UINT nID;
    int iImage;
};

// Entries 0 to 2 always show; entry 3 + b shows when bit b of the
// start-up mask is set.
constexpr StripButton kNormalButtons[] = {
    { ID_OPERATION, 0 },
    { ID_PEN_MODE, 1 },
    { ID_APP_ABOUT, 6 },
    { ID_PEN_WIDTH, 3 },
    { ID_PEN_COLOR, 4 },
    { ID_EDIT_CLEAR_ALL, 5 },
    { ID_SAVE_SCREEN, 9 },
    { ID_PRINT_SCREEN, 10 },
    { ID_CUT_OUT, 11 },
};
constexpr int kNormalOptional = 6;

// Entry 0 always shows; entry 1 + b shows when bit b of the pen-mode mask
// is set.
constexpr StripButton kPenButtons[] = {
    { ID_PEN_MODE, 8 },
    { ID_MARKER, 14 },
    { ID_ERASER, 2 },
    { ID_PEN_WIDTH, 3 },
    { ID_PEN_COLOR, 4 },
    { ID_EDIT_CLEAR_ALL, 5 },
    { ID_WHITEBOARD, 7 },
    { ID_SAVE_SCREEN, 9 },
    { ID_PRINT_SCREEN, 10 },
    { ID_CUT_OUT, 11 },
    { ID_PAGE_FORWARD, 12 },
    { ID_PAGE_BACK, 13 },
};
constexpr int kPenOptional = 11;

constexpr int kElementCount = 13;
constexpr int kWideSeparator = 23;

constexpr int kParkedPlace = -16;
constexpr int kParkedSize = 16;

void setButton(CToolBar& toolBar, int nIndex, const StripButton& button)
{
    toolBar.SetButtonInfo(nIndex, button.nID, TBBS_BUTTON, button.iImage);
}

}

void CMainFrame::LayoutNormalStrip()
{
    setButton(m_wndToolBar, 0, kNormalButtons[0]);
    setButton(m_wndToolBar, 2, kNormalButtons[1]);

    int next = 3;
    for (int bit = 0; bit < kNormalOptional; ++bit) {
        if (m_wStartButtons & (1u << bit))
            setButton(m_wndToolBar, next++, kNormalButtons[3 + bit]);
    }
    setButton(m_wndToolBar, next, kNormalButtons[2]);
    m_wndToolBar.SetButtonInfo(next + 1, ID_SEPARATOR, TBBS_SEPARATOR, kWideSeparator);

    m_nStripButtons = static_cast<int16_t>(next - 1);
    PlaceStrip();
}

void CMainFrame::LayoutPenStrip()
{
    setButton(m_wndToolBar, 0, kPenButtons[0]);
    m_awButtonIds.SetSize(0);
    m_awButtonIds.Add(static_cast<WORD>(kPenButtons[0].nID));

    int next = 2;
    for (int bit = 0; bit < kPenOptional; ++bit) {
        if (m_wPenButtons & (1u << bit)) {
            const StripButton& button = kPenButtons[1 + bit];
            setButton(m_wndToolBar, next++, button);
            m_awButtonIds.Add(static_cast<WORD>(button.nID));
        }
    }
    if (next < kElementCount)
        m_wndToolBar.SetButtonInfo(next, ID_SEPARATOR, TBBS_SEPARATOR, kWideSeparator);

    m_nStripButtons = static_cast<int16_t>(next - 2);
    PlaceStrip();
}

void CMainFrame::CalcStripRect()
{
    auto width = static_cast<int16_t>(strip::stripWidth(m_nStripButtons));

    // Pushed left only as far as it takes to end at the screen's right
    // edge; a negative position stays as it is.
    int16_t x = m_nPosition;
    auto xLimit = static_cast<int16_t>(m_cxScreen - width);
    if (xLimit < x)
        x = xLimit;

    int16_t y = m_nPoint == 0 ? int16_t(0) : static_cast<int16_t>(m_cyScreen - m_cyStrip);

    m_rcStrip = CRect(x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + m_cyStrip));
}

void CMainFrame::PlaceStrip()
{
    CalcStripRect();
    if (m_bStripShown) {
        m_wndToolBar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        SetWindowPos(&wndTopMost, m_rcStrip.left, m_rcStrip.top, m_rcStrip.Width(), m_cyStrip, SWP_SHOWWINDOW);
    } else {
        // Shown and topmost still, but out of sight and out of reach.
        SetWindowPos(&wndTopMost, kParkedPlace, kParkedPlace, kParkedSize, kParkedSize, SWP_SHOWWINDOW);
    }
}
