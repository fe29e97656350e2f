/*
 * Checks that a FretboardModel writes its defaults, tells observers only about real changes, and
 * restores from a ValueTree child. A recorder turns each notification into a string, so tests
 * compare what was heard and in which order. Restoring has two distinct cases: a state without the
 * model's child leaves the model alone, while a child that lacks keys, or holds an unreadable
 * tuning, brings back the defaults.
 */
#include "State/FretboardModel.h"

#include "Data/FretboardTunings.h"
#include "Sequencer/ScopedObserver.h"
#include "Utilities/Constants.h"

#include <gtest/gtest.h>

#include <vector>

using Tonvia::State::FretboardModel;

namespace
{
struct Recorder : public FretboardModel::Observer
{
    explicit Recorder (FretboardModel& model) : observation (*this, model) {}

    void onLeftHandedChanged (bool left) override { heard.push_back (left ? "left" : "right"); }
    void onFretboardTuningChanged (juce::Uuid tuning) override { heard.push_back ("tuning " + tuning.toString()); }
    void onFretboardViewIdChanged (int view) override { heard.push_back ("view " + juce::String (view)); }

    std::vector<juce::String> heard;
    // Declared after heard, so it is built once the vector exists and destroyed before it.
    Tonvia::Sequencer::ScopedObserver<Recorder, FretboardModel> observation;
};

// Builds a saved state whose child holds just the given properties. An empty set still creates the
// child, which loading treats differently from a state without one.
juce::ValueTree stateWith (const juce::NamedValueSet& properties)
{
    juce::ValueTree state ("tonvia3_state");
    juce::ValueTree child (FretboardModel::childIdentifier);
    for (const auto& property : properties)
        child.setProperty (property.name, property.value, nullptr);
    state.appendChild (child, nullptr);
    return state;
}

// A readable id that belongs to no tuning, so looking up its tuning id gives 0.
const juce::Uuid other { "0123456789abcdef0123456789abcdef" };
} // namespace

TEST (FretboardModel, AFreshModelWritesItsDefaults)
{
    FretboardModel model;
    juce::ValueTree state ("tonvia3_state");
    model.serialize (state);

    // The names are spelled out here, so renaming a saved key, which would cut off existing
    // states, makes this test fail.
    const auto child = state.getChildWithName ("FretboardModel");
    EXPECT_EQ (child["tuningUuid"].toString(), Tonvia::State::Constants::INIT_TUNING_UUID.toString());
    // Uuid::toString writes 32 hex digits without dashes; the dashed form would have 36
    // characters.
    EXPECT_EQ (child["tuningUuid"].toString().length(), 32);
    EXPECT_EQ (static_cast<int> (child["viewId"]), 1);
    EXPECT_FALSE (static_cast<bool> (child["isLeftHanded"]));

    // The numeric id is looked up among the loaded tunings, so they must be read first; 0 stands
    // for not found.
    Tonvia::Data::FretboardTunings::initFretboardTuningsFromJSON();
    EXPECT_NE (model.getFretboardTuningId(), 0);
}

TEST (FretboardModel, ObserversHearOnlyRealChanges)
{
    FretboardModel model;
    Recorder recorder (model);

    model.setFretboardTuningUuid (Tonvia::State::Constants::INIT_TUNING_UUID);
    model.setFretboardViewId (1);
    model.setLeftHanded (false);
    EXPECT_TRUE (recorder.heard.empty());

    model.setFretboardTuningUuid (other);
    model.setFretboardViewId (3);
    model.setLeftHanded (true);
    EXPECT_EQ (recorder.heard, (std::vector<juce::String> { "tuning " + other.toString(), "view 3", "left" }));
    EXPECT_EQ (model.getFretboardTuningId(), 0);
}

TEST (FretboardModel, RestoringAppliesOnlyWhatDiffers)
{
    FretboardModel model;
    Recorder recorder (model);

    // The view id equals the fresh model's 1, so only the tuning and the hand are announced.
    auto state = stateWith ({ { "tuningUuid", other.toString() }, { "viewId", 1 }, { "isLeftHanded", true } });
    model.deserialize (state);
    EXPECT_EQ (recorder.heard, (std::vector<juce::String> { "tuning " + other.toString(), "left" }));

    juce::ValueTree noChild ("tonvia3_state");
    model.deserialize (noChild);
    EXPECT_EQ (model.getFretboardTuningUuid(), other);
}

TEST (FretboardModel, MissingOrUnreadableKeysRestoreTheDefaults)
{
    // Three unusable tunings: no key at all, a short text, and a long one without a single hex
    // digit.
    for (const auto& tuning : { juce::var(), juce::var ("not a uuid"), juce::var ("zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz") })
    {
        // A new model moved off its defaults in each pass, so the defaults found afterwards can
        // only come from the restore.
        FretboardModel model;
        model.setFretboardTuningUuid (other);
        model.setFretboardViewId (4);
        model.setLeftHanded (true);

        auto state = stateWith ({});
        if (! tuning.isVoid())
            state.getChild (0).setProperty ("tuningUuid", tuning, nullptr);
        model.deserialize (state);

        EXPECT_EQ (model.getFretboardTuningUuid(), Tonvia::State::Constants::INIT_TUNING_UUID) << tuning.toString();
        EXPECT_EQ (model.getFretboardViewId(), 1);
        EXPECT_FALSE (model.isLeftHanded());
    }
}
