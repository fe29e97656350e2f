/*
 * Lets the user pick a category and then a subcategory, and applies the pair as one colour setting
 * to the arrangement whose uid is in the pop-up's settings. On becoming visible it looks up that
 * arrangement's present setting and selects it in both menus. Choosing a category refreshes the
 * second menu, which is filled by getSubcategoryEntries; choosing a subcategory applies the
 * setting and hides the pop-up. The entries depend on selectedCategory, editsScaleChordSet and the
 * browsed scale, so these must be up to date before the second menu is refreshed.
 */
#include "UI/Layout/ColoursPopUpComponent.h"

#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "Plugin/PluginProcessor.h"
#include "UI/Layout/MenuColumns.h"

namespace Tonvia::UI::Layout
{
namespace
{
    using State::ColourSettings;

    // The position in this list is the category number used throughout: it indexes
    // subcategoryCounts, selects the case in subcategoryOf and is cast to State::ColourCategory.
    // All four must keep the same order.
    const juce::StringArray categoryNames { "Extensions", "Voicings", "Variations", "Substitutions", "Inversions" };
    // Per category row: the number of named subcategories (Variations follow the scale).
    constexpr int subcategoryCounts[] { 9, 8, 0, 9, 7 };

    // Gives a menu row the enum type that belongs to its category. The value is cast without a
    // range check, and an unknown category yields monostate.
    ColourSettings::Subcategory subcategoryOf (int category, int value)
    {
        switch (category)
        {
            case 0: return static_cast<State::ExtensionSubcategory> (value);
            case 1: return static_cast<State::VoicingSubcategory> (value);
            case 2: return static_cast<State::VariationSubcategory> (value);
            case 3: return static_cast<State::SubstitutionSubcategory> (value);
            case 4: return static_cast<State::InversionSubcategory> (value);
            default: return std::monostate {};
        }
    }

    // The reverse of subcategoryOf: the menu row of a stored subcategory, or -1 when it holds
    // monostate.
    int valueOf (const ColourSettings::Subcategory& subcategory)
    {
        return std::visit ([] (auto value)
                           {
                               if constexpr (std::is_same_v<decltype (value), std::monostate>)
                                   return -1;
                               else
                                   return static_cast<int> (value);
                           },
                           subcategory);
    }

    // The part of a name after its first colon, the following space kept.
    juce::String afterColon (const juce::String& name)
    {
        // Only the first colon counts, so "VAR: Tonic: C" becomes " Tonic: C". A name without a
        // colon gives an empty string.
        return name.fromFirstOccurrenceOf (":", false, true);
    }
} // namespace

ColoursPopUpComponent::ColoursPopUpComponent (Plugin::PluginAudioProcessor& processorToUse)
    : Components::PopUpComponent (processorToUse),
      processor (processorToUse),
      categoryMenu (processorToUse),
      subcategoryMenu (processorToUse)
{
    processor.getBrowseState().addListener (this);
    setWindowSize (800, 538);
    setTitleLabel ("Colors");
    addMenuColumn (*this, categoryColumn, categoryMenu);
    addMenuColumn (*this, subcategoryColumn, subcategoryMenu);

    categoryMenu.entriesProvider = [] { return categoryNames; };
    categoryMenu.onRowSelected = [this] (int row) { selectCategory (row); };
    subcategoryMenu.entriesProvider = [this] { return getSubcategoryEntries(); };
    subcategoryMenu.onRowSelected = [this] (int row) { selectSubcategory (row); };
    // Comes after the providers and callbacks are assigned, so that the menu has its source of
    // entries when it is told they changed.
    categoryMenu.menuEntriesChanged();
}

ColoursPopUpComponent::~ColoursPopUpComponent()
{
    processor.getBrowseState().removeListener (this);
}

// Builds the full name of a variation from a scale position counted from 0, for example 4 and "G"
// give "VAR: Dominant: G". Positions outside the seven prefixes give an empty string.
juce::String ColoursPopUpComponent::getVariationMenuEntry (int subcategory, const juce::String& noteName)
{
    static const char* prefixes[] { "VAR: Tonic: ", "VAR: Supertonic: ", "VAR: Mediant: ", "VAR: Subdominant: ",
                                    "VAR: Dominant: ", "VAR: Submediant: ", "VAR: Leading Tone: " };
    if (subcategory < 0 || subcategory >= static_cast<int> (std::size (prefixes)))
        return {};
    return prefixes[subcategory] + noteName;
}

juce::StringArray ColoursPopUpComponent::getSubcategoryEntries() const
{
    juce::StringArray entries;
    // The marker stays invalid until a first category has been chosen. It is not reset later, so
    // the range check is still needed for a row such as -1.
    if (! categoryMarker.isValid() || selectedCategory < 0 || selectedCategory >= categoryNames.size())
        return entries;

    if (selectedCategory == 2)
    {
        // Variations are listed one per note of the browsed scale, and none without a scale. A
        // note named with two spellings is cut at the slash, so "C#/Db" is shown as "C#".
        if (const auto scale = processor.getBrowseState().getScale())
        {
            const auto& notes = scale->getNotes();
            for (size_t position = 0; position < notes.size(); ++position)
            {
                const auto name = notes[position]->getName().upToFirstOccurrenceOf ("/", false, false);
                entries.add (afterColon (getVariationMenuEntry (static_cast<int> (position), name)));
            }
        }
        return entries;
    }

    // Substitutions have no entries while the main scale's chord set is being edited; they are
    // listed only for the other arrangements.
    if (selectedCategory == 3 && editsScaleChordSet)
        return entries;

    for (int value = 0; value < subcategoryCounts[selectedCategory]; ++value)
        entries.add (afterColon (ColourSettings::getSubcategoryName (subcategoryOf (selectedCategory, value))));
    return entries;
}

void ColoursPopUpComponent::selectCategory (int row)
{
    if (row >= 0 && row < categoryNames.size())
        categoryMarker = juce::ValueTree (categoryNames[row]);
    // Stored even when out of range, which makes getSubcategoryEntries return an empty list. It
    // must be set before the refresh below, since the provider reads it.
    selectedCategory = row;
    subcategoryMenu.menuEntriesChanged();
    resized();
}

void ColoursPopUpComponent::selectSubcategory (int row)
{
    selectedSubcategory = row;
    // Applies the choice before hiding. Hiding also triggers visibilityChanged, which returns at
    // once for an invisible pop-up.
    performSelectionAction();
    setVisible (false);
}

void ColoursPopUpComponent::performSelectionAction()
{
    // A uid of 0 means that no arrangement was given, so nothing is applied.
    const auto uid = settings.arrangementUid;
    if (selectedCategory < 0 || selectedCategory >= categoryNames.size() || uid == 0)
        return;

    const ColourSettings colour { static_cast<State::ColourCategory> (selectedCategory), subcategoryOf (selectedCategory, selectedSubcategory) };
    if (! colour.isValid())
        return;

    // The same manager call that the row combos use for their steps, here with a setting chosen
    // directly instead of a neighbour of the present one.
    if (const auto manager = processor.getCreateArrangementManager())
        manager->applyColourSettings (uid, colour);
}

void ColoursPopUpComponent::visibilityChanged()
{
    if (! isVisible())
        return;

    const auto uid = settings.arrangementUid;
    std::optional<ColourSettings> current;
    // The uid decides what is being edited: the main scale's chord set, whose setting is kept in
    // the Browse state, or one of the Colors rows, whose setting is kept in the Create state.
    const auto scaleChordSet = processor.getScaleChordSetArrangement();

    if (scaleChordSet != nullptr && scaleChordSet->getUid() == uid)
    {
        current = processor.getBrowseState().getMainScaleColourSettings();
        editsScaleChordSet = true;
    }
    else
    {
        editsScaleChordSet = false;
        // Stops at the first row whose arrangement has this uid. If none matches, current stays
        // empty and both menus are left as they were.
        if (const auto manager = processor.getCreateArrangementManager())
            for (int row = 0; row < 5 && ! current; ++row)
                if (const auto arrangement = manager->getColorsArrangement (row).lock(); arrangement != nullptr && arrangement->getUid() == uid)
                    current = processor.getCreateState().getColourSettings (row);
    }

    if (current)
    {
        // The category goes first because the subcategory row only has meaning within that
        // category's list.
        categoryMenu.setSelectedRow (static_cast<int> (current->category), true);
        selectedSubcategory = valueOf (current->subcategory);
        subcategoryMenu.setSelectedRow (selectedSubcategory, false);
    }

    repaint();
    resized();
}

void ColoursPopUpComponent::selectedScaleChanged (State::Browse::ScalePtr)
{
    // Needed for Variations, whose entries are made from the scale's notes; the other lists do not
    // depend on the scale.
    subcategoryMenu.menuEntriesChanged();
}

void ColoursPopUpComponent::paint (juce::Graphics& g)
{
    Components::PopUpComponent::paint (g);
}

void ColoursPopUpComponent::resized()
{
    // The base class goes first, and contentBounds is read after it. The category column takes the
    // left 256 pixels and the subcategories the rest.
    Components::PopUpComponent::resized();
    const auto content = contentBounds.toNearestInt();
    placeMenuColumn (categoryColumn, categoryMenu, content.withWidth (256));
    placeMenuColumn (subcategoryColumn, subcategoryMenu, content.withTrimmedLeft (256));
}
} // namespace Tonvia::UI::Layout
