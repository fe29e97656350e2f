#include "Plugin/PluginEditor.h"
#include "UI/Components/CornerResizer.h"
#include "UI/Layout/MainEditorComponent.h"
#include "Utilities/Constants.h"

#include "Support/MouseEvents.h"
#include "Support/OpenEditor.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace
{
using Tonvia::Plugin::PluginAudioProcessor;
using Tonvia::Test::OpenEditor;

Tonvia::UI::Components::CornerResizer* findCornerResizer (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* corner = dynamic_cast<Tonvia::UI::Components::CornerResizer*> (child))
            return corner;
    return nullptr;
}

// A user's session in a window on the display: resizing, undo and redo by key, a preset saved,
// the session changed and the preset loaded back, a damaged preset refused, the editor reopened.
TEST (EditorEndToEnd, AUserResizesUndoesAndGoesBackToASavedPreset)
{
    Tonvia::Test::ProcessorFixture fixture;
    auto& processor = *fixture.processor;
    auto& presets = processor.getPresetManager();
    auto& undoManager = processor.getUndoManager();
    auto& arrangement = *processor.getArrangement();
    auto& track = *arrangement.getMasterTrack();
    Tonvia::Test::RestoreCounter restores (processor);
    const juce::Identifier scaleId { Tonvia::Plugin::Constants::LOCAL_GUI_SCALE_ID };

    auto editor = std::make_unique<OpenEditor> (processor);
    ASSERT_NE (editor->get(), nullptr) << "the processor opens its own editor";
    editor->show();
    auto* peer = (*editor)->getPeer();
    ASSERT_NE (peer, nullptr);

    // The corner dragged up and left to three quarters of the design width.
    auto* corner = findCornerResizer (*editor->get());
    ASSERT_NE (corner, nullptr);
    const auto dx = static_cast<float> (969 - (*editor)->getWidth());
    const auto dy = static_cast<float> (641 - (*editor)->getHeight());
    Tonvia::Test::MouseDrag drag { *corner, { 6.0f, 6.0f } };
    drag.press();
    drag.to ({ 6.0f + dx / 2.0f, 6.0f + dy / 2.0f });
    drag.to ({ 6.0f + dx, 6.0f + dy });
    drag.release();
    EXPECT_EQ ((*editor)->getWidth(), 969);
    EXPECT_EQ ((*editor)->getHeight(), 641);
    EXPECT_DOUBLE_EQ (static_cast<double> (processor.getParameterManager().getAPVTS()->state[scaleId]), 0.75);

    // A chord clip in a named step goes with Ctrl-Z and comes back with Ctrl-Shift-Z.
    const auto clipsBefore = track.getNumClips();
    std::shared_ptr<Tonvia::Sequencer::Clip> clip;
    {
        const Tonvia::Sequencer::UndoManager::ScopedTransaction transaction (undoManager, "EditorEndToEnd::addChord");
        clip = fixture.addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    }
    ASSERT_EQ (track.getNumClips(), clipsBefore + 1);

    const auto command = juce::ModifierKeys::commandModifier;
    EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress ('z', command, 0)));
    EXPECT_EQ (track.getNumClips(), clipsBefore);
    EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress ('z', command | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (track.getNumClips(), clipsBefore + 1);

    // Saved as Warm in Pads, then the clip deleted.
    const auto warm = PluginAudioProcessor::getPresetRootDirectory().getChildFile ("Pads/Warm.t3p");
    ASSERT_TRUE (presets.savePreset (warm));
    EXPECT_TRUE (warm.existsAsFile());
    EXPECT_EQ (presets.getCurrentPreset().getPresetCategory().toString(), "Pads");
    EXPECT_EQ (presets.getCurrentPreset().getPresetName().toString(), "Warm");

    {
        const Tonvia::Sequencer::UndoManager::ScopedTransaction transaction (undoManager, "EditorEndToEnd::deleteClip");
        arrangement.deleteClip (clip->getUid(), Tonvia::Test::ProcessorFixture::userEdit);
    }
    ASSERT_EQ (track.getNumClips(), clipsBefore);

    // Loading Warm with the editor open brings the clip back; the editor shows the new models.
    ASSERT_TRUE (presets.loadPreset (presets.getCurrentPreset()));
    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (restores.restores, 1);
    auto& restoredTrack = *processor.getArrangement()->getMasterTrack();
    EXPECT_EQ (restoredTrack.getNumClips(), clipsBefore + 1);
    EXPECT_EQ (fixture.exportedNotesAt (0.0), (std::vector<int> { 60, 64, 67 }));
    EXPECT_EQ (presets.getCurrentPreset().getPresetFile(), warm);
    EXPECT_EQ (processor.getPopUpManager()->getPopUpComponents().getFirst()->getParentComponent(), &(*editor)->getMainComponent());

    // Warm cut in half is refused with its reason, and nothing changes.
    juce::MemoryBlock whole;
    ASSERT_TRUE (warm.loadFileAsData (whole));
    const auto broken = warm.getSiblingFile ("Broken.t3p");
    ASSERT_TRUE (broken.replaceWithData (whole.getData(), whole.getSize() / 2));
    const auto refused = presets.loadPreset (PresetManager::Preset (broken, "Pads"));
    EXPECT_FALSE (refused);
    EXPECT_EQ (refused.getErrorMessage(), "The preset \"Broken\" is damaged or is not a Tonvia 3 preset; nothing was loaded.");
    Tonvia::Test::drainPostedMessages();
    EXPECT_EQ (restores.restores, 1);
    EXPECT_EQ (processor.getArrangement()->getMasterTrack()->getNumClips(), clipsBefore + 1);
    EXPECT_EQ (presets.getCurrentPreset().getPresetFile(), warm);

    // Closed and opened again at the size it was left at.
    editor.reset();
    EXPECT_EQ (processor.getPopUpManager(), nullptr);
    OpenEditor reopened (processor);
    EXPECT_EQ (reopened->getWidth(), 969);
    EXPECT_EQ (reopened->getHeight(), 641);

    warm.deleteFile();
    broken.deleteFile();
}
} // namespace
