// Voice allocation. Mono re-targets voice 0 and falls back to the last key still held; polyphonic
// prefers silent voices, then releasing ones, and steals the oldest assignment last.
#include "engine/VoiceManager.h"

void VoiceManager::noteOn(int note, float velocity)
{
    if (numberOfVoices <= 1)
    {
        pushHeldNote(note);
        voices[0].setNoteOn(note, velocity);
        return;
    }
    noteOnPolyphonic(note, velocity);
}

void VoiceManager::noteOnPolyphonic(int note, float velocity)
{
    for (int i = voiceOrder.count - 1; i >= 0; --i)
        if (voices[(size_t)voiceOrder[i]].isSilent())
            voiceOrder.removeAt(i);

    for (int i = 0; i < voiceOrder.count; ++i)
    {
        auto& voice = voices[(size_t)voiceOrder[i]];
        if (voice.note == note)
        {
            voice.setNoteOn(note, velocity);
            return;
        }
    }

    int chosen = -1;
    for (int i = 0; i < numberOfVoices && chosen < 0; ++i)
        if (voices[(size_t)i].isSilent())
            chosen = i;
    for (int i = 0; i < numberOfVoices && chosen < 0; ++i)
        if (!voices[(size_t)i].gate)
            chosen = i;

    if (chosen >= 0)
    {
        putFirstInVoiceOrder(chosen);
        voices[(size_t)chosen].setNoteOn(note, velocity);
        return;
    }

    // Every usable voice is held: steal the oldest assignment and leave it where it is, so repeated
    // steals fall on the same voice. After a voice-count change the order may be empty: use voice 0.
    const int stolen = voiceOrder.isEmpty() ? 0 : voiceOrder.back();
    if (voiceOrder.isEmpty())
        voiceOrder.pushFront(stolen);
    voices[(size_t)stolen].setNoteOn(note, velocity);
}

void VoiceManager::putFirstInVoiceOrder(int voice)
{
    voiceOrder.pushFront(voice);
    int last = -1;
    for (int i = 1; i < voiceOrder.count; ++i)
        if (voiceOrder[i] == voice)
            last = i;
    for (int i = last - 1; i >= 1; --i)
        if (voiceOrder[i] == voice)
            voiceOrder.removeAt(i);
}

void VoiceManager::pushHeldNote(int note)
{
    if (heldNotes.isFull())
    {
        // Drop the oldest press of a key that is held more than once, so every key still held
        // keeps an entry to return to and to release; with every key held once, the new press
        // takes the place of the same key's older one.
        int drop = -1;
        for (int i = heldNotes.count - 1; i > 0 && drop < 0; --i)
            if (heldNotes.indexOf(heldNotes[i]) < i)
                drop = i;
        if (drop < 0)
            drop = heldNotes.indexOf(note);
        if (drop >= 0)
            heldNotes.removeAt(drop);
    }
    heldNotes.pushFront(note);
}

void VoiceManager::noteOff(int note)
{
    if (numberOfVoices <= 1)
    {
        for (int i = 0; i < heldNotes.count; ++i)
        {
            if (heldNotes[i] == note)
            {
                heldNotes.removeAt(i);
                break;
            }
        }
        auto& voice = voices[0];
        if (heldNotes.isEmpty())
            voice.gate = false;
        else if (voice.note != heldNotes.front())
            voice.setNoteOn(heldNotes.front(), 0.0f);
        return;
    }

    for (int i = 0; i < voiceOrder.count; ++i)
    {
        auto& voice = voices[(size_t)voiceOrder[i]];
        if (voice.note == note)
        {
            voice.gate = false;
            return;
        }
    }
}

void VoiceManager::allNotesOff()
{
    for (auto& voice : voices)
        voice.gate = false;
    voiceOrder.clear();
    heldNotes.clear();
}

void VoiceManager::setNumberOfVoices(int count)
{
    numberOfVoices = count < 1 ? 1 : (count > kNumVoices ? kNumVoices : count);
    voiceOrder.clear();
}
