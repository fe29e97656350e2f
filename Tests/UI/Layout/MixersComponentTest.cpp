/*
 * Tests the mixer, which has a strip for each track and a bus strip at the end. The fixture adds
 * fake plug-ins and owns the selected track that the mixer shares; a test sets up tracks and
 * engines, then builds the strips from them. Drags are simulated by calling a strip's drop-target
 * methods: the move settles the slot aimed at and the drop acts on it. Results are read from the
 * playback engines, so a drop counts only once it has reached the model.
 */
#include "Playback/PlaybackEngineManager.h"
#include "Sequencer/Arrangement.h"
#include "Support/ComponentRender.h"
#include "Support/LaneFixture.h"
#include "Support/MenuItems.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFakePlugins.h"
#include "UI/Layout/MixersComponent.h"

#include "pluginmanager/PluginInstance.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using Playback::PlaybackEngine;

class Mixer : public Tonvia::Test::LaneFixture, public testing::Test
{
protected:
    Mixer()
    {
        // The factory is shared by all plug-in instances. Returning no window keeps the tests from
        // opening editors on the desktop, and the destructor removes it so that later tests are
        // not affected.
        pluginmanager::PluginInstance::setWindowFactory ([] (juce::AudioProcessor*, const juce::String&) { return std::unique_ptr<juce::DocumentWindow>(); });
        mixer.onDeleteTrack = [this] { ++deleteRequests; };
    }

    ~Mixer() override { pluginmanager::PluginInstance::setWindowFactory ({}); }

    void build()
    {
        // Strips exist only after the rebuild, so tracks have to be added before this is called.
        // The width is taken from the number of strips and therefore comes second.
        mixer.rebuild();
        mixer.setBounds (0, 0, MixersComponent::stripWidth * static_cast<int> (mixer.getChannels().size()), 340);
    }

    // The result is dereferenced unchecked: the track must still have an engine.
    PlaybackEngine& engineOf (const Sequencer::Track& track) { return *manager()->getEngineForTrack (track.getUid()); }
    std::shared_ptr<Playback::PlaybackEngineManager> manager() { return processor().getPlaybackEngine().lock(); }
    // Strips follow the order of the tracks, with the master track at 0 and the bus last. An index
    // past the end throws.
    MixersComponent::Channel& strip (size_t i) { return *mixer.getChannels().at (i); }

    // A drag of the slot hovering over the strip at the point.
    int hover (MixersComponent::Channel& target, Components::PluginCombo& source, juce::Point<int> at)
    {
        // The description is left empty, so the strip has to recognise the drag by its source
        // component. The point is relative to the strip, not to the slot.
        target.itemDragMove ({ juce::var(), &source, at });
        return target.getDropTargetIndex();
    }

    Tonvia::Test::ProcessorFakePlugins fakes { processor() };
    Utility::SelectedItem<std::shared_ptr<Sequencer::Track>> selectedTrack;
    // Declared after the selected track it points to, so it is destroyed before it.
    MixersComponent mixer { processor(), &selectedTrack };
    int deleteRequests = 0;
};

TEST_F (Mixer, TheMasterTrackAloneShowsItsStripAndTheBus)
{
    build();
    ASSERT_EQ (mixer.getChannels().size(), 2u);
    EXPECT_NE (strip (0).getInstrumentSlot(), nullptr);
    EXPECT_FALSE (strip (0).isBus());
    EXPECT_EQ (strip (1).getInstrumentSlot(), nullptr);
    EXPECT_TRUE (strip (1).isBus());
    EXPECT_EQ (strip (1).getNameLabel().getText(), "Master");

    const auto [ticked, disabled] = Tonvia::Test::tickedAndDisabledOf (strip (0).createPopUpMenu (true));
    EXPECT_EQ (Tonvia::Test::itemsOf (strip (0).createPopUpMenu (true)), (std::vector<std::pair<int, juce::String>> { { 1, "Delete Track" } }));
    // The entry is listed but disabled, as the master track cannot be deleted.
    EXPECT_EQ (disabled, std::vector<int> { 1 });
    EXPECT_EQ (Tonvia::Test::tickedAndDisabledOf (strip (1).createPopUpMenu (false)).second, std::vector<int> { 1 }) << "a bus";
}

TEST_F (Mixer, FourTracksAndTheBusSpan745Pixels)
{
    // Three added tracks and the master track make four; with the bus that is five strips of 149
    // pixels, 745 in all.
    for (int i = 0; i < 3; ++i)
        addTrack (main());
    build();
    ASSERT_EQ (mixer.getChannels().size(), 5u);
    EXPECT_EQ (mixer.getWidth(), 745);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (strip (i).getBounds(), juce::Rectangle<int> (149 * static_cast<int> (i), 0, 149, 340));

    selectedTrack.setSelectedItem (main().getTracks().back());
    Tonvia::Test::renderComponent (mixer, "mixer four tracks");
}

TEST_F (Mixer, AHoveredSlotPicksTheDropIndexByThird)
{
    const auto track = addTrack (main());
    build();
    auto& target = strip (1);
    auto& source = strip (0).getInsertSlot (0);
    const auto slot = [&target] (int i) { return target.getInsertSlot (i).getBounds(); };

    struct Case
    {
        // dy is measured from the top of the slot. The middle third, as at 14, replaces the slot's
        // plug-in; the upper third, as at 2, inserts at the slot's own index; the lower third, as
        // at 26, inserts at the next. Below slot 4 the index stays 4, since it is the last.
        int slot, dy;
        int index;
        bool replaces;
    };

    for (const auto& [slotIndex, dy, index, replaces] : { Case { 1, 14, 1, true }, Case { 1, 2, 1, false }, Case { 1, 26, 2, false },
                                                         Case { 4, 26, 4, false }, Case { 0, 1, 0, false } })
    {
        EXPECT_EQ (hover (target, source, slot (slotIndex).getTopLeft() + juce::Point<int> (40, dy)), index) << slotIndex << " " << dy;
        EXPECT_EQ (target.getDropReplaces(), replaces) << slotIndex << " " << dy;
    }

    auto& instrument = *strip (0).getInstrumentSlot();
    // Two negative values are special: -2 means the instrument slot and -1 that nothing can be
    // dropped here.
    EXPECT_EQ (hover (target, instrument, target.getInstrumentSlot()->getBounds().getCentre()), -2);
    EXPECT_EQ (hover (target, instrument, slot (1).getCentre()), -1) << "an instrument on an insert";
    EXPECT_EQ (hover (strip (2), instrument, strip (2).getInsertSlot (0).getBounds().getCentre()), -1) << "an instrument on the bus";
    EXPECT_EQ (hover (target, source, { 5, 5 }), -1);
    juce::ignoreUnused (track);
}

TEST_F (Mixer, DropsCopyInstrumentsAndInsertsThroughTheManager)
{
    const auto instrument = fakes.add ("Impulses", { "instrument", "impulses" });
    const auto effect = fakes.add ("Echo", { "state" });
    fakes.load();
    const auto second = addTrack (main());
    auto& masterEngine = engineOf (*mainMaster());
    // The engines get their plug-ins before the build, so the strips start out with filled slots.
    masterEngine.setInstrumentId (instrument);
    masterEngine.setInsertId (effect, 0);
    build();

    auto& target = strip (1);
    const auto drop = [&target] (Components::PluginCombo& source, juce::Point<int> at) {
        const juce::DragAndDropTarget::SourceDetails details { juce::var(), &source, at };
        // The move has to come first, because it determines the target index that the drop then
        // uses.
        target.itemDragMove (details);
        target.itemDropped (details);
    };

    drop (*strip (0).getInstrumentSlot(), target.getInstrumentSlot()->getBounds().getCentre());
    EXPECT_EQ (engineOf (*second).getInstrumentId(), instrument);
    EXPECT_EQ (masterEngine.getInstrumentId(), instrument) << "the source keeps it";

    // The centre lies in the middle third, so the effect goes into slot 1 itself.
    drop (strip (0).getInsertSlot (0), target.getInsertSlot (1).getBounds().getCentre());
    EXPECT_EQ (engineOf (*second).getInsertId (1), effect);
    EXPECT_EQ (masterEngine.getInsertId (0), effect);
    // The target is forgotten after a drop, so no highlight or index is left for the next drag.
    EXPECT_EQ (target.getDropTargetIndex(), -1);

    drop (strip (0).getInsertSlot (0), target.getInstrumentSlot()->getBounds().getCentre());
    // The effect must not fall through to the first insert when the instrument slot refuses it.
    EXPECT_EQ (engineOf (*second).getInsertId (0), "") << "an insert on an instrument slot";
}

TEST_F (Mixer, ChangedSlotsRevealTheHiddenOnes)
{
    const auto effect = fakes.add ("Echo", {});
    fakes.load();
    build();
    const auto visible = [this] {
        auto count = 0;
        for (int i = 0; i < PlaybackEngine::numInserts; ++i)
            count += strip (0).getInsertSlot (i).isVisible() ? 1 : 0;
        return count;
    };

    EXPECT_EQ (visible(), 3);
    // No rebuild follows, so the strip has to notice the change itself. One empty slot stays
    // visible after the last filled one, with three as the minimum: filling index 2 shows four
    // slots, index 3 shows five.
    engineOf (*mainMaster()).setInsertId (effect, 2);
    EXPECT_EQ (visible(), 4);
    engineOf (*mainMaster()).setInsertId (effect, 3);
    EXPECT_EQ (visible(), 5);
}

TEST_F (Mixer, ARightClickOnASlotSelectsItsTrackAndDeleteTrackIsAsked)
{
    const auto second = addTrack (main());
    build();
    auto& channel = strip (1);
    auto& slot = channel.getInsertSlot (0);
    const auto press = Tonvia::Test::mouseEventAt (slot, { 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier);
    // The press belongs to the slot but is handed to the strip, which selects its track before a
    // menu is created.
    channel.mouseDown (press);
    EXPECT_EQ (selectedTrack.getItem(), second);
    EXPECT_EQ (Tonvia::Test::tickedAndDisabledOf (channel.createPopUpMenu (false)).second, std::vector<int> {});

    // The strip's request is passed on to the callback the fixture set on the mixer, which counts
    // it.
    channel.onDeleteTrack();
    EXPECT_EQ (deleteRequests, 1);
}

TEST_F (Mixer, AStripOutlivingItsTrackReadsNothingAndDropsNothing)
{
    const auto effect = fakes.add ("Echo", {});
    fakes.load();
    const auto second = addTrack (main());
    engineOf (*mainMaster()).setInsertId (effect, 0);
    build();
    auto& orphan = strip (1);

    // The mixer is not rebuilt afterwards, so the strip is still there while its track and engine
    // are gone.
    main().deleteTrack (second->getUid(), userEdit);
    EXPECT_EQ (orphan.findEngine(), nullptr);
    // The level callback has to stay set, because the fader may go on asking; without an engine it
    // reports silence.
    ASSERT_TRUE (orphan.getVolumeFader().getChannelLevel);
    EXPECT_EQ (orphan.getVolumeFader().getChannelLevel (0), 0.0f);

    const juce::DragAndDropTarget::SourceDetails details { juce::var(), &strip (0).getInsertSlot (0), orphan.getInsertSlot (0).getBounds().getCentre() };
    orphan.itemDragMove (details);
    orphan.itemDropped (details);
    // The drop had no engine to write to, and the source must keep its effect all the same.
    EXPECT_EQ (engineOf (*mainMaster()).getInsertId (0), effect);
}
} // namespace
} // namespace Tonvia::UI::Layout
