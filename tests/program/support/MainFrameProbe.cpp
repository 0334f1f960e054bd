/*
 * Gives tests a view into the running program's main frame: the frame is found by its window
 * title, and its state is copied out into plain values that can be compared. A probe holds a
 * reference and reads the frame live, while a snapshot or an element list stays as it was when
 * taken. A probe must therefore not be used once the frame is gone.
 */
#include "tests/program/support/MainFrameProbe.h"

#include <gtest/gtest.h>
#include <stdexcept>

CMainFrame* MainFrameProbe::find()
{
    HWND hWnd = ::FindWindow(NULL, "ORVEN");
    // The cast gives null for a window object of another class, so callers see that case and a
    // missing window alike.
    return hWnd ? dynamic_cast<CMainFrame*>(AfxFindAttachedWindow(hWnd)) : nullptr;
}

MainFrameProbe MainFrameProbe::running()
{
    CMainFrame* pFrame = find();
    if (!pFrame) {
        // The failure is recorded first; the throw then ends the step, since there is no frame to
        // refer to.
        ADD_FAILURE() << "ORVEN's strip is not there";
        throw std::runtime_error("ORVEN is not running");
    }
    return MainFrameProbe(*pFrame);
}

FrameSnapshot MainFrameProbe::snapshot() const
{
    const CMainFrame& f = m_frame;
    FrameSnapshot s;
    s.cxScreen = f.m_cxScreen;
    s.cyScreen = f.m_cyScreen;
    s.penMode = f.m_bPenMode;
    s.drawing = f.m_bDrawing;
    s.cutMode = f.m_bCutMode;
    s.penWidth = f.m_nPenWidth;
    s.marker = f.m_bMarker;
    s.markerWidth = f.m_nMarkerWidth;
    s.penColor = f.m_crPenColor;
    for (int i = 0; i < 16; ++i)
        s.customColors[i] = f.m_acrCustomColors[i];
    s.penHeld = f.m_pen.m_hObject != nullptr;
    s.cyStrip = f.m_cyStrip;
    s.stripButtons = f.m_nStripButtons;
    s.whiteboard = f.m_bWhiteboard;
    s.rButton = f.m_bRButton;
    s.toolEraseMode = f.m_bToolEraseMode;
    s.startButtons = f.m_wStartButtons;
    s.penButtons = f.m_wPenButtons;
    s.stripShown = f.m_bStripShown;
    s.point = f.m_nPoint;
    s.position = f.m_nPosition;
    s.rcStrip = { f.m_rcStrip.left, f.m_rcStrip.top, f.m_rcStrip.right, f.m_rcStrip.bottom };
    s.eraser = f.m_bEraser;
    s.cursorId = f.m_nCursorId;
    for (int i = 0; i < f.m_awButtonIds.GetSize(); ++i)
        s.buttonIds.push_back(f.m_awButtonIds.GetAt(i));
    s.bandShown = f.m_bBandShown;
    s.clipboardCopy = f.m_bClipboardCopy;
    return s;
}

ToolBarElement MainFrameProbe::element(int index) const
{
    ToolBarElement e;
    m_frame.m_wndToolBar.GetButtonInfo(index, e.id, e.style, e.image);
    // Drops the pressed, checked and disabled bits, so that layouts compare equal whatever state
    // the buttons are in.
    e.style &= TBBS_SEPARATOR;
    return e;
}

std::vector<ToolBarElement> MainFrameProbe::elements() const
{
    std::vector<ToolBarElement> all;
    for (int i = 0; i < elementCount(); ++i)
        all.push_back(element(i));
    return all;
}
