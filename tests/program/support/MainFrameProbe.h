// A look inside the running ORVEN's main frame for the program's tests:
// every member as a comparable snapshot, and the few operations that no
// input reaches yet (saving the settings, the hit test alone).
#pragma once

#include "frame/MainFrame.h"

#include <array>
#include <vector>

struct FrameSnapshot {
    int16_t cxScreen = 0;
    int16_t cyScreen = 0;
    BOOL penMode = 0;
    BOOL drawing = 0;
    BOOL cutMode = 0;
    int16_t penWidth = 0;
    BOOL marker = 0;
    int16_t markerWidth = 0;
    COLORREF penColor = 0;
    std::array<COLORREF, 16> customColors {};
    bool penHeld = false;
    int16_t cyStrip = 0;
    int16_t stripButtons = 0;
    BOOL whiteboard = 0;
    BOOL rButton = 0;
    BOOL toolEraseMode = 0;
    uint16_t startButtons = 0;
    uint16_t penButtons = 0;
    BOOL stripShown = 0;
    uint16_t point = 0;
    int16_t position = 0;
    std::array<int16_t, 4> rcStrip {};
    BOOL eraser = 0;
    uint16_t cursorId = 0;
    std::vector<WORD> buttonIds;
    BOOL bandShown = 0;
    BOOL clipboardCopy = 0;

    bool operator==(const FrameSnapshot&) const = default;
};

struct ToolBarElement {
    UINT id = 0;
    UINT style = 0;
    int image = 0;
    bool operator==(const ToolBarElement&) const = default;
};

class MainFrameProbe {
public:
    explicit MainFrameProbe(CMainFrame& frame)
        : m_frame(frame)
    {
    }

    // The frame of the running ORVEN (the window titled "ORVEN"), or null.
    static CMainFrame* find();
    // The probe of the running ORVEN; a test without one fails at once.
    static MainFrameProbe running();

    CMainFrame& frame() const { return m_frame; }
    FrameSnapshot snapshot() const;
    HWND hwnd() const { return m_frame.m_hWnd; }
    HWND toolBarHwnd() const { return m_frame.m_wndToolBar.m_hWnd; }
    HWND eraserHwnd() const { return m_frame.m_wndEraser.m_hWnd; }
    HWND whiteboardHwnd() const { return m_frame.m_wndWhiteboard.m_hWnd; }
    CToolBar& toolBar() { return m_frame.m_wndToolBar; }

    int elementCount() const { return m_frame.m_wndToolBar.GetCount(); }
    ToolBarElement element(int index) const;
    std::vector<ToolBarElement> elements() const;

    BOOL saveSettings() { return m_frame.SaveSettings(); }
    // The whole-screen snapshot and save, called as their command calls them.
    HGLOBAL captureScreen() { return m_frame.CaptureScreen(); }
    BOOL saveScreen() { return m_frame.SaveScreen(); }
    void postStripCommand(int16_t x) { m_frame.PostStripCommand(x); }

    // Settings the dialogs will change, for cases that need them now.
    void setPenWidth(int16_t width) { m_frame.m_nPenWidth = width; }
    void setMarkerWidth(int16_t width) { m_frame.m_nMarkerWidth = width; }
    void setPenColor(COLORREF color) { m_frame.m_crPenColor = color; }

private:
    CMainFrame& m_frame;
};
