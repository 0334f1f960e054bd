// The print dialog ("印刷") and the print set-up dialog ("プリンタの設定"),
// laid out in dialog units and run by the dialog manager.
#include "platform/commdlg/CommDlg.h"
#include "platform/commdlg/PrintChoice.h"
#include "platform/controls/Dialog.h"
#include "platform/kernel/Kernel.h"
#include "platform/printer/PageSetup.h"

#include <string>
#include <unordered_map>

namespace commdlg {

namespace {

    // For labels and group boxes, which the procedures never look up.
    constexpr int16_t NoId = -1;
    // Also heads the message box for a bad number, whichever of the two dialogs asked for it.
    constexpr const char* Title = "印刷";
    constexpr const char* SetupTitle = "プリンタの設定";

    // Adds the two styles that each control here needs, so the layouts list only what sets a
    // control apart. Position and size are in dialog units.
    kernel::DialogItemTemplate control(
        const char* className, const char* text, int16_t id, DWORD style, int16_t x, int16_t y, int16_t cx, int16_t cy)
    {
        return { className, text, id, DWORD(style | WS_CHILD | WS_VISIBLE), 0, x, y, cx, cy };
    }

    kernel::DialogTemplate dialogFrame(const char* caption, int16_t cx, int16_t cy)
    {
        kernel::DialogTemplate frame;
        frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        frame.caption = caption;
        frame.cx = cx;
        frame.cy = cy;
        return frame;
    }

    // The dialog of each window and what it edits, from WM_INITDIALOG on.
    std::unordered_map<HWND, PrintChoice*>& openDialogs()
    {
        // The map holds plain pointers and owns nothing; each record belongs to the caller waiting
        // in runDialog. Both procedures use this one map, and a set-up dialog opened from the
        // print dialog has its own entry under its own window.
        static std::unordered_map<HWND, PrintChoice*> dialogs;
        return dialogs;
    }

    PrintChoice* choiceOf(HWND dialog)
    {
        // Uses find rather than [], which would add an empty entry for an unknown window. Null
        // means the dialog has not had WM_INITDIALOG yet or is already gone.
        auto found = openDialogs().find(dialog);
        return found == openDialogs().end() ? nullptr : found->second;
    }

    // Runs either dialog to its end. The layout and the choice are passed by address, which holds
    // because the call is modal: the caller's objects, temporaries included, live until it
    // returns.
    bool runDialog(HWND owner, const kernel::DialogTemplate& layout, DLGPROC procedure, PrintChoice& choice)
    {
        controls::DialogRequest request;
        request.instance = GetCurrentInstance();
        request.dialogTemplate = &layout;
        request.owner = owner ? owner : GetActiveWindow();
        request.procedure = procedure;
        // Comes back as the lParam of WM_INITDIALOG, where the procedure files it under the
        // window.
        request.parameter = reinterpret_cast<LPARAM>(&choice);
        request.placement = controls::DialogPlacement::CentredOnScreen;
        // Any other result, a dialog that could not be run included, counts as not confirmed.
        return controls::Dialog::runModal(request) == IDOK;
    }

    // A number typed into an edit control, if it is one within the bounds;
    // else says what is allowed and puts the focus there.
    bool readNumber(HWND dialog, int id, int low, int high, const char* what, int& value)
    {
        // Stays FALSE for an empty field or text that is no number, which tells such input from a
        // typed 0. The last argument of FALSE asks for an unsigned number.
        BOOL translated = FALSE;
        const UINT number = GetDlgItemInt(dialog, id, &translated, FALSE);
        if (translated && int(number) >= low && int(number) <= high) {
            // Written only when the number is accepted, so a refused entry leaves the caller's
            // value as it was.
            value = int(number);
            return true;
        }
        const std::string text
            = std::string(what) + "には " + std::to_string(low) + " から " + std::to_string(high) + " までの数を入力してください。";
        MessageBox(dialog, text.c_str(), Title, MB_OK | MB_ICONEXCLAMATION);
        HWND edit = GetDlgItem(dialog, id);
        // Sent after the message box has closed, so that the edit control ends up with the focus.
        // Unlike a bare SetFocus, WM_NEXTDLGCTL lets the dialog manager select the text and keep
        // the default button right.
        SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
        return false;
    }

    // --- Print set-up -------------------------------------------------------

    kernel::DialogTemplate setupLayout()
    {
        // The combo boxes stand below the group box, beside labels: a group
        // box leaves its inside to what lies below it, and a dropped list
        // would leave its picture there.
        kernel::DialogTemplate t = dialogFrame(SetupTitle, 280, 100);
        // The order here is the tab order. WS_GROUP on the first radio button opens a group and
        // the next WS_GROUP, on the scale field, ends it, so the arrow keys stay within the two
        // orientations. A combo box's height includes its dropped list.
        t.items = {
            control("BUTTON", "印刷の向き", NoId, BS_GROUPBOX, 6, 4, 80, 44),
            control("BUTTON", "縦", rad_Portrait, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 12, 16, 48, 12),
            control("BUTTON", "横", rad_Landscape, BS_AUTORADIOBUTTON, 12, 30, 48, 12),
            control("STATIC", "拡大縮小(%):", NoId, SS_LEFT, 96, 18, 60, 10),
            control("EDIT", "", edt_Scale, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, 158, 16, 32, 12),
            control("STATIC", "プリンタ:", NoId, SS_LEFT, 6, 58, 44, 10),
            control("COMBOBOX", "", cmb_Printer, CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP, 52, 56, 164, 80),
            control("STATIC", "用紙:", NoId, SS_LEFT, 6, 78, 44, 10),
            control("COMBOBOX", "", cmb_Paper, CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP, 52, 76, 164, 80),
            control("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 224, 6, 50, 14),
            control("BUTTON", "ｷｬﾝｾﾙ", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 224, 24, 50, 14),
        };
        return t;
    }

    void showPapers(HWND dialog, const PrintChoice& choice)
    {
        // Papers depend on the printer, so the list is emptied and filled again; otherwise the
        // previous printer's papers would stay in it.
        SendDlgItemMessage(dialog, cmb_Paper, CB_RESETCONTENT, 0, 0);
        // A paper size the printer does not offer leaves the first paper selected.
        int selected = 0, index = 0;
        for (const printer::Paper& paper : printer::papersOf(choice.current())) {
            SendDlgItemMessage(dialog, cmb_Paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(paper.name.c_str()));
            // The combo box does not sort, so the item just added stands at `index`. Its data
            // carries the paper id, which readEntries takes back without consulting the list of
            // papers.
            SendDlgItemMessage(dialog, cmb_Paper, CB_SETITEMDATA, WPARAM(index), LPARAM(paper.id));
            if (paper.id == choice.mode.dmPaperSize)
                selected = index;
            ++index;
        }
        SendDlgItemMessage(dialog, cmb_Paper, CB_SETCURSEL, WPARAM(selected), 0);
    }

    void showDevMode(HWND dialog, const PrintChoice& choice)
    {
        // Needs the printer list already filled in the order of `printers`. Setting the selection
        // by message sends no CBN_SELCHANGE, so this does not set off the printer change in
        // setupProcedure again.
        SendDlgItemMessage(dialog, cmb_Printer, CB_SETCURSEL, WPARAM(choice.printer), 0);
        CheckRadioButton(dialog, rad_Portrait, rad_Landscape,
            choice.mode.dmOrientation == DMORIENT_LANDSCAPE ? rad_Landscape : rad_Portrait);
        showPapers(dialog, choice);
        SetDlgItemInt(dialog, edt_Scale, UINT(choice.mode.dmScale), FALSE);
    }

    // The dialog's entries into the device mode; false when the scale is not one.
    bool readEntries(HWND dialog, PrintChoice& choice)
    {
        // The scale is read first because it alone can be refused: a bad number returns before any
        // of the device mode has changed.
        int scale = 0;
        if (!readNumber(dialog, edt_Scale, MinScale, MaxScale, "拡大縮小率", scale))
            return false;
        choice.mode.dmScale = int16_t(scale);
        choice.mode.dmOrientation = IsDlgButtonChecked(dialog, rad_Landscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        const LRESULT paper = SendDlgItemMessage(dialog, cmb_Paper, CB_GETCURSEL, 0, 0);
        // With no paper selected the device mode keeps the size it had.
        if (paper != CB_ERR)
            choice.mode.dmPaperSize
                = int16_t(SendDlgItemMessage(dialog, cmb_Paper, CB_GETITEMDATA, WPARAM(paper), 0));
        return true;
    }

    // Fills the dialog from the choice, follows a change of printer at once and reads the other
    // entries on OK. A newly chosen printer is therefore in the record before the user confirms,
    // so a caller that must survive a cancel passes a copy.
    BOOL setupProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_INITDIALOG: {
            auto* choice = reinterpret_cast<PrintChoice*>(lParam);
            // Filed before the controls are filled, so that any command they cause finds its
            // record.
            openDialogs()[dialog] = choice;
            // The list keeps the order of `printers`, so a combo box index serves directly as an
            // index into that vector.
            for (const printer::PrinterSpec& spec : choice->printers)
                SendDlgItemMessage(dialog, cmb_Printer, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(spec.name.c_str()));
            showDevMode(dialog, *choice);
            return TRUE;
        }
        case WM_COMMAND: {
            PrintChoice* choice = choiceOf(dialog);
            // Controls can send commands while the dialog is still being created, before there is
            // a record to work on.
            if (!choice)
                return FALSE;
            const int id = LOWORD(wParam);
            if (id == cmb_Printer && HIWORD(wParam) == CBN_SELCHANGE) {
                const LRESULT index = SendDlgItemMessage(dialog, cmb_Printer, CB_GETCURSEL, 0, 0);
                // Choosing the same printer again must not reach choosePrinter, which would
                // replace the device mode with the printer's defaults. A different printer does so
                // on purpose, and the fields are then shown anew over whatever was entered.
                if (index != CB_ERR && size_t(index) != choice->printer) {
                    choice->choosePrinter(size_t(index));
                    showDevMode(dialog, *choice);
                }
                return TRUE;
            }
            // A refused scale leaves the dialog open for another try, as neither branch then ends
            // it.
            if (id == IDOK && readEntries(dialog, *choice))
                EndDialog(dialog, IDOK);
            else if (id == IDCANCEL)
                EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        case WM_NCDESTROY:
            // Drops the pointer with the window's last message, since the record may go soon after
            // and a later window may get the same handle.
            openDialogs().erase(dialog);
            return FALSE;
        default:
            return FALSE;
        }
    }

    // --- Print --------------------------------------------------------------

    kernel::DialogTemplate printLayout(DWORD flags)
    {
        kernel::DialogTemplate t = dialogFrame(Title, 226, 112);
        // As in the set-up dialog, the order is the tab order and WS_GROUP bounds the radio
        // buttons. Some ids equal those of set-up controls, rad_All and rad_Portrait for one; each
        // is looked up only within its own dialog.
        t.items = {
            control("STATIC", "プリンタ:", NoId, SS_LEFT, 6, 6, 40, 10),
            control("STATIC", "", stc_PrinterName, SS_LEFT | SS_NOPREFIX, 48, 6, 110, 10),
            control("BUTTON", "印刷範囲", NoId, BS_GROUPBOX, 6, 20, 120, 52),
            control("BUTTON", "すべて", rad_All, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 12, 32, 100, 12),
            control("BUTTON", "選択した部分", rad_Selection, BS_AUTORADIOBUTTON, 12, 44, 100, 12),
            control("BUTTON", "ページ指定", rad_Pages, BS_AUTORADIOBUTTON, 12, 56, 100, 12),
            control("STATIC", "印刷部数:", NoId, SS_LEFT, 6, 80, 44, 10),
            control("EDIT", "", edt_Copies, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, 52, 78, 30, 12),
            control("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 170, 6, 50, 14),
            control("BUTTON", "ｷｬﾝｾﾙ", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 170, 24, 50, 14),
            control("BUTTON", "設定(S)...", psh_Setup, BS_PUSHBUTTON | WS_TABSTOP, 170, 42, 50, 14),
        };
        // PD_HIDEPRINTTOFILE leaves the check box out altogether and takes precedence;
        // PD_DISABLEPRINTTOFILE alone shows it greyed.
        if (!(flags & PD_HIDEPRINTTOFILE))
            t.items.push_back(control("BUTTON", "ファイルへ出力", chx_PrintToFile,
                BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | ((flags & PD_DISABLEPRINTTOFILE) ? WS_DISABLED : 0), 6, 96,
                100, 12));
        return t;
    }

    void showPrinter(HWND dialog, const PrintChoice& choice)
    {
        // The label has SS_NOPREFIX, so an ampersand in a printer's name appears as such instead
        // of underlining the next letter.
        SetDlgItemText(dialog, stc_PrinterName, choice.current().name.c_str());
    }

    // Shows the choice, hands printer and device mode over to the set-up dialog and takes the
    // number of copies on OK. It shares openDialogs with setupProcedure and follows the same
    // course from WM_INITDIALOG to WM_NCDESTROY.
    BOOL printProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_INITDIALOG: {
            auto* choice = reinterpret_cast<PrintChoice*>(lParam);
            openDialogs()[dialog] = choice;
            showPrinter(dialog, *choice);
            SetDlgItemInt(dialog, edt_Copies, UINT(choice->copies), FALSE);
            // Page numbers win when both range flags are set. PD_ALLPAGES is 0 and cannot be
            // tested as a bit, so it is what remains when neither is set.
            CheckRadioButton(dialog, rad_All, rad_Pages,
                (choice->flags & PD_PAGENUMS) ? rad_Pages : (choice->flags & PD_SELECTION) ? rad_Selection : rad_All);
            EnableWindow(GetDlgItem(dialog, rad_Selection), !(choice->flags & PD_NOSELECTION));
            EnableWindow(GetDlgItem(dialog, rad_Pages), !(choice->flags & PD_NOPAGENUMS));
            if (choice->flags & PD_PRINTTOFILE)
                CheckDlgButton(dialog, chx_PrintToFile, 1);
            return TRUE;
        }
        case WM_COMMAND: {
            PrintChoice* choice = choiceOf(dialog);
            if (!choice)
                return FALSE;
            switch (LOWORD(wParam)) {
            case psh_Setup: {
                // The set-up dialog writes a new printer into its record at once, so it gets a
                // copy, and a cancel there leaves this dialog's choice alone. This dialog is its
                // owner.
                PrintChoice edited = *choice;
                if (runSetupDialog(dialog, edited)) {
                    *choice = edited;
                    // Only the name needs refreshing; a number of copies already typed stays in
                    // its field.
                    showPrinter(dialog, *choice);
                }
                return TRUE;
            }
            case IDOK:
                // Accepts 1 to 999 and writes straight into the choice; anything else keeps the
                // dialog open with the focus on the field.
                if (readNumber(dialog, edt_Copies, 1, MaxCopies, "印刷部数", choice->copies))
                    EndDialog(dialog, IDOK);
                return TRUE;
            case IDCANCEL:
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            default:
                return FALSE;
            }
        }
        case WM_NCDESTROY:
            openDialogs().erase(dialog);
            return FALSE;
        default:
            return FALSE;
        }
    }

}

bool runSetupDialog(HWND owner, PrintChoice& choice)
{
    // The temporary layout lives until the end of this full expression, and so for as long as the
    // modal dialog runs.
    return runDialog(owner, setupLayout(), setupProcedure, choice);
}

bool runPrintDialog(HWND owner, PrintChoice& choice)
{
    // The flags shape the layout before any window exists; printProcedure reads them again to set
    // the buttons.
    return runDialog(owner, printLayout(choice.flags), printProcedure, choice);
}

}
