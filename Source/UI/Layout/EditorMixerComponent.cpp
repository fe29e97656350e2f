/*
 * Switches between the MIDI editor and the mixer by one parameter, with the sidebar staying at the
 * left. A click on a tab only writes the parameter; its notice leads to handleAsyncUpdate, which
 * sets the visible view and tab images. Arrangement notices rebuild the mixer or repeat the
 * layout, because the mixer's width follows the number of tracks and buses. Finished clip
 * selections are passed on to the sidebar. In the Control flavour the mixer cannot be reached and
 * the mode is put back to 0.
 */
#include "UI/Layout/EditorMixerComponent.h"

#include "Playback/PlaybackEngineManager.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace
{
const juce::String editModeID { "arrange_edit_mode" };
// Width of one mixer strip in pixels; resized multiplies it by the strip count.
constexpr int stripWidth = 149;

// Images that fill their bounds and let clicks through to the component.
void loadTab (juce::ImageComponent& tab, const void* data, int size)
{
    tab.setImage (juce::ImageCache::getFromMemory (data, size), juce::RectanglePlacement::stretchToFit);
    tab.setInterceptsMouseClicks (false, false);
}
} // namespace

using EditorMixerComponent = ArrangeComponent::EditorMixerWrapper::EditorMixerComponent;
using namespace Assets::Images;

// The processor must already have an arrangement, since it is dereferenced here. Either the track
// or the clip selection may be null, in which case it is not observed.
EditorMixerComponent::EditorMixerComponent (Plugin::PluginAudioProcessor& owner, TrackSelection* track, ClipSelection* clips,
                                            NoteSelection* notes)
    : processor (owner),
      arrangementObservation (*this, *owner.getArrangement()),
      editMode (owner.getParameterManager(), editModeID),
      selectedTrack (track),
      clipSelection (clips),
      sidebar (owner),
      midiEditor (owner, clips, notes),
      mixer (owner, track)
{
    loadTab (sidebarBackground, arrange_sidebar_bg_png, arrange_sidebar_bg_pngSize);
    loadTab (tabBackground, arrange_edi_mix_menu_bg_png, arrange_edi_mix_menu_bg_pngSize);
    loadTab (midiEditorOffTab, midi_editor_off_icon_png, midi_editor_off_icon_pngSize);
    loadTab (mixerOffTab, mixer_off_icon_png, mixer_off_icon_pngSize);
    loadTab (midiEditorOnTab, midi_editor_on_icon_png, midi_editor_on_icon_pngSize);
    loadTab (mixerOnTab, mixer_on_icon_png, mixer_on_icon_pngSize);

    // Children added later lie on top, so the backgrounds go in before the viewport and the tabs
    // they sit behind.
    addAndMakeVisible (sidebarBackground);
    sidebarViewport.setViewedComponent (&sidebar, false);
    sidebarViewport.setScrollbarShowing (false);
    addAndMakeVisible (sidebarViewport);
    addAndMakeVisible (tabBackground);

    for (auto* tab : { &midiEditorOffTab, &mixerOffTab, &midiEditorOnTab, &mixerOnTab })
        addAndMakeVisible (tab);

    if (processor.getBuildFlavour() == Plugin::BuildFlavour::Control)
    {
        removeChildComponent (&mixerOffTab);
        removeChildComponent (&mixerOnTab);
    }

    midiEditor.setComponentID ("midiEditor");
    mixerViewport.setComponentID ("mixerViewport");
    mixerViewport.setViewedComponent (&mixer, false);
    addChildComponent (midiEditor);
    addChildComponent (mixerViewport);

    editModeObservation.emplace (*this, editMode);

    if (selectedTrack != nullptr)
        trackObservation.emplace (*this, *selectedTrack);

    if (clipSelection != nullptr)
        clipObservation.emplace (*this, *clipSelection);

    // The outer callback is looked up at the time of the call, so the owner can set it after
    // construction.
    mixer.onDeleteTrack = [this] {
        if (onDeleteTrack)
            onDeleteTrack();
    };
    // Rebuilt controls can change the sidebar's height, which only the layout reads.
    sidebar.onControlsRebuilt = [this] { resized(); };

    rebuildMixer();
    handleAsyncUpdate();
}

EditorMixerComponent::~EditorMixerComponent()
{
    // Observation ends before the pending update is cancelled; the other way round, a notice in
    // between could post a new one.
    editModeObservation.reset();
    cancelPendingUpdate();
}

// Counts one strip for each track and bus: 4 tracks and 2 buses give 6. If the playback engine is
// gone, only the tracks count.
int EditorMixerComponent::getNumChannelStrips() const
{
    const auto engines = processor.getPlaybackEngine().lock();
    const auto buses = engines != nullptr ? engines->getBusEngines().size() : 0;
    return static_cast<int> (processor.getArrangement()->getTracks().size() + buses);
}

void EditorMixerComponent::rebuildMixer()
{
    // The strips are rebuilt before the layout gives the mixer its new size.
    mixer.rebuild();
    resized();
}

// The tab images let clicks through, so the hit areas are tested here. No view is switched
// directly: the parameter's notice does that, and a change from elsewhere takes the same path.
void EditorMixerComponent::mouseUp (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();
    auto& parameters = processor.getParameterManager();

    if (midiEditorTabArea.contains (position))
        parameters.setValue (editModeID, 0, true);
    else if (mixerTabArea.contains (position) && processor.getBuildFlavour() != Plugin::BuildFlavour::Control)
        parameters.setValue (editModeID, 1, true);
}

void EditorMixerComponent::paint (juce::Graphics&) {}

bool EditorMixerComponent::keyPressed (const juce::KeyPress&)
{
    // Returning false leaves the key to the parent components.
    return false;
}

void EditorMixerComponent::resized()
{
    const auto height = getHeight();
    sidebarBackground.setBounds (0, 0, 194, 757);

    // The scroll position is kept over the resizing, so a rebuilt sidebar does not jump.
    const auto position = sidebarViewport.getViewPosition();
    sidebarViewport.setBounds (0, 0, 187, height);
    sidebar.setBounds (0, 0, 187, sidebar.getControlsHeight());
    sidebarViewport.setViewPosition (position);

    tabBackground.setBounds (187, 0, 104, 757);
    midiEditorOffTab.setBounds (187, 0, 104, 101);
    midiEditorOnTab.setBounds (187, 0, 104, 101);
    mixerOffTab.setBounds (187, 101, 104, 101);
    mixerOnTab.setBounds (187, 101, 104, 101);
    midiEditor.setBounds (284, 0, 1005, height);
    mixerViewport.setBounds (284, 0, 1001, height);
    // The mixer is as wide as its strips and scrolls in the 1001 px viewport: 6 strips take 894 px
    // and fit, 7 take 1043 px and do not.
    mixer.setSize (juce::jmax (0, stripWidth * getNumChannelStrips()), juce::jmax (0, height));
}

void EditorMixerComponent::onTrackCreated (Sequencer::Arrangement&, unsigned int)
{
    rebuildMixer();
}

void EditorMixerComponent::onTrackDeleted (Sequencer::Arrangement&, unsigned int trackUid)
{
    // A deleted track must not stay selected, so the selection is emptied before the mixer is
    // rebuilt without it.
    if (selectedTrack != nullptr && selectedTrack->getItem() != nullptr && selectedTrack->getItem()->getUid() == trackUid)
        selectedTrack->setSelectedItem ({});

    rebuildMixer();
}

void EditorMixerComponent::onClipDeleted (Sequencer::Arrangement&, unsigned int)
{
    resized();
}

void EditorMixerComponent::onArrangementLoaded (Sequencer::Arrangement&)
{
    // Loading can replace the whole set of tracks, so the strips are built anew.
    rebuildMixer();
}

void EditorMixerComponent::onSelectedItemChanged (const std::shared_ptr<Sequencer::Track>&)
{
    repaint();
}

void EditorMixerComponent::onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>&, bool) {}

// Acts once at the end of a gesture, while the notices for single clips are ignored. The sidebar
// gets uids of the main arrangement only: if even one selected clip belongs to another
// arrangement, it gets an empty set, as it does with no selection.
void EditorMixerComponent::onSelectionGestureEnded()
{
    std::set<unsigned int> uids;
    const auto main = processor.getArrangement();

    if (clipSelection != nullptr)
    {
        for (const auto& clip : clipSelection->getItems())
        {
            if (&clip->getArrangement() != main.get())
            {
                uids.clear();
                break;
            }

            uids.insert (clip->getUid());
        }
    }

    sidebar.selectClips (uids);
    repaint();
}

void EditorMixerComponent::parameterChanged (const juce::String&, float)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

// Goes through parameterChanged so that a notice from another thread is posted instead of touching
// components there.
void EditorMixerComponent::onAttachmentParameterChanged (IAttachment&, float value, bool)
{
    parameterChanged (editModeID, value);
}

void EditorMixerComponent::handleAsyncUpdate()
{
    // Read afresh and rounded, so a posted update uses the latest value.
    currentMode = juce::roundToInt (processor.getParameterManager().getValue (editModeID));

    if (processor.getBuildFlavour() == Plugin::BuildFlavour::Control)
    {
        midiEditor.setVisible (true);
        mixerViewport.setVisible (false);

        // The bar reads the same parameter: left at 1 it would keep its mixer look over the editor.
        if (currentMode != 0)
            processor.getParameterManager().setValue (editModeID, 0, true);
    }
    else
    {
        midiEditor.setVisible (currentMode == 0);
        mixerViewport.setVisible (currentMode == 1);
    }

    // Each tab is a pair of on and off images, of which one is visible. In the Control flavour the
    // mixer pair has been removed from the component, so its flags have no effect on screen.
    const auto mixerShown = currentMode == 1 && processor.getBuildFlavour() != Plugin::BuildFlavour::Control;
    midiEditorOnTab.setVisible (! mixerShown);
    midiEditorOffTab.setVisible (mixerShown);
    mixerOnTab.setVisible (mixerShown);
    mixerOffTab.setVisible (! mixerShown);
    repaint();
}
} // namespace Tonvia::UI::Layout
