/*
 * Works out where the border, caption, boxes and scroll bars of a window lie, tells which of them
 * a point hits, and paints them. Hit testing and painting of an open window both start from
 * layout, so a change there moves what is seen and what is clicked together. Layout and painting
 * count from the window's top left corner, while hit tests and paint messages arrive in screen
 * coordinates and are shifted first. Iconic windows skip the layout: they are painted as an icon
 * with a title and placed in numbered slots along the bottom of the screen.
 */
#include "platform/user/NonClient.h"

#include "platform/gdi/Display.h"
#include "platform/user/Activation.h"
#include "platform/user/SystemSettings.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowDCs.h"
#include "platform/user/WindowTree.h"

#include <algorithm>
#include <cstring>

namespace user {

WindowScrollBarHooks& scrollBarHooks();

// Empty rectangles are skipped, so callers can pass the parts a window does not have. The old
// brush goes back before the deletion, because GDI does not delete an object properly while it is
// selected.
void fillSolid(HDC dc, const gdi::IntRect& rect, COLORREF color)
{
    if (rect.isEmpty())
        return;
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ old = SelectObject(dc, brush);
    PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
    SelectObject(dc, old);
    DeleteObject(brush);
}

namespace {

    // The lines are one pixel wide and lie inside the rectangle, whose right and bottom edges are
    // exclusive.
    void frameSolid(HDC dc, const gdi::IntRect& rect, COLORREF color)
    {
        fillSolid(dc, { rect.left, rect.top, rect.right, rect.top + 1 }, color);
        fillSolid(dc, { rect.left, rect.bottom - 1, rect.right, rect.bottom }, color);
        fillSolid(dc, { rect.left, rect.top, rect.left + 1, rect.bottom }, color);
        fillSolid(dc, { rect.right - 1, rect.top, rect.right, rect.bottom }, color);
    }

    gdi::IntRect inset(const gdi::IntRect& rect, int by)
    {
        return { rect.left + by, rect.top + by, rect.right - by, rect.bottom - by };
    }

    // A caption box: a raised grey button.
    void paintBox(HDC dc, const gdi::IntRect& box)
    {
        fillSolid(dc, box, systemColor(COLOR_BTNFACE));
        fillSolid(dc, { box.left, box.top, box.right - 1, box.top + 1 }, systemColor(COLOR_BTNHIGHLIGHT));
        fillSolid(dc, { box.left, box.top, box.left + 1, box.bottom - 1 }, systemColor(COLOR_BTNHIGHLIGHT));
        // The highlight stops one pixel short and the shadow runs the full length, so the bottom
        // left and top right corners are shadow.
        fillSolid(dc, { box.left, box.bottom - 1, box.right, box.bottom }, systemColor(COLOR_BTNSHADOW));
        fillSolid(dc, { box.right - 1, box.top, box.right, box.bottom }, systemColor(COLOR_BTNSHADOW));
    }

    // A solid triangle pointing up or down, `size` rows high, centred at cx.
    void paintTriangle(HDC dc, int cx, int top, int size, bool up, COLORREF color)
    {
        for (int row = 0; row < size; ++row) {
            // With size 4 and pointing up, half runs 0, 1, 2, 3 and the rows are 1, 3, 5 and 7
            // pixels wide; pointing down reverses them.
            int half = up ? row : size - 1 - row;
            fillSolid(dc, { cx - half, top + row, cx + half + 1, top + row + 1 }, color);
        }
    }

    void paintCaptionText(HDC dc, const std::string& text, const gdi::IntRect& area, COLORREF color)
    {
        if (text.empty() || area.isEmpty())
            return;
        // The saved state brings back the clipping, text colour and background mode the caller
        // had.
        int saved = SaveDC(dc);
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, color);
        int length = static_cast<int>(text.size());
        DWORD extent = GetTextExtent(dc, text.c_str(), length);
        int width = LOWORD(extent);
        int height = HIWORD(extent);
        // Text that fits is centred: 60 pixels in an area of 100 start 20 from the left. Text of
        // 140 would start at -20, so it is held at the left edge and only its end is clipped.
        int x = area.left + std::max(0, (area.right - area.left - width) / 2);
        int y = area.top + (area.bottom - area.top - height) / 2;
        TextOut(dc, x, y, text.c_str(), length);
        RestoreDC(dc, saved);
    }

}

// Parts the style does not ask for keep the rectangle FrameLayout starts with, which the users of
// the layout test for being empty.
FrameLayout NonClient::layout(DWORD style, DWORD exStyle, int width, int height)
{
    FrameLayout result;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; testing for
    // either would give every bordered window a caption.
    result.caption = (style & WS_CAPTION) == WS_CAPTION;
    result.sizing = style & WS_THICKFRAME;
    // A sizing frame wins over a dialog frame. By style alone a dialog frame needs WS_DLGFRAME
    // without WS_BORDER, since both together mean a caption.
    result.dialogFrame = !result.sizing && ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME);
    if (result.sizing)
        result.frame = SizingFrameWidth;
    else if (result.dialogFrame)
        result.frame = DialogFrameWidth;
    else if (style & WS_BORDER)
        result.frame = BorderWidth;
    int f = result.frame;
    gdi::IntRect client { f, f, width - f, height - f };
    if (result.caption) {
        result.captionBar = { f, f, width - f, f + CaptionHeight - 2 };
        // One row is left between the bar and the client area for the line paintFrame draws there.
        // With f at 4 and CaptionHeight at 20, the bar takes rows 4 to 21, the line row 22, and
        // the client area starts at row 23.
        client.top += CaptionHeight - 1;
        int box = CaptionHeight - 2;
        if (style & WS_SYSMENU)
            result.systemBox = { f, f, f + box, f + box };
        // Boxes are placed from the right edge inwards, so the minimize box moves to the edge when
        // there is no maximize box.
        int right = width - f;
        if (style & WS_MAXIMIZEBOX) {
            result.maximizeBox = { right - box, f, right, f + box };
            right -= box;
        }
        if (style & WS_MINIMIZEBOX)
            result.minimizeBox = { right - box, f, right, f + box };
    }
    if (style & WS_VSCROLL) {
        result.verticalBar = { client.right - ScrollBarSize, client.top, client.right, client.bottom };
        client.right -= ScrollBarSize;
    }
    // The vertical bar has already narrowed the client area, and is now shortened in turn, leaving
    // a square that belongs to neither. For a client area of 100 by 100 and bars of 16, the
    // vertical bar ends as columns 84 to 99 and rows 0 to 83, the horizontal one the other way
    // round, and the client area is 84 by 84.
    if (style & WS_HSCROLL) {
        result.horizontalBar = { client.left, client.bottom - ScrollBarSize, client.right, client.bottom };
        client.bottom -= ScrollBarSize;
        if (style & WS_VSCROLL)
            result.verticalBar.bottom -= ScrollBarSize;
    }
    // In a window too small for its parts the client area becomes empty instead of having its
    // edges swapped.
    client.right = std::max(client.left, client.right);
    client.bottom = std::max(client.top, client.bottom);
    result.client = client;
    return result;
}

gdi::IntRect NonClient::clientFor(DWORD style, DWORD exStyle, const gdi::IntRect& windowRect)
{
    // The layout needs only the size; the result is moved back to the place of windowRect, in
    // whatever coordinates that was given.
    FrameLayout frame = layout(style, exStyle, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top);
    return { windowRect.left + frame.client.left, windowRect.top + frame.client.top,
        windowRect.left + frame.client.right, windowRect.top + frame.client.bottom };
}

int NonClient::hitTest(Window& window, POINT point)
{
    gdi::IntRect bounds = window.screenRect();
    if (!bounds.contains(point.x, point.y))
        return HTNOWHERE;
    // An iconic window has no parts, so all of it acts as a caption.
    if (window.iconic)
        return HTCAPTION;
    if (window.screenClient().contains(point.x, point.y))
        return HTCLIENT;
    int width = bounds.right - bounds.left;
    int height = bounds.bottom - bounds.top;
    FrameLayout frame = layout(window.style, window.exStyle, width, height);
    int x = point.x - bounds.left;
    int y = point.y - bounds.top;
    if (frame.verticalBar.contains(x, y))
        return HTVSCROLL;
    if (frame.horizontalBar.contains(x, y))
        return HTHSCROLL;
    // The boxes lie within the bar, so they are asked before the bar answers for the rest.
    if (frame.captionBar.contains(x, y)) {
        if (frame.systemBox.contains(x, y))
            return HTSYSMENU;
        if (frame.minimizeBox.contains(x, y))
            return HTMINBUTTON;
        if (frame.maximizeBox.contains(x, y))
            return HTMAXBUTTON;
        return HTCAPTION;
    }
    if (frame.sizing) {
        // Corners reach further along the edges than the frame is thick, and so must be tested
        // before the plain edges. With a frame of 4 and a corner of 20, the point (10, 2) is at
        // the top and near the left, giving HTTOPLEFT, while (50, 2) in a wide window gives HTTOP.
        int corner = CaptionHeight;
        bool left = x < frame.frame, right = x >= width - frame.frame;
        bool top = y < frame.frame, bottom = y >= height - frame.frame;
        bool nearLeft = x < corner, nearRight = x >= width - corner;
        bool nearTop = y < corner, nearBottom = y >= height - corner;
        if ((top && nearLeft) || (left && nearTop))
            return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop))
            return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom))
            return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom))
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    // A sizing frame has answered for its whole border above, so this serves the dialog and thin
    // frames.
    if (frame.frame > 0 && !frame.client.contains(x, y)
        && (x < frame.frame || y < frame.frame || x >= width - frame.frame || y >= height - frame.frame))
        return HTBORDER;
    if ((window.style & WS_VSCROLL) && (window.style & WS_HSCROLL))
        return HTGROWBOX;
    return HTNOWHERE;
}

void NonClient::paintFromMessage(Window& window, WPARAM wParam)
{
    // A wParam of 1 asks for the whole frame and is not a handle. A handle that yields no region
    // is treated the same way.
    const gdi::Region* region = wParam == 1 ? nullptr : gdi::regionOfHandle(reinterpret_cast<HRGN>(wParam));
    if (!region) {
        paint(window);
        return;
    }
    // The region comes in screen coordinates and is copied, so that shifting it to the window's
    // origin leaves the sender's region as it was.
    gdi::Region area = *region;
    gdi::IntRect bounds = window.screenRect();
    area.offset(-bounds.left, -bounds.top);
    paint(window, Look::AsActivation, &area);
}

void NonClient::paintIfShown(Window& window, Look look, const gdi::Region* area)
{
    if (window.isShown())
        paintParts(window, look, area);
}

void NonClient::paintParts(Window& window, Look look, const gdi::Region* area)
{
    HDC dc = WindowDCs::the().open(window, DCArea::Frame, area);
    if (!dc)
        return;
    // The look either follows the window that is active now or is forced by the caller.
    bool active = look == Look::AsActivation ? Activation::the().active() == &window : look == Look::Active;
    if (window.iconic)
        paintIconic(window, dc, active);
    else
        paintFrame(window, dc, active);
    WindowDCs::the().close(dc);
    // The bars are painted after the frame, through a device context of their own opened once the
    // first is closed. Without a hook paintFrame has already drawn empty tracks in their place.
    if (!window.iconic && (window.style & (WS_HSCROLL | WS_VSCROLL)) && scrollBarHooks().paint) {
        HDC whole = WindowDCs::the().open(window, DCArea::Whole, area);
        if (whole) {
            scrollBarHooks().paint(window.handle, whole);
            WindowDCs::the().close(whole);
        }
    }
}

// Paints from back to front: the frame colour covers the whole rectangle, and the caption, boxes
// and bars go over it, so the order of the steps matters.
void NonClient::paintFrame(Window& window, HDC dc, bool active)
{
    int width = window.rect.right - window.rect.left;
    int height = window.rect.bottom - window.rect.top;
    FrameLayout frame = layout(window.style, window.exStyle, width, height);
    gdi::IntRect all { 0, 0, width, height };
    COLORREF line = systemColor(COLOR_WINDOWFRAME);
    if (frame.sizing) {
        fillSolid(dc, all, systemColor(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
        frameSolid(dc, all, line);
        // The second line lies on the innermost ring of the frame: with a frame of 4 the lines are
        // at 0 and 3 and two pixels of colour show between them.
        frameSolid(dc, inset(all, frame.frame - 1), line);
    } else if (frame.dialogFrame) {
        fillSolid(dc, all, systemColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        frameSolid(dc, all, line);
        frameSolid(dc, inset(all, frame.frame - 1), line);
    } else if (frame.frame > 0) {
        frameSolid(dc, all, line);
    }
    if (frame.caption) {
        gdi::IntRect bar = frame.captionBar;
        fillSolid(dc, bar, systemColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        fillSolid(dc, { bar.left, bar.bottom, bar.right, bar.bottom + 1 }, line);
        // Starts as the whole bar and shrinks with each box painted, so the text is centred in
        // what is left.
        gdi::IntRect textArea = bar;
        if (!frame.systemBox.isEmpty()) {
            gdi::IntRect box = frame.systemBox;
            fillSolid(dc, box, systemColor(COLOR_BTNFACE));
            fillSolid(dc, { box.right - 1, box.top, box.right, box.bottom }, line);
            // The mark is a dark bar three rows high with a light row inside. The light part
            // leaves one dark pixel on the left and two on the right, which gives the mark its
            // shadow.
            int barTop = box.top + (box.bottom - box.top) / 2 - 1;
            fillSolid(dc, { box.left + 3, barTop, box.right - 4, barTop + 3 }, systemColor(COLOR_WINDOWTEXT));
            fillSolid(dc, { box.left + 4, barTop + 1, box.right - 6, barTop + 2 }, systemColor(COLOR_WINDOW));
            textArea.left = box.right;
        }
        for (const gdi::IntRect& box : { frame.minimizeBox, frame.maximizeBox }) {
            if (box.isEmpty())
                continue;
            // The leftmost column of each box is a dividing line, and the raised face fills the
            // rest.
            fillSolid(dc, { box.left, box.top, box.left + 1, box.bottom }, line);
            gdi::IntRect face { box.left + 1, box.top, box.right, box.bottom };
            paintBox(dc, face);
            // The right edge is exclusive, hence the 1 taken off: a face from 1 to 18 covers
            // columns 1 to 17 and has its centre at 9.
            int cx = (face.left + face.right - 1) / 2;
            COLORREF mark = systemColor(COLOR_BTNTEXT);
            if (box == frame.minimizeBox) {
                paintTriangle(dc, cx, face.top + 7, 4, false, mark);
            } else if (window.zoomed) {
                // A zoomed window shows both triangles, in rows 3 to 6 and 9 to 12 of the box,
                // with two rows between them.
                paintTriangle(dc, cx, face.top + 3, 4, true, mark);
                paintTriangle(dc, cx, face.top + 9, 4, false, mark);
            } else {
                paintTriangle(dc, cx, face.top + 6, 4, true, mark);
            }
            // The leftmost box decides where the text ends, whichever order the boxes are painted
            // in.
            textArea.right = std::min(textArea.right, box.left);
        }
        paintCaptionText(
            dc, window.text, textArea, systemColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    }
    // Without a keeper of their state the bars show as empty tracks.
    if (!scrollBarHooks().paint) {
        for (const gdi::IntRect& bar : { frame.verticalBar, frame.horizontalBar }) {
            fillSolid(dc, bar, systemColor(COLOR_SCROLLBAR));
            // A bar with height but no width would still get side lines from frameSolid, so
            // emptiness is tested here too.
            if (!bar.isEmpty())
                frameSolid(dc, bar, line);
        }
    }
    // The square between the bars takes its columns from the vertical bar and its rows from the
    // horizontal one. It is filled here even when the hook paints the bars.
    if (!frame.verticalBar.isEmpty() && !frame.horizontalBar.isEmpty()) {
        fillSolid(dc,
            { frame.verticalBar.left, frame.horizontalBar.top, frame.verticalBar.right, frame.horizontalBar.bottom },
            systemColor(COLOR_BTNFACE));
    }
}

void NonClient::paintIconic(Window& window, HDC dc, bool active)
{
    int width = window.rect.right - window.rect.left;
    int height = window.rect.bottom - window.rect.top;
    fillSolid(dc, { 0, 0, width, height }, systemColor(COLOR_BACKGROUND));
    gdi::IntRect iconArea = iconClientRect();
    if (window.showsClassIcon())
        DrawIcon(dc, iconArea.left, iconArea.top, window.windowClass->icon);
    gdi::IntRect title { 0, iconArea.bottom + 2, width, height };
    if (window.text.empty())
        return;
    int length = static_cast<int>(window.text.size());
    int textWidth = LOWORD(GetTextExtent(dc, window.text.c_str(), length));
    if (active) {
        // The highlight reaches one pixel past the text on both sides. In a width of 72, text of
        // 40 is drawn from 16 to 56 and the highlight goes from 15 to 57; longer text has it held
        // to the window's width.
        int left = std::max(0, (width - textWidth) / 2 - 1);
        fillSolid(dc, { left, title.top, std::min(width, left + textWidth + 2), title.bottom },
            systemColor(COLOR_ACTIVECAPTION));
    }
    paintCaptionText(dc, window.text, title, systemColor(COLOR_CAPTIONTEXT));
}

// Slots fill the bottom row from left to right and then the rows above. If eight fit in a row,
// slot 10 is in column 2 of the second row from the bottom. At least one slot per row is assumed,
// so a very narrow screen does not cause a division by zero.
gdi::IntRect NonClient::iconSlotRect(int slot)
{
    gdi::IntRect screen = WindowTree::the().screen();
    int stepX = IconSlotWidth + IconSlotGap;
    int stepY = IconSlotHeight + IconSlotGap;
    int perRow = std::max(1, static_cast<int>(screen.right - screen.left) / stepX);
    int column = slot % perRow;
    int row = slot / perRow;
    int left = screen.left + IconSlotGap / 2 + column * stepX;
    int top = screen.bottom - IconSlotGap / 2 - IconSlotHeight - row * stepY;
    return { left, top, left + IconSlotWidth, top + IconSlotHeight };
}

// The icon is centred across the slot and sits at its top, in the window's own coordinates;
// paintIconic puts the title beneath it.
gdi::IntRect NonClient::iconClientRect()
{
    int left = (IconSlotWidth - IconSize) / 2;
    return { left, 0, left + IconSize, IconSize };
}

// Gives the lowest number no iconic child of the desktop holds, so the slot of a restored window
// is used again. The search ends because the children are finite in number; without a desktop it
// gives 0.
int NonClient::freeIconSlot()
{
    Window* desktop = WindowTree::the().desktop();
    for (int slot = 0;; ++slot) {
        bool used = desktop && std::any_of(desktop->children.begin(), desktop->children.end(), [&](const auto& window) {
            return window->iconic && window->iconSlot == slot;
        });
        if (!used)
            return slot;
    }
}

}
