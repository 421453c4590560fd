// Static helpers shared by the engine and the editor: the tempo-synced LFO rate table and the
// number of settings behind each selection box.
#pragma once

class AudioUtils
{
public:
    static constexpr int kNumSyncedRates = 18;

    // On entry *value is the normalised rate parameter (0..1); on return it holds the synced rate
    // in Hz at the given tempo (beats per minute). Returns the note-length text, a constant string.
    // Values outside 0..1 (and NaN) use the nearest end of the table.
    static const char* getSyncedRateAndGetText(float* value, float bpm);

    // The note-length text of entry 0..17 of the same table ("1/16" to "2/1."); empty outside it.
    static const char* getNoteLengthText(int index);

    // How many items the editor's selection box for a parameter has: the number of steps of the
    // parameter it sets. 1 for a parameter without a box.
    static int getNumComboBoxItems(int parameterIndex);
};
