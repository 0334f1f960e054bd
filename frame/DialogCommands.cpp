// The commands that open the program's dialogs on the frame's settings:
// the operation dialog, the pen width and the pen colour. Each dialog
// works on copies; what it confirms is stored back here.
#include "dialogs/OperationDlg.h"
#include "dialogs/PenWidthDlg.h"
#include "frame/MainFrame.h"
#include "platform/framework/CColorDialog.h"

#include <algorithm>

void CMainFrame::OnOperation()
{
    if (m_bPenMode)
        return;

    COperationDlg dlg;
    dlg.m_nPoint = static_cast<int16_t>(m_nPoint);
    dlg.m_bRButton = m_bRButton;
    dlg.m_nPosition = static_cast<UINT>(m_nPosition);
    dlg.m_wStartButtons = m_wStartButtons;
    dlg.m_wPenButtons = m_wPenButtons;
    dlg.m_cxScreen = m_cxScreen;
    dlg.m_bToolEraseMode = m_bToolEraseMode;
    dlg.m_bClipboardCopy = m_bClipboardCopy;

    int nResult = dlg.DoModal();
    if (nResult == COperationDlg::IDR_MINIMIZE) {
        ShowWindow(SW_MINIMIZE);
        return;
    }

    m_nPoint = static_cast<uint16_t>(dlg.m_nPoint);
    m_bRButton = dlg.m_bRButton;
    m_wStartButtons = dlg.m_wStartButtons;
    m_wPenButtons = dlg.m_wPenButtons;
    m_nPosition = static_cast<int16_t>(dlg.m_nPosition);
    m_bToolEraseMode = dlg.m_bToolEraseMode;
    m_bClipboardCopy = dlg.m_bClipboardCopy;

    switch (nResult) {
    case COperationDlg::IDR_SAVE_SETTINGS:
        SaveSettings();
        LayoutNormalStrip();
        break;
    case COperationDlg::IDR_CONFIRM:
        LayoutNormalStrip();
        break;
    case IDOK:
        // Settings that could not be written are not given up by ending:
        // the user has been told and decides again.
        if (dlg.m_bSaveOnExit && !SaveSettings())
            break;
        PostMessage(WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void CMainFrame::OnPenWidth()
{
    CPenWidthDlg dlg;
    dlg.m_bMarker = m_bMarker;
    dlg.m_nWidth = static_cast<UINT>(m_bMarker ? m_nMarkerWidth : m_nPenWidth);

    if (dlg.DoModal() == IDOK) {
        if (m_bMarker)
            m_nMarkerWidth = static_cast<int16_t>(dlg.m_nWidth);
        else
            m_nPenWidth = static_cast<int16_t>(dlg.m_nWidth);
        if (m_bEraser)
            ToggleEraser();
    }
    // A modal dialog took the capture away with the frame's input.
    if (m_bPenMode)
        Recapture();
}

void CMainFrame::OnPenColor()
{
    CColorDialog dlg(m_crPenColor);
    std::copy(std::begin(m_acrCustomColors), std::end(m_acrCustomColors), CColorDialog::clrSavedCustom);

    if (dlg.DoModal() == IDOK) {
        m_crPenColor = dlg.GetColor();
        std::copy(std::begin(CColorDialog::clrSavedCustom), std::end(CColorDialog::clrSavedCustom),
            m_acrCustomColors);
        if (m_bEraser)
            ToggleEraser();
    }
    // A modal dialog took the capture away with the frame's input.
    if (m_bPenMode)
        Recapture();
}
