#pragma once

#include "UI/Components/PopUpComponent.h"
#include "UI/Components/PopUpMenuComponent.h"
#include "UI/Layout/ExportAudioComponent.h"
#include "UI/Layout/ExportChordSetComponent.h"
#include "UI/Layout/ExportMidiComponent.h"

#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The export pop-up: a menu of three pages that write the main arrangement as a WAV file, as a
    MIDI file, or its chords as a user chord set. Pop-up type 1 of the pop-up manager, titled
    "Export"; it keeps its page and choices between openings. */
class ExportPopUpComponent : public Components::PopUpComponent
{
public:
    /** The frame with its 800 × 538 window, the menu and the pages, showing the audio page. */
    explicit ExportPopUpComponent (Plugin::PluginAudioProcessor& processor);
    ~ExportPopUpComponent() override;

    /** Replaces how every page asks for files and shows failures. */
    void setDialogs (const ExportFileDialogs& dialogs);

    /** 0 audio, 1 MIDI, 2 chord set. */
    int getSelectedPage() const noexcept { return selectedPage; }

    Components::PopUpMenuComponent& getMenu() noexcept { return menu; }
    ExportAudioComponent& getAudioPage() noexcept { return *audioPage; }
    ExportMidiComponent& getMidiPage() noexcept { return *midiPage; }
    ExportChordSetComponent& getChordSetPage() noexcept { return *chordSetPage; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void showPage (int page);

    Plugin::PluginAudioProcessor& processor;
    Components::PopUpMenuComponent menu;
    std::unique_ptr<ExportAudioComponent> audioPage;
    std::unique_ptr<ExportMidiComponent> midiPage;
    std::unique_ptr<ExportChordSetComponent> chordSetPage;
    int selectedPage = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportPopUpComponent)
};
} // namespace Tonvia::UI::Layout
