// The main frame: ORVEN's one window of its own, the tool strip, and the
// owner of everything the program keeps for the length of a run (the
// settings, the current tool, the strip layout and the eraser and
// whiteboard windows). Every feature of the program is a member here; the
// sources of a feature live in the folder that owns it (frame/, strip/,
// ink/) and all of them share this declaration.
#pragma once

#include "ink/EraserWnd.h"
#include "ink/WBView.h"
#include "platform/framework/CCmdUI.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CPalette.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CToolBar.h"
#include "platform/framework/CWordArray.h"

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

protected:
    // Window messages of the frame itself.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();

    // Mouse input: strokes, the strip click, the right button and cursors.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    // Commands of the strip and their button states.
    afx_msg void OnPenMode();
    afx_msg void OnUpdatePenMode(CCmdUI* pCmdUI);
    afx_msg void ClearScreen();
    afx_msg void OnPenColor();
    afx_msg void OnPenWidth();
    afx_msg void OnOperation();
    afx_msg void OnUpdateOperation(CCmdUI* pCmdUI);
    afx_msg void OnEraser();
    afx_msg void OnUpdateEraser(CCmdUI* pCmdUI);
    afx_msg void OnSaveScreen();
    afx_msg void OnCutOut();
    afx_msg void OnPageForward();
    afx_msg void OnPageBack();
    afx_msg void OnWhiteboard();
    afx_msg void OnPrintScreen();
    afx_msg void OnMarker();
    afx_msg void OnUpdateMarker(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    friend class MainFrameProbe; // the program's tests look at the state

    // Settings file (frame/Settings.cpp).
    void LoadSettings();
    // FALSE, after telling the user, when the file could not be written.
    BOOL SaveSettings();

    // Strip layout and placement (strip/StripLayout.cpp).
    void LayoutNormalStrip();
    void LayoutPenStrip();
    void PlaceStrip();
    void CalcStripRect();
    void PostStripCommand(int16_t x);

    // Tools and cursors (ink/PenMode.cpp).
    void ToggleEraser();
    void SetToolCursor();
    void RestoreCursor();

    // Strokes (ink/Strokes.cpp).
    void MakeStrokePen(int16_t nWidth, COLORREF crColor);
    void EraseSquare(POINT ptScreen);
    void DrawSegment(POINT ptScreen);

    // Whiteboard and page turning (ink/Whiteboard.cpp, ink/PageTurn.cpp).
    void ShowWhiteboard();
    void TurnPage(BOOL bForward);
    void Recapture();

    // Cut-out selection (capture/CutOut.cpp).
    void DrawCutBand();
    void MoveCutBand(CPoint ptScreen);
    void RunCutoutDialog(CPoint ptScreen);
    void CancelCutOut();

    // Screen capture and bitmap files (capture/ScreenCapture.cpp,
    // capture/SaveScreen.cpp).
    HGLOBAL CaptureScreen();
    CPalette* CreateSystemPalette(CDC* pDC, int nDefaultEntries);
    BOOL SaveScreen();

    // Printing the screen (capture/PrintScreen.cpp).
    BOOL PrintScreen();

    int16_t m_cxScreen = 0;
    int16_t m_cyScreen = 0;
    BOOL m_bPenMode = FALSE;
    BOOL m_bDrawing = FALSE;
    BOOL m_bCutMode = FALSE;
    int16_t m_nPenWidth = 0;
    BOOL m_bMarker = FALSE;
    int16_t m_nMarkerWidth = 0;
    COLORREF m_crPenColor = 0;
    COLORREF m_acrCustomColors[16] = {};
    CPoint m_ptLast;
    CPen m_pen;
    int16_t m_cyStrip = 0;
    int16_t m_nStripButtons = 0;
    BOOL m_bWhiteboard = FALSE;
    BOOL m_bRButton = FALSE;
    BOOL m_bToolEraseMode = FALSE;
    uint16_t m_wStartButtons = 0;
    uint16_t m_wPenButtons = 0;
    BOOL m_bStripShown = FALSE;
    uint16_t m_nPoint = 0;
    int16_t m_nPosition = 0;
    CRect m_rcStrip;
    BOOL m_bEraser = FALSE;
    uint16_t m_nCursorId = 0;
    CWordArray m_awButtonIds;
    CEraserWnd m_wndEraser;
    CWBView m_wndWhiteboard;
    CPoint m_ptCutAnchor;
    BOOL m_bBandShown = FALSE;
    BOOL m_bClipboardCopy = FALSE;
    CToolBar m_wndToolBar;
};
