// A bar of elements along an edge of a frame (the tool bar). It paints its
// background and border lines, and when the task is idle asks its frame
// for the state of its elements.
#pragma once

#include "platform/framework/CWnd.h"

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    int GetCount() const { return m_nCount; }
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle);

    // The bar's extent when laid out along an edge (bHorz) of its frame.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

    // A bar that is a member of its frame keeps FALSE; TRUE makes the bar
    // delete itself when its window is gone.
    BOOL m_bAutoDelete = FALSE;

    // Border widths inside the bar's window.
    int m_cxLeftBorder = 8;
    int m_cyTopBorder = 3;
    int m_cyBottomBorder = 3;

protected:
    // Draws the background and the border lines; bars draw their elements
    // over it.
    virtual void DoPaint(CDC* pDC);
    // The area inside the border lines.
    void CalcInsideRect(CRect& rect) const;
    void PostNcDestroy() override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DWORD m_dwStyle = 0; // CBRS_ styles
    int m_nCount = 0;

    DECLARE_MESSAGE_MAP()
};
