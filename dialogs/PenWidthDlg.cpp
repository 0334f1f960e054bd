/*
 * Lets the user settle m_nWidth by preset, scroll bar or typing. The caller sets m_bMarker and
 * m_nWidth first; m_bMarker picks the caption and which of a preset's two widths counts. OnHScroll
 * keeps the member, the bar and the edit box in step.
 */
#include "dialogs/PenWidthDlg.h"

#include "dialogs/ScrollStep.h"
#include "platform/framework/CDataExchange.h"
#include "res/resource.h"

#include <cstdio>

BEGIN_MESSAGE_MAP(CPenWidthDlg, CDialog)
ON_COMMAND(IDC_WIDTH_THIN, OnThin)
ON_COMMAND(IDC_WIDTH_MEDIUM, OnMedium)
ON_COMMAND(IDC_WIDTH_THICK, OnThick)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

namespace {

constexpr int kMinWidth = 1;
constexpr int kMaxWidth = 64;
constexpr int kWidthPage = 2;
constexpr LPCSTR kMarkerCaption = "マーカーの太さ";

}

CPenWidthDlg::CPenWidthDlg(CWnd* pParent)
    : CDialog(IDD_PEN_WIDTH, pParent)
{
}

void CPenWidthDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WIDTH_SCROLL, m_sbWidth);
    DDX_Text(pDX, IDC_WIDTH, m_nWidth);
    // Must directly follow the DDX_Text of the same field, so that a refused number puts the focus
    // back there.
    DDV_MinMaxUInt(pDX, m_nWidth, kMinWidth, kMaxWidth);
}

BOOL CPenWidthDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_sbWidth.SetScrollRange(kMinWidth, kMaxWidth, TRUE);
    m_sbWidth.SetScrollPos(m_nWidth, TRUE);
    if (m_bMarker)
        SetWindowText(kMarkerCaption);
    return TRUE;
}

void CPenWidthDlg::EndWithPreset(UINT nPenWidth, UINT nMarkerWidth)
{
    // What was typed is not read: the preset is the answer.
    m_nWidth = m_bMarker ? nMarkerWidth : nPenWidth;
    EndDialog(IDOK);
}

void CPenWidthDlg::OnThin()
{
    EndWithPreset(1, 5);
}

void CPenWidthDlg::OnMedium()
{
    // Gives 3 for the pen and 9 for the marker.
    EndWithPreset(3, 9);
}

void CPenWidthDlg::OnThick()
{
    EndWithPreset(5, 13);
}

void CPenWidthDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A page left from 2 gives 0, which is held at 1.
    int nWidth = ScrolledValue(m_nWidth, nSBCode, nPos, { kMinWidth, kMaxWidth, kWidthPage });
    m_nWidth = static_cast<UINT>(nWidth);
    m_sbWidth.SetScrollPos(nWidth, TRUE);
    // Ample room, as the clamped width has at most two digits.
    char szWidth[8];
    std::snprintf(szWidth, sizeof szWidth, "%d", nWidth);
    GetDlgItem(IDC_WIDTH)->SetWindowText(szWidth);
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}
