// The factory bank through the real binary: every program, freshly loaded, plays its category's phrase
// at 48 kHz and 120 bpm, and the renders are held to a product's standards: finite, below -1 dBFS,
// level-matched, free of DC, sounding from the first note, with tails that end, and all different.
#include "processor/ParameterTable.h"
#include "tests/plugin/BandSpectrum.h"
#include "tests/plugin/Loudness.h"
#include "tests/plugin/PlayingSupport.h"
#include "tests/support/StartUpProgram.h"
#include "tools/host/CategoryPhrase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

namespace
{
constexpr double kRate = loudness::kRate;
constexpr double kBpm = 120.0;
constexpr float kPeakLimitDb = -1.0f;
constexpr double kLoudnessWindowLu = 4.0;
constexpr double kShareWithinWindow = 0.9;
constexpr double kDcLimitDb = -60.0;
// The first note must reach at least this peak before its note-off (or the next note).
constexpr double kFirstNoteLevelDb = -40.0;
constexpr float kTailLevelDb = -90.0f;
constexpr double kTailLimitSeconds = 10.0;
// A sound stays in the bank only if its long-term third-octave spectrum differs from every other
// program's by at least this much (root mean square over the bands, in dB, after level alignment).
// While the bank was designed, two plucks with the same oscillators and filter that differed only by
// an echo measured 0.5 dB apart, and so did a closed and an open hi-hat of the same filtered noise.
constexpr double kMinSpectralDistanceDb = 1.0;

// Programs whose loudness is allowed outside the window, and why.
const std::set<juce::String> kLoudnessExceptions = {};

// Programs whose reverb or echoes ring longer than the tail limit, on purpose.
const std::set<juce::String> kTailExceptions = {
    "AT Shimmer Veil",   // long reverb under long pre-delay, fed by dotted-quarter echoes
    "AT Distant Bells",  // 1.2 s echoes into a long reverb
};

struct Measured
{
    int index = 0;
    juce::String name;
    int nonFiniteSamples = 0;
    float peakDb = 0.0f;
    double loudness = 0.0;
    double dcDb = 0.0;
    double firstNoteDb = 0.0;
    double tailSeconds = 0.0;  // from the last note-off to the last sample above the tail level
    bool tailEnded = false;
    std::vector<double> spectrum;
    double curveEffectDb = -400.0;  // reported only
};

const char* reportPath() { return std::getenv("QUORVELINE_BANK_REPORT"); }
bool reporting() { return reportPath() != nullptr; }

double toDb(double x) { return x > 0.0 ? 20.0 * std::log10(x) : -400.0; }

juce::String withoutName(juce::XmlElement program)
{
    program.removeAttribute("programname");
    return program.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

std::unique_ptr<juce::XmlElement> programElement(HostedPlugin& plugin)
{
    const auto chunk = plugin.getChunk(true);
    auto document = juce::AudioProcessor::getXmlFromBinary(chunk.getData(), (int)chunk.getSize());
    auto* programs = document != nullptr ? document->getChildByName("programs") : nullptr;
    auto* program = programs != nullptr ? programs->getChildByName("program") : nullptr;
    return program != nullptr ? std::make_unique<juce::XmlElement>(*program) : nullptr;
}

// A fresh instance draws the same random numbers (detune, sample-and-hold, reverb drift) every time,
// so two renders of a program differ only by what the test changed.
std::unique_ptr<HostedPlugin> loadProgram(int index)
{
    auto plugin = playing::loadPlugin(kRate, 512);
    if (plugin != nullptr)
        plugin->instance->setCurrentProgram(index);
    return plugin;
}

RenderSettings renderSettings(bool delayed, bool excepted)
{
    RenderSettings settings;
    settings.sampleRate = kRate;
    settings.bpm = kBpm;
    settings.silenceLevel = juce::Decibels::decibelsToGain(kTailLevelDb);
    // Silence between echoes can last as long as the longest delay, four seconds.
    settings.silenceSeconds = delayed ? 4.1 : 0.5;
    settings.tailSeconds = excepted ? 2.0 : kTailLimitSeconds + settings.silenceSeconds;
    return settings;
}

// For the report: how much the program's drawn curve changes its render. In 50 ms frames, the level
// of the difference from the render without the curve, relative to the frame; the 90th percentile of
// the frames within 60 dB of the loudest (0 dB: the change is as loud as the sound itself there).
double curveEffect(int index, const CategoryPhrase& phrase, const RenderSettings& settings,
                   const juce::AudioBuffer<float>& withCurve)
{
    auto plugin = loadProgram(index);
    plugin->instance->getParameters()[ParameterIndex::envelopeeditoramount]->setValue(0.0f);
    auto fixed = settings;
    fixed.silenceLevel = 0.0f;
    fixed.tailSeconds = withCurve.getNumSamples() / kRate - phrase.lastNoteOff;
    const auto without = renderSequence(*plugin, phrase.sequence, fixed);

    const int frame = (int)(0.05 * kRate);
    const int n = std::min(withCurve.getNumSamples(), without.audio.getNumSamples());
    std::vector<std::pair<double, double>> frames;  // (energy, difference energy)
    for (int start = 0; start + frame <= n; start += frame)
    {
        double energy = 0.0, difference = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = start; i < start + frame; ++i)
            {
                const double a = withCurve.getSample(ch, i), b = without.audio.getSample(ch, i);
                energy += a * a;
                difference += (a - b) * (a - b);
            }
        frames.emplace_back(energy, difference);
    }
    double loudest = 0.0;
    for (const auto& f : frames)
        loudest = std::max(loudest, f.first);
    std::vector<double> relative;
    for (const auto& f : frames)
        if (f.first > loudest * 1e-6)
            relative.push_back(10.0 * std::log10(std::max(f.second, 1e-30) / f.first));
    if (relative.empty())
        return -400.0;
    std::sort(relative.begin(), relative.end());
    return relative[(size_t)(0.9 * (double)(relative.size() - 1))];
}

Measured measure(int index)
{
    Measured m;
    m.index = index;
    auto plugin = loadProgram(index);
    if (plugin == nullptr)
        return m;
    m.name = plugin->instance->getProgramName(index);
    const auto program = programElement(*plugin);
    if (program == nullptr)
        return m;

    const auto settings =
        renderSettings(program->getDoubleAttribute("delaywet") > 0.0, kTailExceptions.count(m.name) > 0);
    const auto phrase = makeCategoryPhrase(programCategory(m.name), kBpm);
    const auto result = renderSequence(*plugin, phrase.sequence, settings);
    const auto& audio = result.audio;

    m.nonFiniteSamples = result.nonFiniteSamples;
    m.peakDb = (float)toDb(result.peak);
    m.loudness = loudness::integrated(audio);
    m.spectrum = bands::thirdOctaveLevels(audio, kRate);

    const int first = (int)(phrase.firstNoteOn * kRate), firstEnd = (int)(phrase.firstNoteEnd * kRate);
    const int soundingEnd = std::max(first + 1, result.lastSampleAboveSilence + 1);
    double firstPeak = 0.0, worstDc = 0.0;
    for (int ch = 0; ch < 2; ++ch)
    {
        const float* x = audio.getReadPointer(ch);
        double sum = 0.0;
        for (int i = first; i < soundingEnd; ++i)
            sum += x[i];
        worstDc = std::max(worstDc, std::abs(sum / (soundingEnd - first)));
        for (int i = first; i < firstEnd; ++i)
            firstPeak = std::max(firstPeak, (double)std::abs(x[i]));
    }
    m.dcDb = toDb(worstDc);
    m.firstNoteDb = toDb(firstPeak);
    m.tailSeconds = (result.lastSampleAboveSilence + 1) / kRate - phrase.lastNoteOff;
    m.tailEnded = audio.getNumSamples() < (int)std::ceil((phrase.lastNoteOff + settings.tailSeconds) * kRate) - 1;
    if (reporting() && program->getDoubleAttribute("envelopeeditoramount") > 0.0 &&
        program->getDoubleAttribute("envelopeeditordest1") > 0.0)
        m.curveEffectDb = curveEffect(index, phrase, settings, audio);
    return m;
}

// The same values when every attribute, the name aside, reads back to the same float, points included.
bool sameValues(const juce::XmlElement& a, const juce::XmlElement& b)
{
    if (a.getNumAttributes() != b.getNumAttributes() || a.getNumChildElements() != b.getNumChildElements())
        return false;
    for (int i = 0; i < a.getNumAttributes(); ++i)
    {
        const auto name = a.getAttributeName(i);
        if (name != "programname" &&
            (!b.hasAttribute(name) || (float)a.getDoubleAttribute(name) != (float)b.getDoubleAttribute(name)))
            return false;
    }
    for (int i = 0; i < a.getNumChildElements(); ++i)
        if (!sameValues(*a.getChildElement(i), *b.getChildElement(i)))
            return false;
    return true;
}

double median(std::vector<double> x)
{
    std::sort(x.begin(), x.end());
    return x.size() % 2 == 1 ? x[x.size() / 2] : 0.5 * (x[x.size() / 2 - 1] + x[x.size() / 2]);
}

// Set QUORVELINE_BANK_REPORT to a file name to get every figure as a tab-separated table.
void writeReport(const std::vector<Measured>& bank)
{
    if (!reporting())
        return;
    std::ofstream out(reportPath());
    out << "index\tname\tpeak_dbfs\tloudness_lufs\tdc_dbfs\tfirst_note_dbfs\ttail_s\ttail_ended\tnearest\tdistance_db"
           "\tcurve_effect_db\trumble_db\n";
    for (const auto& m : bank)
    {
        double nearest = 1e9;
        juce::String nearestName;
        for (const auto& other : bank)
            if (other.index != m.index)
            {
                const double d = bands::distance(m.spectrum, other.spectrum);
                if (d < nearest)
                {
                    nearest = d;
                    nearestName = other.name;
                }
            }
        out << m.index << '\t' << m.name << '\t' << m.peakDb << '\t' << m.loudness << '\t' << m.dcDb << '\t'
            << m.firstNoteDb << '\t' << m.tailSeconds << '\t' << m.tailEnded << '\t' << nearestName << '\t' << nearest
            << '\t' << m.curveEffectDb << '\t' << std::max(m.spectrum[0], m.spectrum[1]) << '\n';
    }
}

// Every program's name and stored values as the plug-in writes them, read from one instance.
struct StoredProgram
{
    juce::String name;
    std::unique_ptr<juce::XmlElement> element;
};

std::vector<StoredProgram> readPrograms()
{
    std::vector<StoredProgram> programs;
    auto plugin = playing::loadPlugin(kRate, 512);
    if (plugin == nullptr)
        return programs;
    for (int i = 0; i < kNumPrograms; ++i)
    {
        plugin->instance->setCurrentProgram(i);
        programs.push_back({plugin->instance->getProgramName(i), programElement(*plugin)});
    }
    return programs;
}

bool hasProgramNamed(const std::vector<StoredProgram>& programs, const juce::String& name)
{
    return std::any_of(programs.begin(), programs.end(), [&](const StoredProgram& p) { return p.name == name; });
}

void expectPeaksAndLoudness(const std::vector<Measured>& bank)
{
    std::vector<double> levels;
    for (const auto& m : bank)
    {
        EXPECT_EQ(m.nonFiniteSamples, 0) << m.name;
        EXPECT_LE(m.peakDb, kPeakLimitDb) << m.name;
        levels.push_back(m.loudness);
    }
    const double middle = median(levels);
    int within = 0;
    for (const auto& m : bank)
    {
        const bool inside = std::abs(m.loudness - middle) <= kLoudnessWindowLu;
        within += inside ? 1 : 0;
        if (kLoudnessExceptions.count(m.name) == 0)
        {
            EXPECT_TRUE(inside) << m.name << ": " << m.loudness << " LUFS against the median " << middle;
        }
    }
    EXPECT_GE(within, (int)std::ceil(kShareWithinWindow * kNumPrograms));
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    std::cout << "loudness: median " << middle << " LUFS, range " << *low << " to " << *high << ", " << within << " of "
              << kNumPrograms << " within " << kLoudnessWindowLu << " LU\n";
}

void expectNoDcAndASoundingFirstNote(const std::vector<Measured>& bank)
{
    for (const auto& m : bank)
    {
        EXPECT_LE(m.dcDb, kDcLimitDb) << m.name;
        EXPECT_GE(m.firstNoteDb, kFirstNoteLevelDb) << m.name;
    }
}

void expectTailsToEnd(const std::vector<Measured>& bank)
{
    double longest = 0.0;
    for (const auto& m : bank)
    {
        if (kTailExceptions.count(m.name) > 0)
            continue;
        EXPECT_TRUE(m.tailEnded) << m.name;
        EXPECT_LE(m.tailSeconds, kTailLimitSeconds) << m.name;
        longest = std::max(longest, m.tailSeconds);
    }
    std::cout << "longest tail outside the exceptions: " << longest << " s\n";
}

void expectDistinctSpectra(const std::vector<Measured>& bank)
{
    double nearest = 1e9;
    juce::String pair;
    for (size_t i = 0; i < bank.size(); ++i)
        for (size_t j = i + 1; j < bank.size(); ++j)
        {
            const double d = bands::distance(bank[i].spectrum, bank[j].spectrum);
            EXPECT_GE(d, kMinSpectralDistanceDb) << bank[i].name << " and " << bank[j].name;
            if (d < nearest)
            {
                nearest = d;
                pair = bank[i].name + " and " + bank[j].name;
            }
        }
    std::cout << "spectrally nearest: " << pair << ", " << nearest << " dB apart\n";
}
}  // namespace

TEST(FactoryBankBinary, NamesAreUniqueShortAndCarryAKnownCategory)
{
    const auto programs = readPrograms();
    ASSERT_EQ(programs.size(), (size_t)kNumPrograms);
    std::set<juce::String> names;
    for (size_t i = 0; i < programs.size(); ++i)
    {
        const auto& name = programs[i].name;
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_LE(name.length(), 24) << name;
        if (i > 0)
        {
            EXPECT_TRUE(isKnownCategory(programCategory(name))) << name;
        }
    }
    for (const auto* exceptions : {&kLoudnessExceptions, &kTailExceptions})
        for (const auto& name : *exceptions)
            EXPECT_TRUE(hasProgramNamed(programs, name)) << name << " is excepted but not in the bank";
}

TEST(FactoryBankBinary, NoTwoProgramsHoldTheSameValues)
{
    const auto programs = readPrograms();
    ASSERT_EQ(programs.size(), (size_t)kNumPrograms);
    std::vector<juce::String> values;
    for (const auto& p : programs)
    {
        ASSERT_NE(p.element, nullptr) << p.name;
        values.push_back(withoutName(*p.element));
    }
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t j = i + 1; j < values.size(); ++j)
            EXPECT_NE(values[i], values[j]) << programs[i].name << " and " << programs[j].name;
}

TEST(FactoryBankBinary, TheBinaryCarriesTheBankFileAndProgramZeroIsTheStartUpProgram)
{
    auto plugin = playing::loadPlugin(kRate, 512);
    ASSERT_NE(plugin, nullptr);
    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_FLOAT_EQ(plugin->instance->getParameters()[i]->getValue(), startup::value(i)) << "index " << i;

    const auto stored = readPrograms();
    ASSERT_EQ(stored.size(), (size_t)kNumPrograms);
    const auto file = juce::File(QUORVELINE_SOURCE_DIR).getChildFile("resources/FactoryBank.xml");
    const auto document = juce::parseXML(file);
    ASSERT_NE(document, nullptr);
    const auto* programs = document->getChildByName("programs");
    ASSERT_NE(programs, nullptr);
    ASSERT_EQ(programs->getNumChildElements(), kNumPrograms);
    for (int i = 0; i < kNumPrograms; ++i)
    {
        auto program = *programs->getChildElement(i);
        const auto& binary = stored[(size_t)i];
        EXPECT_EQ(program.getStringAttribute("programname"), binary.name);
        // The plug-in writes the twelve-entry filter menu of version 1.7; the file the ten entries of 1.6.
        const double entry = std::floor(program.getDoubleAttribute("filtertype") * 9.0 + 1.5) - 1.0;
        program.setAttribute("filtertype", (double)(float)(entry / 11.0));
        ASSERT_NE(binary.element, nullptr);
        EXPECT_TRUE(sameValues(program, *binary.element)) << binary.name;
    }
}

// One render of every program serves all the checks of what it sounds like.
TEST(FactoryBankBinary, EveryProgramPlaysItsPhraseToStandard)
{
    std::vector<Measured> bank;
    for (int i = 0; i < kNumPrograms; ++i)
        bank.push_back(measure(i));
    writeReport(bank);
    ASSERT_EQ(bank.size(), (size_t)kNumPrograms);

    expectPeaksAndLoudness(bank);
    expectNoDcAndASoundingFirstNote(bank);
    expectTailsToEnd(bank);
    expectDistinctSpectra(bank);
}
