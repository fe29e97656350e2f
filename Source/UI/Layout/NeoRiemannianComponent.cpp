/*
 * Draws four chord rows with the names of their transformations and keeps them in step with two
 * parameters, the rows' arrangements and the shared clip selection. A drop on a row leads to
 * setChordLabels, which records in `named` and `minorSource` what getRelations later hands to
 * paint. A change of the movement parameter ends in handleAsyncUpdate, which refills the rows
 * through the manager and then moves the radio buttons. A chord clip selected in a row is passed
 * to the manager with its row index. Manager and arrangements are looked up at each use, and
 * either may be null.
 */
#include "UI/Layout/NeoRiemannianComponent.h"

#include "MusicTheory/ChordType.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "UI/Layout/ClipChord.h"
#include "State/CreateArrangementManager.h"
#include "UI/Layout/RowLines.h"
#include "UI/Layout/ViewLabel.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Tooltips.h"

namespace Tonvia::UI::Layout
{
namespace Colours = Stylesheet::Colours;

namespace
{
constexpr auto minimizeParameter = "neo_riemannian_minimize_movement";
constexpr auto selectParameter = "neo_riemannian_select_on_click";
// One line per row, 84 pixels apart like the rows in resized: row 0 spans y 84 to 144 and its line
// lies 7 pixels lower, at 151. The offset is passed separately when painting.
constexpr std::array<int, NeoRiemannianComponent::numRows> lineY { 151, 235, 319, 403 };
// The relations start under the third cell; each cell is one chord wide.
constexpr int firstRelationX = 160, cellWidth = 80;

struct Heading
{
    const char* text;
    int x, width;
};

// The order must match majorRelations and minorRelations, since heading, cell and relation text
// are paired by position alone. The x values follow the cells, which start at 346 + 160 = 506 and
// repeat every 80 pixels.
constexpr std::array<Heading, NeoRiemannianComponent::numTransforms> headingTable { { { "PARALLEL", 507, 73 },
                                                                                      { "LEADING TONE\nEXCHANGE", 589, 85 },
                                                                                      { "RELATIVE", 671, 79 },
                                                                                      { "NEBENVER-\nWANDT", 751, 80 },
                                                                                      { "SLIDE", 831, 81 } } };

// Locks the manager's weak reference, so the caller keeps the arrangement alive while using it.
// Null when there is no manager or the arrangement is gone.
std::shared_ptr<Sequencer::Arrangement> rowArrangement (Plugin::PluginAudioProcessor& processor, int row)
{
    const auto manager = processor.getCreateArrangementManager();
    return manager != nullptr ? manager->getNeoRiemannianArrangement (row).lock() : nullptr;
}

bool isOn (Plugin::PluginAudioProcessor& processor, const char* parameter)
{
    return processor.getParameterManager().getValue (parameter) > 0.5f;
}
} // namespace

NeoRiemannianComponent::NeoRiemannianComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse),
      clipSelection (selection),
      majorRelations ({ "Parallel Minor", "Leading Tone", "Relative Minor", "Min. Subdominant", "Common Third" }),
      minorRelations ({ "Parallel Major", "Leading Tone", "Relative Major", "Maj. Dominant", "Common Third" }),
      selectToggle (processorToUse.getParameterManager(), selectParameter)
{
    for (size_t row = 0; row < numRows; ++row)
    {
        const auto index = static_cast<int> (row);
        const auto arrangement = rowArrangement (processor, index);
        rows[row] = std::make_unique<Components::NeoRiemannianTrackViewComponent> (
            processor, arrangement != nullptr ? arrangement->getMasterTrack() : nullptr, selection);
        // The zone is computed by adding the row index, so the four zones must stay consecutive in
        // the enum, beginning with CreateNeoRiemTrack1.
        linkToggles[row] = std::make_unique<Components::LinkToggle> (processor, static_cast<Bind::Zone> (Bind::CreateNeoRiemTrack1 + index));
    }

    processor.getParameterManager().addParameterListener (minimizeParameter, this);

    addViewLabel (*this, minimizeLabel, "Minimize Movement", Colours::LabelDefault, Tooltips::NeoRiemMinimizeMove);
    addViewLabel (*this, triadsLabel, "Triads Only", Colours::LabelDefault, Tooltips::NeoRiemTriadOnly);

    // The buttons show the option; a click inverts it and the option moves them.
    for (auto [button, label, tooltip] : { std::tuple { &minimizeButton, &minimizeLabel, Tooltips::NeoRiemMinimizeMove },
                                           std::tuple { &triadsButton, &triadsLabel, Tooltips::NeoRiemTriadOnly } })
    {
        button->setTooltip (tooltip);
        // A click must not flip the button by itself, or the pair could disagree with the
        // parameter. Both buttons run the same inversion, so clicking the lit one also switches to
        // the other.
        button->setClickingTogglesState (false);
        // The init captures copy the two pointers, which point to members; the loop's own bindings
        // are gone by the time of a click.
        button->onClick = [this, button = button, label = label] { updateToggleState (*button, *label); };
        addAndMakeVisible (*button);
    }

    selectToggle.setTooltip (Tooltips::NeoRiemSelectDisk);
    addAndMakeVisible (selectToggle);
    addViewLabel (*this, selectLabel, "Select on Click", Colours::LabelDefault, Tooltips::NeoRiemSelectDisk);

    // Two lines of the headings fill their 24-pixel boxes: no border around them.
    for (size_t heading = 0; heading < numTransforms; ++heading)
    {
        addViewLabel (*this, headings[heading], headingTable[heading].text, Colours::LabelSmallDefault, {}, 10.0f,
                      juce::Justification::topLeft);
        headings[heading].setBorderSize ({});
    }

    for (size_t row = 0; row < numRows; ++row)
    {
        addAndMakeVisible (*rows[row]);
        rows[row]->onDrop = [this, row] { setChordLabels (static_cast<int> (row)); };
        linkToggles[row]->setTooltip (Tooltips::NeoRiemBind);
        addAndMakeVisible (*linkToggles[row]);
    }

    clearButton.setTooltip (Tooltips::NeoRiemClear);
    clearButton.onClick = [this] { clearAll(); };
    addAndMakeVisible (clearButton);
    addViewLabel (*this, clearLabel, "Clear All", Colours::LabelDefault, Tooltips::NeoRiemClear);

    if (clipSelection != nullptr)
        selectionObservation = std::make_unique<Sequencer::ScopedObserver<NeoRiemannianComponent, ClipSelection>> (*this, *clipSelection);

    // Sets the initial states directly, because handleAsyncUpdate would also refill the rows.
    const auto minimize = isOn (processor, minimizeParameter);
    minimizeButton.setToggleState (minimize, juce::dontSendNotification);
    triadsButton.setToggleState (! minimize, juce::dontSendNotification);
}

NeoRiemannianComponent::~NeoRiemannianComponent()
{
    // The listener goes first, so that no further change can trigger an update after the pending
    // one is cancelled.
    processor.getParameterManager().removeParameterListener (minimizeParameter, this);
    cancelPendingUpdate();
}

void NeoRiemannianComponent::setOffset (int newOffset)
{
    offset = newOffset;
    // The component's own size does not change with the offset, so JUCE would not call this by
    // itself.
    resized();
}

juce::StringArray NeoRiemannianComponent::getRelations (int row) const
{
    // The range is tested before the casts, so a negative row never becomes a huge array index.
    if (row < 0 || row >= numRows || ! named[static_cast<size_t> (row)])
        return {};

    return minorSource[static_cast<size_t> (row)] ? minorRelations : majorRelations;
}

void NeoRiemannianComponent::paint (juce::Graphics& g)
{
    g.fillAll (Colours::ContentFill);
    paintRowLines (g, getWidth(), lineY, offset);

    g.setFont (Stylesheet::getInterMedium().withPointHeight (8.5f));
    g.setColour (Colours::LabelDefault);

    for (auto row = 0; row < numRows; ++row)
    {
        // The texts start 8 pixels above the row's lower edge. In row 0 without offset the first
        // lies at x 506, y 136 and the second at x 586; five cells take 400 of the 406 pixels
        // available.
        const auto bounds = rows[static_cast<size_t> (row)]->getBounds();
        auto area = juce::Rectangle<int> (bounds.getX() + firstRelationX, bounds.getY(), juce::jmax (0, bounds.getWidth() - firstRelationX),
                                          juce::jmax (0, bounds.getHeight() - 8));

        for (const auto& text : getRelations (row))
        {
            // In a narrow row the last cells shrink, down to zero width, instead of running past
            // the row's right edge.
            const auto cell = juce::jmin (cellWidth, area.getWidth());
            g.drawText (text, area.getX(), area.getBottom(), cell, 12, juce::Justification::centred, true);
            area.removeFromLeft (cell);
        }
    }

    // The dash in each row's empty second cell, between the source chord and its transformations.
    g.setColour (Colours::SecHighlightDimmed);
    // These are fixed positions that must move with the rows in resized: the second cell spans x
    // 426 to 506, and row 2 gets its dash at y 109 + 168 = 277.
    for (auto row = 0; row < numRows; ++row)
        g.fillRoundedRectangle (459.0f, static_cast<float> (109 + 84 * row + offset), 16.0f, 1.0f, 2.0f);
}

void NeoRiemannianComponent::resized()
{
    const auto o = offset;
    minimizeButton.setBounds (95, 87 + o, 20, 20);
    minimizeLabel.setBounds (111, 80 + o, 135, 29);
    triadsButton.setBounds (95, 111 + o, 20, 20);
    triadsLabel.setBounds (111, 104 + o, 85, 29);
    selectToggle.setBoundsWithMargin ({ 100, 173 + o, 11, 11 }, 10);
    selectLabel.setBounds (111, 164 + o, 106, 29);

    for (size_t heading = 0; heading < numTransforms; ++heading)
        headings[heading].setBounds (headingTable[heading].x, 42 + o, headingTable[heading].width, 24);

    for (size_t row = 0; row < numRows; ++row)
    {
        // The 84-pixel pitch is repeated in lineY and in the dashes of paint; change all three
        // together.
        const auto step = 84 * static_cast<int> (row);
        rows[row]->setBounds (346, 84 + step + o, 566, 60);
        linkToggles[row]->setBounds (919, 88 + step + o, 44, 44);
    }

    clearButton.setBounds (938, 426 + o, 20, 20);
    clearLabel.setBounds (952, 421 + o, 68, 29);
}

void NeoRiemannianComponent::updateToggleState (juce::Button&, juce::Label&)
{
    // Only the parameter is written here; the buttons and labels follow in handleAsyncUpdate,
    // through the parameter listener.
    processor.getParameterManager().setValue (minimizeParameter, isOn (processor, minimizeParameter) ? 0 : 1, true);
}

void NeoRiemannianComponent::setChordLabels (int row)
{
    if (row < 0 || row >= numRows)
        return;

    const auto arrangement = rowArrangement (processor, row);

    if (arrangement == nullptr)
        return;

    // Stays false when the row is empty or its first clip yields no chord type, so such a row is
    // still named, with the major relations.
    auto minor = false;

    if (const auto master = arrangement->getMasterTrack(); master != nullptr && ! master->getClips().empty())
        if (const auto clip = arrangement->getClip (master->getClips().front()); clip != nullptr)
            if (const auto chord = copyChordOfClip (*clip); chord != nullptr && chord->getChordType() != nullptr)
                minor = chord->getChordType()->isMinor;

    named[static_cast<size_t> (row)] = true;
    minorSource[static_cast<size_t> (row)] = minor;
    repaint();
}

void NeoRiemannianComponent::parameterChanged (const juce::String&, float)
{
    // Components may only be touched on the message thread. From another thread the work is
    // posted, and several changes arriving before it runs are merged into one update.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void NeoRiemannianComponent::handleAsyncUpdate()
{
    if (const auto manager = processor.getCreateArrangementManager(); manager != nullptr)
        manager->neoRiemannianMinimizeMovement();

    // Read afresh instead of taken from the callback, since a posted update may run after the
    // value has changed again.
    const auto minimize = isOn (processor, minimizeParameter);
    minimizeButton.setToggleState (minimize, juce::dontSendNotification);
    triadsButton.setToggleState (! minimize, juce::dontSendNotification);
    minimizeLabel.setColour (juce::Label::textColourId, minimize ? Colours::LabelActive : Colours::LabelDefault);
    triadsLabel.setColour (juce::Label::textColourId, minimize ? Colours::LabelDefault : Colours::LabelActive);
}

void NeoRiemannianComponent::onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool selected)
{
    const auto manager = processor.getCreateArrangementManager();

    // Deselections are ignored without touching lastHandledClip, so deselecting and reselecting
    // the same chord does not fill again.
    if (! selected || clip == nullptr || manager == nullptr || ! isOn (processor, selectParameter))
        return;

    auto row = -1;

    // Compares addresses to find the row whose arrangement owns the clip. A clip from anywhere
    // else leaves -1, and a missing arrangement cannot match.
    for (auto index = 0; index < numRows; ++index)
        if (rowArrangement (processor, index).get() == &clip->getArrangement())
            row = index;

    if (row == -1 || clip->getType() != 1)
        return;

    const auto chord = copyChordOfClip (*clip);

    if (chord == nullptr)
        return;

    const std::pair handled { clip->getArrangement().getUid(), clip->getUid() };

    // Selecting chord A twice in succession calls the manager once; selecting A, then B, then A
    // calls it three times.
    if (handled != lastHandledClip)
        manager->neoRiemannianSelected (chord, row);

    lastHandledClip = handled;
}

void NeoRiemannianComponent::clearAll()
{
    if (const auto manager = processor.getCreateArrangementManager(); manager != nullptr)
        manager->clearNeoRiemannianArrangements();

    // `minorSource` can keep its old values: getRelations tests `named` first, and setChordLabels
    // writes both.
    named.fill (false);
    repaint();
}
} // namespace Tonvia::UI::Layout
