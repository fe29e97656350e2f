/*
 * Keeps the fretboard's tuning, view and hand, and carries them to and from the state tree. The
 * setters ignore an equal value; otherwise they store first and notify second, so an observer that
 * reads the model back sees the new value. Loading goes through the same setters, so observers
 * hear just of the parts that differ.
 */
#include "State/FretboardModel.h"

#include "Data/FretboardTunings.h"
#include "Utilities/Constants.h"

namespace Tonvia::State
{
namespace
{
// These names are the saved format: renaming one makes existing states load that value's default.
const juce::Identifier tuningKey { "tuningUuid" };
const juce::Identifier viewKey { "viewId" };
const juce::Identifier handKey { "isLeftHanded" };

// A tuning that is missing, not 32 hex digits or null reads as the default tuning.
juce::Uuid readTuning (const juce::ValueTree& child)
{
    const auto text = child.getProperty (tuningKey).toString();
    const juce::Uuid tuning (text);

    // The text is checked as well as the parsed value, since a malformed string needn't parse to
    // null.
    if (text.length() != 32 || ! text.containsOnly ("0123456789abcdefABCDEF") || tuning.isNull())
        return Constants::INIT_TUNING_UUID;

    return tuning;
}
} // namespace

FretboardModel::FretboardModel() : tuningUuid (Constants::INIT_TUNING_UUID) {}

// An AsyncUpdater must not be destroyed with an update pending.
FretboardModel::~FretboardModel() { cancelPendingUpdate(); }

void FretboardModel::setFretboardTuningUuid (const juce::Uuid& tuning)
{
    if (tuning == tuningUuid)
        return;

    tuningUuid = tuning;
    tell ([&tuning] (Observer* observer) { observer->onFretboardTuningChanged (tuning); });
}

void FretboardModel::setFretboardViewId (int newViewId)
{
    if (newViewId == viewId)
        return;

    viewId = newViewId;
    tell ([newViewId] (Observer* observer) { observer->onFretboardViewIdChanged (newViewId); });
}

void FretboardModel::setLeftHanded (bool isLeftHanded)
{
    if (isLeftHanded == leftHanded)
        return;

    leftHanded = isLeftHanded;
    tell ([isLeftHanded] (Observer* observer) { observer->onLeftHandedChanged (isLeftHanded); });
}

int FretboardModel::getFretboardTuningId() const { return Data::FretboardTunings::findTuningId (tuningUuid); }

void FretboardModel::serialize (juce::ValueTree& tree) const
{
    auto child = tree.getOrCreateChildWithName (childIdentifier, nullptr);
    child.setProperty (tuningKey, tuningUuid.toString(), nullptr);
    child.setProperty (viewKey, viewId, nullptr);
    child.setProperty (handKey, leftHanded, nullptr);
}

void FretboardModel::deserialize (juce::ValueTree& tree)
{
    const auto child = tree.getChildWithName (childIdentifier);

    // Without the child the current values stay; they aren't reset to defaults.
    if (! child.isValid())
        return;

    setFretboardTuningUuid (readTuning (child));

    const auto view = child.getProperty (viewKey);
    // The value must be stored as an integer: the text "2" gives view 1.
    setFretboardViewId (view.isInt() || view.isInt64() ? static_cast<int> (view) : defaultViewId);

    const auto hand = child.getProperty (handKey);
    setLeftHanded (hand.isBool() || hand.isInt() ? static_cast<bool> (hand) : false);
}
} // namespace Tonvia::State
