/*
 * Keeps one popup window of the screen's size that shows the pixels of a HostScreen and hands
 * clicks back to it. hostStandInProgram() stores the screen, the program's entry creates the
 * window, and from then on the window procedure does the work, fetching pixels at each paint.
 * Screen and window are held in pointers shared by the whole file, so there is one of each at a
 * time.
 */
#include "desktop/overlay/HostStandIn.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace desktop {

namespace {

    constexpr const char* ClassName = "OrvenHostScreen";

    // Borrowed, not owned: the screen must live as long as the window can get messages.
    HostScreen* theScreen = nullptr;
    HWND theWindow = nullptr;

    void paintRealPixels(HWND window)
    {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint run even when there is nothing to draw, since an update region
        // left in place would bring WM_PAINT back.
        HDC dc = BeginPaint(window, &paint);
        int width = GetSystemMetrics(SM_CXSCREEN);
        int height = GetSystemMetrics(SM_CYSCREEN);
        gdi::IntRect area = gdi::IntRect { paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right,
            paint.rcPaint.bottom }
                                .intersected({ 0, 0, width, height });
        if (!area.isEmpty() && theScreen) {
            const uint32_t* pixels = theScreen->realPixels(area);
            BITMAPINFO info {};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            // The source is a copy of the whole screen, so its rows are a full screen wide. For an
            // area from row 100 to 150 the header describes 50 rows and the pixel pointer skips
            // the first 100.
            info.bmiHeader.biWidth = width;
            info.bmiHeader.biHeight = -area.height(); // the rows of the area, from its top
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            // Sends whole rows although only the area's columns were read anew; the paint's
            // clipping keeps the others from being drawn.
            SetDIBitsToDevice(dc, 0, area.top, width, area.height(), 0, 0, 0, area.height(),
                pixels + size_t(area.top) * width, &info, DIB_RGB_COLORS);
        }
        EndPaint(window, &paint);
    }

    LRESULT standInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_ERASEBKGND:
            return 1; // the paint covers all of it
        case WM_PAINT:
            paintRealPixels(window);
            return 0;
        // The page buttons send a press and a release; the release clicks.
        case WM_LBUTTONUP:
            if (theScreen)
                theScreen->clickHost(user::MouseButton::Left);
            return 0;
        case WM_RBUTTONUP:
            if (theScreen)
                theScreen->clickHost(user::MouseButton::Right);
            return 0;
        case WM_MOUSEACTIVATE:
            // The click still arrives, but the window active before stays active.
            return MA_NOACTIVATE;
        case WM_NCDESTROY:
            // From here hostStandInWindow() gives null, so callers stop using the dead handle.
            theWindow = nullptr;
            break;
        }
        return DefWindowProc(window, message, wParam, lParam);
    }

    int standInEntry(HINSTANCE instance, HINSTANCE, LPSTR, int)
    {
        WNDCLASS windowClass {};
        windowClass.lpfnWndProc = standInProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = ClassName;
        if (!RegisterClass(&windowClass))
            return 1;
        theWindow = CreateWindowEx(0, ClassName, "", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
            GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
        if (!theWindow)
            return 1;
        ShowWindow(theWindow, SW_SHOWNOACTIVATE);
        // Paints at once instead of waiting for the message loop, so the screen must already be
        // able to deliver pixels.
        UpdateWindow(theWindow);
        return 0;
    }

}

BundledProgram hostStandInProgram(HostScreen& screen)
{
    theScreen = &screen;
    return residentProgram("host-screen", standInEntry, nullptr);
}

HWND hostStandInWindow()
{
    return theWindow;
}

}
