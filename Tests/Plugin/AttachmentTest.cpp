/*
 * Checks how attachments carry a value between a model or parameter manager, an observer and a
 * JUCE widget. RecordingObserver logs the reports, while BoundModel turns them into undoable
 * property changes, so the undo manager that a fixture shares out shows how reports group into
 * steps. The first tests drive dynamic attachments alone and in a multiple selection, the next go
 * through a ParameterManager and its threads, and the last bind sliders, buttons and combo boxes
 * and check both directions. Widget tests send their changes synchronously, so a result can be
 * read on the next line.
 */
#include "Plugin/ButtonAttachment.h"
#include "Plugin/ComboBoxAttachment.h"
#include "Plugin/DynamicAttachment.h"
#include "Plugin/MultiDynamicAttachment.h"
#include "Plugin/ParameterManagerAttachment.h"
#include "Plugin/SliderAttachment.h"
#include "Sequencer/Properties.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/UndoManager.h"

#include "Support/BareAudioProcessor.h"
#include "Support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
using ParamData = ParameterManager::ParamData;
using Tonvia::Sequencer::ActionContext;
using Tonvia::Sequencer::Properties;
using Tonvia::Sequencer::ScopedObserver;
using Tonvia::Sequencer::UndoManager;

// Logs what an attachment reports.
class RecordingObserver : public IAttachment::Observer
{
public:
    // Tests declare the attachment before its observer. Locals are destroyed in reverse order, so
    // the attachment is still there when the observation ends.
    explicit RecordingObserver (IAttachment& attachment) : observation (*this, attachment) {}

    // Both lists grow together, so the same index in values and steps belongs to one report.
    void onAttachmentParameterChanged (IAttachment&, float value, bool startsNewStep) override
    {
        values.push_back (value);
        steps.push_back (startsNewStep);
    }

    // Kept in a list of its own, so that an empty values list proves the float callback did not
    // run.
    void onAttachmentParameterBigValueChanged (IAttachment&, const std::array<uint8_t, 16>& value) override { bigValues.push_back (value); }

    // The slider test clears this list alone; from then on its indexes no longer match those of
    // steps.
    std::vector<float> values;
    std::vector<bool> steps;
    std::vector<std::array<uint8_t, 16>> bigValues;

private:
    // Declared last: the lists exist before the first report can arrive and are destroyed after
    // the observation has ended.
    ScopedObserver<RecordingObserver, IAttachment> observation;
};

// An undoable model behind an attachment, as a transform keeps one: every reported value becomes
// a recorded property change that begins a new undo step when the attachment says so.
class BoundModel : public IAttachment::Observer
{
public:
    // The attachment is held by a shared pointer because the multiple attachment and the widget
    // bindings are given one.
    BoundModel (UndoManager& undoManager, float initialValue)
        : properties (undoManager), attachment (std::make_shared<DynamicAttachment> (undoManager, ParamData())),
          observation (*this, *attachment)
    {
        // Set as an invisible action, so that a model's starting value does not count as something
        // to undo.
        properties.set ("depth", initialValue, Tonvia::Sequencer::InvisibleAction);
        // The observation is already active here. A notifying set would come back through
        // onAttachmentParameterChanged and record an undoable change.
        attachment->setValue (initialValue, false, true);
    }

    void onAttachmentParameterChanged (IAttachment&, float value, bool startsNewStep) override
    {
        // The attachment's flag becomes the last field of the context. In a drag the first value
        // begins the step and the later ones, reported with false, join it.
        properties.set ("depth", value, ActionContext { true, true, false, startsNewStep });
    }

    // The fallback of -1 is a value no test sets, so a missing property fails the comparison
    // instead of passing for a real depth.
    float depth() const { return properties.getOrDefault ("depth", -1.0f); }

    // Must be declared before the observation, whose callback writes into it.
    Properties properties;
    std::shared_ptr<DynamicAttachment> attachment;

private:
    // Last member, so it is destroyed first and no report can reach a model whose properties are
    // already gone.
    ScopedObserver<BoundModel, IAttachment> observation;
};

// GoogleTest builds a new fixture for each test, so no undo history passes from one test to
// another. As a fixture member, the undo manager also outlives the models and attachments that a
// test body creates.
class AttachmentTest : public testing::Test
{
protected:
    UndoManager undoManager { 30000, 30 };
};
} // namespace

TEST_F (AttachmentTest, ADragBeginsOneStepAndAClickIsOne)
{
    DynamicAttachment attachment (undoManager, ParamData());
    RecordingObserver observer (attachment);

    // Inside a gesture the first value begins a step and the others continue it: 0.1, 0.2 and 0.3
    // are reported with true, false, false.
    attachment.beginGesture();
    for (const auto value : { 0.1f, 0.2f, 0.3f })
        attachment.setValue (value, true, true);
    attachment.endGesture();

    // With no gesture open, these three values are reported with true, so each begins a step of
    // its own.
    attachment.setValueAsCompleteGesture (0.9f);
    attachment.setValue (0.4f, true, true);
    // Passes an int, which must reach observers through the same float callback, as 3.0.
    attachment.setValue (3, true, true);

    EXPECT_EQ (observer.steps, (std::vector<bool> { true, false, false, true, true, true }));
    EXPECT_EQ (observer.values, (std::vector<float> { 0.1f, 0.2f, 0.3f, 0.9f, 0.4f, 3.0f }));
    EXPECT_EQ (static_cast<float> (attachment.getParamData().value), 3.0f);

    // Without notification the value is stored but not reported: the log stays at six entries
    // while the attachment already reads 0.5.
    attachment.setValue (0.5f, false, true);
    EXPECT_EQ (observer.values.size(), 6u);
    EXPECT_EQ (static_cast<float> (attachment.getParamData().value), 0.5f);
}

TEST_F (AttachmentTest, BigValuesAreStoredApartFromTheFloat)
{
    ParamData description;
    description.type = ParamData::Big;
    // Sets byte 0 to 4 and the other fifteen bytes to zero, as the short initialisers below do.
    description.defaultBigValue = { 4 };
    DynamicAttachment attachment (undoManager, description);
    RecordingObserver observer (attachment);

    // The attachment takes the default from its description before anything is set.
    EXPECT_EQ (attachment.getParamData().bigValue, (std::array<uint8_t, 16> { 4 }));
    attachment.setValue (std::array<uint8_t, 16> { 7 }, true, true);
    // Repeats the current value to the observers, so 7 is logged twice: once for the set and once
    // for this call.
    attachment.sendInitialUpdate();

    EXPECT_TRUE (observer.values.empty());
    EXPECT_EQ (observer.bigValues, (std::vector<std::array<uint8_t, 16>> { { 7 }, { 7 } }));
}

TEST_F (AttachmentTest, InitialUpdateLeavesNoUndoStep)
{
    BoundModel model (undoManager, 0.2f);
    // A silent set makes the two sides differ, 0.6 in the attachment and 0.2 in the model, so the
    // initial update has something to carry over.
    model.attachment->setValue (0.6f, false, true);

    model.attachment->sendInitialUpdate();

    EXPECT_EQ (model.depth(), 0.6f);
    // The model took over 0.6 through its usual recorded change, yet there must be nothing to
    // undo; otherwise merely synchronising an observer would add a step to the user's history.
    EXPECT_FALSE (undoManager.canUndo());
}

TEST_F (AttachmentTest, MixedSelectionSetTogetherIsUndoneInOneStep)
{
    BoundModel first (undoManager, 0.5f), second (undoManager, 0.5f), third (undoManager, 0.7f);
    MultiDynamicAttachment multi (undoManager);
    // Registered before the members are added. The log later holds nothing but 0.6, so adding
    // members reports nothing.
    RecordingObserver observer (multi);

    for (auto* model : { &first, &second, &third })
        multi.addAttachment (model->attachment);

    // The members hold 0.5, 0.5 and 0.7. The selection is marked as mixed but still offers a
    // number, 0.5, to those who read it.
    EXPECT_FALSE (multi.getParamData().isConsistent);
    EXPECT_EQ (static_cast<float> (multi.getParamData().value), 0.5f);

    // One set reaches the three models but is reported once by the selection itself, not once per
    // member.
    multi.setValue (0.6f, true, true);

    EXPECT_TRUE (multi.getParamData().isConsistent);
    EXPECT_EQ (observer.values, std::vector<float> { 0.6f });

    for (auto* model : { &first, &second, &third })
        EXPECT_EQ (model->depth(), 0.6f);

    // The step carries the name of the method called on the selection; the next test gets
    // "setValueAsCompleteGesture" in the same way.
    EXPECT_EQ (undoManager.getUndoDescription(), "setValue");
    // A single undo gives each model its own old value back, 0.5, 0.5 and 0.7, rather than one
    // common value. That nothing is left to undo afterwards proves the three changes shared a
    // step.
    undoManager.undo();

    EXPECT_EQ (first.depth(), 0.5f);
    EXPECT_EQ (second.depth(), 0.5f);
    EXPECT_EQ (third.depth(), 0.7f);
    EXPECT_FALSE (undoManager.canUndo());
}

TEST_F (AttachmentTest, MultiOfEqualValuesIsConsistentAndSkipsDeadMembers)
{
    // Held by a pointer so that this model can be destroyed while the selection it joined is still
    // in use.
    auto first = std::make_unique<BoundModel> (undoManager, 0.3f);
    BoundModel second (undoManager, 0.3f);
    MultiDynamicAttachment multi (undoManager);
    multi.addAttachment (first->attachment);
    multi.addAttachment (second.attachment);

    EXPECT_TRUE (multi.getParamData().isConsistent);

    // The selection must pass over the member that has gone and still write to the second one.
    first.reset();
    multi.setValueAsCompleteGesture (0.8f);

    EXPECT_EQ (second.depth(), 0.8f);
    EXPECT_EQ (undoManager.getUndoDescription(), "setValueAsCompleteGesture");
    undoManager.undo();
    EXPECT_EQ (second.depth(), 0.3f);
}

TEST_F (AttachmentTest, NaNMemberMakesTheSelectionMixed)
{
    BoundModel first (undoManager, 0.3f), second (undoManager, 0.3f);
    // Set silently, so the NaN stays in the attachment and does not reach the model's properties.
    // Two members at 0.3 would be consistent, but NaN compares unequal to 0.3, as it does to every
    // number.
    second.attachment->setValue (std::numeric_limits<float>::quiet_NaN(), false, true);
    MultiDynamicAttachment multi (undoManager);
    multi.addAttachment (first.attachment);
    multi.addAttachment (second.attachment);

    EXPECT_FALSE (multi.getParamData().isConsistent);
}

//==============================================================================
namespace
{
// Provides a real manager with one parameter hidden from the host and one the host sees, so that
// attachments and widgets can be bound by identifier.
class ParameterAttachmentTest : public testing::Test
{
protected:
    ParameterAttachmentTest()
    {
        ParamData hidden;
        hidden.paramID = "hidden";
        hidden.isHostParameter = false;
        hidden.defaultValue = 0.25f;

        ParamData choice;
        choice.paramID = "choice";
        choice.type = ParamData::Choice;
        // No range is given. The manager works it out from the choices, here 0 to 2, so values and
        // item indexes agree.
        choice.choices = { "One", "Two", "Three" };

        manager.addParams ({ hidden, choice }, processor, "tonvia3_state", nullptr);
    }

    // Declared before the manager that is given a reference to it, and so destroyed after it.
    Tonvia::Test::BareAudioProcessor processor;
    ParameterManager manager;
};
} // namespace

TEST_F (ParameterAttachmentTest, MessageThreadChangesArriveAtOnce)
{
    ParameterManagerAttachment attachment (manager, "hidden");
    RecordingObserver observer (attachment);

    attachment.sendInitialUpdate();
    // The second argument is false, yet 0.5 is reported. A DynamicAttachment stays silent in that
    // case, but here the change comes back from the manager, which tells its listeners regardless.
    attachment.setValue (0.5f, false, true);

    EXPECT_EQ (observer.values, (std::vector<float> { 0.25f, 0.5f }));
    EXPECT_EQ (observer.steps, (std::vector<bool> { true, true }));
    EXPECT_EQ (static_cast<float> (attachment.getParamData().value), 0.5f);
}

TEST_F (ParameterAttachmentTest, ThreadWorkerChangesArriveLaterWithTheLastValue)
{
    ParameterManagerAttachment attachment (manager, "hidden");
    RecordingObserver observer (attachment);

    std::thread worker ([this]
                        {
                            for (const auto value : { 0.1f, 0.2f, 0.3f })
                                manager.setValueFloat ("hidden", value, true);
                        });
    // Joining first makes sure the three values are set. The log is still empty because changes
    // from another thread wait for the message loop, which has not run yet.
    worker.join();
    EXPECT_TRUE (observer.values.empty());

    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return ! observer.values.empty(); }));
    // The three changes arrive as one report with the latest value; 0.1 and 0.2 are not reported.
    EXPECT_EQ (observer.values, std::vector<float> { 0.3f });
}

TEST_F (ParameterAttachmentTest, UnknownIdentifierIsHarmless)
{
    ParameterManagerAttachment attachment (manager, "unknown");
    RecordingObserver observer (attachment);

    // Has no parameter to write to and reports nothing. The one logged value, 0.0, comes from the
    // initial update, since the manager answers 0 for an unknown identifier.
    attachment.setValueAsCompleteGesture (1.0f);
    attachment.sendInitialUpdate();

    EXPECT_EQ (observer.values, std::vector<float> { 0.0f });
    EXPECT_EQ (attachment.getParamData().paramID, "");
}

//==============================================================================
TEST_F (AttachmentTest, SliderTakesRangeTextsAndDefaultAndDoesNotEcho)
{
    ParamData cutoff;
    // The mapping is logarithmic, so the middle of the slider is the geometric mean of the ends:
    // the square root of 20 x 20000, about 632.456.
    cutoff.range = ParamData::generateFrequencyRange (20.0f, 20000.0f, 0.0f, 1.0f);
    cutoff.defaultValue = 20000.0f;
    // The label is appended as it stands, so it has to bring its own space: "12.0" becomes "12.0
    // Hz".
    cutoff.label = " Hz";
    const auto attachment = std::make_shared<DynamicAttachment> (undoManager, cutoff);
    // Differs from the default of 20000, so the slider's first position shows whether the binding
    // reads the current value.
    attachment->setValue (1000.0f, false, true);
    RecordingObserver observer (*attachment);

    juce::Slider slider;
    {
        // The inner scope ends the binding while slider and attachment live on, which lets the
        // last lines check that they are disconnected.
        SliderAttachment binding (attachment, slider);

        EXPECT_NEAR (slider.getValue(), 1000.0, 0.01);
        EXPECT_NEAR (slider.valueToProportionOfLength (632.456), 0.5, 1.0e-4);
        EXPECT_EQ (slider.getTextFromValue (12.0), "12.0 Hz");
        EXPECT_EQ (slider.getValueFromText ("440"), 440.0);
        EXPECT_EQ (slider.getDoubleClickReturnValue(), 20000.0);

        // Drops what binding itself reported, so that the counts below start at the slider's
        // movement.
        observer.values.clear();
        slider.setValue (500.0, juce::sendNotificationSync);
        EXPECT_NEAR (attachment->getParamData().value, 500.0f, 0.01f);
        ASSERT_EQ (observer.values.size(), 1u);
        EXPECT_NEAR (observer.values[0], 500.0f, 0.01f);

        // Accounts for the second entry in the log. If the slider sent its new position back,
        // there would be a third.
        attachment->setValue (2000.0f, true, true);
        EXPECT_NEAR (slider.getValue(), 2000.0, 0.01);
        EXPECT_EQ (observer.values.size(), 2u);
    }

    slider.setValue (700.0, juce::sendNotificationSync); // no longer bound
    EXPECT_EQ (attachment->getParamData().value, 2000.0f);
}

TEST_F (AttachmentTest, SliderShowsChoiceAndBoolTexts)
{
    ParamData choice;
    choice.type = ParamData::Choice;
    choice.choices = { "Off", "Velocity", "Timing" };
    // Start, end, interval and skew. There is no manager here to derive a range from the choices,
    // so it is written out.
    choice.range = { 0.0f, 2.0f, 1.0f, 1.0f };

    ParamData flag;
    flag.type = ParamData::Bool;

    juce::Slider choiceSlider, flagSlider;
    SliderAttachment choiceBinding (std::make_shared<DynamicAttachment> (undoManager, choice), choiceSlider);
    SliderAttachment flagBinding (std::make_shared<DynamicAttachment> (undoManager, flag), flagSlider);

    EXPECT_EQ (choiceSlider.getTextFromValue (1.0), "Velocity");
    // Names are matched without regard to case, and the result is the item's index, 2.
    EXPECT_EQ (choiceSlider.getValueFromText ("timing"), 2.0);
    EXPECT_EQ (flagSlider.getTextFromValue (1.0), "On");
    EXPECT_EQ (flagSlider.getValueFromText ("y"), 1.0);
}

TEST_F (AttachmentTest, ButtonClickIsACompleteGesture)
{
    const auto attachment = std::make_shared<DynamicAttachment> (undoManager, ParamData());
    RecordingObserver observer (*attachment);
    juce::ToggleButton button;
    ButtonAttachment binding (attachment, button);

    button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (observer.values.back(), 1.0f);
    EXPECT_TRUE (observer.steps.back());

    attachment->setValue (0.2f, true, true);
    // 0.2 shows as off although it is not zero; the click before it sent exactly 1.
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (observer.values.size(), 3u); // initial, click, set: no echo of the set
}

TEST_F (AttachmentTest, ComboBoxSelectsByIndexAndByBigValue)
{
    ParamData pattern;
    pattern.type = ParamData::Big;
    pattern.choices = { "Up", "Down", "Up/Down" };

    // Key i carries the integer i, so the order of the table matches the order of the items and a
    // key can be turned into an item index.
    for (auto i = 0; i < pattern.choices.size(); ++i)
        pattern.bigChoices.insert ({ pattern.intToValueBig (i), pattern.choices[i] });

    const auto attachment = std::make_shared<DynamicAttachment> (undoManager, pattern);
    juce::ComboBox box;
    ComboBoxAttachment binding (attachment, box);

    EXPECT_EQ (box.getNumItems(), 3);
    EXPECT_EQ (box.getSelectedItemIndex(), 0);

    attachment->setValue (pattern.intToValueBig (2), true, true);
    EXPECT_EQ (box.getSelectedItemIndex(), 2);

    // 9 is in no table entry, so the box shows no selection rather than keeping an item that no
    // longer applies.
    attachment->setValue (pattern.intToValueBig (9), true, true);
    EXPECT_EQ (box.getSelectedItemIndex(), -1);

    // A float selects by index even for a big parameter. The next two values, -1 and NaN, are no
    // index, and unlike an unknown key they leave the selection as it was.
    attachment->setValue (1.0f, true, true);
    EXPECT_EQ (box.getSelectedItemIndex(), 1);
    attachment->setValue (-1.0f, true, true);
    EXPECT_EQ (box.getSelectedItemIndex(), 1);
    attachment->setValue (std::numeric_limits<float>::quiet_NaN(), true, true);
    EXPECT_EQ (box.getSelectedItemIndex(), 1);
}

TEST_F (AttachmentTest, ComboBoxSendsTheValueAtTheItemsProportion)
{
    ParamData octave;
    octave.choices = { "Low", "Middle", "High" };
    // The items spread evenly from start to end. Item 1 of 3 lies at 1 / 2 of the way, so it sends
    // 2 + 0.5 x 4 = 4.
    octave.range = { 2.0f, 6.0f, 0.0f, 1.0f };

    ParamData single;
    single.choices = { "Only" };
    // One item leaves no distance to divide by, since the count less one is 0. It has to send the
    // start of the range, 3.
    single.range = { 3.0f, 5.0f, 0.0f, 1.0f };
    // A combo box notifies only when its selection changes, so choosing item 0 below needs a box
    // that does not show it already.
    single.defaultValue = -1.0f; // selects nothing at first

    const auto three = std::make_shared<DynamicAttachment> (undoManager, octave);
    const auto one = std::make_shared<DynamicAttachment> (undoManager, single);
    RecordingObserver threeObserver (*three), oneObserver (*one);
    juce::ComboBox threeBox, oneBox;
    ComboBoxAttachment threeBinding (three, threeBox), oneBinding (one, oneBox);

    threeBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    oneBox.setSelectedItemIndex (0, juce::sendNotificationSync);

    EXPECT_EQ (threeObserver.values.back(), 4.0f);
    EXPECT_EQ (oneObserver.values.back(), 3.0f);
}

TEST_F (ParameterAttachmentTest, WidgetsBindByIdentifier)
{
    juce::ComboBox box;
    juce::ToggleButton button;
    ComboBoxAttachment boxBinding (manager, "choice", box);
    ButtonAttachment buttonBinding (manager, "hidden", button);

    box.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (manager.getValue ("choice"), 2.0f);

    // Set on the message thread, so the button follows within this call and no messages need
    // pumping.
    manager.setValueFloat ("hidden", 1.0f, true);
    EXPECT_TRUE (button.getToggleState());
}
