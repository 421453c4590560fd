// The 92 parameters: one table of their names, values and readings, which every reader uses.
#pragma once

#include <array>
#include <cmath>

constexpr int kNumParameters = 92;
constexpr int kNumPrograms = 256;
constexpr int kNumControllers = 256;

// Parameter indices, named like their stored attributes. The unnamed ones are commands and switches
// that never enter a program file.
namespace ParameterIndex
{
enum : int
{
    none = 0,
    volume = 1,
    filtertype,
    cutoff,
    resonance,
    keyfollow,
    filtercontour,
    filterattack,
    filterdecay,
    filtersustain,
    filterrelease,
    ampattack,
    ampdecay,
    ampsustain,
    amprelease,
    osc1volume,
    osc2volume,
    osc3volume,
    oscmastertune,
    osc1tune,
    osc2tune,
    osc1finetune,
    osc2finetune,
    osc1waveform,
    osc2waveform,
    oscsync,
    lfo1waveform,
    lfo2waveform,
    lfo1rate,
    lfo2rate,
    lfo1amount,
    lfo2amount,
    lfo1destination,
    lfo2destination,
    lfo1phase,
    lfo2phase,
    osc2fm,
    osc2phase,
    osc1pw,
    osc1phase,
    transpose,
    freeadattack,
    freeaddecay,
    freeadamount,
    freeaddestination,
    lfo1sync,
    lfo1keytrigger,
    lfo2sync,
    lfo2keytrigger,
    portamento,
    portamentomode,
    voices,
    velocityvolume,
    velocitycontour,
    velocitycutoff,
    pitchwheelcutoff,
    pitchwheelpitch,
    ringmodulation,
    chorus1enable,
    chorus2enable,
    reverbwet,
    reverbdecay,
    reverbpredelay,
    reverbhighcut,
    reverblowcut,
    oscbitcrusher,
    highpass,
    detune,
    vintagenoise,
    panic,      // 69: releases every voice
    midiLearn,  // 70: learning armed while above 0
    envelopeeditordest1,
    envelopeeditorspeed,
    envelopeeditoramount,
    envelopeoneshot,
    envelopefixtempo,
    envelopeReset,  // 76: restores the default envelope points
    tab1open,
    tab2open,
    tab3open,
    tab4open,
    filterdrive,
    delaywet,
    delaytime,
    delaysync,
    delayfactorl,
    delayfactorr,
    delayhighshelf,
    delaylowshelf,
    delayfeedback,
    presetLoad,  // 90: the editor's load button
    presetSave   // 91: the editor's save button
};
}  // namespace ParameterIndex

static_assert(ParameterIndex::panic == 69 && ParameterIndex::envelopeReset == 76 && ParameterIndex::filterdrive == 81 &&
              ParameterIndex::presetSave == 91);

namespace ParameterTable
{
// How a value is read (the conversions themselves are in ParameterApplication.cpp).
enum class Kind : unsigned char
{
    unused,          // index 0: only recorded as the last touched parameter
    continuous,      // on a curve
    bipolar,         // 0.5 is the centre, 0 and 1 the extremes
    toggle,          // on above 0
    steps,           // one of n settings, the nearest to the value (readStep)
    truncatedSteps,  // one of n settings by the integer part of a scaled value
    command          // acts when written; its value has no lasting effect
};

struct Reading
{
    Kind kind;
    int steps = 0;  // settings of the stepped kinds
};

constexpr Reading unused{Kind::unused};
constexpr Reading continuous{Kind::continuous};
constexpr Reading bipolar{Kind::bipolar};
constexpr Reading toggle{Kind::toggle};
constexpr Reading command{Kind::command};
constexpr Reading steps(int n) { return {Kind::steps, n}; }
constexpr Reading truncated(int n) { return {Kind::truncatedSteps, n}; }

struct Parameter
{
    int index;
    const char* hostName;      // "" when the host sees no name
    const char* storedName;    // nullptr when programs do not store it
    int storedPosition;        // place among a program element's attributes as written; -1 when not stored
    float startUp;             // in the start-up program, program 0 of the factory bank
    float fresh;               // in a program before any bank is read into it
    float defaultWhenMissing;  // for a missing attribute; a step number for `steps`, as files before 1.6 hold them
    Reading reading;
};

namespace P = ParameterIndex;

// clang-format off
inline constexpr Parameter kParameters[kNumParameters] = {
    {P::none, "", nullptr, -1, 0.0f, 0.0f, 0.0f, unused},
    {P::volume, "volume", "volume", 0, 0.408f, 0.5f, 0.5f, continuous},
    {P::filtertype, "filtertype", "filtertype", 1, 0.0f, 1.0f, 1.0f, steps(12)},
    {P::cutoff, "cutoff", "cutoff", 2, 1.0f, 1.0f, 1.0f, continuous},
    {P::resonance, "resonance", "resonance", 3, 0.0f, 0.0f, 0.0f, continuous},
    {P::keyfollow, "keyfollow", "keyfollow", 16, 0.0f, 0.0f, 0.0f, continuous},
    {P::filtercontour, "filtercontour", "filtercontour", 17, 0.5f, 0.5f, 0.5f, bipolar},
    {P::filterattack, "filterattack", "filterattack", 18, 0.0f, 0.0f, 0.0f, continuous},
    {P::filterdecay, "filterdecay", "filterdecay", 19, 0.0f, 0.0f, 0.0f, continuous},
    {P::filtersustain, "filtersustain", "filtersustain", 20, 1.0f, 1.0f, 1.0f, continuous},
    {P::filterrelease, "filterrelease", "filterrelease", 21, 0.0f, 0.0f, 0.0f, continuous},
    {P::ampattack, "ampattack", "ampattack", 22, 0.0f, 0.0f, 0.0f, continuous},
    {P::ampdecay, "ampdecay", "ampdecay", 23, 0.0f, 0.0f, 0.0f, continuous},
    {P::ampsustain, "ampsustain", "ampsustain", 24, 1.0f, 1.0f, 1.0f, continuous},
    {P::amprelease, "amprelease", "amprelease", 25, 0.0f, 0.0f, 0.0f, continuous},
    {P::osc1volume, "osc1volume", "osc1volume", 4, 0.8f, 0.8f, 0.8f, continuous},
    {P::osc2volume, "osc2volume", "osc2volume", 5, 0.0f, 0.0f, 0.0f, continuous},
    {P::osc3volume, "osc3volume", "osc3volume", 6, 0.8f, 0.8f, 0.8f, continuous},
    {P::oscmastertune, "oscmastertune", "oscmastertune", 10, 0.5f, 0.5f, 0.5f, bipolar},
    {P::osc1tune, "osc1tune", "osc1tune", 11, 0.25f, 0.25f, 0.25f, truncated(49)},
    {P::osc2tune, "osc2tune", "osc2tune", 12, 0.5f, 0.5f, 0.5f, truncated(49)},
    {P::osc1finetune, "osc1finetune", "osc1finetune", 13, 0.5f, 0.5f, 0.5f, bipolar},
    {P::osc2finetune, "osc2finetune", "osc2finetune", 14, 0.5f, 0.5f, 0.5f, bipolar},
    {P::osc1waveform, "osc1waveform", "osc1waveform", 7, 0.0f, 1.0f, 1.0f, steps(3)},
    {P::osc2waveform, "osc2waveform", "osc2waveform", 8, 0.0f, 1.0f, 1.0f, steps(5)},
    {P::oscsync, "oscsync", "oscsync", 9, 0.0f, 0.0f, 0.0f, toggle},
    {P::lfo1waveform, "lfo1waveform", "lfo1waveform", 28, 0.0f, 0.0f, 0.0f, truncated(6)},
    {P::lfo2waveform, "lfo2waveform", "lfo2waveform", 29, 0.0f, 0.0f, 0.0f, truncated(6)},
    {P::lfo1rate, "lfo1rate", "lfo1rate", 30, 0.0f, 0.0f, 0.0f, continuous},
    {P::lfo2rate, "lfo2rate", "lfo2rate", 31, 0.0f, 0.0f, 0.0f, continuous},
    {P::lfo1amount, "lfo1amount", "lfo1amount", 32, 0.5f, 0.5f, 0.5f, bipolar},
    {P::lfo2amount, "lfo2amount", "lfo2amount", 33, 0.5f, 0.5f, 0.5f, bipolar},
    {P::lfo1destination, "lfo1destination", "lfo1destination", 34, 0.0f, 1.0f, 1.0f, steps(8)},
    {P::lfo2destination, "lfo2destination", "lfo2destination", 35, 0.0f, 1.0f, 1.0f, steps(8)},
    {P::lfo1phase, "lfo1phase", "lfo1phase", 36, 0.0f, 0.0f, 0.0f, continuous},
    {P::lfo2phase, "lfo2phase", "lfo2phase", 37, 0.0f, 0.0f, 0.0f, continuous},
    {P::osc2fm, "osc2fm", "osc2fm", 39, 0.0f, 0.0f, 0.0f, continuous},
    {P::osc2phase, "osc2phase", "osc2phase", 41, 0.0f, 0.0f, 0.0f, continuous},
    {P::osc1pw, "osc1pw", "osc1pw", 38, 0.5f, 0.5f, 0.5f, continuous},
    {P::osc1phase, "osc1phase", "osc1phase", 40, 0.5f, 0.5f, 0.5f, continuous},
    {P::transpose, "transpose", "transpose", 42, 0.5f, 0.5f, 0.5f, truncated(4)},
    {P::freeadattack, "freeadattack", "freeadattack", 43, 0.0f, 0.0f, 0.0f, continuous},
    {P::freeaddecay, "freeaddecay", "freeaddecay", 44, 0.0f, 0.0f, 0.0f, continuous},
    {P::freeadamount, "freeadamount", "freeadamount", 45, 0.0f, 0.0f, 0.0f, bipolar},
    {P::freeaddestination, "freeaddestination", "freeaddestination", 46, 0.0f, 1.0f, 1.0f, steps(6)},
    {P::lfo1sync, "lfo1sync", "lfo1sync", 47, 0.0f, 0.0f, 0.0f, toggle},
    {P::lfo1keytrigger, "lfo1keytrigger", "lfo1keytrigger", 48, 0.0f, 0.0f, 0.0f, toggle},
    {P::lfo2sync, "lfo2sync", "lfo2sync", 49, 0.0f, 0.0f, 0.0f, toggle},
    {P::lfo2keytrigger, "lfo2keytrigger", "lfo2keytrigger", 50, 0.0f, 0.0f, 0.0f, toggle},
    {P::portamento, "portamento", "portamento", 15, 0.0f, 0.0f, 0.0f, continuous},
    {P::portamentomode, "portamentomode", "portamentomode", 27, 0.0f, 1.0f, 1.0f, steps(3)},
    {P::voices, "voices", "voices", 26, 0.0f, 1.0f, 1.0f, steps(6)},
    {P::velocityvolume, "velocityvolume", "velocityvolume", 51, 0.0f, 0.0f, 0.0f, continuous},
    {P::velocitycontour, "velocitycontour", "velocitycontour", 52, 0.0f, 0.0f, 0.0f, continuous},
    {P::velocitycutoff, "velocitycutoff", "velocitycutoff", 53, 0.0f, 0.0f, 0.0f, continuous},
    {P::pitchwheelcutoff, "pitchwheelcutoff", "pitchwheelcutoff", 54, 0.0f, 0.0f, 0.0f, continuous},
    {P::pitchwheelpitch, "pitchwheelpitch", "pitchwheelpitch", 55, 0.0f, 0.0f, 0.0f, continuous},
    {P::ringmodulation, "ringmodulation", "ringmodulation", 59, 0.0f, 0.0f, 0.0f, continuous},
    {P::chorus1enable, "chorus1enable", "chorus1enable", 60, 0.0f, 0.0f, 0.0f, toggle},
    {P::chorus2enable, "chorus2enable", "chorus2enable", 61, 0.0f, 0.0f, 0.0f, toggle},
    {P::reverbwet, "reverbwet", "reverbwet", 62, 0.0f, 0.0f, 0.0f, continuous},
    {P::reverbdecay, "reverbdecay", "reverbdecay", 63, 0.5f, 0.5f, 0.5f, continuous},
    {P::reverbpredelay, "reverbpredelay", "reverbpredelay", 64, 0.0f, 0.0f, 0.0f, continuous},
    {P::reverbhighcut, "reverbhighcut", "reverbhighcut", 65, 0.0f, 0.0f, 1.0f, continuous},
    {P::reverblowcut, "reverblowcut", "reverblowcut", 66, 1.0f, 1.0f, 0.1f, continuous},
    {P::oscbitcrusher, "oscbitcrusher", "oscbitcrusher", 67, 1.0f, 1.0f, 1.0f, continuous},
    {P::highpass, "highpass", "highpass", 56, 0.0f, 0.0f, 0.0f, continuous},
    {P::detune, "detune", "detune", 57, 0.0f, 0.0f, 0.0f, continuous},
    {P::vintagenoise, "vintagenoise", "vintagenoise", 58, 0.0f, 0.0f, 0.0f, continuous},
    {P::panic, "", nullptr, -1, 0.0f, 0.0f, 0.0f, command},
    {P::midiLearn, "", nullptr, -1, 0.0f, 0.0f, 0.0f, toggle},
    {P::envelopeeditordest1, "envelopeeditordest1", "envelopeeditordest1", 77, 0.0f, 1.0f, 1.0f, steps(8)},
    {P::envelopeeditorspeed, "envelopeeditorspeed", "envelopeeditorspeed", 78, 0.0f, 1.0f, 1.0f, steps(6)},
    {P::envelopeeditoramount, "envelopeeditoramount", "envelopeeditoramount", 79, 0.0f, 0.0f, 0.0f, continuous},
    {P::envelopeoneshot, "envelopeoneshot", "envelopeoneshot", 80, 0.0f, 0.0f, 0.0f, toggle},
    {P::envelopefixtempo, "envelopefixtempo", "envelopefixtempo", 81, 0.0f, 0.0f, 0.0f, toggle},
    {P::envelopeReset, "", nullptr, -1, 0.0f, 0.0f, 0.0f, command},
    {P::tab1open, "", "tab1open", 82, 1.0f, 1.0f, 1.0f, toggle},
    {P::tab2open, "", "tab2open", 83, 0.0f, 1.0f, 1.0f, toggle},
    {P::tab3open, "", "tab3open", 84, 0.0f, 0.0f, 0.0f, toggle},
    {P::tab4open, "", "tab4open", 85, 1.0f, 0.0f, 0.0f, toggle},
    {P::filterdrive, "filterdrive", "filterdrive", 68, 0.0f, 0.0f, 0.0f, continuous},
    {P::delaywet, "delaywet", "delaywet", 69, 0.0f, 0.0f, 0.0f, continuous},
    {P::delaytime, "delaytime", "delaytime", 70, 0.5f, 0.0f, 0.5f, continuous},
    {P::delaysync, "delaysync", "delaysync", 71, 0.0f, 0.0f, 0.0f, toggle},
    {P::delayfactorl, "delayfactorl", "delayfactorl", 72, 0.0f, 0.0f, 0.0f, toggle},
    {P::delayfactorr, "delayfactorr", "delayfactorr", 73, 0.0f, 0.0f, 0.0f, toggle},
    {P::delayhighshelf, "delayhighshelf", "delayhighshelf", 74, 0.0f, 0.0f, 0.0f, continuous},
    {P::delaylowshelf, "delaylowshelf", "delaylowshelf", 75, 0.0f, 0.0f, 0.0f, continuous},
    {P::delayfeedback, "delayfeedback", "delayfeedback", 76, 0.5f, 0.0f, 0.5f, continuous},
    {P::presetLoad, "", nullptr, -1, 0.0f, 0.0f, 0.0f, command},
    {P::presetSave, "", nullptr, -1, 0.0f, 0.0f, 0.0f, command},
};
// clang-format on

constexpr int kNumStoredAttributes = 86;

// The step 1..n a value selects: the nearest, floor(v (n - 1) + 1.5), written as the engine has
// always summed it so that old settings keep their exact steps.
inline int readStep(float value, int numSteps) noexcept
{
    return (int)std::floor(value * (float)(numSteps - 1) + 1.0f + 0.5f);
}

// How every conversion reads a stored value: a value outside 0..1 (broken automation, a damaged
// preset) counts as the nearer end and NaN as 0, so nothing can sound beyond the in-range extremes.
inline float limitToRange(float value) noexcept
{
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;  // NaN fails the first test
}

constexpr bool isValidIndex(int index) noexcept { return index >= 0 && index < kNumParameters; }

// The name a host sees; empty for indices without one and for any index outside the table.
constexpr const char* getHostName(int index) noexcept { return isValidIndex(index) ? kParameters[index].hostName : ""; }

// Indices that act on every write, even of the value they already hold (panic, envelope reset and
// the editor's file buttons).
constexpr bool isCommand(int index) noexcept
{
    return isValidIndex(index) && kParameters[index].reading.kind == Kind::command;
}

// Switches that belong to the editor's layout rather than the sound: every program shares them.
constexpr bool isSharedByAllPrograms(int index) noexcept
{
    return index >= ParameterIndex::tab1open && index <= ParameterIndex::tab4open;
}

// The stored parameters in the order a program element lists them.
struct StoredAttribute
{
    const char* name;
    int index;
    float defaultWhenMissing;
};

constexpr std::array<StoredAttribute, kNumStoredAttributes> makeStoredAttributes()
{
    std::array<StoredAttribute, kNumStoredAttributes> order{};
    for (const auto& p : kParameters)
        if (p.storedPosition >= 0)
            order[(size_t)p.storedPosition] = {p.storedName, p.index, p.defaultWhenMissing};
    return order;
}
inline constexpr auto kStoredAttributes = makeStoredAttributes();
inline const StoredAttribute* getStoredAttributes() noexcept { return kStoredAttributes.data(); }

constexpr bool tableIsConsistent()
{
    int stored = 0;
    for (int i = 0; i < kNumParameters; ++i)
    {
        const auto& p = kParameters[i];
        if (p.index != i || (p.storedName == nullptr) != (p.storedPosition < 0))
            return false;
        stored += p.storedPosition >= 0 ? 1 : 0;
    }
    for (const auto& a : kStoredAttributes)
        if (a.name == nullptr)  // a position taken twice leaves another empty
            return false;
    return stored == kNumStoredAttributes;
}
static_assert(tableIsConsistent(), "every row at its own index, every stored position taken once");
}  // namespace ParameterTable
