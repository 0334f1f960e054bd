#include "desktop/overlay/OverlayFrontEnd.h"

#include "platform/user/User.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <poll.h>

namespace desktop {

namespace {

    DWORD hostClock()
    {
        static const auto start = std::chrono::steady_clock::now();
        return DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count());
    }

    bool compositingManagerRuns(Display* display)
    {
        std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
        return XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False)) != None;
    }

    double modeRate(const XRRModeInfo& mode)
    {
        double lines = double(mode.vTotal);
        if (mode.modeFlags & RR_DoubleScan)
            lines *= 2;
        if (mode.modeFlags & RR_Interlace)
            lines /= 2;
        return mode.hTotal && lines > 0 ? double(mode.dotClock) / (double(mode.hTotal) * lines) : 0;
    }

    // The refresh rate of the monitor that shows the screen's top left
    // corner, as XRandR knows it; 0 where the server does not say.
    double monitorRefreshRate(Display* display)
    {
        int event = 0;
        int failure = 0;
        int major = 0;
        int minor = 0;
        if (!XRRQueryExtension(display, &event, &failure) || !XRRQueryVersion(display, &major, &minor)
            || (major == 1 && minor < 3))
            return 0;
        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
        if (!resources)
            return 0;
        double rate = 0;
        for (int i = 0; i < resources->ncrtc && rate == 0; ++i) {
            XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
            if (!crtc)
                continue;
            bool atTheCorner = crtc->mode != 0 && crtc->x == 0 && crtc->y == 0;
            for (int m = 0; atTheCorner && m < resources->nmode; ++m) {
                if (resources->modes[m].id == crtc->mode)
                    rate = modeRate(resources->modes[m]);
            }
            XRRFreeCrtcInfo(crtc);
        }
        XRRFreeScreenResources(resources);
        return rate;
    }

    std::string whyNoDisplay()
    {
        const char* x11 = std::getenv("DISPLAY");
        if ((!x11 || !*x11) && std::getenv("WAYLAND_DISPLAY"))
            return "Wayland without XWayland: no X display to put the overlay on";
        if (!x11 || !*x11)
            return "no X display (DISPLAY is not set)";
        return std::string("cannot open the X display '") + x11 + "'";
    }

    std::optional<UINT> virtualKeyOf(KeySym symbol)
    {
        if (symbol >= XK_a && symbol <= XK_z)
            return UINT('A' + (symbol - XK_a));
        if (symbol >= XK_A && symbol <= XK_Z)
            return UINT('A' + (symbol - XK_A));
        if (symbol >= XK_0 && symbol <= XK_9)
            return UINT('0' + (symbol - XK_0));
        if (symbol >= XK_F1 && symbol <= XK_F12)
            return UINT(VK_F1 + (symbol - XK_F1));
        switch (symbol) {
        case XK_Return:
        case XK_KP_Enter:
            return VK_RETURN;
        case XK_Escape:
            return VK_ESCAPE;
        case XK_BackSpace:
            return VK_BACK;
        case XK_Tab:
            return VK_TAB;
        case XK_space:
            return VK_SPACE;
        case XK_Delete:
            return VK_DELETE;
        case XK_Left:
            return VK_LEFT;
        case XK_Right:
            return VK_RIGHT;
        case XK_Up:
            return VK_UP;
        case XK_Down:
            return VK_DOWN;
        case XK_Shift_L:
        case XK_Shift_R:
            return VK_SHIFT;
        case XK_Control_L:
        case XK_Control_R:
            return VK_CONTROL;
        case XK_Alt_L:
        case XK_Alt_R:
            return VK_MENU;
        default:
            return std::nullopt;
        }
    }

    std::optional<user::MouseButton> mouseButtonOf(unsigned button)
    {
        switch (button) {
        case Button1:
            return user::MouseButton::Left;
        case Button2:
            return user::MouseButton::Middle;
        case Button3:
            return user::MouseButton::Right;
        default:
            return std::nullopt;
        }
    }

}

OverlayFrontEnd::OverlayFrontEnd(Display* display)
    : m_display(display)
{
}

std::unique_ptr<OverlayFrontEnd> OverlayFrontEnd::connect(std::string& error)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = whyNoDisplay();
        return nullptr;
    }
    std::unique_ptr<OverlayFrontEnd> overlay(new OverlayFrontEnd(display));
    int event = 0;
    int failure = 0;
    int major = 0;
    int minor = 0;
    if (!XShapeQueryExtension(display, &event, &failure) || !XShapeQueryVersion(display, &major, &minor)
        || (major == 1 && minor < 1)) {
        error = "the X server lacks the Shape extension (1.1 or later)";
        return nullptr;
    }
    if (!XTestQueryExtension(display, &event, &failure, &major, &minor)) {
        error = "the X server lacks the XTEST extension";
        return nullptr;
    }
    if (!XDamageQueryExtension(display, &overlay->m_damageEvent, &failure)) {
        error = "the X server lacks the DAMAGE extension";
        return nullptr;
    }
    overlay->m_width = DisplayWidth(display, DefaultScreen(display));
    overlay->m_height = DisplayHeight(display, DefaultScreen(display));
    overlay->m_host = HostPixels::open(display, overlay->m_width, overlay->m_height, error);
    if (!overlay->m_host)
        return nullptr;
    return overlay;
}

OverlayFrontEnd::~OverlayFrontEnd()
{
    if (m_gc)
        XFreeGC(m_display, m_gc);
    if (m_shape)
        XDestroyRegion(m_shape);
    if (m_catcher != None)
        XDestroyWindow(m_display, m_catcher);
    if (m_window != None)
        XDestroyWindow(m_display, m_window);
    m_host.reset();
    XCloseDisplay(m_display);
}

bool OverlayFrontEnd::open(bool realTime, std::string& error)
{
    m_realTime = realTime;
    m_look = compositingManagerRuns(m_display) ? OverlayLook::SeeThrough : OverlayLook::Shaped;
    int screen = DefaultScreen(m_display);
    Window root = RootWindow(m_display, screen);
    XVisualInfo visual {};
    visual.visual = DefaultVisual(m_display, screen);
    visual.depth = DefaultDepth(m_display, screen);
    if (m_look == OverlayLook::SeeThrough && !XMatchVisualInfo(m_display, screen, 32, TrueColor, &visual))
        m_look = OverlayLook::Shaped;
    if (visual.depth != 24 && visual.depth != 32) {
        error = "the X display is not at 24 bits";
        return false;
    }
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    attributes.colormap = XCreateColormap(m_display, root, visual.visual, AllocNone);
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask
        | KeyReleaseMask;
    m_window = XCreateWindow(m_display, root, 0, 0, unsigned(m_width), unsigned(m_height), 0, visual.depth,
        InputOutput, visual.visual, CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWColormap | CWEventMask,
        &attributes);
    XStoreName(m_display, m_window, "ORVEN overlay");
    m_visual = visual.visual;
    m_depth = visual.depth;
    m_gc = XCreateGC(m_display, m_window, 0, nullptr);
    m_host->skipWindow(m_window);
    XSetWindowAttributes catching {};
    catching.override_redirect = True;
    catching.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask;
    m_catcher = XCreateWindow(m_display, root, 0, 0, unsigned(m_width), unsigned(m_height), 0, 0, InputOnly,
        CopyFromParent, CWOverrideRedirect | CWEventMask, &catching);

    m_frameClock.setRefreshRate(monitorRefreshRate(m_display));
    m_mirror.emplace(m_width, m_height);
    m_real.assign(size_t(m_width) * m_height, 0);
    m_out.assign(size_t(m_width) * m_height, 0);
    if (m_look == OverlayLook::Shaped) { // nothing shows until the session draws
        m_shape = XCreateRegion();
        XShapeCombineRegion(m_display, m_window, ShapeBounding, 0, 0, m_shape, ShapeSet);
    }
    updateInputShape();

    XSelectInput(m_display, root, SubstructureNotifyMask);
    Window rootReturn = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(m_display, root, &rootReturn, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i)
            watchHostWindow(children[i]);
        if (children)
            XFree(children);
    }
    XMapRaised(m_display, m_window);
    XSync(m_display, False);
    return true;
}

void OverlayFrontEnd::stayOnTop()
{
    XRaiseWindow(m_display, m_window);
    if (m_catching)
        XRaiseWindow(m_display, m_catcher);
}

void OverlayFrontEnd::watchHostWindow(Window window)
{
    if (ours(window) || m_damages.count(window))
        return;
    Damage damage = XDamageCreate(m_display, window, XDamageReportBoundingBox);
    if (!takeXError(m_display))
        m_damages[window] = damage;
}

// A host window drew (a new page): the stand-in shows its pixels there
// anew, without the ink, as a program of the session repaints over it.
void OverlayFrontEnd::hostChanged(const gdi::IntRect& area)
{
    HWND standIn = hostStandInWindow();
    if (!standIn || area.isEmpty())
        return;
    RECT rect { short(area.left), short(area.top), short(area.right), short(area.bottom) };
    InvalidateRect(standIn, &rect, FALSE);
}

std::vector<gdi::IntRect> OverlayFrontEnd::ownWindows() const
{
    std::vector<gdi::IntRect> rects;
    HWND standIn = hostStandInWindow();
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
        if (window == standIn || !IsWindowVisible(window))
            continue;
        RECT rect;
        GetWindowRect(window, &rect);
        gdi::IntRect area = gdi::IntRect { rect.left, rect.top, rect.right, rect.bottom }.intersected(
            { 0, 0, m_width, m_height });
        if (!area.isEmpty())
            rects.push_back(area);
    }
    return rects;
}

// The window takes input over the session's own windows; while the
// session holds the capture, a window that only takes input covers the
// whole monitor above it (the window's shape bounds its input, so the
// shape alone cannot take the mouse over what it lets show through).
void OverlayFrontEnd::updateInputShape()
{
    bool capture = GetCapture() != nullptr;
    if (capture != m_catching) {
        if (capture)
            XMapRaised(m_display, m_catcher);
        else
            XUnmapWindow(m_display, m_catcher);
        m_catching = capture;
    }
    if (m_inputShapeSet && m_own == m_inputShape)
        return;
    std::vector<XRectangle> rects;
    for (const gdi::IntRect& area : m_own)
        rects.push_back({ short(area.left), short(area.top), (unsigned short)area.width(),
            (unsigned short)area.height() });
    XShapeCombineRectangles(
        m_display, m_window, ShapeInput, 0, 0, rects.data(), int(rects.size()), ShapeSet, Unsorted);
    m_inputShape = m_own;
    m_inputShapeSet = true;
}

// Makes the window's pixels of `area`; while shaped, the runs of each row
// that the session shows join `runs`. The session shows its own windows
// whole, and elsewhere what differs from the host's pixels below.
void OverlayFrontEnd::showArea(const gdi::IntRect& area, std::vector<XRectangle>& runs)
{
    std::vector<uint8_t>& session = m_rowShows;
    session.assign(size_t(area.width()) + 1, 0); // the last stays 0 and ends the row's last run
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* shown = m_mirror->pixelAt(area.left, y);
        const uint32_t* real = &m_real[size_t(y) * m_width + area.left];
        uint32_t* out = &m_out[size_t(y) * m_width + area.left];
        for (int i = 0; i < area.width(); ++i)
            session[size_t(i)] = shown[i] != real[i];
        for (const gdi::IntRect& window : m_own) {
            gdi::IntRect span = window.intersected({ area.left, y, area.right, y + 1 });
            if (!span.isEmpty())
                std::fill(session.begin() + (span.left - area.left), session.begin() + (span.right - area.left), 1);
        }
        if (m_look == OverlayLook::Shaped)
            std::copy_n(shown, area.width(), out);
        else
            for (int i = 0; i < area.width(); ++i)
                out[i] = session[size_t(i)] ? (shown[i] | 0xFF000000u) : 0;
        int runStart = -1;
        for (int i = 0; i <= area.width(); ++i) {
            if (session[size_t(i)] && runStart < 0)
                runStart = i;
            if (!session[size_t(i)] && runStart >= 0) {
                runs.push_back({ short(area.left + runStart), short(y), (unsigned short)(i - runStart), 1 });
                runStart = -1;
            }
        }
    }
}

// Only the frame's areas of the shape change, to what shows of them, and
// only what changes is sent: what no longer shows is taken away and what
// newly shows is added. The two never overlap, so what shows before and
// after is never cut away and put back, which would uncover the host's
// windows for a moment and have them count as drawn.
void OverlayFrontEnd::reshape(std::vector<XRectangle>& areas, std::vector<XRectangle>& runs)
{
    Region changed = XCreateRegion();
    for (XRectangle& area : areas)
        XUnionRectWithRegion(&area, changed, changed);
    Region after = XCreateRegion();
    for (XRectangle& run : runs)
        XUnionRectWithRegion(&run, after, after);
    Region before = XCreateRegion();
    XIntersectRegion(m_shape, changed, before);
    Region gone = XCreateRegion();
    XSubtractRegion(before, after, gone);
    Region added = XCreateRegion();
    XSubtractRegion(after, before, added);
    if (!XEmptyRegion(gone))
        XShapeCombineRegion(m_display, m_window, ShapeBounding, 0, 0, gone, ShapeSubtract);
    if (!XEmptyRegion(added))
        XShapeCombineRegion(m_display, m_window, ShapeBounding, 0, 0, added, ShapeUnion);
    XSubtractRegion(m_shape, gone, m_shape);
    XUnionRegion(m_shape, added, m_shape);
    for (Region region : { changed, after, before, gone, added })
        XDestroyRegion(region);
}

XImage* OverlayFrontEnd::windowImage()
{
    return XCreateImage(m_display, m_visual, unsigned(m_depth), ZPixmap, 0, reinterpret_cast<char*>(m_out.data()),
        unsigned(m_width), unsigned(m_height), 32, m_width * 4);
}

void OverlayFrontEnd::putPixels(const std::vector<gdi::IntRect>& areas)
{
    XImage* picture = windowImage();
    for (const gdi::IntRect& area : areas)
        XPutImage(m_display, m_window, m_gc, picture, area.left, area.top, area.left, area.top,
            unsigned(area.width()), unsigned(area.height()));
    picture->data = nullptr; // the pixels are ours
    XDestroyImage(picture);
}

void OverlayFrontEnd::present(const Frame& frame)
{
    m_mirror->update(frame, CursorDrawing::Host);
    // The session's windows change only with its picture.
    m_own = ownWindows();
    std::vector<XRectangle> areas;
    std::vector<XRectangle> runs;
    for (const gdi::IntRect& area : frame.damage) {
        showArea(area, runs);
        areas.push_back({ short(area.left), short(area.top), (unsigned short)area.width(),
            (unsigned short)area.height() });
    }
    // The shape changes first, so that the pixels land where it shows
    // now rather than being cut away; what it newly shows the server
    // reports exposed, and these pixels cover that already.
    if (m_look == OverlayLook::Shaped)
        reshape(areas, runs);
    m_framePut = { frame.damage, NextRequest(m_display) };
    putPixels(frame.damage);
    updateInputShape();
    XFlush(m_display);
    m_frameClock.frameShown();
    m_inputForDueFrame.reset();
}

// Exposed before the last frame's pixels went out, inside them.
bool OverlayFrontEnd::putSince(const XExposeEvent& exposed) const
{
    gdi::IntRect area { exposed.x, exposed.y, exposed.x + exposed.width, exposed.y + exposed.height };
    return exposed.serial < m_framePut.serial
        && std::any_of(m_framePut.areas.begin(), m_framePut.areas.end(),
            [&](const gdi::IntRect& put) { return put.intersected(area) == area; });
}

std::chrono::microseconds OverlayFrontEnd::timeToNextFrame() const
{
    return m_frameClock.timeToNextFrame();
}

const uint32_t* OverlayFrontEnd::realPixels(const gdi::IntRect& area)
{
    gdi::IntRect part = area.intersected({ 0, 0, m_width, m_height });
    if (!part.isEmpty())
        m_host->read(part, &m_real[size_t(part.top) * m_width + part.left], m_width);
    return m_real.data();
}

// The click passes through the overlay, which takes no input for it, to
// whatever host window is under the middle of the monitor; the pointer
// goes back where it was. The strip's buttons act on the press, so the
// user's own button is usually still down: a press of a button already
// down makes no click, and the release would end in the host's window
// under the strip. The click waits until the user lets go.
void OverlayFrontEnd::clickHost(user::MouseButton button)
{
    m_hostClicks.push_back(button == user::MouseButton::Left ? 1 : button == user::MouseButton::Right ? 3 : 2);
    if (!heldButtons())
        sendHostClicks();
}

OverlayFrontEnd::Pointer OverlayFrontEnd::pointer()
{
    Window rootReturn = None;
    Window child = None;
    Pointer where;
    int windowX = 0;
    int windowY = 0;
    XQueryPointer(m_display, DefaultRootWindow(m_display), &rootReturn, &child, &where.x, &where.y, &windowX,
        &windowY, &where.state);
    return where;
}

unsigned OverlayFrontEnd::heldButtons()
{
    return pointer().state & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask);
}

void OverlayFrontEnd::sendHostClicks()
{
    XShapeCombineRectangles(m_display, m_window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    m_inputShapeSet = false;
    XUnmapWindow(m_display, m_catcher);
    m_catching = false;
    Pointer before = pointer();
    for (unsigned number : m_hostClicks) {
        XTestFakeMotionEvent(m_display, -1, m_width / 2, m_height / 2, CurrentTime);
        XTestFakeButtonEvent(m_display, number, True, CurrentTime);
        XTestFakeButtonEvent(m_display, number, False, CurrentTime);
    }
    m_hostClicks.clear();
    XTestFakeMotionEvent(m_display, -1, before.x, before.y, CurrentTime);
    XSync(m_display, False);
    updateInputShape();
    XFlush(m_display);
}

void OverlayFrontEnd::handle(XEvent& event, PumpResult& result)
{
    if (m_realTime)
        user::setClock(hostClock());
    if (event.type == m_damageEvent + XDamageNotify) {
        auto& damage = reinterpret_cast<XDamageNotifyEvent&>(event);
        XDamageSubtract(m_display, damage.damage, None, None);
        XWindowAttributes attributes;
        if (XGetWindowAttributes(m_display, damage.drawable, &attributes))
            hostChanged({ attributes.x + damage.area.x, attributes.y + damage.area.y,
                attributes.x + damage.area.x + damage.area.width, attributes.y + damage.area.y + damage.area.height });
        return;
    }
    switch (event.type) {
    case MapNotify:
        watchHostWindow(event.xmap.window);
        if (!ours(event.xmap.window))
            stayOnTop();
        return;
    case ConfigureNotify:
        if (!ours(event.xconfigure.window) && event.xconfigure.above != m_window
            && event.xconfigure.above != m_catcher)
            stayOnTop();
        return;
    case DestroyNotify:
        m_damages.erase(event.xdestroywindow.window);
        return;
    case Expose:
        if (!putSince(event.xexpose))
            putPixels({ { event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                event.xexpose.y + event.xexpose.height } });
        return;
    case MotionNotify:
        user::injectMouseMove(event.xmotion.x_root, event.xmotion.y_root);
        break;
    case ButtonPress:
    case ButtonRelease: {
        auto button = mouseButtonOf(event.xbutton.button);
        if (!button)
            return;
        // The session's windows take the keyboard once clicked, as the
        // host's would.
        if (event.type == ButtonPress)
            XSetInputFocus(m_display, m_window, RevertToPointerRoot, CurrentTime);
        user::injectMouseButton(*button, event.type == ButtonPress ? user::ButtonAction::Press : user::ButtonAction::Release,
            event.xbutton.x_root, event.xbutton.y_root);
        break;
    }
    case KeyPress:
    case KeyRelease: {
        char text[8] = {};
        KeySym symbol = NoSymbol;
        int length = XLookupString(&event.xkey, text, sizeof text, &symbol, nullptr);
        auto key = virtualKeyOf(symbol);
        // A key that types a character reaches the session as that
        // character; as a key only in a shortcut or when it types none.
        bool printable = length == 1 && static_cast<unsigned char>(text[0]) >= 0x20
            && static_cast<unsigned char>(text[0]) < 0x7F;
        bool shortcut = event.xkey.state & (ControlMask | Mod1Mask);
        if (key && (!printable || shortcut))
            user::injectKey(*key, event.type == KeyPress ? user::KeyAction::Press : user::KeyAction::Release);
        if (event.type == KeyPress && printable && !shortcut)
            user::injectChar(static_cast<unsigned char>(text[0]));
        break;
    }
    default:
        return;
    }
    result = PumpResult::Input;
}

PumpResult OverlayFrontEnd::pump(int waitMilliseconds)
{
    PumpResult result = PumpResult::Nothing;
    if (waitMilliseconds == 0 && showsInputFirst())
        return result;
    // Events are taken until the connection holds no more. The first look
    // may find only those that came in while requests went out, so the
    // connection is read again whenever the queue runs dry, rather than
    // asked again for each event.
    int queued = XEventsQueued(m_display, QueuedAfterFlush);
    if (queued == 0 && waitMilliseconds > 0) {
        pollfd connection { ConnectionNumber(m_display), POLLIN, 0 };
        if (poll(&connection, 1, waitMilliseconds) > 0)
            queued = XEventsQueued(m_display, QueuedAfterReading);
    }
    for (; queued > 0; queued = XEventsQueued(m_display, QueuedAfterReading)) {
        XEvent event;
        XNextEvent(m_display, &event);
        handle(event, result);
    }
    if (!m_hostClicks.empty() && !heldButtons())
        sendHostClicks();
    if (m_realTime)
        user::setClock(hostClock());
    updateInputShape();
    XFlush(m_display);
    if (result == PumpResult::Input && m_frameClock.timeToNextFrame().count() == 0)
        m_inputForDueFrame = std::chrono::steady_clock::now();
    return result;
}

// Input taken while a frame is due goes into that frame before more is
// read: reading again would take a move or two more, at the price of a
// system call and another turn of every program's messages, and delay
// the frame. Should no frame come of it, reading goes on after a refresh.
bool OverlayFrontEnd::showsInputFirst() const
{
    return m_inputForDueFrame && m_frameClock.timeToNextFrame().count() == 0
        && std::chrono::steady_clock::now() - *m_inputForDueFrame < m_frameClock.refreshInterval();
}

}
