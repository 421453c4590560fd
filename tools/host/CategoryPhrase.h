// The phrase each category of the factory bank is auditioned with: low notes for basses, chords for
// pads, a bent melody for leads, held chords at the host tempo for sequenced sounds, and so on.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

struct CategoryPhrase
{
    juce::MidiMessageSequence sequence;  // timestamps in seconds
    double firstNoteOn = 0.0;            // seconds
    double firstNoteEnd = 0.0;           // its note-off, or the next note-on if that comes earlier
    double lastNoteOff = 0.0;            // seconds
};

// The category is the program name's prefix up to its first space ("BA" for "BA Rubber Sub").
juce::String programCategory(const juce::String& programName);

// False for a category without a phrase of its own.
bool isKnownCategory(const juce::String& category);

// The phrase for `category` at `bpm`; an unknown category gets the demo phrase's chords and melody.
CategoryPhrase makeCategoryPhrase(const juce::String& category, double bpm);
