/*
 * Keeps the selected chord set, scale, analysis, octave and colours, and tells listeners when one
 * of them other than the octave is set. Selections are stored as ids and looked up on request, so
 * a lookup can give null although an id is set. With the lock on, selecting a chord set also runs
 * the analyser and installs its result before the selection is announced. Restoring a state goes
 * through the same setters, so listeners hear it like a user's choice.
 */
#include "State/Browse.h"

#include "Data/TonviaData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Plugin/ParameterManager.h"
#include "State/StateHost.h"

namespace Tonvia::State
{
// These names are the keys in the saved state; after a rename, deserialize would no longer find
// values saved under the old one.
const juce::Identifier Browse::BrowseParametersIdentifier { "AdditionalBrowseParameters" };
const juce::Identifier Browse::SelectedChordSetIdentifier { "SelectedChordSetUuid" };
const juce::Identifier Browse::SelectedScaleIdentifier { "SelectedScaleUuid" };
const juce::Identifier Browse::MainScaleOctaveIdentifier { "MainScaleOctave" };

namespace
{
// Writing and reading must pass the same index for the colours to be found again.
constexpr int colourSettingsIndex = 1;
} // namespace

template <class Call>
void Browse::callListeners (Call&& call)
{
    // The framework's list calls the newest listener first; the track fillers, added first, must
    // have rebuilt their rows before the pages hear of a change. A listener removed during the
    // notification is skipped, one added during it waits for the next.
    const auto snapshot = listeners.getListeners();

    // The check compares pointers only, so a listener removed and destroyed by an earlier callback
    // is never dereferenced.
    for (auto* listener : snapshot)
        if (listeners.contains (listener))
            call (*listener);
}

// An id with only one UUID set counts as no selection.
bool isSelected (const MusicTheory::ScaleId& scaleId) noexcept
{
    return ! scaleId.getRootUuid().isNull() && ! scaleId.getTypeUuid().isNull();
}

int clampOctave (int octave) noexcept
{
    return juce::jlimit (0, 6, octave);
}

Browse::Browse (StateHost& stateHost) : host (stateHost) {}

Browse::~Browse()
{
    jassert (listeners.isEmpty());
}

bool Browse::isChordSetLocked() const
{
    return host.getParameterManager().getValue ("chord_set_lock") > 0.5f;
}

void Browse::setChordSet (const juce::Uuid& uuid)
{
    if (uuid.isNull())
        return;

    // Stored before the analysis, because getChordSet looks the set up by this member. If the
    // library lacks it, the analysis is skipped and listeners receive null.
    chordSet = uuid;

    if (isChordSetLocked())
        runChordSetAnalysis (getChordSet());

    callListeners ([this] (Listener& listener) { listener.chordSetChanged (getChordSet()); });
}

void Browse::runChordSetAnalysis (const ChordSetPtr& set)
{
    if (set == nullptr)
        return;

    analyser.setChords (set->getChords (3));
    analyser.run();
    // Passes false so that analysing a chord set leaves the selected scale alone.
    setNewAnalysis (analyser.getResults(), false);
}

void Browse::setNewAnalysis (AnalysisPtr results, bool selectFirstScale)
{
    // Keeps the previous analysis when there is nothing to install, and makes the front() calls
    // below valid.
    if (results == nullptr || results->empty())
        return;

    analysis = results;
    callListeners ([&results] (Listener& listener) { listener.scalesAnalysisChanged (results); });

    if (selectFirstScale && results->front().getScale() != nullptr)
        setSelectedScale (results->front().getScale()->getScaleId());
}

void Browse::setSelectedScale (const MusicTheory::ScaleId& id)
{
    if (! isSelected (id))
        return;

    scaleId = id;
    callListeners ([this] (Listener& listener) { listener.selectedScaleChanged (getScale()); });
}

Browse::ScalePtr Browse::getScale() const
{
    return isSelected (scaleId) ? MusicTheory::ScalesData::get().getScaleFromScaleId (scaleId) : nullptr;
}

Browse::ChordSetPtr Browse::getChordSet() const
{
    return chordSet.isNull() ? nullptr : host.getTonviaData().chordSets.getChordSet (chordSet);
}

void Browse::setMainScaleColourSettings (ColourSettings settings)
{
    mainScaleColourSettings = settings;
    callListeners ([settings] (Listener& listener) { listener.mainScaleColourSettingsChanged (settings); });
}

// An unset scale or chord set writes no property, and deserialize takes a missing one as nothing
// selected.
void Browse::serialize (juce::ValueTree& state) const
{
    auto child = state.getOrCreateChildWithName (BrowseParametersIdentifier, nullptr);

    if (isSelected (scaleId))
        child.setProperty (SelectedScaleIdentifier, scaleId.toString(), nullptr);

    if (! chordSet.isNull())
        child.setProperty (SelectedChordSetIdentifier, chordSet.toString(), nullptr);

    child.setProperty (MainScaleOctaveIdentifier, mainScaleOctave, nullptr);
    mainScaleColourSettings.serialize (child, colourSettingsIndex);
}

void Browse::deserialize (juce::ValueTree& state)
{
    const auto child = state.getChildWithName (BrowseParametersIdentifier);
    // Dropped before the chord set is restored, since with the lock on that step installs a fresh
    // analysis which must survive.
    analysis = nullptr;

    if (! child.isValid())
        return;

    // Assigned directly because setChordSet ignores a null UUID and so could not clear an earlier
    // selection.
    chordSet = child.hasProperty (SelectedChordSetIdentifier) ? juce::Uuid (child[SelectedChordSetIdentifier].toString()) : juce::Uuid::null();
    setChordSet (chordSet);

    if (child.hasProperty (SelectedScaleIdentifier))
    {
        scaleId = MusicTheory::ScaleId (child[SelectedScaleIdentifier].toString());
        setSelectedScale (scaleId);
    }
    else
    {
        scaleId = {};
    }

    // A state without an octave leaves the current one; a saved 9 is clamped to 6.
    if (child.hasProperty (MainScaleOctaveIdentifier))
        setMainScaleOctave (static_cast<int> (child[MainScaleOctaveIdentifier]));

    mainScaleColourSettings.deserialize (child, colourSettingsIndex);
    const auto settings = mainScaleColourSettings;
    // The settings were read straight into the member, bypassing the setter, so the listeners have
    // to be told here.
    callListeners ([settings] (Listener& listener) { listener.mainScaleColourSettingsChanged (settings); });
}
} // namespace Tonvia::State
