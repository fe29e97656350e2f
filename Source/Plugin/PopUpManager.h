#pragma once

#include "Plugin/PluginProcessor.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Components/PopUpOpener.h"
#include "UI/Components/PopupSettings.h"
#include "UI/Layout/AboutPopUpComponent.h"
#include "UI/Layout/ColoursPopUpComponent.h"
#include "UI/Layout/CommunityPopUpComponent.h"
#include "UI/Layout/ExportPopUpComponent.h"
#include "UI/Layout/GuitarChordsPopUpComponent.h"
#include "UI/Layout/GuitarSettingsPopUpComponent.h"
#include "UI/Layout/MainPresetsPopUpComponent.h"
#include "UI/Layout/MotionPopUpComponent.h"
#include "UI/Layout/PianoSettingsPopUpComponent.h"
#include "UI/Layout/PluginsPopUpComponent.h"
#include "UI/Layout/SettingsPopUpComponent.h"
#include "UI/Layout/SuggestPopUpComponent.h"

#include <optional>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;

/** The editor's twelve pop-up windows, built with the editor and destroyed with it; at most one
    is shown at a time. The main editor component holds them as its children and gives them its
    area. It is the opener the widgets of its processor find. Message thread only. */
class PopUpManager : public UI::Components::PopUpOpener,
                     public PluginAudioProcessor::Observer
{
public:
    /** Builds the twelve pop-ups on the processor, in type order. */
    explicit PopUpManager (PluginAudioProcessor& processor);

    /** Hides every pop-up, then shows the one of this type in front. Motion, plug-ins and colours
        need settings, which they are handed (motion also its chord-follow flag); without them
        nothing is shown. Settings for the sound settings name the track whose engine it edits.
        A type outside the table shows nothing. */
    void openPopUp (Type type, std::optional<UI::Components::PopupSettings> settings) override;

    /** The Motion pop-up. */
    UI::Components::MotionPopUpSteps* getMotionPopUp() override { return &motionWindow; }

    /** Gives every pop-up these bounds (the main editor component's pop-up area). */
    void setPopUpBounds (juce::Rectangle<int> bounds);

    /** All twelve, in type order. */
    juce::Array<juce::Component*> getPopUpComponents() const { return popUps; }

    /** The guitar pop-ups close: what they showed belongs to the replaced state. */
    void onStateLoaded (PluginAudioProcessor&) override;

private:
    static void show (juce::Component& popUp);

    PluginAudioProcessor& processor;
    UI::Layout::CommunityPopUpComponent communityWindow;
    UI::Layout::ExportPopUpComponent exportWindow;
    UI::Layout::MotionPopUpComponent motionWindow;
    UI::Layout::MainPresetsPopUpComponent presetsWindow;
    UI::Layout::PluginsPopUpComponent pluginsWindow;
    UI::Layout::PianoSettingsPopUpComponent pianoSettingsWindow;
    UI::Layout::GuitarSettingsPopUpComponent guitarSettingsWindow;
    UI::Layout::SettingsPopUpComponent settingsWindow;
    UI::Layout::ColoursPopUpComponent coloursWindow;
    UI::Layout::GuitarChordsPopUpComponent guitarChordsWindow;
    UI::Layout::SuggestPopUpComponent suggestWindow;
    UI::Layout::AboutPopUpComponent aboutWindow;
    const juce::Array<juce::Component*> popUps;
    Sequencer::ScopedObserver<PopUpManager, PluginAudioProcessor> processorObservation { *this, processor };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopUpManager)
};
} // namespace Tonvia::Plugin
