// The print dialog and the print set-up dialog, driven as a person would:
// the printer, the copies, orientation, paper and scale go into the device
// mode, and a confirmed dialog hands back a context for the chosen printer.
#include "platform/commdlg/CommDlg.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/printer/Printers.h"
#include "tests/printer/PrinterTestSupport.h"
#include "tests/printer/SessionSteps.h"

#include <cstring>

namespace printertest {
namespace {

    // The two PD_NO flags grey out the selection and page range buttons. PD_RETURNDC makes a
    // confirmed dialog fill hDC, so a test using these flags has a context to delete.
    constexpr DWORD PrintFlags
        = PD_ALLPAGES | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE | PD_RETURNDC;

    // Tests take this count before and after a dialog; an equal count shows that the blocks or
    // contexts made in between were given back.
    size_t live(kernel::HandleKind kind)
    {
        return kernel::HandleTable::the().liveCount(kind);
    }

    std::string textOf(HWND window)
    {
        char text[256] = {};
        GetWindowText(window, text, sizeof text);
        return text;
    }

    // Reads from whichever window is active at the moment of the call, so it belongs inside a
    // Check step. With the set-up dialog open, the id is looked up there and not in the print
    // dialog beneath.
    std::string itemText(int id)
    {
        return textOf(GetDlgItem(GetActiveWindow(), id));
    }

    std::vector<std::string> comboItems(int id)
    {
        HWND combo = GetDlgItem(GetActiveWindow(), id);
        std::vector<std::string> items;
        // A negative answer, such as CB_ERR, runs the loop zero times and gives an empty list.
        const int count = int(SendMessage(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[256] = {};
            SendMessage(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }

    int comboSelection(int id)
    {
        return int(SendMessage(GetDlgItem(GetActiveWindow(), id), CB_GETCURSEL, 0, 0));
    }

    // Returns a copy, so the block is unlocked again before the caller looks at a field. A block
    // that cannot be locked gives an all-zero mode.
    DEVMODE devModeIn(HGLOBAL block)
    {
        DEVMODE mode {};
        if (auto* bytes = GlobalLock(block)) {
            std::memcpy(&mode, bytes, sizeof mode);
            GlobalUnlock(block);
        }
        return mode;
    }

    std::string deviceIn(HGLOBAL block)
    {
        std::string device;
        if (auto* bytes = static_cast<const char*>(GlobalLock(block))) {
            // wDeviceOffset counts from the start of the block, not from the end of DEVNAMES. The
            // name is copied into the string before the unlock.
            device = bytes + reinterpret_cast<const DEVNAMES*>(bytes)->wDeviceOffset;
            GlobalUnlock(block);
        }
        return device;
    }

    class PrintDialog : public PrinterSession {
    protected:
        PRINTDLG request(DWORD flags = PrintFlags)
        {
            // Zeroing leaves hDevMode and hDevNames null, so the dialog starts from the default
            // printer. A test that wants earlier choices puts its blocks in afterwards.
            PRINTDLG pd {};
            pd.lStructSize = sizeof pd;
            pd.Flags = flags;
            pd.nCopies = 1;
            return pd;
        }

        // PrintDlg does not return until its dialog closes, so the steps have to be played while
        // the call runs, and the last of them must close the dialog.
        BOOL show(PRINTDLG& pd, std::vector<SessionStep> steps)
        {
            BOOL result = FALSE;
            playDuring([&] { result = PrintDlg(&pd); }, std::move(steps));
            return result;
        }

        // The caller owns what a successful call hands back. The fields are not cleared, so the
        // request must not be used again after this.
        void release(PRINTDLG& pd)
        {
            if (pd.hDC)
                DeleteDC(pd.hDC);
            GlobalFree(pd.hDevMode);
            GlobalFree(pd.hDevNames);
        }
    };

    TEST_F(PrintDialog, OffersTheDefaultPrinterTakesTheCopiesAndReturnsItsContext)
    {
        const size_t globals = live(kernel::HandleKind::Global), dcs = live(kernel::HandleKind::DC);
        PRINTDLG pd = request();
        BOOL confirmed = show(pd,
            { Check([] {
                 EXPECT_EQ(textOf(GetActiveWindow()), "印刷");
                 EXPECT_EQ(itemText(stc_PrinterName), "PDF");
                 EXPECT_EQ(itemText(edt_Copies), "1");
                 EXPECT_TRUE(IsWindowEnabled(GetDlgItem(GetActiveWindow(), rad_All)));
                 EXPECT_FALSE(IsWindowEnabled(GetDlgItem(GetActiveWindow(), rad_Selection)));
                 EXPECT_FALSE(IsWindowEnabled(GetDlgItem(GetActiveWindow(), rad_Pages)));
                 EXPECT_EQ(GetDlgItem(GetActiveWindow(), chx_PrintToFile), nullptr) << "print to file is hidden";
             }),
                "settext 1154 3", "button OK" });
        ASSERT_TRUE(confirmed);
        ASSERT_TRUE(pd.hDC);
        // A4 at 300 dots per inch: 210 / 25.4 * 300 is about 2480, and 297 / 25.4 * 300 is about
        // 3508.
        EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), 2480);
        EXPECT_EQ(GetDeviceCaps(pd.hDC, VERTRES), 3508);
        EXPECT_EQ(devModeIn(pd.hDevMode).dmCopies, 3) << "copies go to the driver";
        // PD_USEDEVMODECOPIES leaves nCopies at the 1 that request() put there, although 3 was
        // typed into control 1154.
        EXPECT_EQ(pd.nCopies, 1);
        EXPECT_EQ(deviceIn(pd.hDevNames), "PDF");
        release(pd);
        EXPECT_EQ(live(kernel::HandleKind::Global), globals);
        EXPECT_EQ(live(kernel::HandleKind::DC), dcs);
    }

    TEST_F(PrintDialog, SetUpChangesThePrinterOrientationPaperAndScale)
    {
        printer::addPrinter(
            { .name = "Draft", .width = 2400, .height = 3300, .dpiX = 300, .dpiY = 150, .colors = 2, .scale = 75 });
        PRINTDLG pd = request();
        // The printer is chosen before the rest because that choice reloads the other fields: the
        // scale goes from 75 to 100 when PDF replaces Draft. The first OK closes the set-up and
        // returns to the print dialog, the second confirms that one.
        BOOL confirmed = show(pd,
            { Check([] { EXPECT_EQ(itemText(stc_PrinterName), "Draft") << "the first printer added is the default"; }),
                "button 設定(S)...",
                Check([] {
                    EXPECT_EQ(textOf(GetActiveWindow()), "プリンタの設定");
                    EXPECT_EQ(comboItems(cmb_Printer), (std::vector<std::string> { "Draft", "PDF" }));
                    EXPECT_EQ(comboSelection(cmb_Printer), 0);
                    EXPECT_EQ(comboItems(cmb_Paper),
                        (std::vector<std::string> { "ユーザー定義サイズ", "A4 210 x 297 mm", "レター 8 1/2 x 11 インチ",
                            "B5 (JIS) 182 x 257 mm" }));
                    EXPECT_EQ(IsDlgButtonChecked(GetActiveWindow(), rad_Portrait), 1u);
                    EXPECT_EQ(itemText(edt_Scale), "75") << "the printer's own scale";
                }),
                "wait 500", "choose 1136 PDF",
                Check([] {
                    EXPECT_EQ(comboItems(cmb_Paper)[size_t(comboSelection(cmb_Paper))], "A4 210 x 297 mm");
                    EXPECT_EQ(itemText(edt_Scale), "100");
                }),
                "button 横", "wait 500", "choose 1137 \"レター 8 1/2 x 11 インチ\"", "settext 1155 50", "button OK",
                Check([] { EXPECT_EQ(itemText(stc_PrinterName), "PDF"); }), "button OK" });
        ASSERT_TRUE(confirmed);
        // Letter on its side at 300 dots per inch: 11 * 300 = 3300 across and 8.5 * 300 = 2550
        // down. The scale of 50 does not change these sizes; it travels in dmScale.
        EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), 3300);
        EXPECT_EQ(GetDeviceCaps(pd.hDC, VERTRES), 2550);
        const DEVMODE mode = devModeIn(pd.hDevMode);
        EXPECT_STREQ(mode.dmDeviceName, "PDF");
        EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
        EXPECT_EQ(mode.dmPaperSize, DMPAPER_LETTER);
        EXPECT_EQ(mode.dmScale, 50);
        release(pd);
    }

    // Copies of 0 and a scale of 5 are refused in the dialog, which stays;
    // cancelling leaves nothing behind and no error.
    TEST_F(PrintDialog, RefusesBadEntriesAndCancelsWithoutALeftover)
    {
        const size_t globals = live(kernel::HandleKind::Global), dcs = live(kernel::HandleKind::DC);
        PRINTDLG pd = request();
        // Each refusal opens a message box, which Enter dismisses. The box becomes the active
        // window, so looking up the copies field there finds nothing. Of the two cancels, the
        // first leaves the set-up and the second the print dialog.
        BOOL confirmed = show(pd,
            { "settext 1154 0", "button OK",
                Check([] { EXPECT_EQ(GetDlgItem(GetActiveWindow(), edt_Copies), nullptr) << "a message box shows"; }),
                "key Enter", Check([] { EXPECT_EQ(textOf(GetActiveWindow()), "印刷"); }), "button 設定(S)...",
                "settext 1155 5", "button OK", "key Enter",
                Check([] { EXPECT_EQ(textOf(GetActiveWindow()), "プリンタの設定"); }), "button ｷｬﾝｾﾙ",
                "button ｷｬﾝｾﾙ" });
        EXPECT_FALSE(confirmed);
        // PrintDlg returns FALSE for a cancel and for a failure alike; the zero here tells that it
        // was a cancel.
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_EQ(pd.hDevMode, nullptr);
        EXPECT_EQ(pd.hDC, nullptr);
        EXPECT_EQ(live(kernel::HandleKind::Global), globals);
        EXPECT_EQ(live(kernel::HandleKind::DC), dcs);
    }

    TEST_F(PrintDialog, SetUpAloneAndTheDefaultsWithoutADialog)
    {
        // This flag shows no dialog, so the call needs no steps around it. It does need both
        // handles null on entry, as request() leaves them.
        PRINTDLG pd = request(PD_RETURNDEFAULT);
        ASSERT_TRUE(PrintDlg(&pd));
        EXPECT_EQ(deviceIn(pd.hDevNames), "PDF");
        EXPECT_EQ(devModeIn(pd.hDevMode).dmPaperSize, DMPAPER_A4);
        release(pd);

        PRINTDLG setup = request(PD_PRINTSETUP);
        ASSERT_TRUE(show(setup,
            { Check([] { EXPECT_EQ(textOf(GetActiveWindow()), "プリンタの設定"); }), "button 横", "button OK" }));
        EXPECT_EQ(devModeIn(setup.hDevMode).dmOrientation, DMORIENT_LANDSCAPE);
        // The flags are PD_PRINTSETUP alone, without PD_RETURNDC, so no context is made.
        EXPECT_EQ(setup.hDC, nullptr);
        // The next dialog starts from what was chosen.
        PRINTDLG again = request(PD_PRINTSETUP);
        // The exchange moves the blocks and leaves null in setup, so they have one owner and
        // release(again) at the end frees them once.
        again.hDevMode = std::exchange(setup.hDevMode, nullptr);
        again.hDevNames = std::exchange(setup.hDevNames, nullptr);
        ASSERT_TRUE(show(again,
            { Check([] { EXPECT_EQ(IsDlgButtonChecked(GetActiveWindow(), rad_Landscape), 1u); }), "button OK" }));
        release(again);

        PRINTDLG wrong = request();
        // Called without steps, since a wrong size has to fail before a dialog opens and waits for
        // input.
        wrong.lStructSize = 12;
        EXPECT_FALSE(PrintDlg(&wrong));
        EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    }

}
}
