#pragma once

#include "UI/Components/PopupSettings.h"

#include <optional>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The Motion pop-up's stepping, as the Sketch motion combo uses it. */
class MotionPopUpSteps
{
public:
    virtual ~MotionPopUpSteps() = default;

    /** Replaces the pop-up's settings record. */
    virtual void setSettings (PopupSettings settings) = 0;

    /** Steps to the previous entry of the current motion list and applies it at once. */
    virtual void selectPrevious (bool first, bool second, bool fromTransformCombo) = 0;

    /** Steps to the next entry of the current motion list and applies it at once. */
    virtual void selectNext (bool first, bool second, bool fromTransformCombo) = 0;
};

/** Where the widgets open pop-ups: the open editor's pop-up manager (or a test's recording
    double). An opener serves one processor for its whole life; widgets find it through the
    processor they were built on, and find none while no editor is open. Message thread only. */
class PopUpOpener
{
public:
    /** The pop-ups, numbered as the pop-up manager holds them. */
    enum Type
    {
        community = 0,
        exportPopUp = 1,
        motions = 2,
        presets = 3,
        plugins = 4,
        pianoSettings = 5,
        guitarSettings = 6,
        settingsPopUp = 7,
        colours = 8,
        guitarChords = 9,
        suggest = 10,
        about = 11
    };

    virtual ~PopUpOpener();

    /** Hides every pop-up, hands the settings (when given) to the chosen one, and shows it. */
    virtual void openPopUp (Type type, std::optional<PopupSettings> settings) = 0;

    /** The Motion pop-up's stepping, or null while there is none. */
    virtual MotionPopUpSteps* getMotionPopUp() = 0;

    /** The opener serving the processor, or null. */
    static PopUpOpener* find (const Tonvia::Plugin::PluginAudioProcessor& processor);

protected:
    /** Serves the processor from now until destruction; a later opener on the same processor
        takes over until it goes. */
    explicit PopUpOpener (const Tonvia::Plugin::PluginAudioProcessor& processor);

private:
    const Tonvia::Plugin::PluginAudioProcessor& servedProcessor;

    JUCE_DECLARE_NON_COPYABLE (PopUpOpener)
};
} // namespace Tonvia::UI::Components
