// quorveline-host: loads any Linux VST2 plug-in through its entry point, or a VST3 or LV2 bundle
// through JUCE's hosting of those formats, shows what a host sees, renders MIDI (or a demo phrase)
// to a WAV file, and saves or restores state chunks.
#include "tools/host/CategoryPhrase.h"
#include "tools/host/DemoPhrase.h"
#include "tools/host/EditorSession.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/Render.h"
#include "tools/host/Vst3Classes.h"

#include <algorithm>
#include <iostream>

namespace
{
// Printed to standard error with exit status 2 when fewer than two words are given or the command
// word is none of info, render, state or window.
const char* const kUsage = R"(usage (PLUGIN: a VST2 .so, or a .vst3 or .lv2 bundle folder; window: VST2 only):
  quorveline-host info PLUGIN.so [--program N] [--program-name NAME]
      (with a program: shown after a few silent blocks, as a host sees it once the plug-in has
      told it the program's values)
  quorveline-host render PLUGIN.so [options]
      --out FILE.wav        where to write the render (default render.wav)
      --midi FILE.mid       standard MIDI file to play (default: the built-in demo phrase)
      --phrase CATEGORY     play the factory bank's phrase for a category (BA, PD, ...); "auto" takes
                            the category from the name of the program rendered
      --program N           select program N first (LV2: the Nth preset as JUCE's LV2 host lists
                            them, in an order that changes from run to run)
      --program-name NAME   select the program of that name first
      --preset FILE         load a single-program XML preset (sent as the plug-in's chunk)
      --state FILE          restore a saved state chunk first
      --set INDEX=VALUE     set a parameter (normalised value) before rendering; repeatable
      --automate T:INDEX=VALUE  set a parameter at the block that starts at or after T seconds; repeatable
      --save-state FILE     save the state chunk after rendering
      --rate HZ             sample rate (default 44100)
      --block N             block size (default 512)
      --bpm X               tempo the host reports (default 120)
      --timesig N/D         time signature the host reports (default 4/4)
      --tail SECONDS        time rendered after the last event (default 2)
      --until-silent        end the tail early, once the output has stayed below -90 dBFS for 0.5 s
      --realtime            render as a real-time host would (default: offline)
      --automation-log FILE write every parameter change the plug-in reports, one per line
  quorveline-host state PLUGIN.so --save FILE [--restore FILE] [--program N] [--program-name NAME]
      [--set INDEX=VALUE]
  quorveline-host window PLUGIN.so [options]   opens the editor in an X11 window while rendering
      --seconds S           how long the window stays open (default 2)
      --screenshot T:FILE   write a PNG of the window at T seconds; repeatable; +T: T seconds after the
                            last --automate event reached the plug-in
      --sweep INDEX         move a parameter at every block, as host automation would
      --idle-hz N           editor idle calls per second (default 30, 0 for none)
      --mouse T:ACTION:X,Y  real pointer input at T seconds through the X server: ACTION is move, press
                            or release (left button), X,Y window pixels; repeatable
      --automation-log FILE write every parameter change and gesture the plug-in reports, one per line
      --save-state FILE     save the state chunk after the window has closed
      --program, --state, --set, --automate, --rate, --block, --bpm as for render
)";

// Holds the words after the program name: args[0] is the command, args[1] the plug-in path, and
// options are looked up wherever they stand after that.
struct Arguments
{
    juce::StringArray args;

    // Finds the first occurrence of name and returns the word after it, or fallback when the name
    // is absent or is the last word; for example ["render","x.so","--out"] gives
    // get("--out","render.wav") == "render.wav". Repeatable options are read by scanning args
    // directly, since this only ever sees the first.
    juce::String get(const juce::String& name, const juce::String& fallback = {}) const
    {
        const int i = args.indexOf(name);
        return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : fallback;
    }
    // An exact match against any word, so a value word equal to an option name also counts.
    bool has(const juce::String& name) const { return args.contains(name); }
};

// Records the parameter changes the plug-in reports to its host (automation from the plug-in side).
struct AutomationRecorder : juce::AudioProcessorParameter::Listener
{
    // Listens to the parameters the instance has at this moment; parameters it adds later are not
    // heard.
    explicit AutomationRecorder(juce::AudioPluginInstance& p) : instance(p)
    {
        for (auto* parameter : instance.getParameters())
            parameter->addListener(this);
    }
    // Removes this listener from the same parameter list, so no callback reaches a destroyed
    // recorder; this relies on that list being unchanged since construction.
    ~AutomationRecorder() override
    {
        for (auto* parameter : instance.getParameters())
            parameter->removeListener(this);
    }
    // Copies are forbidden because each parameter holds this object's address as its listener.
    AutomationRecorder(const AutomationRecorder&) = delete;
    AutomationRecorder& operator=(const AutomationRecorder&) = delete;

    // One line per change, "index value" with six decimals; parameter 3 set to 0.5 is logged as "3
    // 0.500000".
    void parameterValueChanged(int index, float value) override
    {
        add(juce::String(index) + " " + juce::String(value, 6));
    }
    // Gesture lines read "index begin" or "index end".
    void parameterGestureChanged(int index, bool starting) override
    {
        add(juce::String(index) + (starting ? " begin" : " end"));
    }

    // Writes the log if the arguments ask for one.
    void writeIfAsked(const Arguments& a)
    {
        // Without --automation-log nothing is written and nothing is printed.
        if (!a.has("--automation-log"))
            return;
        // The lock is held while joining, because callbacks may still add lines from other
        // threads.
        const juce::ScopedLock sl(lock);
        // Replaces any existing file; an empty log still produces a file holding a single newline.
        juce::File(a.get("--automation-log")).replaceWithText(lines.joinIntoString("\n") + "\n");
        std::cout << "automation events: " << lines.size() << "\n";
    }

private:
    // A plug-in may report from its own threads as well as from the one that runs its window.
    void add(const juce::String& line)
    {
        // Every writer to lines goes through this lock, which is why it is the only way lines
        // grow.
        const juce::ScopedLock sl(lock);
        lines.add(line);
    }

    // The instance must outlive the recorder, since the destructor walks its parameters again.
    juce::AudioPluginInstance& instance;
    juce::CriticalSection lock;
    juce::StringArray lines;
};

// Returns 1, so callers write "return fail(...)" and main exits with status 1 after the message.
int fail(const juce::String& message)
{
    std::cerr << "quorveline-host: " << message << std::endl;
    return 1;
}

// What a VST3 or LV2 host sees, under the same keys where the formats share them.
int showBundleInfo(HostedPlugin& plugin)
{
    // Reached only when there is no VST2 effect, so everything here comes from JUCE's instance and
    // plug-in description.
    auto& instance = *plugin.instance;
    const auto& d = plugin.description;
    std::cout << "format: " << formatName(plugin.format) << "\n"
              << "name: " << plugin.getEffectName() << "\n"
              << "product: " << plugin.getProductString() << "\n"
              << "vendor: " << plugin.getVendorString()
              << "\n"
              // JUCE's LV2 host reads no version.
              << "vendor version: "
              << (d.version.isEmpty() ? juce::String("unknown")
                                      : "0x" + juce::String::toHexString(plugin.getVendorVersion()))
              << "\n"
              << "category: " << d.category << "\n"
              << "instrument: " << (d.isInstrument ? "yes" : "no") << "\n"
              << "identifier: " << d.fileOrIdentifier << "\n";
    // The class list is read from the bundle folder named by the description's identifier.
    if (plugin.format == PluginFormat::vst3)
        for (const auto& c : readVst3Classes(juce::File(d.fileOrIdentifier)))
            std::cout << "class: " << c.id << " " << c.category << " " << c.name << "\n";
    // Channel counts, latency and editor presence are what JUCE's wrapper reports, not raw format
    // fields.
    std::cout << "midi input: " << (instance.acceptsMidi() ? "yes" : "no") << "\n"
              << "inputs: " << instance.getTotalNumInputChannels() << "\n"
              << "outputs: " << instance.getTotalNumOutputChannels() << "\n"
              << "latency: " << instance.getLatencySamples() << "\n"
              << "editor: " << (instance.hasEditor() ? "yes" : "no") << "\n";

    std::cout << "programs: " << instance.getNumPrograms() << "\n";
    for (int i = 0; i < instance.getNumPrograms(); ++i)
        std::cout << "program " << i << ": " << plugin.getProgramName(i) << "\n";

    // The bracketed number is the normalised value from the JUCE parameter, next to the plug-in's
    // own display text.
    const auto& parameters = instance.getParameters();
    std::cout << "parameters: " << parameters.size() << "\n";
    for (int i = 0; i < parameters.size(); ++i)
        std::cout << "parameter " << i << ": " << plugin.getParameterName(i) << " = " << plugin.getParameterDisplay(i)
                  << " [" << parameters[i]->getValue() << "]\n";
    // The size comes from a full state fetch through HostedPlugin, so this asks the plug-in for
    // its whole chunk.
    std::cout << "state size: " << plugin.getChunk().getSize() << "\n";
    return 0;
}

// Dispatches by format: bundle formats go to showBundleInfo, a VST2 plug-in has its effect
// structure's fields printed directly.
int showInfo(HostedPlugin& plugin)
{
    if (plugin.effect == nullptr)
        return showBundleInfo(plugin);
    auto& effect = *plugin.effect;
    std::cout << "name: " << plugin.getEffectName() << "\n"
              << "product: " << plugin.getProductString() << "\n"
              << "vendor: " << plugin.getVendorString() << "\n"
              << "vendor version: 0x" << juce::String::toHexString(plugin.getVendorVersion()) << "\n"
              << "effect version: 0x" << juce::String::toHexString(effect.version) << "\n"
              << "vst version: " << plugin.getVstVersion() << "\n"
              << "unique id: " << uniqueIdToString(effect.uniqueID) << " (0x"
              << juce::String::toHexString(effect.uniqueID) << ")\n"
              << "category: " << categoryToString(plugin.getCategory()) << " (" << plugin.getCategory() << ")\n"
              << "flags: " << flagsToString(effect.flags) << "\n"
              << "inputs: " << effect.numInputs << "\n"
              << "outputs: " << effect.numOutputs << "\n"
              << "latency: " << effect.initialDelay << "\n";
    // One label line per pin, inputs first, then outputs.
    for (int i = 0; i < effect.numInputs; ++i)
        std::cout << "input " << i << ": " << plugin.getPinLabel(true, i) << "\n";
    for (int i = 0; i < effect.numOutputs; ++i)
        std::cout << "output " << i << ": " << plugin.getPinLabel(false, i) << "\n";

    std::cout << "programs: " << effect.numPrograms << "\n";
    for (int i = 0; i < effect.numPrograms; ++i)
        std::cout << "program " << i << ": " << plugin.getProgramName(i) << "\n";

    // Values are read through the effect's own getParameter callback, which takes the effect
    // pointer as its first argument.
    std::cout << "parameters: " << effect.numParams << "\n";
    for (int i = 0; i < effect.numParams; ++i)
        std::cout << "parameter " << i << ": " << plugin.getParameterName(i) << " = " << plugin.getParameterDisplay(i)
                  << " [" << effect.getParameter(&effect, i) << "]\n";
    return 0;
}

// Returns false when the file cannot be read; callers turn that into a "cannot read" error.
bool loadFile(const juce::String& path, juce::MemoryBlock& data) { return juce::File(path).loadFileAsData(data); }

// Half a second of silent blocks with the message loop running between them: a VST3 or LV2 build
// tells its host about a program's values from its message thread, and an LV2 build's words reach
// the host only from inside its processing.
void playSilence(HostedPlugin& plugin, const RenderSettings& settings)
{
    // Prepares with the chosen rate and block size; the buffer has at least two channels even for
    // plug-ins reporting fewer outputs.
    auto& instance = *plugin.instance;
    instance.prepareToPlay(settings.sampleRate, settings.blockSize);
    juce::AudioBuffer<float> block(juce::jmax(2, instance.getTotalNumOutputChannels()), settings.blockSize);
    juce::MidiBuffer midi;
    // 25 passes, each followed by up to 20 ms of message loop, gives about half a second of
    // message time; at 44100 Hz and 512 samples each block is only about 11.6 ms of audio.
    for (int i = 0; i < 25; ++i)
    {
        block.clear();
        instance.processBlock(block, midi);
        // Lets the message thread deliver what the plug-in posted during the block, before the
        // next block runs.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }
    // Released so that a later render can prepare the instance again from scratch.
    instance.releaseResources();
}

// A preset file is one program document; the plug-in takes it as a chunk in its own wrapping.
juce::MemoryBlock wrapPresetAsChunk(const juce::MemoryBlock& xmlText)
{
    // Layout: a fixed 32-bit marker, the 32-bit byte length of the text, the text itself and one
    // zero byte, with both integers little-endian as MemoryOutputStream writes them; a 100-byte
    // file becomes a 109-byte chunk.
    juce::MemoryBlock chunk;
    // false starts writing at the beginning of the block instead of appending to it.
    juce::MemoryOutputStream out(chunk, false);
    out.writeInt(0x21324356);
    out.writeInt((int)xmlText.getSize());
    out.write(xmlText.getData(), xmlText.getSize());
    out.writeByte(0);
    // Flushing makes the block hold exactly the bytes written before it is returned.
    out.flush();
    return chunk;
}

// Applies, in this order, program index, program name, saved state files, --set values and finally
// --preset, so each later step can override an earlier one; a preset chunk, for instance, can
// replace values given with --set.
bool prepareState(HostedPlugin& plugin, const Arguments& a, juce::String& error)
{
    // A non-numeric value reads as 0 and selects program 0; the index is not range-checked here.
    if (a.has("--program"))
        plugin.instance->setCurrentProgram(a.get("--program").getIntValue());
    // Only a name that matches no program is an error.
    if (a.has("--program-name") && !plugin.selectProgramNamed(a.get("--program-name")))
    {
        error = "no program named " + a.get("--program-name");
        return false;
    }
    // Both spellings are accepted; when both are given, --state is applied first and --restore
    // then replaces it.
    for (const char* option : {"--state", "--restore"})
    {
        if (!a.has(option))
            continue;
        juce::MemoryBlock chunk;
        if (!loadFile(a.get(option), chunk))
        {
            error = "cannot read " + a.get(option);
            return false;
        }
        plugin.setChunk(chunk);
    }
    // Scans every word so --set can repeat; assignments run in command-line order, so a later
    // value for the same index wins.
    for (int i = 0; i + 1 < a.args.size(); ++i)
    {
        if (a.args[i] != "--set")
            continue;
        const auto assignment = a.args[i + 1];
        // "5=0.25" gives index 5 and value 0.25.
        const int index = assignment.upToFirstOccurrenceOf("=", false, false).getIntValue();
        const float value = assignment.fromFirstOccurrenceOf("=", false, false).getFloatValue();
        // juce::Array's operator[] returns nullptr for an index out of range, which the next check
        // reports as an error.
        auto* parameter = plugin.instance->getParameters()[index];
        // Without "=" the whole text would read as an index with value 0, so such a word is
        // rejected instead.
        if (parameter == nullptr || !assignment.contains("="))
        {
            error = "no parameter for --set " + assignment;
            return false;
        }
        // A normalised value set through JUCE's parameter object.
        parameter->setValue(value);
    }
    // The XML file is sent wrapped, not as it stands on disk.
    if (a.has("--preset"))
    {
        juce::MemoryBlock text;
        if (!loadFile(a.get("--preset"), text))
        {
            error = "cannot read " + a.get("--preset");
            return false;
        }
        plugin.setChunk(wrapPresetAsChunk(text));
    }
    return true;
}

// An empty chunk counts as failure, so no empty state file is ever written.
bool saveState(HostedPlugin& plugin, const juce::String& path)
{
    const auto chunk = plugin.getChunk();
    return chunk.getSize() > 0 && juce::File(path).replaceWithData(chunk.getData(), chunk.getSize());
}

// Order matters: state is prepared first, then the MIDI source chosen, then the render, the
// report, the automation log and the saved state.
int render(HostedPlugin& plugin, const Arguments& a, RenderSettings settings)
{
    juce::String error;
    // Done before choosing the phrase, so that "auto" sees the program selected by --program,
    // --program-name or a restored state.
    if (!prepareState(plugin, a, error))
        return fail(error);

    juce::MidiMessageSequence sequence;
    juce::String source = "demo phrase";
    // --midi takes precedence over --phrase, and the demo phrase is used when neither is given.
    if (a.has("--midi"))
    {
        if (!readMidiFile(juce::File(a.get("--midi")), sequence, error))
            return fail(error);
        source = a.get("--midi");
    }
    else if (a.has("--phrase"))
    {
        auto category = a.get("--phrase");
        // "auto" takes the category from the current program's name.
        if (category == "auto")
            category = programCategory(plugin.getProgramName(plugin.instance->getCurrentProgram()));
        sequence = makeCategoryPhrase(category, settings.bpm).sequence;
        // The label flags a category that isKnownCategory does not recognise.
        source = "phrase " + category + (isKnownCategory(category) ? "" : " (unknown: demo phrase)");
    }
    else
    {
        sequence = makeDemoPhrase(settings.bpm);
    }

    // Created just before rendering so only changes made during the render are logged; it
    // unregisters when render returns.
    AutomationRecorder recorder(*plugin.instance);
    const auto result = renderSequence(plugin, sequence, settings);

    const juce::File out(a.get("--out", "render.wav"));
    if (!writeWav(out, result.audio, settings.sampleRate))
        return fail("cannot write " + out.getFullPathName());

    // Measured from the buffer, so it is shorter than last event plus tail when --until-silent
    // ended the render early.
    const double audioSeconds = result.audio.getNumSamples() / settings.sampleRate;
    // 20·log10 of the level: a peak of 0.5 gives -6.02 dBFS, and zero prints "-inf" instead of
    // taking the log of 0.
    const auto db = [](float x) { return x > 0.0f ? juce::String(20.0 * std::log10(x), 2) : juce::String("-inf"); };
    std::cout << "plugin: " << plugin.getEffectName() << "\n"
              << "program: " << plugin.instance->getCurrentProgram() << " "
              << plugin.getProgramName(plugin.instance->getCurrentProgram()) << "\n"
              << "midi: " << source << " (" << sequence.getNumEvents() << " events)\n"
              << "sample rate: " << settings.sampleRate << "\n"
              << "block size: " << settings.blockSize << "\n"
              << "length: " << juce::String(audioSeconds, 3) << " s\n"
              << "peak: " << juce::String(result.peak, 6) << " (" << db(result.peak) << " dBFS)\n"
              << "rms: " << juce::String(result.rms, 6) << " (" << db(result.rms) << " dBFS)\n"
              << "non-finite samples: " << result.nonFiniteSamples << "\n"
              << "render time: " << juce::String(result.seconds, 4) << " s ("
              << juce::String(result.seconds > 0 ? audioSeconds / result.seconds : 0.0, 1) << "x real time)\n"
              << "output: " << out.getFullPathName() << "\n";

    recorder.writeIfAsked(a);
    // Saved after the render, so the chunk holds whatever state the render left behind.
    if (a.has("--save-state"))
    {
        if (!saveState(plugin, a.get("--save-state")))
            return fail("cannot save the state chunk");
        std::cout << "state saved: " << a.get("--save-state") << "\n";
    }
    return 0;
}

// Prepares state as render does, turns the window options into EditorSessionSettings, runs the
// session and reports its timings.
int showWindow(HostedPlugin& plugin, const Arguments& a, const RenderSettings& render)
{
    juce::String error;
    if (!prepareState(plugin, a, error))
        return fail(error);

    EditorSessionSettings settings;
    settings.render = render;
    // Absent options take their defaults: 2 seconds, -1 for the sweep and 30 idle calls per
    // second.
    settings.seconds = a.get("--seconds", "2").getDoubleValue();
    settings.sweepIndex = a.get("--sweep", "-1").getIntValue();
    settings.idleHz = a.get("--idle-hz", "30").getIntValue();
    // "1.5:a.png" asks for a shot at 1.5 s; "+0.2:b.png" asks for one 0.2 s after the last
    // automation event, and relative file names are resolved against the working directory.
    for (int i = 0; i + 1 < a.args.size(); ++i)
    {
        if (a.args[i] != "--screenshot")
            continue;
        const auto when = a.args[i + 1].upToFirstOccurrenceOf(":", false, false);
        settings.screenshots.push_back({when.trimCharactersAtStart("+").getDoubleValue(), when.startsWith("+"),
                                        juce::File::getCurrentWorkingDirectory().getChildFile(
                                            a.args[i + 1].fromFirstOccurrenceOf(":", false, false))});
    }
    for (int i = 0; i + 1 < a.args.size(); ++i)
    {
        if (a.args[i] != "--mouse")
            continue;
        // "0.5:press:100,40" splits into time, action and point; JUCE's StringArray returns an
        // empty string for a missing index, and the count checks below reject such input.
        const auto parts = juce::StringArray::fromTokens(a.args[i + 1], ":", "");
        const auto point = juce::StringArray::fromTokens(parts[2], ",", "");
        // Any unrecognised action first maps to move, and the check below accepts move only when
        // the word really is "move".
        const auto action = parts[1] == "press"     ? HostWindow::MouseAction::press
                            : parts[1] == "release" ? HostWindow::MouseAction::release
                                                    : HostWindow::MouseAction::move;
        if (parts.size() != 3 || point.size() != 2 || (action == HostWindow::MouseAction::move && parts[1] != "move"))
            return fail("--mouse wants T:move|press|release:X,Y, not " + a.args[i + 1]);
        settings.mouse.push_back({parts[0].getDoubleValue(), action, point[0].getIntValue(), point[1].getIntValue()});
    }
    // Stable sorts keep command-line order for equal times; the screenshot sort puts absolute
    // times first, then relative ones, each by time, so "+0.1", "1.0", "0.5" become 0.5, 1.0,
    // +0.1.
    std::stable_sort(settings.mouse.begin(), settings.mouse.end(),
                     [](const MouseInput& x, const MouseInput& y) { return x.seconds < y.seconds; });
    // Relative screenshots come after the absolute ones they cannot precede.
    std::stable_sort(settings.screenshots.begin(), settings.screenshots.end(),
                     [](const Screenshot& x, const Screenshot& y)
                     { return x.afterAutomation != y.afterAutomation ? !x.afterAutomation : x.seconds < y.seconds; });

    AutomationRecorder recorder(*plugin.instance);
    const auto result = runEditorSession(plugin, settings);
    // A session error ends the command with status 1 before anything is reported.
    if (result.error.isNotEmpty())
        return fail(result.error);

    // Everything the process used apart from the render thread; 0.05 s over 2 s open prints 2.50%
    // of one core, and jmax keeps the division defined when no time passed.
    const double editorCpu = result.processCpuSeconds - result.renderCpuSeconds;
    std::cout << "editor size: " << result.editorRect.getWidth() << " x " << result.editorRect.getHeight() << "\n"
              << "size call: " << juce::String(result.sizeSeconds * 1000.0, 2) << " ms\n"
              << "open call: " << juce::String(result.openSeconds * 1000.0, 2) << " ms\n"
              << "close call: " << juce::String(result.closeSeconds * 1000.0, 2) << " ms\n"
              << "open for: " << juce::String(result.wallSeconds, 3) << " s\n"
              << "blocks rendered: " << result.blocks << "\n"
              << "render thread cpu: " << juce::String(result.renderCpuSeconds * 1000.0, 1) << " ms\n"
              << "other threads cpu: " << juce::String(editorCpu * 1000.0, 1) << " ms ("
              << juce::String(100.0 * editorCpu / juce::jmax(1e-9, result.wallSeconds), 2) << "% of one core)\n";
    // Only threads that used some CPU time are listed.
    for (const auto& [name, seconds] : result.threadCpuSeconds)
        if (seconds > 0.0)
            std::cout << "thread cpu: " << name << ": " << juce::String(seconds * 1000.0, 1) << " ms\n";
    // A negative value means no automation event reached the plug-in.
    if (result.lastAutomationSeconds >= 0.0)
        std::cout << "last automation at: " << juce::String(result.lastAutomationSeconds, 3) << " s\n";
    for (const auto& shot : result.screenshotsWritten)
        std::cout << "screenshot: " << shot << "\n";
    // Printed only when mouse input was requested, as sent out of requested.
    if (!settings.mouse.empty())
        std::cout << "mouse events sent: " << result.mouseEventsSent << " of " << settings.mouse.size() << "\n";
    recorder.writeIfAsked(a);
    if (a.has("--save-state"))
    {
        if (!saveState(plugin, a.get("--save-state")))
            return fail("cannot save the state chunk");
        std::cout << "state saved: " << a.get("--save-state") << "\n";
    }
    return 0;
}

// Needs --save, prepares the state without rendering and writes the chunk as it then stands.
int state(HostedPlugin& plugin, const Arguments& a)
{
    juce::String error;
    if (!a.has("--save"))
        return fail("state needs --save FILE");
    if (!prepareState(plugin, a, error))
        return fail(error);
    if (!saveState(plugin, a.get("--save")))
        return fail("cannot save the state chunk");
    // The byte count comes from a second getChunk call made after saving.
    std::cout << "state saved: " << a.get("--save") << " (" << plugin.getChunk().getSize() << " bytes)\n";
    return 0;
}
}  // namespace

int main(int argc, char* argv[])
{
    Arguments a;
    for (int i = 1; i < argc; ++i)
        a.args.add(juce::String::fromUTF8(argv[i]));

    // A command and a plug-in path are both required.
    if (a.args.size() < 2)
    {
        std::cerr << kUsage;
        return 2;
    }

    // Sets up JUCE's message manager for the whole run; plug-in hosting and runDispatchLoopUntil
    // both need it.
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto command = a.args[0];

    RenderSettings settings;
    // Render options are read for every command, even those that do not use them.
    settings.sampleRate = a.get("--rate", "44100").getDoubleValue();
    settings.blockSize = a.get("--block", "512").getIntValue();
    settings.bpm = a.get("--bpm", "120").getDoubleValue();
    settings.tailSeconds = a.get("--tail", "2").getDoubleValue();
    settings.realtime = a.has("--realtime");
    // -90 dB is a linear level of about 3.16e-5.
    if (a.has("--until-silent"))
        settings.silenceLevel = juce::Decibels::decibelsToGain(-90.0f);
    // "6/8" gives numerator 6 and denominator 8.
    if (a.has("--timesig"))
    {
        settings.timeSigNumerator = a.get("--timesig").upToFirstOccurrenceOf("/", false, false).getIntValue();
        settings.timeSigDenominator = a.get("--timesig").fromFirstOccurrenceOf("/", false, false).getIntValue();
    }
    // "1.5:2=0.75" sets parameter 2 to 0.75 at 1.5 s; missing parts read as 0.
    for (int i = 0; i + 1 < a.args.size(); ++i)
    {
        if (a.args[i] != "--automate")
            continue;
        const auto text = a.args[i + 1];
        ParameterEvent change;
        change.seconds = text.upToFirstOccurrenceOf(":", false, false).getDoubleValue();
        const auto assignment = text.fromFirstOccurrenceOf(":", false, false);
        change.index = assignment.upToFirstOccurrenceOf("=", false, false).getIntValue();
        change.value = assignment.fromFirstOccurrenceOf("=", false, false).getFloatValue();
        settings.automation.push_back(change);
    }
    // Sorted because renderSequence walks the list with a single forward index.
    std::stable_sort(settings.automation.begin(), settings.automation.end(),
                     [](const ParameterEvent& x, const ParameterEvent& y) { return x.seconds < y.seconds; });

    // The time signature is not checked here.
    if (settings.sampleRate <= 0 || settings.blockSize <= 0 || settings.bpm <= 0 || settings.tailSeconds < 0)
        return fail("rate, block and bpm must be positive");

    HostedPlugin plugin(a.args[1], settings.sampleRate, settings.blockSize);
    if (!plugin.isLoaded())
        return fail(plugin.error);

    // With a program requested, state is prepared and silence played first, so the values shown
    // are those the plug-in has reported to its host.
    if (command == "info")
    {
        if (a.has("--program") || a.has("--program-name"))
        {
            juce::String error;
            if (!prepareState(plugin, a, error))
                return fail(error);
            playSilence(plugin, settings);
        }
        return showInfo(plugin);
    }
    if (command == "render")
        return render(plugin, a, settings);
    if (command == "state")
        return state(plugin, a);
    if (command == "window")
    {
        // The window session drives the VST2 effect directly, so bundle formats are refused.
        if (plugin.effect == nullptr)
            return fail("the window command opens VST2 editors only");
        return showWindow(plugin, a, settings);
    }

    // Unknown command: usage and exit status 2.
    std::cerr << kUsage;
    return 2;
}
