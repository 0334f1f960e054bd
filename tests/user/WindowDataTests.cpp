// What windows and classes tell about themselves: finding windows, their
// relations, extra bytes and the tokens that stand for procedures.
#include "UserTestSupport.h"

using namespace usertest;

namespace {

class WindowData : public UserSession { };

// The answer 41 to WM_USER is a marker: a test that sees it knows this procedure ran, as the
// default handling would not give it.
LRESULT answerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        return 41;
    return DefWindowProc(window, message, wParam, lParam);
}

// Adds 1 to the answer of the class's procedure, so 42 shows that a message went through both. It
// asks the class, not the window, for the procedure to call; the window's own would be this one
// again, without end.
LRESULT subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        return 1
            + CallWindowProc(
                reinterpret_cast<WNDPROC>(GetClassLong(window, GCL_WNDPROC)), window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(WindowData, FindWindowLooksAtTopLevelWindowsByClassAndTitle)
{
    WNDCLASS wndClass {};
    wndClass.lpfnWndProc = answerProc;
    wndClass.lpszClassName = "Finder";
    ATOM atom = RegisterClass(&wndClass);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(RegisterClass(&wndClass), 0) << "registered once";
    // Created before the other top-level window and so below it, which decides the lookup by class
    // alone further down.
    HWND hidden = CreateWindow("Finder", "ORVEN", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    HWND shown = CreateWindow("finder", "Other", WS_POPUP | WS_VISIBLE, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindow("Finder", "Inner", WS_CHILD, 0, 0, 5, 5, shown, nullptr, nullptr, nullptr);
    struct Case {
        LPCSTR className;
        LPCSTR title;
        HWND found;
    };
    // Class names and titles match whatever their case, and an atom can stand for the name. {
    // "FINDER", nullptr } fits both popups and gives the front one. "Inner" is a child and
    // "#32769" is the desktop's own class, so neither is found among the top-level windows.
    const Case cases[] = {
        { nullptr, "ORVEN", hidden },
        { "Finder", "Other", shown },
        { "FINDER", nullptr, shown },
        { MAKEINTRESOURCE(atom), "orven", hidden },
        { nullptr, "Inner", nullptr },
        { "Nothing", nullptr, nullptr },
        { "#32769", nullptr, nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindWindow(c.className, c.title), c.found) << (c.title ? c.title : "");
    char name[16];
    // The length returned leaves out the terminating null, and the name comes back as it was
    // registered.
    EXPECT_EQ(GetClassName(child, name, sizeof name), 6);
    EXPECT_STREQ(name, "Finder");
    EXPECT_EQ(GetClassName(GetDesktopWindow(), name, sizeof name), 6);
    EXPECT_STREQ(name, "#32769");
    EXPECT_EQ(GetParent(child), shown);
    EXPECT_EQ(GetWindow(shown, GW_CHILD), child);
    EXPECT_TRUE(IsChild(shown, child));
    EXPECT_FALSE(IsChild(child, shown));
    EXPECT_FALSE(UnregisterClass("Finder", nullptr)) << "windows of the class exist";
}

TEST_F(WindowData, ExtraBytesAndProcedureTokens)
{
    WNDCLASS wndClass {};
    wndClass.lpfnWndProc = answerProc;
    // Six bytes hold a long at offset 0 (bytes 0 to 3) and a word at offset 4 (bytes 4 and 5). A
    // long at offset 4 would need bytes 4 to 7, so reading it gives 0.
    wndClass.cbWndExtra = 6;
    wndClass.cbClsExtra = 2;
    wndClass.lpszClassName = "Extra";
    ASSERT_TRUE(RegisterClass(&wndClass));
    HWND window = CreateWindow("Extra", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    // The setters return the value they replace; 0 here shows that the extra bytes start out
    // cleared.
    EXPECT_EQ(SetWindowLong(window, 0, 0x12345678), 0);
    EXPECT_EQ(GetWindowLong(window, 0), 0x12345678);
    EXPECT_EQ(GetWindowWord(window, 4), 0);
    EXPECT_EQ(SetWindowWord(window, 4, 0xBEEF), 0);
    EXPECT_EQ(GetWindowWord(window, 4), 0xBEEF);
    EXPECT_EQ(GetWindowLong(window, 4), 0) << "past the extra bytes";
    EXPECT_EQ(SetClassWord(window, 0, 7), 0);
    EXPECT_EQ(GetClassWord(window, 0), 7);
    EXPECT_EQ(GetClassWord(window, 2), 0);

    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 41);
    // GetWindowLong gives a token for the procedure. CallWindowProc and SetWindowLong accept it in
    // place of a pointer, whereas user::GetWindowProc returns the real pointer.
    LONG token = GetWindowLong(window, GWL_WNDPROC);
    EXPECT_EQ(user::GetWindowProc(window), answerProc);
    EXPECT_EQ(CallWindowProc(reinterpret_cast<WNDPROC>(token), window, WM_USER, 0, 0), 41);
    EXPECT_EQ(user::SetWindowProc(window, subclassProc), answerProc);
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 42);
    // The value returned stands for the procedure replaced, subclassProc, so it must not be 0.
    EXPECT_NE(SetWindowLong(window, GWL_WNDPROC, token), 0) << "a token puts the procedure back";
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 41);
    // A number that was not handed out as a token is refused and the procedure stays in place, as
    // the 41 below confirms.
    EXPECT_EQ(SetWindowLong(window, GWL_WNDPROC, 0x1234), 0) << "not a token";
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 41);
}

}
