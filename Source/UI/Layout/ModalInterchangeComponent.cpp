/*
 * Shows a row of chords for each mode beside the chord type buttons and carries the chosen type to
 * the Create model. A click runs updateToggleState, which writes the voicing parameter; the notice
 * of that change comes back through parameterChanged and ends in handleAsyncUpdate, where the
 * value reaches the Create state. The mode names take another path: clip notices from a row's
 * track make updateModeLabel read the scale again. The tracks are looked up once, in the
 * constructor, and their place in modeTracks ties each to its row, link toggle, label and
 * observer.
 */
#include "UI/Layout/ModalInterchangeComponent.h"

#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Chord.h"
#include "Sequencer/NoteSequence.h"
#include "State/CreateArrangementManager.h"
#include "UI/Layout/ViewLabel.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

#include <algorithm>
#include <cstring>

namespace Tonvia::UI::Layout
{
namespace Colours = Stylesheet::Colours;
namespace Images = Assets::Images;

namespace
{
constexpr auto voicingParameter = "mod_int_voicing";
// JUCE applies a radio group among the children of one parent, so this number has to differ only
// from other groups inside this view.
constexpr int radioGroup = 1001;
// Notes per chord of the Create model's modal voicing for the first chord type (triads).
constexpr int firstModalVoicing = 3;

struct Caption
{
    const char* text;
    int x, width;
};

// An entry's position is the radio button's index, the parameter's value and, with
// firstModalVoicing added, the voicing sent to the Create model. Reordering the entries would
// therefore change what a stored value means, not just the layout.
constexpr std::array<Caption, ModalInterchangeComponent::numChordTypes> chordTypes { { { "Triads", 118, 56 },
                                                                                       { "7th", 118, 39 },
                                                                                       { "9th", 118, 40 },
                                                                                       { "11th", 118, 44 },
                                                                                       { "13th", 118, 46 } } };

// The mode names end six pixels left of the rows, right of the radio frame; each names the mode
// of its row's chords, which the manager fills starting from the Browse scale's own mode.
constexpr int modeCaptionX = 190, modeCaptionWidth = 150;

// The type's name without " scale" or " mode" at its end ("Dorian", "Lydian Augmented #2").
juce::String modeNameOf (const MusicTheory::ScaleType& type)
{
    // The loop returns at the first suffix that fits, so at most one is cut. The suffix includes
    // its space: "Dorian mode" loses five characters and becomes "Dorian", with no blank left at
    // its end.
    for (const auto* suffix : { " scale", " mode" })
        if (type.name.endsWith (suffix))
            return type.name.dropLastCharacters (static_cast<int> (std::strlen (suffix)));

    return type.name;
}

// Returns null when the manager, the mode's arrangement or its track is absent. The arrangement is
// held weakly and locked only for this call, while the returned pointer shares ownership of the
// track.
std::shared_ptr<Sequencer::Track> modeTrack (Plugin::PluginAudioProcessor& processor, int mode)
{
    const auto manager = processor.getCreateArrangementManager();
    const auto arrangement = manager != nullptr ? manager->getModalInterchangeArrangement (mode).lock() : nullptr;
    return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
}

void addCaption (juce::Component& parent, juce::Label& label, const juce::String& text)
{
    addViewLabel (parent, label, text, Colours::LabelDefault);
    // These captions keep the mouse, so the chord types show their tooltip.
    label.setInterceptsMouseClicks (true, true);
}
} // namespace

ModalInterchangeComponent::ModalInterchangeComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse)
{
    // The link zone is found by adding the mode to the first zone, so the seven zones must be
    // consecutive enum values: mode 2 takes CreateModalIntTrack1 + 2.
    for (size_t mode = 0; mode < numModes; ++mode)
    {
        const auto index = static_cast<int> (mode);
        modeTracks[mode] = modeTrack (processor, index);
        rows[mode] = std::make_unique<ModalInterchangeTrackViewComponent> (processor, modeTracks[mode], selection, 0.0f, true);
        linkToggles[mode] = std::make_unique<Components::LinkToggle> (processor, static_cast<Bind::Zone> (Bind::CreateModalIntTrack1 + index));
    }

    processor.getParameterManager().addParameterListener (voicingParameter, this);

    radioFrame.setImage (juce::ImageCache::getFromMemory (Images::modal_radio_frame_png, Images::modal_radio_frame_pngSize));
    addAndMakeVisible (radioFrame);

    for (size_t type = 0; type < numChordTypes; ++type)
    {
        auto& label = chordTypeLabels[type];
        addCaption (*this, label, chordTypes[type].text);
        label.setTooltip (Tooltips::ModIntChordType);

        auto& button = radioButtons[type];
        button.setClickingTogglesState (true);
        button.setRadioGroupId (radioGroup, juce::dontSendNotification);
        button.setTooltip (Tooltips::ModIntChordType);
        // Button and label are captured by reference because they are array members that live as
        // long as this view; the index is copied because the loop variable does not. The callback
        // also runs on a button its group turns off, which is how the old label loses its
        // highlight.
        button.onClick = [this, &button, &label, type] { updateToggleState (button, label, static_cast<int> (type)); };
        addAndMakeVisible (button);
    }

    for (size_t mode = 0; mode < numModes; ++mode)
    {
        rows[mode]->setScrollbarShowing (false);
        addAndMakeVisible (*rows[mode]);
        linkToggles[mode]->setTooltip (Tooltips::ModIntBind);
        addAndMakeVisible (*linkToggles[mode]);
        addCaption (*this, modeLabels[mode], {});
        modeLabels[mode].setJustificationType (juce::Justification::centredRight);

        // A mode without a track keeps an empty caption and gets no observer. Where there is one,
        // the label is filled once by hand, so chords already in the row are named without waiting
        // for a clip notice.
        if (modeTracks[mode] != nullptr)
        {
            trackObservations[mode] = std::make_unique<Sequencer::ScopedObserver<ModalInterchangeComponent, Sequencer::Track>> (*this, *modeTracks[mode]);
            updateModeLabel (*modeTracks[mode]);
        }
    }

    const auto voicing = static_cast<int> (processor.getParameterManager().getValue (voicingParameter));

    // The range check guards the array index, and a value outside it leaves every button off.
    // Setting the state without a notification keeps onClick from writing the parameter back while
    // the view is being built.
    if (voicing >= 0 && voicing < numChordTypes)
        radioButtons[static_cast<size_t> (voicing)].setToggleState (true, juce::dontSendNotification);
}

ModalInterchangeComponent::~ModalInterchangeComponent()
{
    // The listener goes first: a notice arriving after the cancel could otherwise post a new
    // update to an object being destroyed.
    processor.getParameterManager().removeParameterListener (voicingParameter, this);
    cancelPendingUpdate();
}

void ModalInterchangeComponent::setOffset (int newOffset)
{
    offset = newOffset;
    // Called directly because the bounds have not changed, so JUCE would not lay the view out by
    // itself.
    resized();
}

void ModalInterchangeComponent::paint (juce::Graphics& g)
{
    g.fillAll (Colours::ContentFill);
}

void ModalInterchangeComponent::resized()
{
    const auto o = offset;
    radioFrame.setBounds (90, 158 + o, 96, 136);

    for (size_t type = 0; type < numChordTypes; ++type)
    {
        const auto step = 24 * static_cast<int> (type);
        radioButtons[type].setBounds (108, 170 + step + o, 20, 20);
        chordTypeLabels[type].setBounds (chordTypes[type].x, 163 + step + o, chordTypes[type].width, 29);
    }

    for (size_t mode = 0; mode < numModes; ++mode)
    {
        // Rows are 60 high at a pitch of 62, which leaves a gap of two pixels. The last row, mode
        // 6, starts at 22 + 372 = 394 plus the offset.
        const auto step = 62 * static_cast<int> (mode);
        rows[mode]->setBounds (346, 22 + step + o, 566, 60);
        linkToggles[mode]->setBounds (919, 22 + step + o, 44, 44);
        modeLabels[mode].setBounds (modeCaptionX, 29 + step + o, modeCaptionWidth, 29);
    }
}

void ModalInterchangeComponent::updateToggleState (juce::Button& button, juce::Label& label, int chordType)
{
    const auto on = button.getToggleState();
    label.setColour (juce::Label::textColourId, on ? Colours::LabelActive : Colours::LabelDefault);

    if (on)
        processor.getParameterManager().setValue (voicingParameter, chordType, true);
}

void ModalInterchangeComponent::parameterChanged (const juce::String&, float)
{
    // The new value is not passed on, since handleAsyncUpdate reads the parameter itself. Several
    // changes from another thread may thus collapse into one posted update, and the latest value
    // still arrives.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void ModalInterchangeComponent::onClipAttached (Sequencer::Track& track, unsigned int)
{
    updateModeLabel (track);
}

void ModalInterchangeComponent::onClipDetached (Sequencer::Track& track, unsigned int)
{
    updateModeLabel (track);
}

void ModalInterchangeComponent::updateModeLabel (const Sequencer::Track& track)
{
    // The track is matched by address, and its position gives the label to change.
    const auto row = std::find_if (modeTracks.begin(), modeTracks.end(), [&track] (const auto& each) { return each.get() == &track; });

    if (row == modeTracks.end())
        return;

    // The scale the manager gave the row's first chord is the mode the row holds.
    const auto clips = track.getClips();
    // Each link from clip to scale may be null, and a break anywhere gives an empty text. A row
    // that has lost its chords thus loses its old mode name too.
    const auto clip = clips.empty() ? nullptr : track.getArrangement().getClip (clips.front());
    const auto sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;
    const auto chord = sequence != nullptr ? sequence->getChord() : nullptr;
    const auto scale = chord != nullptr ? chord->getScale() : nullptr;

    modeLabels[static_cast<size_t> (row - modeTracks.begin())].setText (scale != nullptr ? modeNameOf (*scale->getType()) : juce::String(),
                                                                         juce::dontSendNotification);
}

void ModalInterchangeComponent::handleAsyncUpdate()
{
    const auto chordType = static_cast<int> (processor.getParameterManager().getValue (voicingParameter));
    processor.getCreateState().setSelectedModalVoicing (chordType + firstModalVoicing);
}
} // namespace Tonvia::UI::Layout
