// The standalone application: JUCE's standalone window around the plug-in (audio and MIDI settings,
// remembered in ~/.config/ZEM-Quorveline.settings), which says in its title and in a message when
// no audio device could be opened, where JUCE's own application would stay silent without a word.
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
class StandaloneApp final : public juce::JUCEApplication
{
public:
    StandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.folderName = "~/.config";
        properties.setStorageParameters(options);
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override
    {
        // An instrument: it plays into two outputs and takes no audio input, so there is nothing to
        // mute against feedback and no input device to find.
        const juce::StandalonePluginHolder::PluginInOuts instrument{0, 2};
        window = std::make_unique<juce::StandaloneFilterWindow>(
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
            properties.getUserSettings(), false, juce::String(), nullptr,
            juce::Array<juce::StandalonePluginHolder::PluginInOuts>(&instrument, 1));
        window->setVisible(true);

        if (window->getPluginHolder()->deviceManager.getCurrentAudioDevice() == nullptr)
        {
            window->setName(getApplicationName() + " - no audio device");
            juce::AlertWindow::showAsync(
                juce::MessageBoxOptions()
                    .withIconType(juce::MessageBoxIconType::WarningIcon)
                    .withTitle("No audio device")
                    .withMessage("No audio output device could be opened, so nothing will sound. Choose one "
                                 "under Options, Audio/MIDI Settings.")
                    .withButton("OK")
                    .withAssociatedComponent(window.get()),
                nullptr);
        }
    }

    void shutdown() override
    {
        window = nullptr;
        properties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        quit();
    }

private:
    juce::ApplicationProperties properties;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
};
}  // namespace

// JUCE's standalone wrapper holds the program's entry and starts this application.
START_JUCE_APPLICATION(StandaloneApp)
