/*
 * Paints the background of a chord row, but only if its track is the master track of one of the
 * three circle-of-fifths arrangements. Each paint looks these tracks up afresh through the
 * processor, so nothing has to be updated when an arrangement is replaced. The track is held
 * weakly, and a row whose track is gone paints nothing.
 */
#include "UI/Base/CircleFifthsTrackViewComponent.h"

#include "UI/Base/EmptyChordSlots.h"

#include "Plugin/PluginProcessor.h"
#include "State/CreateArrangementManager.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
CircleFifthsTrackViewComponent::CircleFifthsTrackViewComponent (Plugin::PluginAudioProcessor& processorToUse,
                                                                const std::shared_ptr<Sequencer::Track>& trackToShow,
                                                                Base::TrackComponent::ClipSelection* selection)
    : TrackViewComponent (processorToUse, trackToShow, selection, 0.0f, true), processor (processorToUse), track (trackToShow)
{
}

void CircleFifthsTrackViewComponent::paint (juce::Graphics& g)
{
    const auto shown = track.lock();
    const auto manager = processor.getCreateArrangementManager();

    if (shown == nullptr || manager == nullptr)
        return;

    // Indexed by the same type number that the manager takes, so ChordSuggestions can pick its row
    // below. One missing arrangement leaves the row unpainted, even if its own track is present.
    std::shared_ptr<Sequencer::Track> masters[3];

    for (int type = 0; type < 3; ++type)
    {
        const auto arrangement = manager->getCircleOfFifthsArrangement (type).lock();

        if (arrangement == nullptr)
            return;

        masters[type] = arrangement->getMasterTrack();
    }

    // Compares track identity, not content; an arrangement without a master track cannot match, as
    // `shown` is not null here.
    if (std::find (std::begin (masters), std::end (masters), shown) == std::end (masters))
        return;

    Base::paintEmptyChordSlots (g, *this, getWidth(), maxSlots);

    // The hint is drawn after the slots so that it lies over them, and goes once the row holds a
    // clip.
    if (shown == masters[State::CreateArrangementManager::ChordSuggestions] && shown->getClips().empty())
    {
        g.setColour (Stylesheet::Colours::LabelDefault);
        g.setFont (Stylesheet::getInterMedium().withPointHeight (15.0f));
        g.drawText ("Select notes on keyboard", getLocalBounds(), juce::Justification::centred);
    }
}
} // namespace Tonvia::UI::Components
