// Short phrases, one per bank category, written in beats so that synced sounds land on the grid at any
// tempo. They are kept short because the whole-bank test renders every program with its phrase.
#include "tools/host/CategoryPhrase.h"

#include "tools/host/DemoPhrase.h"

#include <algorithm>
#include <vector>

namespace
{
// A fresh instrument's filters start from a charged state that drains over their first 2,000
// samples of silence; a note struck inside that stretch starts with a thump. Phrases begin after it.
constexpr double kLeadInSeconds = 0.1;

struct PhraseNote
{
    int note;
    double start, length;  // beats
    int velocity;
};

// The pitch wheel moved from one position to another (-1..1) over a stretch of beats.
struct WheelMove
{
    double start, length;
    double from, to;
};

struct PhraseDefinition
{
    const char* category;
    std::vector<PhraseNote> notes;
    std::vector<WheelMove> wheel;
};

std::vector<PhraseNote> chord(std::initializer_list<int> notes, double start, double length, int velocity)
{
    std::vector<PhraseNote> result;
    for (int n : notes)
        result.push_back({n, start, length, velocity});
    return result;
}

std::vector<PhraseNote> joined(std::initializer_list<std::vector<PhraseNote>> parts)
{
    std::vector<PhraseNote> result;
    for (const auto& p : parts)
        result.insert(result.end(), p.begin(), p.end());
    return result;
}

const std::vector<PhraseDefinition>& definitions()
{
    static const std::vector<PhraseDefinition> table{
        // Basses: a riff around A1 with a legato step (so glide shows) and a low E to finish.
        {"BA",
         {{33, 0.0, 0.75, 110},
          {33, 1.0, 0.4, 80},
          {45, 1.5, 0.4, 100},
          {36, 2.0, 0.6, 96},
          {38, 2.5, 0.6, 90},
          {40, 3.0, 0.9, 120},
          {28, 4.0, 1.5, 100}},
         {}},
        // Leads: a melody with legato steps and a bend up and back on its long note.
        {"LD",
         {{72, 0.0, 0.5, 100},
          {74, 0.5, 0.55, 90},
          {76, 1.0, 0.5, 110},
          {79, 1.5, 1.4, 100},
          {77, 3.0, 0.45, 80},
          {76, 3.5, 0.45, 90},
          {74, 4.0, 0.9, 70},
          {72, 5.0, 1.0, 100}},
         {{2.0, 0.5, 0.0, 1.0}, {2.6, 0.3, 1.0, 0.0}}},
        // Pads and atmospheres: wide chords held long enough for slow attacks and movement.
        {"PD", joined({chord({48, 55, 64, 71}, 0.0, 4.0, 90), chord({45, 52, 60, 67}, 4.0, 3.0, 80)}), {}},
        {"AT", chord({48, 55, 62, 67}, 0.0, 6.0, 90), {}},
        // Keys and bells: two short chords, a melody, a held chord.
        {"KY",
         joined({chord({60, 64, 67}, 0.0, 0.9, 90),
                 chord({62, 65, 69}, 1.0, 0.9, 70),
                 {{72, 2.0, 0.45, 100}, {76, 2.5, 0.45, 80}, {79, 3.0, 0.45, 110}},
                 chord({57, 60, 64, 72}, 3.5, 2.0, 95)}),
         {}},
        // Brass: three stabs, then a swelling chord.
        {"BR",
         joined({chord({55, 60, 64}, 0.0, 0.4, 110), chord({55, 60, 64}, 0.75, 0.4, 90),
                 chord({57, 60, 65}, 1.5, 0.4, 120), chord({53, 57, 60, 65}, 2.0, 3.0, 100)}),
         {}},
        // Strings: a held chord under a legato line, then a second chord.
        {"ST",
         joined({chord({48, 55, 64}, 0.0, 3.5, 80),
                 {{72, 0.0, 1.8, 90}, {74, 1.75, 1.75, 90}},
                 chord({50, 57, 65, 69}, 4.0, 3.0, 85)}),
         {}},
        // Plucks: an eighth-note arpeggio over two chords, accents alternating.
        {"PL",
         {{60, 0.0, 0.3, 100},
          {64, 0.5, 0.3, 75},
          {67, 1.0, 0.3, 100},
          {72, 1.5, 0.3, 75},
          {76, 2.0, 0.3, 100},
          {72, 2.5, 0.3, 75},
          {67, 3.0, 0.3, 100},
          {64, 3.5, 0.3, 75},
          {57, 4.0, 0.3, 100},
          {60, 4.5, 0.3, 75},
          {64, 5.0, 0.3, 100},
          {69, 5.5, 0.6, 90}},
         {}},
        // Sequenced sounds: two held chords of a bar each, so the sound's own rhythm is heard.
        {"SQ", joined({chord({45, 52, 57}, 0.0, 4.0, 100), chord({41, 48, 53}, 4.0, 4.0, 100)}), {}},
        // Effects: a long note, a high one and a low one.
        {"FX", {{60, 0.0, 3.0, 100}, {72, 3.5, 1.0, 120}, {41, 5.0, 2.0, 90}}, {}},
        // Percussion: one bar of a pattern over four pitches with accents.
        {"DR",
         {{36, 0.0, 0.2, 127},
          {60, 0.5, 0.1, 70},
          {48, 1.0, 0.2, 110},
          {36, 1.5, 0.2, 100},
          {60, 1.75, 0.1, 60},
          {36, 2.0, 0.2, 127},
          {60, 2.5, 0.1, 80},
          {48, 3.0, 0.2, 115},
          {55, 3.5, 0.2, 90},
          {43, 3.75, 0.2, 100}},
         {}},
        // Vintage and lo-fi: a chord, a falling melody, another chord.
        {"LO",
         joined({chord({57, 64, 72}, 0.0, 1.9, 90),
                 {{76, 2.0, 0.45, 100}, {74, 2.5, 0.45, 80}, {72, 3.0, 0.45, 90}},
                 chord({55, 62, 71}, 3.5, 2.0, 80)}),
         {}},
    };
    return table;
}

const PhraseDefinition* find(const juce::String& category)
{
    for (const auto& d : definitions())
        if (category == d.category)
            return &d;
    return nullptr;
}

// The wheel as a 14-bit pitch-wheel value.
int wheelValue(double position) { return juce::jlimit(0, 16383, (int)std::lround(8192.0 + position * 8191.5)); }
}  // namespace

juce::String programCategory(const juce::String& programName)
{
    return programName.upToFirstOccurrenceOf(" ", false, false);
}

bool isKnownCategory(const juce::String& category) { return find(category) != nullptr; }

// First note, where it ends (its note-off or the next later note-on) and the last note-off.
void findNoteTimes(CategoryPhrase& phrase)
{
    const auto& seq = phrase.sequence;
    bool seenFirst = false;
    for (int i = 0; i < seq.getNumEvents(); ++i)
    {
        const auto* event = seq.getEventPointer(i);
        const double t = event->message.getTimeStamp();
        if (event->message.isNoteOn())
        {
            if (!seenFirst)
            {
                seenFirst = true;
                phrase.firstNoteOn = t;
                phrase.firstNoteEnd =
                    event->noteOffObject != nullptr ? event->noteOffObject->message.getTimeStamp() : t;
            }
            else if (t > phrase.firstNoteOn)
            {
                phrase.firstNoteEnd = std::min(phrase.firstNoteEnd, t);
            }
        }
        else if (event->message.isNoteOff())
        {
            phrase.lastNoteOff = std::max(phrase.lastNoteOff, t);
        }
    }
}

CategoryPhrase makeCategoryPhrase(const juce::String& category, double bpm)
{
    CategoryPhrase phrase;
    const auto* definition = find(category);
    if (definition == nullptr)
    {
        phrase.sequence = makeDemoPhrase(bpm);
    }
    else
    {
        const double secondsPerBeat = 60.0 / bpm;
        const auto at = [&](double beat) { return kLeadInSeconds + beat * secondsPerBeat; };
        for (const auto& n : definition->notes)
        {
            phrase.sequence.addEvent(juce::MidiMessage::noteOn(1, n.note, (juce::uint8)n.velocity), at(n.start));
            phrase.sequence.addEvent(juce::MidiMessage::noteOff(1, n.note), at(n.start + n.length));
        }
        // The wheel moves in sixteen steps per move, as a controller sending at a modest rate would.
        constexpr int steps = 16;
        for (const auto& w : definition->wheel)
            for (int i = 0; i <= steps; ++i)
            {
                const double f = (double)i / steps;
                phrase.sequence.addEvent(juce::MidiMessage::pitchWheel(1, wheelValue(w.from + (w.to - w.from) * f)),
                                         at(w.start + w.length * f));
            }
        phrase.sequence.sort();
        phrase.sequence.updateMatchedPairs();
    }
    findNoteTimes(phrase);
    return phrase;
}
