/*
 * Builds the Sketch rows once, in the constructor: each row gets its label first and then controls
 * bound to the master track of one arrangement from the Create arrangement manager. Building ends
 * at the first row without a manager or master track, so later code has to allow for null
 * controls. Arrangements are held weakly and locked again at each use, since this view does not
 * keep them alive. Label edits go straight into the Create state, and a click on a motion combo
 * opens the motions pop-up for that row's track.
 */
#include "UI/Layout/SketchComponent.h"

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "State/CreateArrangementManager.h"
#include "UI/Components/PopUpOpener.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"

namespace Tonvia::UI::Layout
{
namespace Colours = Stylesheet::Colours;
using Components::PopUpOpener;

namespace
{
// A row view is 60 pixels high, which leaves a 4-pixel gap: at offset 0, row 2 starts at 37 + 2 ×
// 64 = 165 and ends at 225, and row 3 starts at 229.
constexpr int rowPitch = 64, firstRowTop = 37;
} // namespace

SketchComponent::SketchComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse)
{
    // The label is set up before buildRow(), so the row at which building stops still shows its
    // label; the rows after it get no setup at all.
    for (auto row = 0; row < numRows; ++row)
    {
        setUpLabel (row);

        if (! buildRow (row, selection))
            break;
    }

    // Needed by textEditorReturnKeyPressed(): a component that does not want the focus cannot take
    // it from its own child, so the label would stay in editing.
    setWantsKeyboardFocus (true);
}

SketchComponent::~SketchComponent()
{
    for (auto& label : labels)
        label.removeListener (this);
}

void SketchComponent::setUpLabel (int row)
{
    auto& label = labels[static_cast<size_t> (row)];
    const auto font = Stylesheet::getInterMedium().withPointHeight (12.0f);
    const auto text = processor.getCreateState().getSketchLabels()[row];

    // Set silently and before onTextChange is installed, so showing the stored label does not
    // write it back.
    label.setText (text, juce::dontSendNotification);
    // The placeholder stays at the text read here: clearing the label shows this text again,
    // although the Create state has received the empty string.
    label.setTextToShowWhenEmpty (text, Colours::LabelDefault);
    label.setJustification (juce::Justification::centred);
    label.setFont (font);
    label.applyFontToAllText (font);
    // A text colour set through setColour() reaches only text inserted later, so the text already
    // present is recoloured here.
    label.applyColourToAllText (Colours::LabelDefault);
    label.setPopupMenuEnabled (false);
    label.addListener (this);

    for (const auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                           juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId })
        label.setColour (id, juce::Colours::transparentBlack);
    for (const auto id : { juce::TextEditor::textColourId, juce::TextEditor::highlightedTextColourId })
        label.setColour (id, Colours::LabelDefault);
    label.setColour (juce::CaretComponent::caretColourId, Colours::LabelDefault);
    label.setColour (juce::TextEditor::highlightColourId, Colours::LabelSmallDefault);

    label.onTextChange = [this, row] { processor.getCreateState().setSketchLabel (row, labels[static_cast<size_t> (row)].getText()); };
    addAndMakeVisible (label);
}

bool SketchComponent::buildRow (int row, ClipSelection* selection)
{
    const auto manager = processor.getCreateArrangementManager();

    if (manager == nullptr)
        return false;

    // The combo receives the weak pointer, while the local lock keeps the arrangement alive for
    // the rest of this build.
    const auto index = static_cast<size_t> (row);
    arrangements[index] = manager->getSketchArrangement (row);
    const auto arrangement = arrangements[index].lock();

    motionCombos[index] = std::make_unique<Components::TransformHighlightCombo> (processor, arrangements[index]);
    motionCombos[index]->setTooltip (Tooltips::SketchMotion);
    motionCombos[index]->onClick = [this, row] { openMotions (row); };
    addAndMakeVisible (*motionCombos[index]);

    playToggles[index] = std::make_unique<Components::PlayToggle> (processor, true);
    playToggles[index]->setTooltip (Tooltips::SketchPlay);
    const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    // Without a master track the row stops at its motion combo, and so do the rows below it.
    if (master == nullptr)
        return false;

    playToggles[index]->setIds (arrangement->getUid(), master->getUid());
    addAndMakeVisible (*playToggles[index]);

    rowViews[index] = std::make_unique<Components::SketchTrackViewComponent> (processor, master, selection);
    rowViews[index]->setCanDropChords (true);
    rowViews[index]->setIsSketch (true);
    rowViews[index]->rebuild();
    addAndMakeVisible (*rowViews[index]);

    // Relies on the sketch zones having consecutive values in row order: row 2 binds to
    // CreateSketchTrack1 + 2.
    linkToggles[index] = std::make_unique<Components::LinkToggle> (processor, static_cast<Bind::Zone> (Bind::CreateSketchTrack1 + row));
    linkToggles[index]->setTooltip (Tooltips::SketchBind);
    addAndMakeVisible (*linkToggles[index]);
    return true;
}

void SketchComponent::openMotions (int row)
{
    const auto index = static_cast<size_t> (row);
    const auto arrangement = arrangements[index].lock();
    const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (master == nullptr)
        return;

    // A row without chords has nothing to apply a motion to, so the click is answered with the
    // alert sound and no pop-up.
    if (master->getNumClips() == 0)
    {
        getLookAndFeel().playAlertSound();
        return;
    }

    Components::PopupSettings settings;
    settings.isInstrument = true;
    settings.trackUid = master->getUid();
    settings.arrangementUid = arrangement->getUid();
    settings.transformCombo = motionCombos[index].get();
    settings.engineUid = 0;
    settings.insertIndex = -1;
    settings.fromScalePanel = false;
    settings.showChordFollowMotion = false;
    settings.fromTransformCombo = true;

    if (auto* opener = PopUpOpener::find (processor))
        opener->openPopUp (PopUpOpener::motions, settings);
}

void SketchComponent::paint (juce::Graphics& g)
{
    g.fillAll (Colours::ContentFill);
}

void SketchComponent::resized()
{
    for (size_t row = 0; row < numRows; ++row)
    {
        const auto top = offset + firstRowTop + rowPitch * static_cast<int> (row);
        labels[row].setBounds (40, top + 11, 98, 29);

        if (motionCombos[row] != nullptr)
            motionCombos[row]->setBounds (139, top + 12, 184, 31);
        if (playToggles[row] != nullptr)
            playToggles[row]->setBounds (344, top + 7, 38, 38);
        if (rowViews[row] != nullptr)
            rowViews[row]->setBounds (394, top, 647, 60);
        if (linkToggles[row] != nullptr)
            linkToggles[row]->setBounds (1048, top + 4, 44, 44);
    }
}

void SketchComponent::textEditorReturnKeyPressed (juce::TextEditor&)
{
    grabKeyboardFocus();
}

void SketchComponent::setOffset (int newOffset)
{
    offset = newOffset;
    // The component's own bounds have not changed, so JUCE would not lay out the children without
    // this call.
    resized();
}
} // namespace Tonvia::UI::Layout
