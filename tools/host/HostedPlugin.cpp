// Loading and querying a VST2 plug-in through its real entry point.
#include "tools/host/HostedPlugin.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// getExtensions calls visitVSTClient only for a VST2 instance, so for any other format the effect
// stays null.
struct EffectFinder : juce::ExtensionsVisitor
{
    void visitVSTClient(const VSTClient& client) override { effect = client.getAEffectPtr(); }
    AEffect* effect = nullptr;
};
}  // namespace

// A path counts as a bundle only if it is a directory with the matching extension. A plain file
// named x.vst3, or a path that does not exist, falls through to VST2.
PluginFormat formatOfPath(const juce::String& path)
{
    const juce::File file(path);
    if (file.isDirectory() && file.hasFileExtension("vst3"))
        return PluginFormat::vst3;
    if (file.isDirectory() && file.hasFileExtension("lv2"))
        return PluginFormat::lv2;
    return PluginFormat::vst2;
}

const char* formatName(PluginFormat format)
{
    switch (format)
    {
    case PluginFormat::vst3: return "VST3";
    case PluginFormat::lv2: return "LV2";
    case PluginFormat::vst2: break;
    }
    return "VST2";
}

namespace
{
// The URI of the first plug-in a bundle's manifest declares. JUCE's LV2 host finds plug-ins by URI
// only, so the bundle asked for is named by what it declares.
juce::String pluginUriInManifest(const juce::File& bundle)
{
    // This is a text search, not a Turtle parse. In "<urn:x:y> a lv2:Plugin", the text before the
    // declaration ends with "<urn:x:y> ", and the last '<' and '>' give "urn:x:y". It is empty
    // when there is no declaration or no bracketed name before it.
    const auto text = bundle.getChildFile("manifest.ttl").loadFileAsString();
    const int declaration = text.indexOf("a lv2:Plugin");
    if (declaration < 0)
        return {};
    const auto before = text.substring(0, declaration);
    const int open = before.lastIndexOfChar('<');
    const int close = before.lastIndexOfChar('>');
    return open >= 0 && close > open ? before.substring(open + 1, close) : juce::String();
}

// The plug-in's state inside a JUCE VST3 component's state: JUCE appends a private block (the
// bypass) behind it, closed by its size and a magic word.
juce::MemoryBlock stripJucePrivateData(const juce::MemoryBlock& state)
{
    static constexpr char magic[] = "JUCEPrivateData";
    // sizeof counts the string's terminating zero, which the stored magic does not have.
    constexpr size_t magicSize = sizeof(magic) - 1;
    const auto size = state.getSize();
    const auto* bytes = static_cast<const char*>(state.getData());
    // The trailer is read from the end: the magic, the 64-bit size of the private block just
    // before it, and one more 64-bit word. A block too short for that, or lacking the magic, is
    // returned whole.
    if (size < magicSize + 2 * sizeof(juce::uint64) || std::memcmp(bytes + size - magicSize, magic, magicSize) != 0)
        return state;
    juce::uint64 privateSize = 0;
    std::memcpy(&privateSize, bytes + size - magicSize - sizeof(privateSize), sizeof(privateSize));
    // The size is stored little-endian.
    privateSize = juce::ByteOrder::swapIfBigEndian(privateSize);
    // For a 1000-byte state with a 40-byte private block, the trailer is 40 + 15 + 16 = 71, so the
    // first 929 bytes are kept.
    const auto trailer = privateSize + magicSize + 2 * sizeof(juce::uint64);
    // A stored size larger than the block itself leaves the state untouched.
    if (trailer > size)
        return state;
    return juce::MemoryBlock(bytes, (size_t)(size - trailer));
}

// The span of the string JUCE's LV2 client stores its state in, inside a saved LV2 state (Turtle).
juce::Range<int> lv2StateLiteral(const juce::String& turtle)
{
    // Takes the first quote after the key and the next quote after that. A stored string therefore
    // must not contain a quote.
    const int key = turtle.indexOf(":StateString>");
    const int open = key < 0 ? -1 : turtle.indexOfChar(key, '"');
    const int close = open < 0 ? -1 : turtle.indexOfChar(open + 1, '"');
    // For ':StateString> "QUJD"' the range covers QUJD without its quotes. When the key or either
    // quote is missing, the range is empty.
    return close > open ? juce::Range<int>(open + 1, close) : juce::Range<int>();
}
}  // namespace

HostedPlugin::HostedPlugin(const juce::String& path, double sampleRate, int blockSize)
{
    const juce::File file(path);
    if (!file.exists())
    {
        error = "no such file: " + path;
        return;
    }

    format = formatOfPath(path);
    switch (format)
    {
    case PluginFormat::vst2: loadVst2(file, sampleRate, blockSize); break;
    case PluginFormat::vst3:
    {
        juce::VST3PluginFormat vst3;
        loadBundle(vst3, file.getFullPathName(), sampleRate, blockSize);
        break;
    }
    case PluginFormat::lv2:
    {
        // JUCE's LV2 host reads ~/.lv2 and the system folders first, and the first bundle that
        // declares a URI is the one kept: an installed copy would stand in for the bundle asked
        // for. Home points elsewhere while the host reads its folders.
        const auto home = juce::SystemStats::getEnvironmentVariable("HOME", {});
        // HOME is swapped only around the folder scan and put back right after, so the rest of the
        // process sees its own value.
        setenv("HOME", file.getParentDirectory().getFullPathName().toRawUTF8(), 1);
        juce::LV2PluginFormat lv2;
        lv2.searchPathsForPlugins(juce::FileSearchPath(file.getParentDirectory().getFullPathName()), false, false);
        setenv("HOME", home.toRawUTF8(), 1);
        // The scan registers what lies in the parent folder; the bundle is then loaded by the URI
        // its own manifest declares.
        const auto uri = pluginUriInManifest(file);
        if (uri.isEmpty())
            error = "no plug-in declared in " + file.getChildFile("manifest.ttl").getFullPathName();
        else
            loadBundle(lv2, uri, sampleRate, blockSize);
        break;
    }
    }
}

void HostedPlugin::loadVst2(const juce::File& file, double sampleRate, int blockSize)
{
    juce::VSTPluginFormat vst2;
    juce::OwnedArray<juce::PluginDescription> types;
    // Only the first type found is loaded, even if the library reports several.
    vst2.findAllTypesForFile(types, file.getFullPathName());
    if (types.isEmpty())
    {
        error = "not a loadable VST2 plug-in: " + file.getFullPathName();
        return;
    }

    description = *types[0];
    // On failure createInstanceFromDescription writes its reason into error and returns null.
    instance = vst2.createInstanceFromDescription(description, sampleRate, blockSize, error);
    if (instance == nullptr)
        return;

    EffectFinder finder;
    instance->getExtensions(finder);
    // The cast relies on JUCE's effect record and Vst2::AEffect sharing one layout.
    effect = reinterpret_cast<Vst2::AEffect*>(finder.effect);
    if (effect == nullptr)
        error = "the plug-in exposes no effect record";
}

void HostedPlugin::loadBundle(juce::AudioPluginFormat& pluginFormat, const juce::String& identifier, double sampleRate,
                              int blockSize)
{
    juce::OwnedArray<juce::PluginDescription> types;
    // The identifier is the bundle path for VST3 and the plug-in URI for LV2.
    pluginFormat.findAllTypesForFile(types, identifier);
    if (types.isEmpty())
    {
        error = juce::String("not a loadable ") + formatName(format) + " plug-in: " + identifier;
        return;
    }
    description = *types[0];
    instance = pluginFormat.createInstanceFromDescription(description, sampleRate, blockSize, error);
    if (instance != nullptr)
    {
        // As a host does before it plays: the format wrappers set up their buses and processing here.
        instance->enableAllBuses();
    }
}

juce::AudioProcessorParameter* HostedPlugin::parameter(int index) const
{
    // juce::Array's operator[] yields nullptr for an index out of range, so a bad index gives null
    // rather than a crash.
    return instance != nullptr ? instance->getParameters()[index] : nullptr;
}

Vst2::VstIntPtr HostedPlugin::dispatch(int opcode, int index, Vst2::VstIntPtr value, void* ptr, float opt)
{
    // The effect must be non-null; every public caller checks that first.
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

juce::String HostedPlugin::dispatchForString(int opcode, int index, size_t capacity)
{
    // Plug-ins often write past the documented lengths; give them generous room.
    std::vector<char> text(capacity + 256, 0);
    dispatch(opcode, index, 0, text.data());
    return juce::String::fromUTF8(text.data());
}

juce::String HostedPlugin::getEffectName()
{
    // VST3 and LV2 fall back to what JUCE reports through the description or the instance.
    if (effect == nullptr)
        return description.name;
    return dispatchForString(Vst2::effGetEffectName, 0, Vst2::kVstMaxEffectNameLen);
}
juce::String HostedPlugin::getVendorString()
{
    if (effect == nullptr)
        return description.manufacturerName;
    return dispatchForString(Vst2::effGetVendorString, 0, Vst2::kVstMaxVendorStrLen);
}
juce::String HostedPlugin::getProductString()
{
    if (effect == nullptr)
        return instance->getName();
    return dispatchForString(Vst2::effGetProductString, 0, Vst2::kVstMaxProductStrLen);
}
int HostedPlugin::getVendorVersion()
{
    if (effect == nullptr)
    {
        // "4.7.0" in the same packing as the VST2 vendor version.
        const auto parts = juce::StringArray::fromTokens(description.version, ".", "");
        // Each dotted part goes into one byte: "4.7.0" gives (4<<16)|(7<<8)|0 = 263936. A missing
        // part counts as 0, so "4.7" packs the same, and a part above 255 keeps only its low byte.
        int packed = 0;
        for (int i = 0; i < 3; ++i)
            packed = (packed << 8) | (parts[i].getIntValue() & 0xff);
        return packed;
    }
    return (int)dispatch(Vst2::effGetVendorVersion, 0, 0, nullptr);
}
int HostedPlugin::getVstVersion()
{
    // VST3 and LV2 report 0 for both the VST version and the category.
    return effect == nullptr ? 0 : (int)dispatch(Vst2::effGetVstVersion, 0, 0, nullptr);
}
int HostedPlugin::getCategory()
{
    return effect == nullptr ? 0 : (int)dispatch(Vst2::effGetPlugCategory, 0, 0, nullptr);
}

juce::String HostedPlugin::getProgramName(int index)
{
    if (effect == nullptr)
        return instance->getProgramName(index);
    return dispatchForString(Vst2::effGetProgramNameIndexed, index, Vst2::kVstMaxProgNameLen);
}

bool HostedPlugin::selectProgramNamed(const juce::String& name)
{
    // The names come through getProgramName, so the VST2 dispatcher is asked for each name while
    // JUCE's instance does the selecting.
    for (int i = 0; i < instance->getNumPrograms(); ++i)
    {
        if (getProgramName(i) == name)
        {
            instance->setCurrentProgram(i);
            return true;
        }
    }
    return false;
}

juce::String HostedPlugin::getParameterName(int index)
{
    if (effect == nullptr)
        return parameter(index) != nullptr ? parameter(index)->getName(64) : juce::String();
    return dispatchForString(Vst2::effGetParamName, index, Vst2::kVstMaxParamStrLen);
}

juce::String HostedPlugin::getParameterDisplay(int index)
{
    if (effect == nullptr)
        return parameter(index) != nullptr ? parameter(index)->getCurrentValueAsText() : juce::String();
    return dispatchForString(Vst2::effGetParamDisplay, index, Vst2::kVstMaxParamStrLen);
}

juce::String HostedPlugin::getPinLabel(bool isInput, int index)
{
    // Only the first bus in that direction is described.
    if (effect == nullptr)
        return juce::AudioChannelSet::getChannelTypeName(
            instance->getChannelLayoutOfBus(isInput, 0).getTypeOfChannel(index));
    // The zeroed record and a dispatcher result of 0, meaning the plug-in does not answer, give an
    // empty label.
    Vst2::VstPinProperties pin{};
    if (dispatch(isInput ? Vst2::effGetInputProperties : Vst2::effGetOutputProperties, index, 0, &pin) == 0)
        return {};
    // strnlen stops at the array's end in case the plug-in fills the label with no terminator.
    return juce::String::fromUTF8(pin.label, (int)strnlen(pin.label, sizeof(pin.label)));
}

juce::MemoryBlock HostedPlugin::getChunk(bool isPreset)
{
    if (effect == nullptr)
    {
        // The plug-in's chunk is its current program either way, in every format.
        juce::MemoryBlock state;
        instance->getStateInformation(state);
        if (format == PluginFormat::vst3)
        {
            // JUCE's VST3 host saves XML in its binary form, with the component's state
            // base64-encoded under IComponent. Any missing piece yields an empty chunk.
            const auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), (int)state.getSize());
            juce::MemoryBlock component;
            if (xml == nullptr || xml->getChildByName("IComponent") == nullptr ||
                !component.fromBase64Encoding(xml->getChildByName("IComponent")->getAllSubText()))
                return {};
            return stripJucePrivateData(component);
        }
        // Any format other than VST3 reaches here, and its state is read as LV2 Turtle text.
        const auto turtle = state.toString();
        const auto literal = lv2StateLiteral(turtle);
        juce::MemoryBlock chunk;
        if (literal.isEmpty() || !chunk.fromBase64Encoding(turtle.substring(literal.getStart(), literal.getEnd())))
            return {};
        return chunk;
    }
    void* data = nullptr;
    // Index 1 asks for the current program's chunk and 0 for the whole bank. The plug-in returns
    // the size and points data at its own memory, which is copied here.
    const auto size = dispatch(Vst2::effGetChunk, isPreset ? 1 : 0, 0, &data);
    if (data == nullptr || size <= 0)
        return {};
    return juce::MemoryBlock(data, (size_t)size);
}

void HostedPlugin::setChunk(const juce::MemoryBlock& chunk, bool isPreset)
{
    if (effect == nullptr)
    {
        juce::MemoryBlock state;
        if (format == PluginFormat::vst3)
        {
            // As a host restores a session: the component's state; JUCE's wrapper takes it without
            // its private block.
            juce::XmlElement xml("VST3PluginState");
            // Only the IComponent element is written, since that is the part of the saved XML that
            // the wrapper restores the component from.
            xml.createNewChildElement("IComponent")->addTextElement(chunk.toBase64Encoding());
            juce::AudioProcessor::copyXmlToBinary(xml, state);
        }
        else
        {
            // A saved LV2 state with the plug-in's string replaced.
            instance->getStateInformation(state);
            auto turtle = state.toString();
            const auto literal = lv2StateLiteral(turtle);
            // Without a state string to replace, nothing is restored and no error is set.
            if (literal.isEmpty())
                return;
            // Only the quoted string changes; the rest of the saved Turtle is passed back as it
            // was.
            turtle = turtle.replaceSection(literal.getStart(), literal.getLength(), chunk.toBase64Encoding());
            state.replaceAll(turtle.toRawUTF8(), turtle.getNumBytesAsUTF8());
        }
        instance->setStateInformation(state.getData(), (int)state.getSize());
        return;
    }
    // The value argument carries the chunk's size, and the pointer is cast because the VST2 call
    // takes a non-const one.
    dispatch(Vst2::effSetChunk, isPreset ? 1 : 0, (Vst2::VstIntPtr)chunk.getSize(), const_cast<void*>(chunk.getData()));
}

juce::Rectangle<int> HostedPlugin::getEditorRect()
{
    Vst2::ERect* rect = nullptr;
    // The plug-in answers by pointing rect at its own record. No editor flag, a 0 result or a null
    // record all give an empty rectangle.
    if (effect == nullptr || (effect->flags & Vst2::effFlagsHasEditor) == 0 ||
        dispatch(Vst2::effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
        return {};
    // ERect holds edges, so left 0, top 0, right 400, bottom 300 becomes a 400 x 300 rectangle at
    // the origin.
    return {rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
}

bool HostedPlugin::openEditor(void* parentWindow)
{
    // The short-circuit means the open call is never dispatched to a plug-in without the editor
    // flag.
    return effect != nullptr && (effect->flags & Vst2::effFlagsHasEditor) != 0 &&
           dispatch(Vst2::effEditOpen, 0, 0, parentWindow) != 0;
}

void HostedPlugin::idleEditor()
{
    // For VST3 and LV2 this and closeEditor do nothing.
    if (effect != nullptr)
        dispatch(Vst2::effEditIdle, 0, 0, nullptr);
}

void HostedPlugin::closeEditor()
{
    if (effect != nullptr)
        dispatch(Vst2::effEditClose, 0, 0, nullptr);
}

juce::String uniqueIdToString(int id)
{
    juce::String s;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        // For id 0x41426364 the bytes give "ABcd". Any byte that is not printable shows as "?".
        const auto c = (char)((id >> shift) & 0xff);
        s << (juce::CharacterFunctions::isPrintable(c) ? juce::String::charToString(c) : juce::String("?"));
    }
    return s;
}

juce::String categoryToString(int category)
{
    static const char* const names[] = {"unknown",     "effect",          "synth",   "analysis",
                                        "mastering",   "spacializer",     "room fx", "surround fx",
                                        "restoration", "offline process", "shell",   "generator"};
    // The array index is the VST2 category number; any value outside it reads as "unknown".
    return juce::isPositiveAndBelow(category, (int)std::size(names)) ? names[category] : "unknown";
}

juce::String flagsToString(int flags)
{
    struct Flag
    {
        int bit;
        const char* name;
    };
    // Only these six flags are named; any other set bit shows only in the hex number.
    static const Flag known[] = {
        {Vst2::effFlagsHasEditor, "HasEditor"},         {Vst2::effFlagsCanReplacing, "CanReplacing"},
        {Vst2::effFlagsProgramChunks, "ProgramChunks"}, {Vst2::effFlagsIsSynth, "IsSynth"},
        {Vst2::effFlagsNoSoundInStop, "NoSoundInStop"}, {Vst2::effFlagsCanDoubleReplacing, "CanDoubleReplacing"}};
    juce::StringArray names;
    for (const auto& f : known)
        if ((flags & f.bit) != 0)
            names.add(f.name);
    // Prints the flags in hex followed by the known names in parentheses, which are empty when
    // none of the six is set.
    return juce::String::toHexString(flags) + " (" + names.joinIntoString(" ") + ")";
}
