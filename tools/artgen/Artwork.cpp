// The ten pictures, their file names and how each is drawn.
#include "tools/artgen/Artwork.h"

#include "tools/artgen/ControlArt.h"
#include "tools/artgen/PanelArt.h"

using ControlArt::Waveform;

const std::vector<ArtworkPicture>& getArtworkPictures()
{
    static const std::vector<ArtworkPicture> list = {
        {"PluginEditor_bmp00128.png", PanelArt::drawSheet},
        {"PluginEditor_bmp00129.png",
         [](float s, Legend& l) { return ControlArt::drawKnobStrip(ControlArt::Knob::light, s, l); }},
        {"PluginEditor_bmp00135.png",
         [](float s, Legend& l) { return ControlArt::drawKnobStrip(ControlArt::Knob::dark, s, l); }},
        // The LFO shapes in the order of the LFO waveform parameter.
        {"PluginEditor_bmp00134.png",
         [](float s, Legend& l)
         {
             return ControlArt::drawWaveformSymbols({Waveform::sine, Waveform::triangle, Waveform::saw,
                                                     Waveform::square, Waveform::sampleAndHold, Waveform::noise},
                                                    s, l);
         }},
        {"PluginEditor_bmp00130.png", ControlArt::drawSwitch},
        {"PluginEditor_bmp00131.png", ControlArt::drawSliderThumb},
        {"PluginEditor_bmp00136.png",
         [](float s, Legend& l) { return ControlArt::drawPresetButton(ControlArt::PresetAction::load, s, l); }},
        {"PluginEditor_bmp00137.png",
         [](float s, Legend& l) { return ControlArt::drawPresetButton(ControlArt::PresetAction::save, s, l); }},
        // Decoded by the editor but shown by no control: oscillator 1's and oscillator 2's first shapes.
        {"PluginEditor_bmp00132.png",
         [](float s, Legend& l) {
             return ControlArt::drawWaveformSymbols({Waveform::saw, Waveform::pulse, Waveform::noise}, s, l);
         }},
        {"PluginEditor_bmp00133.png",
         [](float s, Legend& l)
         {
             return ControlArt::drawWaveformSymbols(
                 {Waveform::saw, Waveform::pulse, Waveform::triangle, Waveform::sine}, s, l);
         }},
    };
    return list;
}
