/*
 * Builds a picture of the host by copying its top-level windows one over another through a single
 * shared memory segment. open() checks the extensions, shares the segment with the X server and
 * redirects the windows; read() then blackens the area and has readWindow() copy each window's
 * part. X errors land in one flag for the whole process, set by the handler and cleared by whoever
 * takes it.
 */
#include "desktop/overlay/HostPixels.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <algorithm>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace desktop {

namespace {

    bool errorSeen = false;

    // Xlib's default handler would end the process; Xlib ignores the value returned here.
    int noteError(Display*, XErrorEvent*)
    {
        errorSeen = true;
        return 0;
    }

}

void noteXErrors()
{
    XSetErrorHandler(noteError);
}

bool takeXError(Display* display)
{
    // Requests are only queued and their errors come later, so this waits until the server has
    // handled them all.
    XSync(display, False);
    return takeAnsweredXError();
}

bool takeAnsweredXError()
{
    // The flag gathers errors of all requests since it was last taken, not of one request in
    // particular.
    bool seen = errorSeen;
    errorSeen = false;
    return seen;
}

HostPixels::HostPixels(Display* display, int width, int height)
    : m_display(display)
    , m_width(width)
    , m_height(height)
{
}

std::unique_ptr<HostPixels> HostPixels::open(Display* display, int width, int height, std::string& error)
{
    int event = 0;
    int failure = 0;
    int major = 0;
    int minor = 2;
    if (!XCompositeQueryExtension(display, &event, &failure) || !XCompositeQueryVersion(display, &major, &minor)
        || (major == 0 && minor < 2)) {
        error = "the X server lacks the Composite extension (0.2 or later)";
        return nullptr;
    }
    if (!XShmQueryExtension(display)) {
        error = "the X server lacks the MIT-SHM extension";
        return nullptr;
    }
    std::unique_ptr<HostPixels> pixels(new HostPixels(display, width, height));
    XShmSegmentInfo& shm = pixels->m_shm;
    // Large enough for the whole screen at 4 bytes a pixel, 8294400 bytes for 1920 x 1080;
    // readWindow() clips to the screen, so its images fit.
    shm.shmid = shmget(IPC_PRIVATE, size_t(width) * height * 4, IPC_CREAT | 0600);
    if (shm.shmid < 0) {
        error = "no shared memory for the screen's pixels";
        return nullptr;
    }
    shm.shmaddr = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    // Done before the check below, so the segment is removed even when attaching failed. Linux
    // lets the server attach to a segment already marked this way.
    shmctl(shm.shmid, IPC_RMID, nullptr); // gone once both sides detach
    if (shm.shmaddr == reinterpret_cast<char*>(-1)) {
        error = "no shared memory for the screen's pixels";
        return nullptr;
    }
    shm.readOnly = False;
    noteXErrors();
    // XShmAttach only sends the request; whether the server could attach shows after the sync in
    // takeXError(). The segment is detached here because the destructor does so only once
    // m_attached is set.
    if (!XShmAttach(display, &shm) || takeXError(display)) {
        shmdt(shm.shmaddr);
        error = "the X server cannot share memory with this program (a remote display?)";
        return nullptr;
    }
    pixels->m_attached = true;
    XCompositeRedirectSubwindows(display, DefaultRootWindow(display), CompositeRedirectAutomatic);
    return pixels;
}

HostPixels::~HostPixels()
{
    if (m_attached) {
        // The display must still be open here, so this object has to go before the connection is
        // closed.
        XShmDetach(m_display, &m_shm);
        XSync(m_display, False);
        shmdt(m_shm.shmaddr);
    }
}

void HostPixels::read(const gdi::IntRect& area, uint32_t* out, int stride)
{
    gdi::IntRect part = area.intersected({ 0, 0, m_width, m_height });
    if (part.isEmpty())
        return;
    // `out` stands for the corner of `area`, not of the clipped part: with area.left at -10 the
    // part starts at column 10. Pixels off the screen are left as they were.
    for (int y = part.top; y < part.bottom; ++y)
        std::fill_n(out + size_t(y - area.top) * stride + (part.left - area.left), part.width(), 0u);
    Window root = DefaultRootWindow(m_display);
    Window rootReturn = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, root, &rootReturn, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) { // bottom to top
        if (children[i] != m_skip)
            readWindow(children[i], area, out, stride);
    }
    if (children)
        XFree(children);
}

void HostPixels::readWindow(Window window, const gdi::IntRect& area, uint32_t* out, int stride)
{
    XWindowAttributes attributes;
    // Hidden and input-only windows have no pixels to read, and the copy below handles only the
    // 32-bit pixels usual for depths 24 and 32.
    if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable
        || attributes.c_class != InputOutput || (attributes.depth != 24 && attributes.depth != 32))
        return;
    gdi::IntRect frame { attributes.x, attributes.y, attributes.x + attributes.width,
        attributes.y + attributes.height };
    gdi::IntRect part = frame.intersected(area).intersected({ 0, 0, m_width, m_height });
    if (part.isEmpty())
        return;
    // Each image starts at the beginning of the same segment, so its pixels must be copied out
    // before the next window is read.
    XImage* image = XShmCreateImage(m_display, attributes.visual, unsigned(attributes.depth), ZPixmap,
        m_shm.shmaddr, &m_shm, unsigned(part.width()), unsigned(part.height()));
    if (!image)
        return;
    // Coordinates are the window's own: a part from 320 of a window at 300 is read from column 20.
    bool read = XShmGetImage(m_display, window, image, part.left - frame.left, part.top - frame.top, AllPlanes);
    if (read && !takeAnsweredXError() && image->bits_per_pixel == 32) {
        for (int y = 0; y < part.height(); ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(image->data + size_t(y) * image->bytes_per_line);
            uint32_t* target = out + size_t(part.top - area.top + y) * stride + (part.left - area.left);
            // Alpha is dropped rather than blended, so a translucent window hides what lies below
            // it.
            for (int x = 0; x < part.width(); ++x)
                target[x] = row[x] & 0x00FFFFFFu;
        }
    }
    image->data = nullptr; // the shared segment is ours
    XDestroyImage(image);
}

}
