// X11 host window: created and mapped with Xlib, captured with XGetImage.
#include "tools/host/HostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace
{
// Xlib's handlers are global to the process, which the plug-in shares. Its editor makes requests
// that a server without a window manager refuses (unknown atoms); Xlib's default handler would
// end the whole host for them, a host's own handler notes them and goes on.
int ignoreError(Display*, XErrorEvent*) { return 0; }
}  // namespace

// Keeps the Xlib handles out of the header. A null display means no X server was reached, and the
// destructor then skips teardown.
struct HostWindow::Native
{
    Display* display = nullptr;
    Window window = 0;
    // The size is remembered so that capture reads exactly this area without asking the server for
    // the window's geometry.
    int width = 0, height = 0;
};

HostWindow::HostWindow(int width, int height, const juce::String& title) : native(std::make_unique<Native>())
{
    // Passing nullptr makes Xlib use the DISPLAY environment variable. On failure the object stays
    // unopened and isOpen reports false.
    native->display = XOpenDisplay(nullptr);
    if (native->display == nullptr)
        return;
    // The handler is installed only once a display exists. Because it is process-wide, it also
    // swallows errors from the plug-in's own Xlib requests.
    XSetErrorHandler(ignoreError);
    native->width = width;
    native->height = height;
    const int screen = DefaultScreen(native->display);
    // The window goes at the root's origin with no border, and both border and background are
    // black.
    native->window = XCreateSimpleWindow(native->display, RootWindow(native->display, screen), 0, 0,
                                         (unsigned int)width, (unsigned int)height, 0,
                                         BlackPixel(native->display, screen), BlackPixel(native->display, screen));
    XStoreName(native->display, native->window, title.toRawUTF8());
    // StructureNotifyMask is what delivers the MapNotify awaited below; without it the loop would
    // block forever.
    XSelectInput(native->display, native->window, StructureNotifyMask | ExposureMask);
    XMapWindow(native->display, native->window);

    // The editor may attach only to a window the server has mapped.
    for (XEvent event;;)
    {
        // Blocks until the map arrives. Any other events that come first are read and dropped.
        XNextEvent(native->display, &event);
        if (event.type == MapNotify && event.xmap.window == native->window)
            break;
    }
}

HostWindow::~HostWindow()
{
    if (native->display == nullptr)
        return;
    XDestroyWindow(native->display, native->window);
    XCloseDisplay(native->display);
}

bool HostWindow::isOpen() const { return native->display != nullptr; }

// An X Window is an integer id, so it travels as a pointer value, the form the VST2 editor-open
// call takes in its pointer argument.
void* HostWindow::getNativeHandle() const { return reinterpret_cast<void*>(native->window); }

void HostWindow::setSize(int width, int height)
{
    native->width = width;
    native->height = height;
    XResizeWindow(native->display, native->window, (unsigned int)width, (unsigned int)height);
    // XSync waits until the server has applied the resize before the caller goes on to open or
    // capture the editor.
    XSync(native->display, False);
}

void HostWindow::processEvents()
{
    // The events are read only to keep the queue from growing; none of them is acted on.
    while (XPending(native->display) > 0)
    {
        XEvent event;
        XNextEvent(native->display, &event);
    }
}

juce::Image HostWindow::capture()
{
    // Makes the server finish every drawing request already sent, including the plug-in's, before
    // the pixels are read.
    XSync(native->display, False);
    XImage* shot = XGetImage(native->display, native->window, 0, 0, (unsigned int)native->width,
                             (unsigned int)native->height, AllPlanes, ZPixmap);
    if (shot == nullptr)
        return {};

    juce::Image image(juce::Image::RGB, native->width, native->height, false);
    // Turns one channel of a packed pixel into 0..255 by shifting the mask down to its lowest set
    // bit. For a 16-bit red mask 0xF800, the shift is 11 and the maximum is 31, so a field of 16
    // becomes 16*255/31 = 131.
    const auto channel = [](unsigned long pixel, unsigned long mask)
    {
        // A zero mask has no set bit, and the shift search below would never end, so it yields 0.
        if (mask == 0)
            return (juce::uint8)0;
        int shift = 0;
        while (((mask >> shift) & 1) == 0)
            ++shift;
        const auto maximum = mask >> shift;
        return (juce::uint8)(((pixel & mask) >> shift) * 255 / maximum);
    };
    for (int y = 0; y < native->height; ++y)
        for (int x = 0; x < native->width; ++x)
        {
            // XGetPixel decodes each pixel whatever the visual's depth and byte order, at the cost
            // of one call per pixel.
            const auto pixel = XGetPixel(shot, x, y);
            image.setPixelAt(x, y,
                             juce::Colour(channel(pixel, shot->red_mask), channel(pixel, shot->green_mask),
                                          channel(pixel, shot->blue_mask)));
        }
    XDestroyImage(shot);
    return image;
}

bool HostWindow::sendMouse(MouseAction action, int x, int y)
{
    auto* display = native->display;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Returns false when there is no display or the server lacks the XTEST extension, so the
    // caller can count only the events actually sent.
    if (display == nullptr || !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        return false;

    int rootX = 0, rootY = 0;
    Window child = 0;
    const int screen = DefaultScreen(display);
    // XTest moves the pointer in root-window coordinates, so window pixels are translated first;
    // the child window found is not used.
    XTranslateCoordinates(display, native->window, RootWindow(display, screen), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, screen, rootX, rootY, CurrentTime);
    if (action != MouseAction::move)
        XTestFakeButtonEvent(display, Button1, action == MouseAction::press ? True : False, CurrentTime);
    // Sends the requests without waiting for the server to process them.
    XFlush(display);
    return true;
}
