// Opens a plug-in's editor in a real X11 window through the VST2 editor calls and keeps it open
// while another thread renders in real time, as a host does: for screenshots, for checking that
// host automation shows in the window, and for measuring what the open editor costs.
#pragma once

#include "tools/host/HostWindow.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/Render.h"

#include <vector>

struct Screenshot
{
    double seconds = 0.0;  // from the start of the session, or from the last automation event's arrival
    bool afterAutomation = false;
    juce::File file;
};

// A pointer event the session replays into the window through the X server.
struct MouseInput
{
    double seconds = 0.0;  // from the start of the session
    HostWindow::MouseAction action = HostWindow::MouseAction::move;
    int x = 0, y = 0;  // window pixels
};

struct EditorSessionSettings
{
    double seconds = 2.0;
    std::vector<Screenshot> screenshots;  // in time order
    RenderSettings render;                // rate, block size, tempo and timed automation
    int sweepIndex = -1;                  // a parameter the host moves at every block (none when < 0)
    int idleHz = 30;                      // how often the host makes the editor's idle call
    std::vector<MouseInput> mouse;        // in time order
};

struct EditorSessionResult
{
    juce::String error;
    juce::Rectangle<int> editorRect;
    double sizeSeconds = 0.0;   // the first editor-size call (a JUCE plug-in builds its editor there)
    double openSeconds = 0.0;   // the editor-open call
    double closeSeconds = 0.0;  // the editor-close call
    double processCpuSeconds = 0.0;
    double renderCpuSeconds = 0.0;  // the render thread's own share
    double wallSeconds = 0.0;
    int blocks = 0;
    juce::StringArray screenshotsWritten;
    // CPU seconds spent during the session by each thread alive at its end, by thread name.
    std::vector<std::pair<juce::String, double>> threadCpuSeconds;
    double lastAutomationSeconds = -1.0;  // when the last timed automation event reached the plug-in
    int mouseEventsSent = 0;
};

EditorSessionResult runEditorSession(HostedPlugin& plugin, const EditorSessionSettings& settings);
