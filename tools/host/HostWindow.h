// A plain X11 top-level window that a plug-in's editor is opened into, as a Linux host provides,
// and a screenshot of it with everything the plug-in drew inside.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

class HostWindow
{
public:
    // Opens a window of the given size on the default display; `isOpen` is false without a display.
    HostWindow(int width, int height, const juce::String& title);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool isOpen() const;
    // The native window id, as the editor-open call wants it.
    void* getNativeHandle() const;
    void setSize(int width, int height);
    // Drains the window's pending X events without blocking.
    void processEvents();
    // The window's current contents, children included.
    juce::Image capture();

    // Real pointer input through the X server's test extension, as a user's mouse makes it: the
    // pointer moves to (x, y) in window pixels, then the left button goes down or up if asked.
    enum class MouseAction
    {
        move,
        press,
        release
    };
    bool sendMouse(MouseAction action, int x, int y);

private:
    struct Native;
    std::unique_ptr<Native> native;
};
