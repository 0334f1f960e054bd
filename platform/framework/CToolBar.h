// A tool bar: a row of buttons showing 16 x 15 images of one bitmap, and
// separators. Geometry: buttons 24 x 22; element 0 starts m_cxLeftBorder
// (8) pixels from the bar's left edge and m_cyTopBorder pixels below its
// top edge; each element overlaps the next by one pixel, so the next
// element starts 23 pixels after a button and w - 1 after a separator of
// width w (the image value of a separator is its width). Pressing a button
// with the mouse shows it pressed while the mouse stays over it; releasing
// it there sends WM_COMMAND with its id to the owner (the parent frame).
// Element states come from the frame's command updates when the task is
// idle (CCmdUI::Enable gives TBBS_DISABLED, SetCheck TBBS_CHECKED).
#pragma once

#include "platform/framework/CControlBar.h"
#include "platform/framework/CommandRoutes.h"
#include "platform/framework/ToolBarImages.h"

#include <vector>

class CToolCmdUI;

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);

    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // The bar's height; the buttons stand centred in what the border
    // lines leave (with a bottom border line and 24 pixels: 1 pixel below
    // the top edge).
    void SetHeight(int cyHeight);

    // Loads the image strip, replacing black, dark grey (128, 128, 128),
    // light grey (192, 192, 192) and white by the system colours of button
    // text, shadow, face and highlight. FALSE when there is no such bitmap.
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource);
    // The elements: ID_SEPARATOR gives an 8-pixel separator, every other id
    // a button with the next image. With lpIDArray NULL, nIDCount empty
    // separators. FALSE when nIDCount is negative.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const; // -1 when no element has the id
    UINT GetItemID(int nIndex) const;
    // In the bar's client coordinates; empty for an index out of range.
    virtual void GetItemRect(int nIndex, LPRECT lpRect) const;

    // Style is TBBS_BUTTON or TBBS_SEPARATOR with the state bits
    // (TBBS_CHECKED, TBBS_DISABLED, TBBS_PRESSED); iImage is a button's
    // image or a separator's width. SetButtonInfo replaces all three of an
    // element at once and redraws it.
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CSize GetButtonSize() const { return m_sizeButton; }
    CSize GetImageSize() const { return m_sizeImage; }
    int GetImageCount() const { return m_nImages; }
    // The element under a point of the client area, or -1.
    int HitTest(CPoint point) const;

    // The window class of tool bars.
    static LPCSTR PASCAL ClassName();

protected:
    void DoPaint(CDC* pDC) override;
    void DrawElement(CDC* pDC, int nIndex);
    void InvalidateElement(int nIndex);

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnSysColorChange();

    DECLARE_MESSAGE_MAP()

private:
    struct Element {
        UINT nID = 0;
        UINT nStyle = TBBS_SEPARATOR;
        int iImage = 8;
    };
    friend class CToolCmdUI;

    void setStyle(int nIndex, UINT nStyle);
    // The element at an index, NULL for an index out of range.
    Element* elementAt(int nIndex)
    {
        const auto index = static_cast<unsigned>(nIndex);
        return index < static_cast<unsigned>(GetCount()) ? &m_elements[index] : nullptr;
    }
    // What a command update sets: not a change that calls for a full pass.
    void showUpdate(int nIndex, UINT nStyle);
    void showUpdate(int nIndex, Element& element, UINT nStyle)
    {
        if (element.nStyle == nStyle)
            return;
        element.nStyle = nStyle;
        InvalidateElement(nIndex);
    }
    void cancelTracking();
    // The idle updates of the elements from `first` on, asking their routes.
    void updateElements(CToolCmdUI& state, CFrameWnd* pTarget, BOOL bDisableIfNoHndler, size_t first);
    void updateElement(
        CToolCmdUI& state, CFrameWnd* pTarget, BOOL bDisableIfNoHndler, size_t index, const afx::CommandRoute& route);

    std::vector<Element> m_elements;
    afx::CommandRoutes m_routes; // of the elements' commands, for the idle updates
    unsigned m_nElementChanges = 0; // elements or styles changed other than by the idle updates
    CSize m_sizeButton { 24, 22 };
    CSize m_sizeImage { 16, 15 };
    int m_cyHeight = 0; // 0: from the button height and the borders

    afx::ToolBarImages m_images;
    int m_nImages = 0;

    int m_iButtonCapture = -1; // the button being pressed with the mouse
};
