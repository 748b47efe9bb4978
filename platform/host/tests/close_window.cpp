// Closes a top-level X11 window by its title, as a window manager's close button does
// (WM_DELETE_WINDOW). Exit status 0 when the request was sent.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

// Searches depth first and returns the first window whose title matches exactly, or 0. The whole
// tree is walked because a window manager may put a program's window inside a frame of its own,
// below the root's direct children.
Window find_titled(Display* display, Window root, const char* title) {
    Window parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strcmp(name, title) == 0)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = find_titled(display, children[i], title);
    }
    // The child list belongs to Xlib and is freed at each level of the recursion.
    if (children)
        XFree(children);
    return found;
}

} // namespace

// Exits with 2 when the title or the display is missing, and with 1 when no window bears the
// title.
int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    Window target = find_titled(display, DefaultRootWindow(display), argv[1]);
    if (!target) {
        XCloseDisplay(display);
        return 1;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window.
    XSendEvent(display, target, False, NoEventMask, &e);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
