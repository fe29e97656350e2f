/*
 * Hosts the three export pages beside a menu and shows one at a time. A selected menu row arrives
 * in showPage(), which sets the visibility of the pages; they are created once, so their choices
 * survive a switch.
 */
#include "UI/Layout/ExportPopUpComponent.h"

namespace Tonvia::UI::Layout
{
ExportPopUpComponent::ExportPopUpComponent (Plugin::PluginAudioProcessor& processorToUse)
    : Components::PopUpComponent (processorToUse),
      processor (processorToUse),
      menu (processorToUse),
      audioPage (std::make_unique<ExportAudioComponent> (processorToUse)),
      midiPage (std::make_unique<ExportMidiComponent> (processorToUse)),
      chordSetPage (std::make_unique<ExportChordSetComponent> (processorToUse))
{
    setWindowSize (800, 538);
    setTitleLabel ("Export");

    addAndMakeVisible (menu);
    // The order of these entries must match the page numbers tested in showPage().
    menu.entriesProvider = [] { return juce::StringArray { "Export Audio", "Export MIDI", "Export Chord Set" }; };
    menu.onRowSelected = [this] (int row) { showPage (row); };

    // The pages start hidden, so none shows until showPage() picks one.
    for (juce::Component* page : { static_cast<juce::Component*> (audioPage.get()), static_cast<juce::Component*> (midiPage.get()),
                                   static_cast<juce::Component*> (chordSetPage.get()) })
        addChildComponent (page);

    menu.menuEntriesChanged();
    menu.setSelectedRow (0, true);
    // Called directly so that the first page is visible even if selecting the row above does not
    // trigger the handler.
    showPage (selectedPage);
}

ExportPopUpComponent::~ExportPopUpComponent() = default;

void ExportPopUpComponent::setDialogs (const ExportFileDialogs& dialogs)
{
    // Each page stores its own copy, so a later change to the caller's object has no effect here.
    audioPage->setDialogs (dialogs);
    midiPage->setDialogs (dialogs);
    chordSetPage->setDialogs (dialogs);
}

void ExportPopUpComponent::showPage (int page)
{
    // A number outside 0 to 2, such as -1 for no row, hides the three pages and is still stored.
    selectedPage = page;
    audioPage->setVisible (page == 0);
    midiPage->setVisible (page == 1);
    chordSetPage->setVisible (page == 2);
}

void ExportPopUpComponent::paint (juce::Graphics& g)
{
    PopUpComponent::paint (g);
}

void ExportPopUpComponent::resized()
{
    // The base class lays out its frame first, since the lines below read the inherited
    // contentBounds.
    PopUpComponent::resized();

    auto content = contentBounds.toNearestInt();
    menu.setBounds (content.removeFromLeft (200));
    // Hidden pages get the same bounds as the visible one, so switching needs no new layout.
    for (juce::Component* page : { static_cast<juce::Component*> (audioPage.get()), static_cast<juce::Component*> (midiPage.get()),
                                   static_cast<juce::Component*> (chordSetPage.get()) })
        page->setBounds (content);
}
} // namespace Tonvia::UI::Layout
