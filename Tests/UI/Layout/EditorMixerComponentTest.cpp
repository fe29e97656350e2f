/*
 * Exercises the pane that switches between the MIDI editor and the mixer, for three build
 * flavours. A test builds a Pane, which owns a processor and the component under test, sends mouse
 * releases at fixed points and then compares the edit mode parameter with the visibility of the
 * two child views. Mode 0 goes with the MIDI editor and mode 1 with the mixer. Where the final
 * value alone would not prove enough, a listener records the writes to the parameter in order.
 */
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "UI/Layout/EditorMixerComponent.h"

#include <gtest/gtest.h>

using Tonvia::Plugin::BuildFlavour;
using Tonvia::UI::Layout::ArrangeComponent;
using EditorMixerComponent = ArrangeComponent::EditorMixerWrapper::EditorMixerComponent;

namespace
{
constexpr auto editMode = "arrange_edit_mode";
// Both points lie on their tab's image: x 200 is within 187 to 291, y 50 within 0 to 101 and y 150
// within 101 to 202.
const juce::Point<float> midiEditorTab { 200.0f, 50.0f }, mixerTab { 200.0f, 150.0f };
const juce::Rectangle<int> midiEditorTabImage { 187, 0, 104, 101 }, mixerTabImage { 187, 101, 104, 101 };

// Every value the parameter is set to, in order.
struct EditModeWrites : ParameterManager::Listener
{
    // The listener is registered for this object's whole lifetime, so the manager must outlive it;
    // the tests declare it after the Pane for that reason.
    explicit EditModeWrites (ParameterManager& manager) : parameters (manager) { parameters.addParameterListener (editMode, this); }
    ~EditModeWrites() override { parameters.removeParameterListener (editMode, this); }
    void parameterChanged (const juce::String&, float value) override { values.push_back (value); }

    ParameterManager& parameters;
    std::vector<float> values;
};

struct Pane
{
    explicit Pane (BuildFlavour flavour) : host (flavour) { content.setBounds (0, 0, 1289, 400); }

    ParameterManager& parameters() { return host.processor->getParameterManager(); }
    float mode() { return parameters().getValue (editMode); }
    bool showsMidiEditor() { return content.findChildWithID ("midiEditor")->isVisible(); }
    bool showsMixer() { return content.findChildWithID ("mixerViewport")->isVisible(); }
    void release (juce::Point<float> position) { content.mouseUp (Tonvia::Test::mouseEventAt (content, position)); }

    // The tab images placed on the area, visible or not.
    int tabImagesIn (juce::Rectangle<int> area)
    {
        int count = 0;
        // Bounds must match exactly, and hidden images count too, so the result does not depend on
        // which tab is selected.
        for (auto* child : content.getChildren())
            if (dynamic_cast<juce::ImageComponent*> (child) != nullptr && child->getBounds() == area)
                ++count;
        return count;
    }

    // Declaration order matters: content is built from the processor and the three selections, so
    // it comes last and is destroyed first.
    Tonvia::Test::ProcessorFixture host;
    ArrangeComponent::TrackSelection selectedTrack;
    ArrangeComponent::ClipSelection selectedClips;
    ArrangeComponent::EditorMixerWrapper::NoteSelection selectedNotes;
    EditorMixerComponent content { *host.processor, &selectedTrack, &selectedClips, &selectedNotes };
};

TEST (EditorMixerComponentTest, TheTabsChooseTheViewOutsideTheControlBundle)
{
    for (const auto flavour : { BuildFlavour::Instrument, BuildFlavour::Audio })
    {
        Pane pane (flavour);
        EXPECT_EQ (pane.tabImagesIn (midiEditorTabImage), 2);
        EXPECT_EQ (pane.tabImagesIn (mixerTabImage), 2);
        ASSERT_EQ (pane.mode(), 1.0f) << "a fresh instance opens on the mixer";
        EXPECT_TRUE (pane.showsMixer());
        EXPECT_FALSE (pane.showsMidiEditor());

        pane.release (midiEditorTab);
        EXPECT_EQ (pane.mode(), 0.0f);
        EXPECT_TRUE (pane.showsMidiEditor());
        EXPECT_FALSE (pane.showsMixer());

        pane.release (mixerTab);
        EXPECT_EQ (pane.mode(), 1.0f);
        EXPECT_TRUE (pane.showsMixer());

        // Right of the hit rectangle, still on the image.
        pane.release ({ 288.0f, 50.0f });
        // The mode was already 1, so a release that did hit the MIDI editor tab would show up here
        // as 0.
        EXPECT_EQ (pane.mode(), 1.0f);
    }
}

TEST (EditorMixerComponentTest, TheControlBundleShowsOnlyTheMidiEditor)
{
    Pane pane (BuildFlavour::Control);
    EXPECT_EQ (pane.tabImagesIn (midiEditorTabImage), 2);
    EXPECT_EQ (pane.tabImagesIn (mixerTabImage), 0);
    EXPECT_EQ (pane.mode(), 0.0f) << "the fresh instance's mixer mode is set back";
    EXPECT_TRUE (pane.showsMidiEditor());
    EXPECT_FALSE (pane.showsMixer());

    // Attached after construction, so the write that set the mode back to 0 is not in the list.
    EditModeWrites writes (pane.parameters());
    pane.release (mixerTab);
    EXPECT_TRUE (writes.values.empty());
    EXPECT_FALSE (pane.showsMixer());

    pane.release (midiEditorTab);
    // The mode was 0 before this release, so the recorded 0 shows that the tab was hit, which the
    // mode alone could not.
    EXPECT_EQ (writes.values, (std::vector<float> { 0.0f }));
    EXPECT_TRUE (pane.showsMidiEditor());
}

TEST (EditorMixerComponentTest, ARestoredMixerModeShowsTheMidiEditorInTheControlBundle)
{
    Tonvia::Test::ProcessorFixture saved;
    saved.processor->getParameterManager().setValue (editMode, 1, true);
    const auto block = Tonvia::Test::ProcessorFixture::save (*saved.processor);

    Pane pane (BuildFlavour::Control);
    EditModeWrites writes (pane.parameters());
    Tonvia::Test::ProcessorFixture::restore (*pane.host.processor, block);

    // Finding a 1 proves that the restore reached the parameter; otherwise a final 0 could just be
    // the value from before. It also guarantees that the list is not empty when back() is called.
    const auto restored = std::find (writes.values.begin(), writes.values.end(), 1.0f);
    ASSERT_NE (restored, writes.values.end()) << "the restore writes the stored 1";
    EXPECT_EQ (writes.values.back(), 0.0f);
    EXPECT_EQ (pane.mode(), 0.0f);
    EXPECT_TRUE (pane.showsMidiEditor());
    EXPECT_FALSE (pane.showsMixer());
}
} // namespace
