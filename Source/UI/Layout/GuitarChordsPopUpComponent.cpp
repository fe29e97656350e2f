/*
 * Builds a scrolling row of chord charts from the clips of the master track and keeps it in step
 * with the arrangement. Observer callbacks, a scale change and showing the window all lead to
 * rebuild(), which discards the charts and creates them again from the clips. Because the charts
 * do not survive this, the position chosen on each is kept apart in chosenPositions, keyed by clip
 * uid. The observers stay attached while the window is hidden, so rebuilds happen then as well.
 */
#include "UI/Layout/GuitarChordsPopUpComponent.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Chord.h"
#include "Sequencer/Clip.h"
#include "Sequencer/NoteSequence.h"

namespace Tonvia::UI::Layout
{
namespace
{
    // The step is the chart width plus a gap of 8 pixels.
    constexpr int chartWidth = 82, chartHeight = 151, chartStep = 90;
} // namespace

GuitarChordsPopUpComponent::GuitarChordsPopUpComponent (Plugin::PluginAudioProcessor& processorToUse)
    : Components::PopUpComponent (processorToUse), processor (processorToUse)
{
    setAllowClicksUnder (true);
    setWindowSize (1114, 281);
    setTitleLabel ("Chord Charts");
    // The false leaves ownership with this class: holder is a member, so the viewport must not
    // delete it.
    viewport.setViewedComponent (&holder, false);
    addAndMakeVisible (viewport);
    processor.getBrowseState().addListener (this);

    observe();
    rebuild (true);
}

GuitarChordsPopUpComponent::~GuitarChordsPopUpComponent()
{
    processor.getBrowseState().removeListener (this);
    charts.clear();
}

void GuitarChordsPopUpComponent::observe()
{
    // Both observers are dropped before the lookup, so an early return leaves nothing observed
    // rather than a track or arrangement that is no longer current.
    masterTrackObserver.reset();
    arrangementObserver.reset();
    const auto arrangement = processor.getArrangement();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
    if (track == nullptr)
        return;

    masterTrackObserver = std::make_unique<Sequencer::ScopedObserver<GuitarChordsPopUpComponent, Sequencer::Track>> (*this, *track);
    arrangementObserver = std::make_unique<Sequencer::ScopedObserver<GuitarChordsPopUpComponent, Sequencer::Arrangement>> (*this, *arrangement);
}

// Looks for charts of the exact chord first, then for a plain triad. The result can still be
// empty, when the chord has no root or type, or when the triad is not found or has no charts
// either.
Components::GuitarChordComponent::Positions GuitarChordsPopUpComponent::positionsFor (const Sequencer::Chord& chord) const
{
    const auto& chartData = processor.getTonviaData().chordsUIData;
    const auto root = chord.getRoot();
    const auto type = chord.getType();
    if (root == nullptr || type == nullptr)
        return {};

    auto positions = chartData.getPositions (root->getUuid(), type->uuid);
    if (! positions.empty())
        return positions;

    // No chart for this type: the plain triad on the same root.
    const auto rootName = root->getName().upToFirstOccurrenceOf ("/", false, false);
    // Only the part of the root's name before a slash is looked up: "C#/Db" would become "C#", and
    // a name without a slash stays whole. The type's isMinor flag alone chooses between the two
    // triads.
    if (const auto triad = MusicTheory::ChordsData::get().getChordFromName (rootName, type->isMinor ? "min" : "maj"))
        return chartData.getPositions (triad->getRoot()->getUuid(), triad->getChordType()->uuid);
    return {};
}

void GuitarChordsPopUpComponent::rebuild (bool resetPositions)
{
    const auto arrangement = processor.getArrangement();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
    if (track == nullptr)
        return;

    // The uids are copied into a local list, whose order becomes the display order of the charts.
    const auto clipUids = track->getClips();
    if (resetPositions)
    {
        chosenPositions.clear();
        holder.removeAllChildren();
    }
    // Destroying a chart also takes it out of holder, so this is enough when the positions are
    // kept and removeAllChildren() was not called.
    while (! charts.empty())
        charts.pop_back();

    for (const auto uid : clipUids)
    {
        const auto clip = arrangement->getClip (uid);
        const auto sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;
        // Clips without a sequence, without the isChord property or without a chord are skipped,
        // so the number of charts can be lower than the number of clips.
        if (sequence == nullptr || ! sequence->properties.getOrDefault ("isChord", false))
            continue;

        const auto chord = sequence->getChord();
        if (chord == nullptr)
            continue;

        const auto positions = positionsFor (*chord);
        auto chart = std::make_unique<Components::GuitarChordComponent> (processor.getTonviaData().chordsUIData.getInstrument(), positions,
                                                                         juce::String (chord->getName()), uid);
        // No note outside the scale gives InScale, exactly one gives OutScale, and two or more
        // give OutSet.
        const auto outside = chord->countOutOfScaleNotes();
        chart->setType (outside == 0 ? Components::GuitarChordComponent::InScale
                        : outside == 1 ? Components::GuitarChordComponent::OutScale
                                       : Components::GuitarChordComponent::OutSet);

        // A remembered position counts only while the chord still has that many.
        if (const auto found = chosenPositions.find (uid); found != chosenPositions.end())
            chart->setPositionIndex (found->second < static_cast<int> (positions.size()) ? found->second : 0);

        // Attached after the starting index is set, so restoring a position does not write back to
        // the map. A remembered 4 on a chord with 3 positions shows 0, yet the map keeps 4 until
        // the user picks another or the positions are reset.
        chart->onPositionChanged = [this] (int position, unsigned int clipUid) { handleSetPositionIndex (position, clipUid); };
        holder.addAndMakeVisible (*chart);
        charts.push_back (std::move (chart));
    }
    // The holder's width depends on the number of charts, and the new charts have no bounds yet.
    resized();
}

void GuitarChordsPopUpComponent::handleSetPositionIndex (int positionIndex, unsigned int clipUid)
{
    chosenPositions[clipUid] = positionIndex;
}

void GuitarChordsPopUpComponent::visibilityChanged()
{
    if (! isVisible())
        return;

    // The arrangement may have been replaced while the window was hidden, so both calls fetch it
    // afresh from the processor.
    rebuild (false);
    observe();
}

void GuitarChordsPopUpComponent::selectedScaleChanged (State::Browse::ScalePtr)
{
    // The scale argument is not needed: the rebuild asks each chord again for its out-of-scale
    // count.
    rebuild (true);
}

void GuitarChordsPopUpComponent::paint (juce::Graphics& g)
{
    Components::PopUpComponent::paint (g);
}

void GuitarChordsPopUpComponent::resized()
{
    Components::PopUpComponent::resized();
    const auto content = contentBounds.toNearestInt();
    const auto x = content.getX(), y = content.getY(), w = content.getWidth(), h = content.getHeight();
    viewport.setBounds (x + 5, y + 24, juce::jmax (w - 10, 0), juce::jmax (h, 30) - 30);

    const auto count = static_cast<int> (charts.size());
    // With no charts the width below would come out as -8.
    if (count == 0)
        return;

    // The gap after the last chart is left off: three charts need 90 * 3 - 8 = 262, which is where
    // the third ends (180 + 82).
    holder.setBounds (0, 24, chartStep * count - 8, chartHeight);
    for (int index = 0; index < count; ++index)
        charts[static_cast<size_t> (index)]->setBounds (chartStep * index, 0, chartWidth, chartHeight);
}
} // namespace Tonvia::UI::Layout
