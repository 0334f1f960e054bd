/*
 * Walks the window tree to find the window a script command names, and reads window texts and
 * class names for the comparison. Top-level windows are matched among the desktop's children;
 * buttons and controls go through one recursive search that differs only in its test. Nothing is
 * cached: each call looks at the windows as they are then, and a search without a match returns
 * null.
 */
#include "desktop/script/WindowSearch.h"

#include <functional>
#include <strings.h>

namespace desktop::script {

namespace {

    // Depth first: a child is tested before its own descendants, and those before its next
    // sibling. `root` itself is never tested.
    HWND findDescendant(HWND root, const std::function<bool(HWND)>& matches)
    {
        for (HWND child = GetWindow(root, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (matches(child))
                return child;
            if (HWND found = findDescendant(child, matches))
                return found;
        }
        return nullptr;
    }

    bool isClickableButton(HWND window)
    {
        char name[32] = {};
        GetClassName(window, name, sizeof name);
        if (strcasecmp(name, "Button") != 0)
            return false;
        // The low four bits hold the kind of button, and the mask drops other style flags:
        // BS_AUTOCHECKBOX with BS_LEFTTEXT is 0x23 and gives 3. Group boxes share the class but
        // fall to the default.
        switch (GetWindowLong(window, GWL_STYLE) & 0x0F) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_AUTORADIOBUTTON:
        case BS_OWNERDRAW:
            return true;
        default:
            return false;
        }
    }

}

// "Save && E&xit" gives "Save & Exit"; a lone "&" at the very end is dropped.
std::string textAsShown(std::string_view text)
{
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        shown += text[i];
    }
    return shown;
}

std::string windowText(HWND window)
{
    int length = GetWindowTextLength(window);
    // One more than the length leaves room for the terminating null, which the resize below cuts
    // off again.
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    int copied = GetWindowText(window, text.data(), static_cast<int>(text.size()));
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

std::string className(HWND window)
{
    char name[256] = {};
    int length = GetClassName(window, name, sizeof name);
    return std::string(name, length > 0 ? static_cast<size_t>(length) : 0);
}

bool isClass(const std::string& name, const char* wanted)
{
    return strcasecmp(name.c_str(), wanted) == 0;
}

bool answersListQueries(const std::string& name)
{
    return isClass(name, "ListBox") || isClass(name, "ComboLBox") || isClass(name, "ColorGrid");
}

HWND findTopLevelWindow(std::string_view title)
{
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
        // The whole title must match, case included; of two equal titles the upper window wins.
        if (windowText(window) == title)
            return window;
    }
    return nullptr;
}

HWND findButton(HWND root, std::string_view text)
{
    return findDescendant(root, [&](HWND window) {
        if (!isClickableButton(window) || !IsWindowVisible(window) || !IsWindowEnabled(window))
            return false;
        std::string written = windowText(window);
        return written == text || textAsShown(written) == text;
    });
}

HWND findControl(HWND root, int id)
{
    // Ids are 16-bit: 59392 and -6144 name the same control.
    return findDescendant(
        root, [&](HWND window) { return static_cast<WORD>(GetDlgCtrlID(window)) == static_cast<WORD>(id); });
}

}
