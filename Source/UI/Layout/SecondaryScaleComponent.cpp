/*
 * Lays out the secondary scale view and routes its input into the Create model. A key on the
 * circle ends in keySelected and a step button in moveIndex; both write to the model, and the
 * cells move to another degree when the model reports its new index. Main Track edits and voicing
 * changes meet in updateDestination, which sends the current destination again. Clip edits and
 * parameter changes from other threads get there through the async update, so several in a row
 * collapse into one. The rows fetch their tracks once, while the members are being constructed.
 */
#include "UI/Layout/SecondaryScaleComponent.h"

#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "State/CreateArrangementManager.h"
#include "UI/Layout/ViewLabel.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace Colours = Stylesheet::Colours;
namespace Images = Assets::Images;
using Manager = State::CreateArrangementManager;

namespace
{
constexpr auto voicingParameter = "sec_scale_voicing";
// resized() shifts the cells by this much per index. It equals their own width of 80, so
// neighbouring positions touch without overlapping.
constexpr int chordWidth = 80;
constexpr int buttonSize = 44;

// A missing manager or an expired arrangement ends in null, which makeRow hands on to the row as
// its track.
std::shared_ptr<Sequencer::Track> rowTrack (Plugin::PluginAudioProcessor& processor, int type)
{
    const auto manager = processor.getCreateArrangementManager();
    const auto arrangement = manager != nullptr ? manager->getSecondaryScaleArrangement (type).lock() : nullptr;
    return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
}

juce::Image image (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace

SecondaryScaleComponent::SecondaryScaleComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse),
      clipSelection (selection),
      createObservation (*this, processorToUse.getCreateState()),
      circle (processorToUse, true),
      pathwayPager (processorToUse.getCreateState()),
      pathwayLink (processorToUse, Bind::CreateSecScaleModulationPath),
      destinationLink (processorToUse, Bind::CreateSecScaleDestinationScale),
      destinationCombo (processorToUse),
      previousButton (Components::IconButton::makeIconSet (Images::prev_chord_off_icon_png, Images::prev_chord_off_icon_pngSize,
                                                           Images::prev_chord_on_icon_png, Images::prev_chord_on_icon_pngSize,
                                                           buttonSize, buttonSize)),
      nextButton (Components::IconButton::makeIconSet (Images::next_chord_off_icon_png, Images::next_chord_off_icon_pngSize,
                                                       Images::next_chord_on_icon_png, Images::next_chord_on_icon_pngSize,
                                                       buttonSize, buttonSize)),
      preDominantCell (makeRow (Manager::SecondaryPreDominantChords, false)),
      dominantCell (makeRow (Manager::SecondaryDominantChords, false)),
      pathwayRow (makeRow (Manager::SecondaryModulationPathway, true)),
      destinationRow (makeRow (Manager::SecondaryDestinationChords, true)),
      soundToggle (Components::IconButton::makeIconSet (Images::sound_off_icon_png, Images::sound_off_icon_pngSize,
                                                        Images::sound_on_icon_png, Images::sound_on_icon_pngSize, 32, 32)),
      voicingCombo (processorToUse.getParameterManager(), voicingParameter)
{
    processor.getBrowseState().addListener (this);
    processor.getParameterManager().addParameterListener (voicingParameter, this);

    pathwayArrow.setImage (image (Images::prog_arrow_mod_png, Images::prog_arrow_mod_pngSize));
    destinationArrow.setImage (image (Images::prog_arrow_dest_png, Images::prog_arrow_dest_pngSize));
    addAndMakeVisible (pathwayArrow);
    addAndMakeVisible (destinationArrow);
    addAndMakeVisible (circle);
    circle.onKeySelected = [this] (std::shared_ptr<MusicTheory::Note> note, bool minor, bool flat) { keySelected (note, minor, flat); };

    addViewLabel (*this, voicingLabel, "Chords", Colours::LabelDefault);
    addAndMakeVisible (voicingCombo);
    addViewLabel (*this, pathwayLabel, "Modulation Pathway", Colours::LabelDefault);
    addViewLabel (*this, destinationLabel, "Destination Scale", Colours::SecHighlight);

    pathwayPager.setTooltip (Tooltips::SecScaleModPathway);
    pathwayLink.setTooltip (Tooltips::SecScaleModBind);
    destinationLink.setTooltip (Tooltips::SecScaleDestBind);
    destinationCombo.setTooltip (Tooltips::SecScaleDestScale);
    addAndMakeVisible (pathwayPager);
    addAndMakeVisible (pathwayLink);
    addAndMakeVisible (destinationLink);
    addAndMakeVisible (destinationCombo);

    addViewLabel (*this, cellLabel, "II Secondary V", Colours::LabelDefault);
    previousButton.onClick = [this] { moveIndex (-1); };
    nextButton.onClick = [this] { moveIndex (1); };
    addAndMakeVisible (previousButton);
    addAndMakeVisible (nextButton);

    for (auto* row : { preDominantCell.get(), dominantCell.get(), pathwayRow.get(), destinationRow.get() })
    {
        row->setEdgeGap (false);
        addAndMakeVisible (*row);
    }

    // Replaces the initial -1, with which resized() would put the cells at 426 - 80 = 346, left of
    // the destination row.
    selectedIndex = processor.getCreateState().getSecScaleIndex();
    soundToggle.setTooltip (Tooltips::SecScalePreview);
    addAndMakeVisible (soundToggle);
    // The attachment is declared after the toggle in the class, so it is destroyed first and does
    // not outlive the button it is bound to.
    soundAttachment = std::make_unique<ButtonAttachment> (processor.getParameterManager(), "co5_sound", soundToggle);

    // The observation needs an existing master track. Where there is none the pointer stays null,
    // and clip edits do not reach the callbacks below.
    if (const auto main = processor.getArrangement(); main != nullptr)
        if (const auto master = main->getMasterTrack(); master != nullptr)
            mainTrackObservation = std::make_unique<Sequencer::ScopedObserver<SecondaryScaleComponent, Sequencer::Track>> (*this, *master);
}

SecondaryScaleComponent::~SecondaryScaleComponent()
{
    // The listeners leave before the cancel, so that a late voicing change cannot queue a fresh
    // update behind it.
    processor.getBrowseState().removeListener (this);
    processor.getParameterManager().removeParameterListener (voicingParameter, this);
    cancelPendingUpdate();
}

// Runs inside the constructor's initialiser list and reads processor and clipSelection, so both
// must stay declared ahead of the rows in the class.
std::unique_ptr<Base::TrackViewComponent> SecondaryScaleComponent::makeRow (int type, bool showScrollbar)
{
    auto row = std::make_unique<Base::TrackViewComponent> (processor, rowTrack (processor, type), clipSelection, 0.0f, true);
    row->setScrollbarShowing (showScrollbar);
    return row;
}

void SecondaryScaleComponent::setOffset (int newOffset)
{
    offset = newOffset;
    // Called by hand because JUCE calls resized() for a change of size, and here the size stays
    // the same.
    resized();
}

void SecondaryScaleComponent::paint (juce::Graphics& g)
{
    g.fillAll (Colours::ContentFill);
    g.setColour (Colours::SeparatorStrokeBright);
    // Stands between the sound toggle, which ends at x 112, and the voicing label at 127, with the
    // toggle's top and height.
    g.fillRect (124, 402 + offset, 1, 32);
}

void SecondaryScaleComponent::resized()
{
    const auto o = offset;
    pathwayArrow.setBounds (465, 40 + o, 18, 62);
    destinationArrow.setBounds (743, 138 + o, 48, 43);
    circle.setBounds (60, 73 + o, 306, 306);
    pathwayLabel.setBounds (497, 32 + o, 138, 29);
    pathwayPager.setBounds (635, 31 + o, 90, 32);
    pathwayRow->setBounds (507, 70 + o, 323, 60);
    pathwayLink.setBounds (838, 77 + o, 44, 44);
    destinationLabel.setBounds (416, 164 + o, 121, 29);
    destinationCombo.setBounds (536, 165 + o, 194, 31);

    // The cells stand above the destination chord of the index; the rest follows the upper one.
    const auto shift = chordWidth * selectedIndex;
    // With index 2 the shift is 160: the cells span x 586 to 666, the previous button starts at
    // 542 and the next one at 666. Indexes 0 to 6 give shifts of 0 to 480.
    preDominantCell->setBounds (426 + shift, 227 + o, 80, 52);
    dominantCell->setBounds (426 + shift, 287 + o, 80, 52);
    const auto cell = preDominantCell->getBounds();
    // Centres the buttons on the upper cell: 227 + 26 - 22 = 231 before the offset.
    const auto buttonY = cell.getY() + cell.getHeight() / 2 - buttonSize / 2;
    cellLabel.setBounds (cell.getX() - 10, cell.getY() - 27, 100, 29);
    previousButton.setBounds (cell.getX() - buttonSize, buttonY, buttonSize, buttonSize);
    nextButton.setBounds (cell.getRight(), buttonY, buttonSize, buttonSize);

    destinationRow->setBounds (426, 348 + o, 647, 60);
    destinationLink.setBounds (1081, 354 + o, 44, 44);
    soundToggle.setBounds (80, 402 + o, 32, 32);
    voicingLabel.setBounds (127, 403 + o, 62, 29);
    voicingCombo.setBounds (190, 412 + o, 42, 9);
}

void SecondaryScaleComponent::visibilityChanged()
{
    circle.refreshUI (false);
}

void SecondaryScaleComponent::selectedScaleChanged (State::Browse::ScalePtr)
{
    circle.refreshUI (false);
}

void SecondaryScaleComponent::selectedSecScaleIndexChanged (State::Create::ScalePtr, State::Create::ScalePtr, int index)
{
    // After construction selectedIndex changes only here. moveIndex leaves it alone, so the cells
    // follow the model and not the click.
    selectedIndex = index;
    resized();
}

// A gesture moves or changes many chords inside one edit: rebuild once, after it.
void SecondaryScaleComponent::onClipAttached (Sequencer::Track&, unsigned int) { triggerAsyncUpdate(); }
void SecondaryScaleComponent::onClipDetached (Sequencer::Track&, unsigned int) { triggerAsyncUpdate(); }
void SecondaryScaleComponent::onClipMoved (Sequencer::Track&, unsigned int) { triggerAsyncUpdate(); }
void SecondaryScaleComponent::onClipResized (Sequencer::Track&, unsigned int) { triggerAsyncUpdate(); }
void SecondaryScaleComponent::onClipChanged (Sequencer::Track&, unsigned int) { triggerAsyncUpdate(); }

void SecondaryScaleComponent::parameterChanged (const juce::String&, float)
{
    // The ID needs no check, as the voicing parameter is the only one this view registers for.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        updateDestination();
    else
        triggerAsyncUpdate();
}

void SecondaryScaleComponent::handleAsyncUpdate()
{
    updateDestination();
}

void SecondaryScaleComponent::updateDestination()
{
    // isVisible() reads this component's own flag; it does not tell whether a parent is hidden.
    // Direct and async calls both pass through this test.
    if (! isVisible())
        return;

    auto& create = processor.getCreateState();

    // The scale sent is the one the model already holds: the call is made for the rebuild it sets
    // off, not for a new value. Without a destination nothing is sent.
    if (const auto destination = create.getDestinationScale(); destination != nullptr)
        create.setSelectedCO5DestinationScale (destination->getScaleId());
}

void SecondaryScaleComponent::keySelected (const std::shared_ptr<MusicTheory::Note>& note, bool minor, bool flat)
{
    const auto scale = State::Create::getKeyScale (note, minor, flat);

    if (scale == nullptr)
        return;

    // A key without a scale has already returned, so a chord is heard only when the destination is
    // set as well.
    circle.playChord (note, minor);
    processor.getCreateState().setSelectedCO5DestinationScale (scale->getScaleId());
    circle.refreshUI (false);
}

void SecondaryScaleComponent::moveIndex (int step)
{
    // Off either end the index stays at the end it passed, and the cells are filled again.
    const auto index = processor.getCreateState().getSecScaleIndex();
    // From 6 a step of 1 gives 7, which is clamped to 6; from 0 a step of -1 is clamped back to 0.
    // The model is called in these cases too.
    processor.getCreateState().setSelectedSecScaleIndex (juce::jlimit (0, 6, index + step));
}
} // namespace Tonvia::UI::Layout
