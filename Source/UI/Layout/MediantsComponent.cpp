/*
 * Shows rows of mediant chords that feed one another, with a row of last played chords beneath.
 * Selecting a chord in a row reaches onSelectedItemsChanged through the observed clip selection;
 * it has the arrangement manager record the chord and fill the next row from it, then stores the
 * chord's index in the create state. Paint reads those indices to draw the marks between rows, and
 * changes to them trigger a repaint. A row's index doubles as its arrangement type, so the two
 * numberings must stay in step.
 */
#include "UI/Layout/MediantsComponent.h"

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "UI/Layout/ClipChord.h"
#include "State/CreateArrangementManager.h"
#include "UI/Layout/RowLines.h"
#include "UI/Layout/ViewLabel.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Tooltips.h"

#include <algorithm>

namespace Tonvia::UI::Layout
{
namespace Colours = Stylesheet::Colours;
using Manager = State::CreateArrangementManager;

namespace
{
// The line under each mediant row, and its chords' width from the rows' left edge.
constexpr std::array<int, MediantsComponent::numMediantRows> lineY { 107, 191, 275, 359 };
// 346 is the rows' left edge set in resized, so the first mark falls at 386, the middle of the
// first chord.
constexpr int chordWidth = 80, markX = 346 + chordWidth / 2;

std::shared_ptr<Sequencer::Arrangement> mediantArrangement (Plugin::PluginAudioProcessor& processor, int type)
{
    // The manager hands out a weak reference, so the result is null both without a manager and
    // once the arrangement is gone. Callers have to check it, or pass it through masterOf, which
    // accepts null.
    const auto manager = processor.getCreateArrangementManager();
    return manager != nullptr ? manager->getMediantArrangement (type).lock() : nullptr;
}

std::shared_ptr<Sequencer::Track> masterOf (const std::shared_ptr<Sequencer::Arrangement>& arrangement)
{
    return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
}
} // namespace

MediantsComponent::MediantsComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse),
      clipSelection (selection),
      createObservation (*this, processorToUse.getCreateState())
{
    // The index picks the row's arrangement and is added to the first bind zone, so the zones for
    // these rows have to be consecutive.
    for (size_t row = 0; row < numMediantRows; ++row)
    {
        const auto index = static_cast<int> (row);
        mediantRows[row] = std::make_unique<Base::TrackViewComponent> (processor, masterOf (mediantArrangement (processor, index)), selection, 0.0f, true);
        linkToggles[row] = std::make_unique<Components::LinkToggle> (processor, static_cast<Bind::Zone> (Bind::CreateMediantsTrack1 + index));
    }

    lastPlayedRow = std::make_unique<Base::TrackViewComponent> (processor, masterOf (mediantArrangement (processor, Manager::LastPlayedChords)),
                                                                selection, 0.0f, true);

    addViewLabel (*this, firstRowLabel, "Main Scale", Colours::LabelDefault);
    addViewLabel (*this, lastPlayedLabel, "Last Played Chords", Colours::LabelDefault);

    for (size_t row = 0; row < numMediantRows; ++row)
    {
        mediantRows[row]->setScrollbarShowing (false);
        addAndMakeVisible (*mediantRows[row]);
        linkToggles[row]->setTooltip (Tooltips::MediantBind);
        addAndMakeVisible (*linkToggles[row]);
    }

    lastPlayedRow->setEdgeGap (false);
    addAndMakeVisible (*lastPlayedRow);
    clearButton.setTooltip (Tooltips::MediantClear);
    addAndMakeVisible (clearButton);
    addViewLabel (*this, clearLabel, "Clear All", Colours::LabelDefault, Tooltips::MediantClear);
    clearButton.onClick = [this] { clearAll(); };

    // Without a clip selection nothing is observed, so choosing a chord fills no rows.
    if (clipSelection != nullptr)
        selectionObservation = std::make_unique<Sequencer::ScopedObserver<MediantsComponent, ClipSelection>> (*this, *clipSelection);
}

MediantsComponent::~MediantsComponent() = default;

void MediantsComponent::setOffset (int newOffset)
{
    // Both the child bounds and the painted lines and marks add this offset, which keeps them
    // aligned when the content is shifted.
    offset = newOffset;
    resized();
}

void MediantsComponent::paint (juce::Graphics& g)
{
    g.fillAll (Colours::ContentFill);
    paintRowLines (g, getWidth(), lineY, offset);

    // A mark on the line under a row points from its chosen chord to the row that chord filled.
    g.setColour (Colours::SecHighlightBright);
    // The last line is left out because its row has no mediant row below to fill. A stored index
    // of -1 means no chord is chosen; index 2 puts the mark at 386 + 160 = 546, reaching 8 pixels
    // above and below the line.
    for (size_t row = 0; row + 1 < lineY.size(); ++row)
        if (const auto chosen = processor.getCreateState().getMediantsSelectedRow (static_cast<int> (row)); chosen != -1)
            g.fillRect (markX + chordWidth * chosen, lineY[row] + offset - 8, 1, 16);
}

void MediantsComponent::resized()
{
    const auto o = offset;
    firstRowLabel.setBounds (261, 51 + o, 83, 29);

    for (size_t row = 0; row < numMediantRows; ++row)
    {
        // Rows repeat every 84 pixels: the second starts at 124 and ends at 184, just above its
        // line at 191. The constants in lineY follow the same spacing and have to change with it.
        const auto step = 84 * static_cast<int> (row);
        mediantRows[row]->setBounds (346, 40 + step + o, 647, 60);
        linkToggles[row]->setBounds (1000, 44 + step + o, 44, 44);
    }

    lastPlayedLabel.setBounds (213, 387 + o, 131, 29);
    lastPlayedRow->setBounds (346, 376 + o, 647, 60);
    clearButton.setBounds (1014, 399 + o, 20, 20);
    clearLabel.setBounds (1028, 394 + o, 68, 29);
}

void MediantsComponent::onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool selected)
{
    const auto manager = processor.getCreateArrangementManager();

    if (! selected || clip == nullptr || manager == nullptr)
        return;

    auto row = -1;

    // Finds the row by the identity of the clip's arrangement. A clip from elsewhere, including
    // the last played row, leaves row at -1 and is ignored, so choosing a chord there fills
    // nothing.
    for (auto type = 0; type < numMediantRows; ++type)
        if (mediantArrangement (processor, type).get() == &clip->getArrangement())
            row = type;

    if (row == -1 || clip->getType() != 1)
        return;

    const auto& sequence = clip->getNoteSequence();

    // A clip whose sequence is missing or not marked as a chord changes no row; the last played
    // row is merely scrolled to its end.
    if (sequence == nullptr || ! sequence->properties.getOrDefault ("isChord", false))
    {
        lastPlayedRow->scrollToRight();
        return;
    }

    const auto chord = copyChordOfClip (*clip);

    if (chord == nullptr)
        return;
    // Selecting the same clip twice in a row records it once, though the next row is still filled
    // again. Choosing A, A, B, A records A, B, A, since only the latest clip is remembered.
    const std::pair handled { clip->getArrangement().getUid(), clip->getUid() };

    if (handled != lastHandledClip)
        manager->updateMediantsLastPlayedChords (chord);

    lastHandledClip = handled;

    // The last mediant row has no successor, so its chords are only recorded as played.
    if (row < numMediantRows - 1)
    {
        const auto rowTrack = masterOf (mediantArrangement (processor, row));
        manager->updateMediantsArrangement (static_cast<Manager::MediantArrangementType> (row + 1), chord);

        if (rowTrack != nullptr)
        {
            const auto clips = rowTrack->getClips();

            // The mark needs the chord's position within its row, not its identifier. If the clip
            // is no longer in the track, the stored index stays as it was.
            if (const auto found = std::find (clips.begin(), clips.end(), clip->getUid()); found != clips.end())
                processor.getCreateState().setMediantsSelectedRow (row, static_cast<int> (found - clips.begin()));
        }
    }

    lastPlayedRow->scrollToRight();
}

void MediantsComponent::mediantsSelectedRowChanged (int, int)
{
    // The marks are painted by this component itself, not by the rows, so it has to be redrawn
    // when an index changes.
    repaint();
}

void MediantsComponent::clearAll()
{
    const auto manager = processor.getCreateArrangementManager();

    if (manager == nullptr)
        return;

    manager->clearMediantsArrangements();

    // Resets the index of each row that can carry a mark, so no mark is left pointing from a
    // cleared chord. The last row is skipped because no index is ever stored for it here.
    for (auto row = 0; row < numMediantRows - 1; ++row)
        processor.getCreateState().setMediantsSelectedRow (row, -1);

    repaint();
}
} // namespace Tonvia::UI::Layout
