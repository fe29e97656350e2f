#pragma once

#include "Plugin/PluginProcessor.h"
#include "State/CreateArrangementManager.h"

#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tonvia::Test
{
/** A suite of Create-page tests over one processor (building one takes seconds): the Create page
    shown, the editor's clip selection, Main Track chords on demand, and after each test the page's
    parameters back at their defaults, the selection empty and every edit undone. */
class CreatePageTest : public testing::Test
{
protected:
    using ClipSelection = UI::Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;
    using Manager = State::CreateArrangementManager;

    static void SetUpTestSuite() { fixture = std::make_unique<ProcessorFixture>(); }
    static void TearDownTestSuite() { fixture.reset(); }

    void SetUp() override
    {
        parameters().setValueFloat ("main_tabs", 1.0f, true);
        parameters().setValueFloat ("create_mode", 0.0f, true);
    }

    void TearDown() override
    {
        selection.clearSelection();
        for (const auto& [id, value] : { std::pair { "main_tabs", 0.0f }, { "create_mode", 0.0f }, { "key_fret_mode", 1.0f },
                                         { "co5_sound", 1.0f }, { "note_edit_mode", 0.0f }, { "create_mod_mode", 0.0f },
                                         { "explore_scale_lock", 0.0f }, { "explore_dynamic_scale_lock", 1.0f } })
            parameters().setValueFloat (id, value, true);
        while (processor().getUndoManager().canUndo())
            processor().getUndoManager().undo();
        drainPostedMessages();
    }

    static Plugin::PluginAudioProcessor& processor() { return *fixture->processor; }
    static ParameterManager& parameters() { return processor().getParameterManager(); }
    static Manager& manager() { return *processor().getCreateArrangementManager(); }

    /** Three chords on the Main Track, one bar each: C major, D minor and G seventh with four notes. */
    static std::vector<std::shared_ptr<Sequencer::Clip>> addThreeChords()
    {
        return { fixture->addChord ({ 60, 64, 67 }, 0.0, 3840.0), fixture->addChord ({ 62, 65, 69 }, 3840.0, 3840.0),
                 fixture->addChord ({ 55, 59, 62, 65 }, 7680.0, 3840.0) };
    }

    /** The clips of an arrangement's master track in time order. */
    static std::vector<std::shared_ptr<Sequencer::Clip>> clipsOf (const std::shared_ptr<Sequencer::Arrangement>& arrangement)
    {
        std::vector<std::shared_ptr<Sequencer::Clip>> clips;
        if (const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr)
            for (const auto uid : master->getClips())
                clips.push_back (arrangement->getClip (uid));
        return clips;
    }

    static inline std::unique_ptr<ProcessorFixture> fixture;
    ClipSelection selection;
};
} // namespace Tonvia::Test
