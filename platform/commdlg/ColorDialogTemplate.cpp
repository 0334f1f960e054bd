/*
 * Builds the colour dialog's template in memory, in dialog units. The choices with OK and cancel
 * come first, on the left, and the colour-defining controls after them, on the right. Both
 * openings hold the same controls; the narrow one only gets a smaller width and hides the defining
 * ones. ColorChooser depends on that, since it fills the edits at the start and later widens the
 * window and shows what was hidden.
 */
#include "platform/commdlg/ColorDialogTemplate.h"

#include "platform/commdlg/ColorDialog.h"
#include "platform/commdlg/ColorGrid.h"
#include "platform/commdlg/ColorChooser.h"

namespace commdlg {

namespace {

    // Labels are never looked up, so they share this id.
    constexpr int16_t NoId = -1;
    constexpr int16_t Height = 142;
    constexpr int16_t Right = 100; // where the defining part starts

    // A visible child.
    kernel::DialogItemTemplate item(const char* className, const char* text, int16_t id, DWORD style, int16_t x,
        int16_t y, int16_t cx, int16_t cy)
    {
        return { className, text, id, style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy };
    }

    kernel::DialogItemTemplate label(const char* text, int16_t x, int16_t y, int16_t cx)
    {
        return item("STATIC", text, NoId, SS_LEFT, x, y, cx, 8);
    }

    kernel::DialogItemTemplate edit(int16_t id, int16_t x, int16_t y)
    {
        return item("EDIT", "", id, ES_LEFT | WS_BORDER | WS_TABSTOP, x, y, 20, 12);
    }

    kernel::DialogItemTemplate button(const char* text, int16_t id, DWORD style, int16_t x, int16_t y, int16_t cx)
    {
        return item("BUTTON", text, id, style | WS_TABSTOP, x, y, cx, 14);
    }

    void addChoices(kernel::DialogTemplate& t)
    {
        t.items.push_back(label("基本色(B):", 4, 4, 92));
        // Six rows of basic colours in 54 units and two rows of custom ones in 18 give both grids
        // rows 9 units high.
        t.items.push_back(item(ColorGridClassName, "", COLOR_BOX1, WS_TABSTOP | WS_GROUP, 4, 14, 92, 54));
        t.items.push_back(label("作成した色(C):", 4, 72, 92));
        t.items.push_back(item(ColorGridClassName, "", COLOR_CUSTOM1, WS_TABSTOP | WS_GROUP, 4, 82, 92, 18));
        t.items.push_back(button("色の作成(D) >>", COLOR_MIX, BS_PUSHBUTTON | WS_GROUP, 4, 106, 92));
        t.items.push_back(button("OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 4, 124, 44));
        t.items.push_back(button("ｷｬﾝｾﾙ", IDCANCEL, BS_PUSHBUTTON, 52, 124, 44));
    }

    // Labels and edits of the six numbers, in two columns of three.
    struct Field {
        const char* text;
        int16_t id;
    };

    void addDefinition(kernel::DialogTemplate& t)
    {
        t.items.push_back(item(ColorPaneClassName, "", COLOR_RAINBOW, 0, Right, 4, 120, 60));
        t.items.push_back(item(ColorPaneClassName, "", COLOR_LUMSCROLL, 0, Right + 126, 4, 8, 60));
        t.items.push_back(item(ColorPaneClassName, "", COLOR_CURRENT, 0, Right, 70, 40, 36));
        const Field hls[] = { { "色合い(E):", COLOR_HUE }, { "鮮やかさ(S):", COLOR_SAT }, { "明るさ(L):", COLOR_LUM } };
        const Field rgb[] = { { "赤(R):", COLOR_RED }, { "緑(G):", COLOR_GREEN }, { "青(U):", COLOR_BLUE } };
        for (int row = 0; row < 3; ++row) {
            // Rows start at 70, 83 and 96; the last edit ends at 108, clear of the button at 112.
            auto y = static_cast<int16_t>(70 + 13 * row);
            // Two units lower than the edit, which brings the label level with the text inside its
            // border.
            t.items.push_back(label(hls[row].text, Right + 44, y + 2, 48));
            t.items.push_back(edit(hls[row].id, Right + 94, y));
            t.items.push_back(label(rgb[row].text, Right + 120, y + 2, 26));
            t.items.push_back(edit(rgb[row].id, Right + 148, y));
        }
        t.items.push_back(button("色の追加(A)", COLOR_ADD, BS_PUSHBUTTON | WS_GROUP, Right, 112, 168));
    }

}

kernel::DialogTemplate colorDialogTemplate(Opening opening)
{
    kernel::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = ColorDialogTitle;
    t.cx = opening == Opening::Full ? ColorDialogFullWidth : ColorDialogNarrowWidth;
    t.cy = Height;
    addChoices(t);
    // Taken between the two calls, so it is the index of the first defining control, here 7; a
    // control added to addChoices moves it along.
    size_t firstOfDefinition = t.items.size();
    addDefinition(t);
    // The defining part is the dialog's only hidden part.
    if (opening == Opening::ChoicesOnly) {
        for (size_t i = firstOfDefinition; i < t.items.size(); ++i)
            t.items[i].style &= ~WS_VISIBLE;
    }
    return t;
}

}
