// orven-clipboard: holds a picture of an ORVEN session on the X display's
// CLIPBOARD selection, in every type the session hands it on standard input
// (see ClipboardOffer.h), until another program takes the selection or the
// session ends it. GTK answers the requests: TARGETS, TIMESTAMP, MULTIPLE,
// and pictures too large for one request in increments.
//
// When standard input is a socket, one byte goes back on it once the
// selection is held, so the session knows the offer stands; the end of
// input without that byte means the picture could not be offered there.
#include "desktop/clipboard/ClipboardOffer.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtk/gtk.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using desktop::OfferedType;

enum ExitStatus { Ended = 0, BadInput = 1, NoDisplay = 2 };

bool readAll(int fd, std::vector<uint8_t>& bytes)
{
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

void provide(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer offer)
{
    const auto& types = *static_cast<const std::vector<OfferedType>*>(offer);
    if (info >= types.size())
        return;
    const OfferedType& type = types[info];
    gtk_selection_data_set(
        selection, gdk_atom_intern(type.name.c_str(), FALSE), 8, type.data.data(), int(type.data.size()));
}

void taken(GtkClipboard*, gpointer)
{
    gtk_main_quit();
}

void tellHeld()
{
    const char held = 1;
    while (send(STDIN_FILENO, &held, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) { }
}

}

int main()
{
    std::vector<uint8_t> input;
    if (!readAll(STDIN_FILENO, input)) {
        std::fprintf(stderr, "orven-clipboard: cannot read the picture: %s\n", std::strerror(errno));
        return BadInput;
    }
    auto types = desktop::decodeOffer(input.data(), input.size());
    input = {};
    if (!types) {
        std::fprintf(stderr, "orven-clipboard: the input holds no whole picture\n");
        return BadInput;
    }
    std::vector<GtkTargetEntry> targets;
    for (OfferedType& type : *types) {
        if (type.data.size() > size_t(INT_MAX)) {
            std::fprintf(stderr, "orven-clipboard: the %s is too large to offer\n", type.name.c_str());
            return BadInput;
        }
        targets.push_back({ type.name.data(), 0, guint(targets.size()) });
    }

    // The session runs on X (XWayland included), and the offer belongs on
    // the same display. The accessibility bus has nothing to do here.
    gdk_set_allowed_backends("x11");
    g_setenv("NO_AT_BRIDGE", "1", TRUE);
    if (!gtk_init_check(nullptr, nullptr))
        return NoDisplay;
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (!gtk_clipboard_set_with_data(clipboard, targets.data(), guint(targets.size()), provide, taken, &*types))
        return NoDisplay;
    tellHeld();
    gtk_main();
    return Ended;
}
