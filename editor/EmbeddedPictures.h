// The editor's ten pictures as PNG bytes, compiled in from resources/ (drawn by tools/artgen).
#pragma once

#define QUORVELINE_DECLARE_PICTURE(name)                                                                               \
    extern const unsigned char name[];                                                                                 \
    extern const int name##Size;

QUORVELINE_DECLARE_PICTURE(resource_PluginEditor_bmp00128_png)  // background sheet, 675 x 1163
QUORVELINE_DECLARE_PICTURE(resource_PluginEditor_bmp00129_png)  // light knob, 50 frames of 37 x 37
QUORVELINE_DECLARE_PICTURE(resource_PluginEditor_bmp00130_png)  // switch, off and on, 35 x 21
QUORVELINE_DECLARE_PICTURE(resource_PluginEditor_bmp00131_png)  // slider thumb, 61 x 43
QUORVELINE_DECLARE_PICTURE(resource_PluginEditor_bmp00132_png)  // three waveform symbols, 38 x 23
QUORVELINE_DECLARE_PICTURE(resource_PluginEditor_bmp00133_png)  // four waveform symbols, 38 x 23
QUORVELINE_DECLARE_PICTURE(resource_PluginEditor_bmp00134_png)  // the six LFO waveforms, 38 x 23
QUORVELINE_DECLARE_PICTURE(resource_PluginEditor_bmp00135_png)  // dark knob, 50 frames of 37 x 37
QUORVELINE_DECLARE_PICTURE(resource_PluginEditor_bmp00136_png)  // load-preset button, 70 x 18
QUORVELINE_DECLARE_PICTURE(resource_PluginEditor_bmp00137_png)  // save-preset button, 70 x 18

#undef QUORVELINE_DECLARE_PICTURE
