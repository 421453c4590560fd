// The window session: real-time render thread, host window with the plug-in's editor, idle calls,
// screenshots on schedule and CPU accounting.
#include "tools/host/EditorSession.h"

#include "tools/host/DemoPhrase.h"
#include "tools/host/HostWindow.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <ctime>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
double processCpuSeconds()
{
    // User plus system CPU time of the whole process, summed across its threads.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec * 1e-6 + (double)usage.ru_stime.tv_sec +
           (double)usage.ru_stime.tv_usec * 1e-6;
}

// CPU time of the calling thread only; the render thread reads it at the start and end of its
// loop.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// Plays the demo phrase in a loop, block by block at the pace of real time, applying the timed
// automation and the per-block sweep at block starts, as a host's audio thread does.
class RenderThread : public juce::Thread
{
public:
    RenderThread(HostedPlugin& p, const EditorSessionSettings& s, double start)
        : juce::Thread("render")
        , plugin(p)
        , settings(s)
        , startTime(start)
        , phrase(makeDemoPhrase(s.render.bpm))
    {
    }

    void run() override
    {
        auto& instance = *plugin.instance;
        const auto& render = settings.render;
        // At least two channels, and enough for the larger of the input and output counts, because
        // one buffer serves both in processBlock.
        const int channels = juce::jmax(2, instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
        juce::AudioBuffer<float> block(channels, render.blockSize);
        juce::MidiBuffer midi;
        // The phrase repeats with one second of silence after its last event.
        const double phraseSeconds = phrase.getEndTime() + 1.0;
        const double cpuStart = threadCpuSeconds();
        size_t nextAutomation = 0;

        for (juce::int64 sample = 0; !threadShouldExit(); sample += render.blockSize)
        {
            const double blockStart = (double)sample / render.sampleRate;
            // Paces rendering to the wall clock: a block waits until its start time; a late block
            // does not sleep, so the thread catches up by rendering back to back.
            const double wait = startTime + blockStart - juce::Time::getMillisecondCounterHiRes() * 0.001;
            if (wait > 0.0)
                juce::Thread::sleep(juce::jmax(0, (int)(wait * 1000.0)));

            // Changes are taken in list order, each applied at the first block starting at or
            // after its time; `lastAutomation` records when it was applied, relative to the
            // session start.
            while (nextAutomation < render.automation.size() && render.automation[nextAutomation].seconds <= blockStart)
            {
                const auto& change = render.automation[nextAutomation++];
                // An index past the parameter list yields null and the change is skipped.
                if (auto* parameter = instance.getParameters()[change.index])
                    parameter->setValue(change.value);
                lastAutomation.store(juce::Time::getMillisecondCounterHiRes() * 0.001 - startTime);
            }
            // With no automation at all this is true from the first block.
            if (nextAutomation == render.automation.size())
                automationDone.store(true);
            if (settings.sweepIndex >= 0)
                if (auto* parameter = instance.getParameters()[settings.sweepIndex])
                    parameter->setValue((float)std::fmod(blockStart * 0.5, 1.0));

            midi.clear();
            // Events in [from, to) of phrase time get a sample offset; at 48,000 Hz an event 0.005
            // s into the block lands at sample 240.
            const double from = std::fmod(blockStart, phraseSeconds);
            const double to = from + render.blockSize / render.sampleRate;
            for (const auto* event : phrase)
            {
                const double t = event->message.getTimeStamp();
                if (t >= from && t < to && !event->message.isMetaEvent())
                    midi.addEvent(event->message, (int)((t - from) * render.sampleRate));
            }
            block.clear();
            instance.processBlock(block, midi);
            // Only this thread writes the counter; the session only reads it.
            blocks.store(blocks.load() + 1);
        }
        // Written when the loop ends; the session reads it after stopThread.
        cpuSeconds = threadCpuSeconds() - cpuStart;
    }

    std::atomic<int> blocks{0};
    std::atomic<double> lastAutomation{-1.0};
    std::atomic<bool> automationDone{false};
    double cpuSeconds = 0.0;

private:
    HostedPlugin& plugin;
    const EditorSessionSettings& settings;
    const double startTime;
    const juce::MidiMessageSequence phrase;
};

// CPU seconds of every thread of this process, by thread id, with their names (the main thread's
// as "main"). The scheduler's own count, in nanoseconds, rather than the coarse tick counts.
std::map<int, std::pair<juce::String, double>> cpuByThread()
{
    std::map<int, std::pair<juce::String, double>> threads;
    const int processId = (int)getpid();
    for (const auto& task : juce::File("/proc/self/task").findChildFiles(juce::File::findDirectories, false))
    {
        const int id = task.getFileName().getIntValue();
        // The first field of schedstat is the thread's time on the CPU in nanoseconds; a thread
        // whose file reads empty is left out.
        const auto onCpu = juce::StringArray::fromTokens(task.getChildFile("schedstat").loadFileAsString(), " ", "");
        if (onCpu.isEmpty())
            continue;
        // The main thread's id equals the process id.
        const auto name = id == processId ? juce::String("main") : task.getChildFile("comm").loadFileAsString().trim();
        threads[id] = {name + " (" + juce::String(id) + ")", onCpu[0].getDoubleValue() * 1e-9};
    }
    return threads;
}

double now() { return juce::Time::getMillisecondCounterHiRes() * 0.001; }

bool writePng(const juce::Image& image, const juce::File& file)
{
    // The old file is removed first because a FileOutputStream appends to an existing file.
    file.deleteFile();
    juce::FileOutputStream out(file);
    return image.isValid() && out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}
}  // namespace

EditorSessionResult runEditorSession(HostedPlugin& plugin, const EditorSessionSettings& settings)
{
    EditorSessionResult result;
    const double sizeStart = now();
    result.editorRect = plugin.getEditorRect();
    result.sizeSeconds = now() - sizeStart;
    // Without a size no window can be made, so the session ends before anything starts.
    if (result.editorRect.isEmpty())
    {
        result.error = "the plug-in reports no editor size";
        return result;
    }

    HostWindow window(result.editorRect.getWidth(), result.editorRect.getHeight(), plugin.getEffectName());
    if (!window.isOpen())
    {
        result.error = "no X display (run under xvfb-run)";
        return result;
    }

    auto& instance = *plugin.instance;
    // Real-time mode and preparation come before the render thread starts processing.
    instance.setNonRealtime(false);
    instance.prepareToPlay(settings.render.sampleRate, settings.render.blockSize);

    const double start = now();
    const double cpuStart = processCpuSeconds();
    // Threads absent from this snapshot, the render thread among them, count their whole CPU time
    // in the result.
    const auto threadsAtStart = cpuByThread();
    RenderThread renderer(plugin, settings, start);
    renderer.startThread();

    const double openStart = now();
    const bool opened = plugin.openEditor(window.getNativeHandle());
    result.openSeconds = now() - openStart;
    if (!opened)
        result.error = "the editor did not open";
    else
    {
        // Some plug-ins know their size only once the editor exists.
        const auto rect = plugin.getEditorRect();
        // The window follows a size that changed once the editor opened.
        if (!rect.isEmpty() && rect != result.editorRect)
        {
            result.editorRect = rect;
            window.setSize(rect.getWidth(), rect.getHeight());
        }

        size_t nextShot = 0;
        size_t nextMouse = 0;
        double nextIdle = start;
        for (double t = now() - start; t < settings.seconds; t = now() - start)
        {
            window.processEvents();
            if (settings.idleHz > 0 && now() >= nextIdle)
            {
                plugin.idleEditor();
                // Advancing by a fixed period keeps the average rate: after a stall, the next loop
                // passes catch up with back-to-back idle calls.
                nextIdle += 1.0 / settings.idleHz;
            }
            for (; nextMouse < settings.mouse.size() && settings.mouse[nextMouse].seconds <= t; ++nextMouse)
            {
                const auto& input = settings.mouse[nextMouse];
                // Only events the window accepted are counted.
                if (window.sendMouse(input.action, input.x, input.y))
                    ++result.mouseEventsSent;
            }
            while (nextShot < settings.screenshots.size())
            {
                const auto& shot = settings.screenshots[nextShot];
                const double arrival = renderer.lastAutomation.load();
                const bool allArrived = renderer.automationDone.load();
                // Shots are taken in list order and the first one not yet due holds back the rest;
                // an after-automation shot waits for all changes, then for its seconds after the
                // last one: last change at 2.0 s plus 0.5 s gives t ≥ 2.5.
                const bool due = shot.afterAutomation ? allArrived && arrival + shot.seconds <= t : shot.seconds <= t;
                if (!due)
                    break;
                ++nextShot;
                if (writePng(window.capture(), shot.file))
                    result.screenshotsWritten.add(shot.file.getFullPathName() + " at " + juce::String(t, 3) + " s");
            }
            // A quiet host: the loop itself should not show in the CPU figures.
            juce::Thread::sleep(2);
        }

        const double closeStart = now();
        plugin.closeEditor();
        result.closeSeconds = now() - closeStart;
    }

    // Taken before the render thread stops, so it is still listed.
    for (const auto& [id, thread] : cpuByThread())
    {
        const auto before = threadsAtStart.find(id);
        result.threadCpuSeconds.emplace_back(
            thread.first, thread.second - (before != threadsAtStart.end() ? before->second.second : 0.0));
    }
    // Waits up to five seconds for the render loop to exit.
    renderer.stopThread(5000);
    result.wallSeconds = now() - start;
    result.processCpuSeconds = processCpuSeconds() - cpuStart;
    result.renderCpuSeconds = renderer.cpuSeconds;
    result.blocks = renderer.blocks.load();
    result.lastAutomationSeconds = renderer.lastAutomation.load();
    // Releases the plug-in's resources only after the render thread has stopped, so no block is
    // processed after this.
    instance.releaseResources();
    return result;
}
