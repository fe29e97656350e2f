/*
 * Holds the Create page's selections in plain fields; most setters store the new value first and
 * then tell the observers. Scales are kept as ids and looked up in the catalogue on demand, so an
 * id can be set and its getter still return null. Saving writes part of the fields into one child
 * tree. Loading goes partly through the setters and partly straight into the fields, so an
 * observer called early in a load still sees the previous values of what is read later.
 */
#include "State/Create.h"

#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "State/Browse.h"
#include "State/StateHost.h"
#include "Utilities/Constants.h"

namespace Tonvia::State
{
// These strings are the keys of saved sessions: with one changed, a stored value would read as
// missing.
const juce::Identifier Create::CreateParametersIdentifier { "AdditionalCreateParameters" };
const juce::Identifier Create::SelectedScaleIdentifier { "SelectedScaleUuid" };
const juce::Identifier Create::SelectedDestinationScaleIdentifier { "SelectedDestinationScaleUuid" };
const juce::Identifier Create::SketchLabelsIdentifier { "SketchLabels" };
const juce::Identifier Create::ExploreScaleLockIdentifier { "ExploreScaleLock" };
const juce::Identifier Create::ExploreChordSetIdentifier { "ExploreChordSetUuid" };
const juce::Identifier Create::ColorsOctavesIdentifier { "ColorsOctaves" };
const juce::Identifier Create::ColorsVoicingsIdentifier { "ColorsVoicings" };
const juce::Identifier Create::ColourSettingsIdentifier { "ColourSettings" };

// Needs an entry for each row from 0 to numColorsRows - 1: the constructor reads it with at(),
// which throws on a missing key.
const std::map<int, ColourSettings> Create::k_defaultColourSettings {
    { 0, { ColourCategory::Extension, ExtensionSubcategory::Sevenths } },
    { 1, { ColourCategory::Voicing, VoicingSubcategory::Voicing1 } },
    { 2, { ColourCategory::Voicing, VoicingSubcategory::Voicing7 } },
    { 3, { ColourCategory::Inversion, InversionSubcategory::SeventhsInverted } },
    { 4, { ColourCategory::Inversion, InversionSubcategory::TriadsInverted } },
};

namespace
{
// Rows count from 0 and labels from 1, so row 0 is "Progression 1".
juce::String defaultSketchLabel (int row)
{
    return "Progression " + juce::String (row + 1);
}

// The number follows the prefix directly: row 3 of "ColorsOctaves" is stored under
// "ColorsOctaves3".
juce::Identifier rowKey (const juce::Identifier& prefix, int row)
{
    return prefix.toString() + juce::String (row);
}

Create::ScalePtr scaleFor (const MusicTheory::ScaleId& scaleId)
{
    return isSelected (scaleId) ? MusicTheory::ScalesData::get().getScaleFromScaleId (scaleId) : nullptr;
}
} // namespace

Create::Create (StateHost& stateHost) : host (stateHost)
{
    // The display texts stay empty here; getColorsVoicingString derives its result from these
    // settings, so the rows have names from the start.
    for (auto row = 0; row < numColorsRows; ++row)
        colourSettings[static_cast<size_t> (row)] = k_defaultColourSettings.at (row);

    for (auto row = 0; row < numSketchRows; ++row)
        sketchLabels.add (defaultSketchLabel (row));

    // The setter notifies, but nobody can have registered while the object is still being built.
    setExploreChordSetUuid (Constants::DEFAULT_EXPLORE_CHORD_SET_UUID);
}

Create::ScalePtr Create::getBrowseScale() const
{
    return host.getBrowseState().getScale();
}

// The fallback replaces a missing Browse scale; with a null fallback the observers receive the
// null itself.
void Create::notifySelectedScale (const ScalePtr& fallbackBrowseScale)
{
    notify<Observer> (
        [this, &fallbackBrowseScale] (Observer* observer)
        {
            // Read inside the callback: if one observer changes a scale, the next is given the new
            // one and not the value from the start of the round.
            auto browse = getBrowseScale();
            observer->selectedCO5ScaleChanged (getScale(), browse != nullptr ? browse : fallbackBrowseScale);
        });
}

void Create::notifyDestination()
{
    notify<Observer> ([this] (Observer* observer) { observer->selectedCO5DestinationScaleChanged (getDestinationScale(), getBrowseScale()); });
}

// Choosing the current scale again is not filtered out and notifies once more.
void Create::setSelectedScale (const MusicTheory::ScaleId& scaleId)
{
    if (! isSelected (scaleId))
        return;

    selectedScale = scaleId;
    notifySelectedScale (nullptr);
}

Create::ScalePtr Create::getKeyScale (const std::shared_ptr<MusicTheory::Note>& tonic, bool minor, bool flat)
{
    if (tonic == nullptr)
        return nullptr;

    // A tonic whose flat name is "Eb", with minor and flat set, looks up "Eb Minor scale".
    const auto name = (flat ? tonic->getFlatName() : tonic->getName()) + (minor ? " Minor scale" : " Major scale");
    const auto scale = MusicTheory::ScalesData::get().getScaleFromName (name);
    // A scale with an unset id could not be kept as a selection, so it counts as not found.
    return scale != nullptr && isSelected (scale->getScaleId()) ? scale : nullptr;
}

void Create::setSelectedCO5Scale (const std::shared_ptr<MusicTheory::Note>& tonic, bool minor, bool flat)
{
    if (const auto scale = getKeyScale (tonic, minor, flat))
    {
        selectedScale = scale->getScaleId();
        notifySelectedScale (MusicTheory::ScalesData::get().getScaleFromName ("C Major scale"));
    }
}

// An unset id keeps the earlier destination; a destination is cleared by loading a state that has
// none.
void Create::setSelectedDestinationScale (const MusicTheory::ScaleId& scaleId)
{
    if (! isSelected (scaleId))
        return;

    destinationScale = scaleId;
    notifyDestination();
}

void Create::setSelectedCO5DestinationScale (const MusicTheory::ScaleId& scaleId)
{
    setSelectedDestinationScale (scaleId);
}

void Create::setSelectedModPathwayPage (int page)
{
    // The page is not compared with the page count, so the two can be set in either order.
    if (page < 0)
        return;

    modPathwayPage = page;
    notify<Observer> ([page] (Observer* observer) { observer->selectedModPathwayPageChanged (page); });
}

void Create::setNumModPathwayPages (int count)
{
    if (count < 0)
        return;

    numModPathwayPages = count;
    notify<Observer> ([count] (Observer* observer) { observer->numModPathwayPagesChanged (count); });
}

void Create::setSelectedSecScaleIndex (int index)
{
    if (index < 0 || index > 6)
        return;

    secScaleIndex = index;
    notify<Observer> ([this, index] (Observer* observer) { observer->selectedSecScaleIndexChanged (getDestinationScale(), getBrowseScale(), index); });
}

void Create::setSelectedModalVoicing (int voicing)
{
    // A new object holds 3, so setting 3 first tells nobody.
    if (voicing == modalVoicing)
        return;

    modalVoicing = voicing;
    notify<Observer> ([voicing] (Observer* observer) { observer->modealInterchangeVoicingChanged (voicing); });
}

// Row 3 with value 1 stores nothing, yet the observers hear (3, 1), while getMediantsSelectedRow
// (3) goes on returning -1.
void Create::setMediantsSelectedRow (int row, int value)
{
    if (row >= 0 && row < static_cast<int> (mediantsSelectedRow.size()))
        mediantsSelectedRow[static_cast<size_t> (row)] = value;

    notify<Observer> ([row, value] (Observer* observer) { observer->mediantsSelectedRowChanged (row, value); });
}

void Create::setColorsVoicingString (int row, const juce::String& text)
{
    if (! isColorsRow (row))
        return;

    colorsVoicingStrings[static_cast<size_t> (row)] = text;
    // Holding the text by reference is enough because the notification finishes before the setter
    // returns.
    notify<Observer> ([row, &text] (Observer* observer) { observer->colorsVoicingStringChanged (row, text); });
}

void Create::setColourSettings (int row, ColourSettings settings)
{
    if (! isColorsRow (row))
        return;

    colourSettings[static_cast<size_t> (row)] = settings;
    // The name depends on the subcategory alone, so a setting whose category does not match is
    // still announced under its subcategory's name.
    const auto name = ColourSettings::getSubcategoryName (settings.subcategory);
    notify<Observer> ([row, &name] (Observer* observer) { observer->colorsVoicingStringChanged (row, name); });
}

// Must not skip an unchanged value: deserialize stores the id before calling this, and the default
// is set again after construction, so a test for equality would swallow both notifications.
void Create::setExploreChordSetUuid (const juce::Uuid& uuid)
{
    if (uuid.isNull())
        return;

    exploreChordSet = uuid;
    notify<Observer> ([&uuid] (Observer* observer) { observer->exploreChordSetChange (uuid); });
}

// A row out of range is ignored, whereas an octave out of range is clamped and stored.
void Create::setColorsOctave (int row, int octave)
{
    if (isColorsRow (row))
        colorsOctaves[static_cast<size_t> (row)] = clampOctave (octave);
}

void Create::setSketchLabel (int row, const juce::String& label)
{
    // Bounded by the list's own length: a loaded list can be longer than numSketchRows, but
    // readSketchLabels keeps it from being shorter.
    if (row >= 0 && row < sketchLabels.size())
        sketchLabels.set (row, label);
}

Create::ScalePtr Create::getScale() const
{
    return scaleFor (selectedScale);
}

Create::ScalePtr Create::getDestinationScale() const
{
    return scaleFor (destinationScale);
}

int Create::getMediantsSelectedRow (int row) const noexcept
{
    return row >= 0 && row < static_cast<int> (mediantsSelectedRow.size()) ? mediantsSelectedRow[static_cast<size_t> (row)] : -1;
}

int Create::getColorsOctave (int row) const noexcept
{
    return isColorsRow (row) ? colorsOctaves[static_cast<size_t> (row)] : 2;
}

ColourSettings Create::getColourSettings (int row) const
{
    return isColorsRow (row) ? colourSettings[static_cast<size_t> (row)] : ColourSettings {};
}

juce::String Create::getColorsVoicingString (int row) const
{
    return isColorsRow (row) ? ColourSettings::getSubcategoryName (colourSettings[static_cast<size_t> (row)].subcategory) : juce::String();
}

// The secondary degree, modal voicing, pathway pages, mediant selections and dynamic scale lock
// are not written, so a load leaves them as they are.
void Create::serialize (juce::ValueTree& state) const
{
    // No undo manager is passed here or below, so saving adds no undo step.
    auto child = state.getOrCreateChildWithName (CreateParametersIdentifier, nullptr);

    if (isSelected (selectedScale))
        child.setProperty (SelectedScaleIdentifier, selectedScale.toString(), nullptr);

    if (isSelected (destinationScale))
        child.setProperty (SelectedDestinationScaleIdentifier, destinationScale.toString(), nullptr);

    // Quoted, so that a label holding a comma survives the reload.
    juce::StringArray quoted;

    for (const auto& label : sketchLabels)
        quoted.add (label.quoted());

    // The labels A and "B, C" are stored as "A","B, C".
    child.setProperty (SketchLabelsIdentifier, quoted.joinIntoString (","), nullptr);
    child.setProperty (ExploreScaleLockIdentifier, exploreScaleLock, nullptr);
    child.setProperty (ExploreChordSetIdentifier, exploreChordSet.toString(), nullptr);

    for (auto row = 0; row < numColorsRows; ++row)
    {
        child.setProperty (rowKey (ColorsOctavesIdentifier, row), colorsOctaves[static_cast<size_t> (row)], nullptr);
        child.setProperty (rowKey (ColorsVoicingsIdentifier, row), colorsVoicingStrings[static_cast<size_t> (row)], nullptr);
        colourSettings[static_cast<size_t> (row)].serialize (child, row);
    }
}

// Three saved labels are completed with "Progression 4" to "Progression 7", and an empty text
// gives all seven defaults. Labels beyond the seventh are kept.
void Create::readSketchLabels (const juce::String& text)
{
    juce::StringArray labels;
    // Commas between double quotes do not split, and the tokens keep their quotes until the loop
    // below strips them.
    labels.addTokens (text, ",", "\"");

    for (auto& label : labels)
        label = label.unquoted();

    // A shorter list would leave rows that no rename reaches.
    for (auto row = labels.size(); row < numSketchRows; ++row)
        labels.add (defaultSketchLabel (row));

    sketchLabels = labels;
}

void Create::deserialize (juce::ValueTree& state)
{
    const auto child = state.getChildWithName (CreateParametersIdentifier);

    if (! child.isValid())
        return;

    // A state without a scale had none chosen (a new session's): the previous choice goes.
    selectedScale = MusicTheory::ScaleId (child[SelectedScaleIdentifier].toString());

    if (isSelected (selectedScale))
        notifySelectedScale (nullptr);

    // Read after the first notification, so an observer of that one that asks for the destination
    // still gets the previous one.
    destinationScale = MusicTheory::ScaleId (child[SelectedDestinationScaleIdentifier].toString());

    if (isSelected (destinationScale))
        notifyDestination();

    if (child.hasProperty (SketchLabelsIdentifier))
        readSketchLabels (child[SketchLabelsIdentifier].toString());

    if (child.hasProperty (ExploreScaleLockIdentifier))
        exploreScaleLock = static_cast<bool> (child[ExploreScaleLockIdentifier]);

    if (child.hasProperty (ExploreChordSetIdentifier))
    {
        // Stored directly first because the setter ignores a null id: a saved null thus replaces
        // the current set, without a notification.
        exploreChordSet = juce::Uuid (child[ExploreChordSetIdentifier].toString());
        setExploreChordSetUuid (exploreChordSet);
    }
    else
    {
        setExploreChordSetUuid (Constants::DEFAULT_EXPLORE_CHORD_SET_UUID);
    }

    for (auto row = 0; row < numColorsRows; ++row)
    {
        const auto octaveKey = rowKey (ColorsOctavesIdentifier, row);

        // A missing octave keeps the row's current one, unlike a missing scale, which clears the
        // selection.
        if (child.hasProperty (octaveKey))
            setColorsOctave (row, static_cast<int> (child[octaveKey]));

        setColorsVoicingString (row, child.getProperty (rowKey (ColorsVoicingsIdentifier, row), "Voicing").toString());
        // Goes straight into the field, mismatched pairs included; validity is tested where a
        // setting is used.
        colourSettings[static_cast<size_t> (row)].deserialize (child, row);
    }
}
} // namespace Tonvia::State
