// The VST 2.4 entry point. JUCE's wrapper builds the effect record; this file wraps four of its
// callbacks where common host habits would otherwise lose a command or a note:
// - JUCE passes a parameter write on only when the value differs from the one held, so panic,
//   envelope reset and the file buttons would act once and then never again for the same value;
// - JUCE empties its MIDI list when the host resumes, so events a host hands over while the
//   plug-in is suspended (a note-off among them) would be lost; they are kept here instead and
//   delivered at the first frame after the resume;
// - JUCE's process call trusts the channel pointers and the resume state: a null channel array,
//   a null or repeated channel (a host with fewer channels than two) makes it allocate on the audio
//   thread a buffer of twice the declared block size, which a longer block overruns, and a block
//   after a suspend writes through channel lists the suspend has freed. Such blocks are rendered
//   into channels of the guard's own instead, or, while suspended, answered with silence.
#include "plugin/PluginFactory.h"
#include "processor/ParameterTable.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>

namespace Vst2
{
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
}  // namespace Vst2

// JUCE's own entry point, renamed by the build so that this one can wrap it.
extern "C" Vst2::AEffect* juceVstPluginMain(Vst2::audioMasterCallback host);

namespace
{
// Short MIDI events a suspended plug-in keeps until it resumes. A host that sends more than this
// while suspended loses the oldest ones; as a resume releases every voice anyway, dropping held
// note-ons together with their note-offs can leave nothing sounding.
constexpr int kHeldEventCapacity = 1024;

// The shape of VstEvents with room for every held event.
struct HeldEventList
{
    Vst2::VstInt32 numEvents = 0;
    Vst2::VstIntPtr reserved = 0;
    Vst2::VstEvent* events[kHeldEventCapacity];
};
static_assert(offsetof(HeldEventList, events) == offsetof(Vst2::VstEvents, events));

// Channels a block is rendered into when the host gives fewer than two usable ones; longer blocks
// than this are rendered in parts.
constexpr int kScratchFrames = 8192;

struct EffectGuard
{
    Vst2::AEffect* effect = nullptr;
    PluginProcessor* processor = nullptr;
    Vst2::AEffectDispatcherProc juceDispatcher = nullptr;
    Vst2::AEffectSetParameterProc juceSetParameter = nullptr;
    Vst2::AEffectProcessProc juceProcessReplacing = nullptr;

    std::atomic<bool> resumed{false};
    bool hasProcessed = false;
    std::array<Vst2::VstMidiEvent, kHeldEventCapacity> held{};
    int heldCount = 0;
    HeldEventList heldList;  // points into `held`; built here so that delivering never allocates
    std::array<std::array<float, kScratchFrames>, 2> scratch{};
};

// The guards of the live instances. Looked up from the audio thread, so without a lock: slots are
// claimed and released with atomic exchanges, and a guard is deleted only after its slot is empty
// and the host has closed the effect, when it no longer calls in.
constexpr int kMaxInstances = 256;
std::array<std::atomic<EffectGuard*>, kMaxInstances> guards{};

EffectGuard* findGuard(Vst2::AEffect* effect) noexcept
{
    for (auto& slot : guards)
        if (auto* guard = slot.load(std::memory_order_acquire); guard != nullptr && guard->effect == effect)
            return guard;
    return nullptr;
}

bool registerGuard(EffectGuard* guard) noexcept
{
    for (auto& slot : guards)
    {
        EffectGuard* empty = nullptr;
        if (slot.compare_exchange_strong(empty, guard, std::memory_order_acq_rel))
            return true;
    }
    return false;
}

void unregisterGuard(EffectGuard* guard) noexcept
{
    for (auto& slot : guards)
    {
        EffectGuard* expected = guard;
        if (slot.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel))
            return;
    }
}

void holdEvents(EffectGuard& guard, const Vst2::VstEvents* events)
{
    if (events == nullptr)
        return;
    for (int i = 0; i < events->numEvents; ++i)
    {
        const auto* event = events->events[i];
        if (event == nullptr || event->type != Vst2::kVstMidiType)
            continue;
        if (guard.heldCount == kHeldEventCapacity)
            guard.heldCount = 0;
        auto& copy = guard.held[(size_t)guard.heldCount++];
        copy = *reinterpret_cast<const Vst2::VstMidiEvent*>(event);
        copy.byteSize = (Vst2::VstInt32)sizeof(Vst2::VstMidiEvent);
        copy.deltaFrames = 0;
    }
}

// Hands the held events to JUCE's wrapper after its resume, so they reach the first block.
void deliverHeldEvents(EffectGuard& guard)
{
    if (guard.heldCount == 0)
        return;
    guard.heldList.numEvents = guard.heldCount;
    for (int i = 0; i < guard.heldCount; ++i)
        guard.heldList.events[i] = reinterpret_cast<Vst2::VstEvent*>(&guard.held[(size_t)i]);
    guard.juceDispatcher(guard.effect, Vst2::effProcessEvents, 0, 0, &guard.heldList, 0.0f);
    guard.heldCount = 0;
}

Vst2::VstIntPtr VSTCALLBACK dispatch(Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                     Vst2::VstIntPtr value, void* ptr, float opt)
{
    auto* guard = findGuard(effect);
    if (guard == nullptr)
        return 0;

    switch (opcode)
    {
    case Vst2::effClose:
    {
        // JUCE's close frees the effect record: take the guard out before.
        const auto juceDispatcher = guard->juceDispatcher;
        unregisterGuard(guard);
        delete guard;
        return juceDispatcher(effect, opcode, index, value, ptr, opt);
    }
    case Vst2::effMainsChanged:
        if (value == 0)
        {
            guard->resumed = false;
            return guard->juceDispatcher(effect, opcode, index, value, ptr, opt);
        }
        else
        {
            const auto result = guard->juceDispatcher(effect, opcode, index, value, ptr, opt);
            deliverHeldEvents(*guard);
            guard->resumed = true;
            return result;
        }
    case Vst2::effProcessEvents:
        if (!guard->resumed)
        {
            holdEvents(*guard, static_cast<const Vst2::VstEvents*>(ptr));
            return 1;
        }
        break;
    default: break;
    }
    return guard->juceDispatcher(effect, opcode, index, value, ptr, opt);
}

void VSTCALLBACK setParameter(Vst2::AEffect* effect, Vst2::VstInt32 index, float value)
{
    auto* guard = findGuard(effect);
    if (guard == nullptr)
        return;
    if (ParameterTable::isCommand(index))
        guard->processor->setParameter(index, value);
    else
        guard->juceSetParameter(effect, index, value);
}

// The host's output channel `index`, if it is one JUCE can render into as it is.
float* usableChannel(float** outputs, int index) noexcept
{
    if (outputs == nullptr || outputs[index] == nullptr)
        return nullptr;
    for (int other = 0; other < index; ++other)
        if (outputs[other] == outputs[index])
            return nullptr;
    return outputs[index];
}

void clearChannels(float** outputs, int numChannels, int frames) noexcept
{
    if (outputs == nullptr)
        return;
    for (int ch = 0; ch < numChannels; ++ch)
        if (outputs[ch] != nullptr)
            std::fill(outputs[ch], outputs[ch] + frames, 0.0f);
}

// Renders through JUCE with two distinct channels, the host's where it gave them, the guard's
// otherwise. The processor never reads its input, so the output channels serve as the input too and
// JUCE copies nothing.
void renderIntoUsableChannels(EffectGuard& guard, float** outputs, int frames)
{
    float* host[2] = {usableChannel(outputs, 0), usableChannel(outputs, 1)};
    if (host[0] != nullptr && host[1] != nullptr)
    {
        guard.juceProcessReplacing(guard.effect, host, host, frames);
        return;
    }
    // A missing channel is rendered into the guard's and dropped; a block longer than the guard's
    // channels goes in parts, and its events take effect in the first part.
    for (int done = 0;;)
    {
        const int part = std::min(frames - done, kScratchFrames);
        float* channels[2];
        for (size_t ch = 0; ch < 2; ++ch)
            channels[ch] = host[ch] != nullptr ? host[ch] + done : guard.scratch[ch].data();
        guard.juceProcessReplacing(guard.effect, channels, channels, part);
        done += part;
        if (done >= frames)
            break;
    }
}

void VSTCALLBACK processReplacing(Vst2::AEffect* effect, float** inputs, float** outputs, Vst2::VstInt32 frames)
{
    juce::ignoreUnused(inputs);
    auto* guard = findGuard(effect);
    if (guard == nullptr || frames < 0)
        return;
    if (!guard->resumed.load(std::memory_order_acquire))
    {
        // A host that plays without resuming first: JUCE resumes by itself on its first block,
        // which would drop the held events, so resume here as it would and deliver them after.
        if (guard->hasProcessed)
        {
            // Suspended after playing: silence, and the events wait for the resume.
            clearChannels(outputs, effect->numOutputs, frames);
            return;
        }
        guard->juceDispatcher(effect, Vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
        guard->resumed = true;
        deliverHeldEvents(*guard);
    }
    guard->hasProcessed = true;
    renderIntoUsableChannels(*guard, outputs, frames);
}
}  // namespace

extern "C" __attribute__((visibility("default"))) Vst2::AEffect* VSTPluginMain(Vst2::audioMasterCallback host)
{
    auto* effect = juceVstPluginMain(host);
    auto* processor = PluginFactory::takeLastCreated();
    if (effect == nullptr || processor == nullptr)
        return effect;

    auto guard = std::make_unique<EffectGuard>();
    guard->effect = effect;
    guard->processor = processor;
    guard->juceDispatcher = effect->dispatcher;
    guard->juceSetParameter = effect->setParameter;
    guard->juceProcessReplacing = effect->processReplacing;
    if (!registerGuard(guard.get()))
        return effect;  // more instances than slots: this one runs as JUCE made it

    effect->dispatcher = dispatch;
    effect->setParameter = setParameter;
    effect->processReplacing = processReplacing;
    guard.release();
    return effect;
}
