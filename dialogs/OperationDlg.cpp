/*
 * Keeps the button choices in two forms: the masks the caller hands over, and one BOOL per check
 * box for the data exchange. OnInitDialog spreads the masks over the BOOLs and shows them,
 * EndWithResult reads the controls back, and OnDestroy packs the BOOLs into masks again. The
 * caller has to set the masks and m_cxScreen before the window exists, since OnInitDialog uses
 * them.
 */
#include "dialogs/OperationDlg.h"

#include "dialogs/ScrollStep.h"
#include "platform/framework/CDataExchange.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(COperationDlg, CDialog)
ON_COMMAND(IDC_CONFIRM, OnConfirm)
ON_COMMAND(IDC_SAVE_SETTINGS, OnSaveSettings)
ON_COMMAND(IDC_MINIMIZE, OnMinimize)
ON_WM_HSCROLL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

enum class Mask { Start, Pen };

// Which check box shows which bits of which mask.
struct MaskBox {
    Mask mask;
    // With several bits, one set bit is enough to check the box, and a checked box sets them all.
    uint16_t bits;
    BOOL COperationDlg::* member;
};

// Both conversions walk this table, so a bit without a row here is lost when the masks are
// rebuilt. Pen mask 515 (512 + 2 + 1) checks page, eraser and marker, and comes back as 1539 with
// 1024 added.
const MaskBox kMaskBoxes[] = {
    { Mask::Start, 1, &COperationDlg::m_bStartBtnWidth },
    { Mask::Start, 2, &COperationDlg::m_bStartBtnColor },
    { Mask::Start, 4, &COperationDlg::m_bStartBtnClear },
    { Mask::Start, 8, &COperationDlg::m_bStartBtnSave },
    { Mask::Start, 16, &COperationDlg::m_bStartBtnPrint },
    { Mask::Start, 32, &COperationDlg::m_bStartBtnCut },
    { Mask::Pen, 1, &COperationDlg::m_bPenBtnMarker },
    { Mask::Pen, 2, &COperationDlg::m_bPenBtnEraser },
    { Mask::Pen, 4, &COperationDlg::m_bPenBtnWidth },
    { Mask::Pen, 8, &COperationDlg::m_bPenBtnColor },
    { Mask::Pen, 16, &COperationDlg::m_bPenBtnClear },
    { Mask::Pen, 32, &COperationDlg::m_bPenBtnWhiteboard },
    { Mask::Pen, 64, &COperationDlg::m_bPenBtnSave },
    { Mask::Pen, 128, &COperationDlg::m_bPenBtnPrint },
    { Mask::Pen, 256, &COperationDlg::m_bPenBtnCut },
    // One check box for both page-turning buttons.
    { Mask::Pen, 512 | 1024, &COperationDlg::m_bPenBtnPage },
};

// The normal strip always has this bit in a mask written by the dialog.
constexpr uint16_t kStartAlways = 64;

constexpr int kPositionPage = 24;

}

COperationDlg::COperationDlg(CWnd* pParent)
    : CDialog(IDD_OPERATION, pParent)
{
    m_bPenBtnClear = 0;
    m_bPenBtnColor = 0;
    m_bPenBtnCut = 0;
    m_bToolEraseMode = 0;
    m_bPenBtnEraser = 0;
    m_bPenBtnWidth = 0;
    m_bPenBtnPage = 0;
    m_bPenBtnPrint = 0;
    m_bPenBtnSave = 0;
    m_bPenBtnWhiteboard = 0;
    m_bRButton = 0;
    m_bSaveOnExit = 0;
    m_bStartBtnClear = 0;
    m_bStartBtnColor = 0;
    m_bStartBtnCut = 0;
    m_bStartBtnWidth = 0;
    m_bStartBtnPrint = 0;
    m_bStartBtnSave = 0;
    // DDX_Radio takes -1 as no button chosen.
    m_nPoint = -1;
    m_nPosition = 0;
    m_bClipboardCopy = 0;
    m_bPenBtnMarker = 0;
}

void COperationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_POSITION_SCROLL, m_sbPosition);
    DDX_Check(pDX, IDC_PEN_BTN_CLEAR, m_bPenBtnClear);
    DDX_Check(pDX, IDC_PEN_BTN_COLOR, m_bPenBtnColor);
    DDX_Check(pDX, IDC_PEN_BTN_CUT, m_bPenBtnCut);
    DDX_Check(pDX, IDC_TOOL_ERASE_MODE, m_bToolEraseMode);
    DDX_Check(pDX, IDC_PEN_BTN_ERASER, m_bPenBtnEraser);
    DDX_Check(pDX, IDC_PEN_BTN_WIDTH, m_bPenBtnWidth);
    DDX_Check(pDX, IDC_PEN_BTN_PAGE, m_bPenBtnPage);
    DDX_Check(pDX, IDC_PEN_BTN_PRINT, m_bPenBtnPrint);
    DDX_Check(pDX, IDC_PEN_BTN_SAVE, m_bPenBtnSave);
    DDX_Check(pDX, IDC_PEN_BTN_WHITEBOARD, m_bPenBtnWhiteboard);
    DDX_Check(pDX, IDC_RBUTTON, m_bRButton);
    DDX_Check(pDX, IDC_SAVE_ON_EXIT, m_bSaveOnExit);
    DDX_Check(pDX, IDC_START_BTN_CLEAR, m_bStartBtnClear);
    DDX_Check(pDX, IDC_START_BTN_COLOR, m_bStartBtnColor);
    DDX_Check(pDX, IDC_START_BTN_CUT, m_bStartBtnCut);
    DDX_Check(pDX, IDC_START_BTN_WIDTH, m_bStartBtnWidth);
    DDX_Check(pDX, IDC_START_BTN_PRINT, m_bStartBtnPrint);
    DDX_Check(pDX, IDC_START_BTN_SAVE, m_bStartBtnSave);
    DDX_Radio(pDX, IDC_POINT_TOP, m_nPoint);
    // Has to come before the limit below, which works on the number just read: 5000 typed with
    // m_cxScreen at 1024 becomes 1024.
    DDX_Text(pDX, IDC_POSITION, m_nPosition);
    // The strip placement reads the position as a signed number, so a
    // typed position beyond the screen would put the strip off it; the
    // right edge is as far as it goes.
    if (pDX->m_bSaveAndValidate && m_cxScreen >= 0 && m_nPosition > static_cast<UINT>(m_cxScreen))
        m_nPosition = static_cast<UINT>(m_cxScreen);
    DDX_Check(pDX, IDC_CLIPBOARD_COPY, m_bClipboardCopy);
    DDX_Check(pDX, IDC_PEN_BTN_MARKER, m_bPenBtnMarker);
}

BOOL COperationDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // The base call has run a first exchange, which attaches m_sbPosition; until then the scroll
    // bar object has no window.
    m_sbPosition.SetScrollRange(0, m_cxScreen, TRUE);
    m_sbPosition.SetScrollPos(m_nPosition, TRUE);
    UpdateData(FALSE);

    MasksToCheckBoxes();
    // The BOOLs got their values after the earlier exchanges, so the check boxes need this one to
    // show them.
    UpdateData(FALSE);
    return TRUE;
}

void COperationDlg::MasksToCheckBoxes()
{
    for (const MaskBox& box : kMaskBoxes) {
        uint16_t wMask = box.mask == Mask::Start ? m_wStartButtons : m_wPenButtons;
        // Boxes are only turned on here; a clear bit relies on the 0 from the constructor.
        if (wMask & box.bits)
            this->*box.member = 1;
    }
}

void COperationDlg::CheckBoxesToMasks()
{
    // Starting afresh drops the bits of unchecked boxes: width and clear alone give 64 + 1 + 4 =
    // 69.
    m_wStartButtons = kStartAlways;
    m_wPenButtons = 0;
    for (const MaskBox& box : kMaskBoxes) {
        if (!(this->*box.member))
            continue;
        uint16_t& wMask = box.mask == Mask::Start ? m_wStartButtons : m_wPenButtons;
        wMask |= box.bits;
    }
}

void COperationDlg::EndWithResult(int nResult)
{
    // Entries are read while the controls still exist; if one is refused, the dialog stays open.
    if (UpdateData(TRUE))
        EndDialog(nResult);
}

void COperationDlg::OnConfirm()
{
    EndWithResult(IDR_CONFIRM);
}

void COperationDlg::OnSaveSettings()
{
    EndWithResult(IDR_SAVE_SETTINGS);
}

void COperationDlg::OnMinimize()
{
    EndDialog(IDR_MINIMIZE);
}

void COperationDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // The result stays within the range, so the cast below gets no negative number: a page left
    // from 10 gives -14, which becomes 0.
    int nPosition = ScrolledValue(m_nPosition, nSBCode, nPos, { 0, m_cxScreen, kPositionPage });
    m_nPosition = static_cast<UINT>(nPosition);
    m_sbPosition.SetScrollPos(nPosition, TRUE);
    SetDlgItemInt(IDC_POSITION, m_nPosition, FALSE);
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

void COperationDlg::OnDestroy()
{
    CDialog::OnDestroy();
    // Uses the BOOLs, not the controls, so after OnMinimize the masks reflect the last exchange
    // rather than later clicks.
    CheckBoxesToMasks();
}
