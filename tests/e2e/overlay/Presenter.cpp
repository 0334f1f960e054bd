// A stand-in for a presentation program in the overlay's tests: one
// window over the whole screen filled with its page's colour; a left
// click shows the next page, a right click the previous. Each click is
// written to standard output as "left PAGE" or "right PAGE" (the page
// shown after it).
#include <X11/Xlib.h>

#include <cstdio>

namespace {

constexpr unsigned long PageColors[] = { 0x2040C0, 0x20A040, 0xC08020, 0x802080 };
constexpr int Pages = sizeof PageColors / sizeof PageColors[0];

void paint(Display* display, Window window, GC gc, int page, int width, int height)
{
    XSetForeground(display, gc, PageColors[page]);
    XFillRectangle(display, window, gc, 0, 0, unsigned(width), unsigned(height));
    XFlush(display);
}

}

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "presenter: no display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    int width = DisplayWidth(display, screen);
    int height = DisplayHeight(display, screen);
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    attributes.event_mask = ExposureMask | ButtonPressMask;
    Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, unsigned(width), unsigned(height), 0,
        CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    XStoreName(display, window, "Presenter");
    GC gc = XCreateGC(display, window, 0, nullptr);
    XMapWindow(display, window);
    int page = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            paint(display, window, gc, page, width, height);
        } else if (event.type == ButtonPress && (event.xbutton.button == Button1 || event.xbutton.button == Button3)) {
            bool next = event.xbutton.button == Button1;
            page = (page + (next ? 1 : Pages - 1)) % Pages;
            std::printf("%s %d\n", next ? "left" : "right", page + 1);
            std::fflush(stdout);
            paint(display, window, gc, page, width, height);
        }
    }
}
