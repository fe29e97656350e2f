/*
 * Tests the value type that pairs a colour category with a subcategory held in a variant. Stepping
 * forwards or backwards walks one ring through the valid pairs, and invalid pairs re-enter it at a
 * defined place. The same pair is used to look up display names and voicing set numbers, and it is
 * stored in a value tree under numbered properties. Reading keeps odd stored values instead of
 * repairing them, so validity is a separate question that callers ask of the result.
 */
#include "State/ColourSettings.h"

#include <gtest/gtest.h>

namespace Tonvia::State
{
namespace
{
    // Lists the pairs in stepping order, category by category. The position in this list also
    // serves as the storage index in the round trip test.
    std::vector<ColourSettings> everySetting()
    {
        std::vector<ColourSettings> result;

        for (const auto category : ColourSettings::categoryOrder)
            for (const auto& subcategory : ColourSettings::subcategoryOrders.at (category))
                result.push_back ({ category, subcategory });

        return result;
    }

    // These sit at the joints of the ring: the first and last Extension entries, the first Voicing
    // entry, and the last Inversion entry, from which a step forwards returns to Triads.
    const ColourSettings triads { ColourCategory::Extension, ExtensionSubcategory::Triads };
    const ColourSettings suspendedSevenths { ColourCategory::Extension, ExtensionSubcategory::SuspendedFourthsSeventhsAndNinths };
    const ColourSettings voicing1 { ColourCategory::Voicing, VoicingSubcategory::Voicing1 };
    const ColourSettings triadsInverted { ColourCategory::Inversion, InversionSubcategory::TriadsInverted };
    // Value initialisation gives the state without a colour, whose subcategory is the empty
    // alternative of the variant.
    const ColourSettings noColour {};
} // namespace

TEST (ColourSettings, FortyStepsEitherWayComeBackToEverySetting)
{
    const auto settings = everySetting();
    ASSERT_EQ (settings.size(), 40u);

    for (const auto& start : settings)
    {
        auto forwards = start, backwards = start;

        for (int step = 0; step < 40; ++step)
        {
            forwards = forwards.next();
            backwards = backwards.prev();
            EXPECT_TRUE (forwards.isValid());
            // Equality is required at the fortieth step and forbidden before it. A ring that
            // closed early, for instance after 20 steps, would fail at step 19.
            EXPECT_EQ (forwards == start, step == 39) << start.getName() << " step " << step;
        }

        EXPECT_EQ (backwards, start) << start.getName();
        // The backward walk is compared with its start only at the end, so this shows that each
        // backward step undoes the forward one.
        EXPECT_EQ (start.next().prev(), start) << start.getName();
    }
}

TEST (ColourSettings, StepsCrossCategoriesAndFallBackToTheFirstSubcategory)
{
    struct Case
    {
        ColourSettings from, next, prev;
    };

    // The category is known but the subcategory belongs to another one, so both directions land on
    // the first entry of the category, here Tonic.
    const ColourSettings variationWithSubstitution { ColourCategory::Variation, SubstitutionSubcategory::Lydian };
    const ColourSettings tonic { ColourCategory::Variation, VariationSubcategory::Tonic };
    // The cast produces a value past the end of the Voicing list while the variant still holds the
    // matching type.
    const ColourSettings outOfRange { ColourCategory::Voicing, static_cast<VoicingSubcategory> (8) };

    // An unknown or absent category has no list of its own and restarts at Triads, the first entry
    // of the whole ring. In these invalid cases next and prev give the same answer, because there
    // is no position to step from.
    for (const auto& [from, next, prev] : { Case { suspendedSevenths, voicing1, { ColourCategory::Extension, ExtensionSubcategory::MinorSeventhsAndNinths } },
                                            Case { triadsInverted, triads, { ColourCategory::Inversion, InversionSubcategory::OctavesAndInvertedThirds } },
                                            Case { triads, { ColourCategory::Extension, ExtensionSubcategory::Sevenths }, triadsInverted },
                                            Case { voicing1, { ColourCategory::Voicing, VoicingSubcategory::Voicing2 }, suspendedSevenths },
                                            Case { noColour, triads, triads },
                                            Case { { static_cast<ColourCategory> (5), std::monostate {} }, triads, triads },
                                            Case { variationWithSubstitution, tonic, tonic },
                                            Case { outOfRange, voicing1, voicing1 } })
    {
        EXPECT_EQ (from.next(), next) << from.getName();
        EXPECT_EQ (from.prev(), prev) << from.getName();
    }
}

TEST (ColourSettings, NamesEverySubcategoryAndCallsEverythingElseColour)
{
    using S = ColourSettings::Subcategory;

    // The element type is spelled out because the entries hold different enum types, from which a
    // bare braced list could not deduce a common one. The prefix comes from the type of the
    // subcategory, as no category is passed in.
    for (const auto& [subcategory, name] : std::initializer_list<std::pair<S, const char*>> {
             { ExtensionSubcategory::Triads, "EXT: Triads" },
             { ExtensionSubcategory::SuspendedFourthsSeventhsAndNinths, "EXT: Suspended 4ths, 7ths & 9ths" },
             { VoicingSubcategory::Voicing7, "VOI: Voicing 7" },
             { VoicingSubcategory::OctavesAndThirds, "VOI: Octaves & 3rds" },
             { VariationSubcategory::SuperTonic, "VAR: SuperTonic" },
             { VariationSubcategory::LeadingTone, "VAR: Leading Tone" },
             { SubstitutionSubcategory::NegativeHarmony, "SUB: Negative Harmony" },
             { SubstitutionSubcategory::Locrian, "SUB: Locrian" },
             { InversionSubcategory::Drop2And3, "INV: Drop 2 & 3" },
             { InversionSubcategory::OctavesAndInvertedThirds, "INV: Octaves & Inverted 3rds" },
             { std::monostate {}, "Colour" },
             { static_cast<InversionSubcategory> (7), "Colour" },
             { static_cast<ExtensionSubcategory> (-1), "Colour" } })
        EXPECT_EQ (ColourSettings::getSubcategoryName (subcategory), name);

    // A category paired with another's subcategory is no setting either, whatever the subcategory is called.
    const ColourSettings mismatched { ColourCategory::Variation, SubstitutionSubcategory::Dorian };
    EXPECT_FALSE (mismatched.isValid());
    // The subcategory alone would be named "SUB: Dorian", so the full name has to depend on the
    // pair being valid.
    EXPECT_EQ (mismatched.getName(), "Colour");
    EXPECT_FALSE (noColour.isValid());
    EXPECT_EQ (ColourSettings ({ ColourCategory::Substitution, SubstitutionSubcategory::Dorian }).getName(), "SUB: Dorian");
}

TEST (ColourSettings, VoicingSetTableHoldsTheFourteenVoicingSubcategories)
{
    // A sample of the table: the seven plain voicings take sets 0 to 6, and the sets from 7 to 13
    // are spread over Extension, Voicing and Inversion entries.
    const std::map<juce::String, int> expected { { "VOI: Voicing 1", 0 },        { "VOI: Voicing 7", 6 },
                                                 { "EXT: 6ths & 7ths", 7 },      { "INV: 7ths Inverted", 8 },
                                                 { "EXT: Minor 7ths & 9ths", 9 }, { "VOI: Octaves & 3rds", 10 },
                                                 { "INV: Octaves & Inverted 3rds", 11 }, { "EXT: Suspended 4ths, 7ths & 9ths", 12 },
                                                 { "INV: Triads Inverted", 13 } };
    EXPECT_EQ (ColourSettings::voicingIndexMap.size(), 14u);

    for (const auto& [name, set] : expected)
    {
        // The map is keyed by subcategory, so finding an entry by its display name takes a linear
        // search.
        const auto found = std::find_if (ColourSettings::voicingIndexMap.begin(), ColourSettings::voicingIndexMap.end(),
                                         [&] (const auto& entry) { return ColourSettings::getSubcategoryName (entry.first) == name; });
        // Has to be fatal, since the next check dereferences the iterator.
        ASSERT_NE (found, ColourSettings::voicingIndexMap.end()) << name;
        EXPECT_EQ (found->second, set) << name;
    }

    // Equal values of different alternatives are different keys.
    EXPECT_EQ (ColourSettings::voicingIndexMap.count (ExtensionSubcategory::Triads), 0u);
    EXPECT_EQ (ColourSettings::voicingIndexMap.count (VoicingSubcategory::Voicing1), 1u);
}

TEST (ColourSettings, RoundTripsThroughAValueTreeUnderItsIndex)
{
    // One tree holds all the settings side by side, because the index is appended to each property
    // name.
    juce::ValueTree tree ("Page");

    for (int index = 0; index < 40; ++index)
        everySetting()[static_cast<size_t> (index)].serialize (tree, index);

    // An empty subcategory writes its category number but no type name, and the missing type is
    // what marks it as empty when read back.
    noColour.serialize (tree, 40);
    EXPECT_EQ (tree.getProperty ("ColourSettings::Category40"), juce::var (6));
    EXPECT_FALSE (tree.hasProperty ("ColourSettings::SubcategoryType40"));
    EXPECT_EQ (tree.getProperty ("ColourSettings::SubcategoryType3"), juce::var ("Extension"));
    EXPECT_EQ (tree.getProperty ("ColourSettings::Subcategory3"), juce::var (3));

    for (int index = 0; index <= 40; ++index)
    {
        // Starts from a valid colour, so that index 40 passes only if reading replaces the old
        // value with the empty one.
        ColourSettings read { ColourCategory::Inversion, InversionSubcategory::Drop2 };
        read.deserialize (tree, index);
        EXPECT_EQ (read, index < 40 ? everySetting()[static_cast<size_t> (index)] : noColour) << index;
    }

    ColourSettings missing { ColourCategory::Inversion, InversionSubcategory::Drop2 };
    // Absent properties reset the object too, instead of leaving its earlier setting in place.
    missing.deserialize (juce::ValueTree ("Empty"), 1);
    EXPECT_EQ (missing, noColour);
}

TEST (ColourSettings, ReadsStoredValuesAsTheyStandAndTheCheckRejectsThem)
{
    juce::ValueTree tree ("Page");
    // Category 2 is Variation while the type names Inversion. Both are kept, which gives a
    // mismatched pair.
    tree.setProperty ("ColourSettings::Category0", 2, nullptr);
    tree.setProperty ("ColourSettings::SubcategoryType0", "Inversion", nullptr);
    tree.setProperty ("ColourSettings::Subcategory0", 3, nullptr);
    // The type fits category 1, Voicing, but 12 is beyond its list and is stored in the enum
    // unchanged.
    tree.setProperty ("ColourSettings::Category1", 1, nullptr);
    tree.setProperty ("ColourSettings::SubcategoryType1", "Voicing", nullptr);
    tree.setProperty ("ColourSettings::Subcategory1", 12, nullptr);
    // An unknown type name leaves the subcategory empty, so the number 1 stored beside it is
    // ignored.
    tree.setProperty ("ColourSettings::Category2", 3, nullptr);
    tree.setProperty ("ColourSettings::SubcategoryType2", "Modal", nullptr);
    tree.setProperty ("ColourSettings::Subcategory2", 1, nullptr);
    // Without a type name the number cannot be assigned to an enum, so only the category,
    // Inversion, survives.
    tree.setProperty ("ColourSettings::Category3", 4, nullptr);
    tree.setProperty ("ColourSettings::Subcategory3", 1, nullptr);

    ColourSettings pair, outOfRange, unknownType, typeMissing;
    pair.deserialize (tree, 0);
    outOfRange.deserialize (tree, 1);
    unknownType.deserialize (tree, 2);
    typeMissing.deserialize (tree, 3);

    EXPECT_EQ (pair, ColourSettings ({ ColourCategory::Variation, InversionSubcategory::Drop2And3 }));
    EXPECT_EQ (outOfRange, ColourSettings ({ ColourCategory::Voicing, static_cast<VoicingSubcategory> (12) }));
    EXPECT_EQ (unknownType, ColourSettings ({ ColourCategory::Substitution, std::monostate {} }));
    EXPECT_EQ (typeMissing, ColourSettings ({ ColourCategory::Inversion, std::monostate {} }));

    for (const auto& read : { pair, outOfRange, unknownType, typeMissing })
    {
        // Since reading accepts all four, this check is what tells them apart from usable
        // settings.
        EXPECT_FALSE (read.isValid());
        EXPECT_EQ (read.getName(), "Colour");
    }
}
} // namespace Tonvia::State
