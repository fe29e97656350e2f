#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Tonvia::State
{
/** The kind of alteration a colour setting applies to the scale chords of a row. */
enum class ColourCategory : std::int32_t
{
    Extension = 0,
    Voicing = 1,
    Variation = 2,
    Substitution = 3,
    Inversion = 4,
    None = 6
};

/** Extended chords of the scale: stacked thirds (triads to 13ths), suspended chords, or one of three voicing sets. */
enum class ExtensionSubcategory : std::int32_t
{
    Triads,
    Sevenths,
    Ninths,
    Elevenths,
    Thirteenths,
    Suspended,
    SixthsAndSevenths,
    MinorSeventhsAndNinths,
    SuspendedFourthsSeventhsAndNinths
};

/** The scale triads inverted or drop-voiced, or one of three voicing sets. */
enum class InversionSubcategory : std::int32_t
{
    FirstInversion,
    SecondInversion,
    Drop2,
    Drop2And3,
    SeventhsInverted,
    OctavesAndInvertedThirds,
    TriadsInverted
};

/** A scale degree, counted from 0 (the tonic), whose chords of the scale make the row. */
enum class VariationSubcategory : std::int32_t
{
    Tonic,
    SuperTonic,
    Mediant,
    Subdominant,
    Dominant,
    Submediant,
    LeadingTone
};

/** Chords put in place of the scale triads: parallel, negative harmony, dominants, subdominants or a parallel mode. */
enum class SubstitutionSubcategory : std::int32_t
{
    Parallel,
    NegativeHarmony,
    Dominant,
    Subdominant,
    Dorian,
    Phrygian,
    Lydian,
    Mixolydian,
    Locrian
};

/** One of the content library's eight voicing sets of the scale chords. */
enum class VoicingSubcategory : std::int32_t
{
    Voicing1,
    Voicing2,
    Voicing3,
    Voicing4,
    Voicing5,
    Voicing6,
    Voicing7,
    OctavesAndThirds
};

/** How a row of scale chords is coloured: a category and the variant of it.

    A plain value, copied freely. The two fields are stored independently, so a setting read from a page
    state may pair a category with another category's subcategory or hold a value out of range; isValid
    tells such settings apart, and everything that looks a setting up in the tables checks it first.
*/
struct ColourSettings
{
    /** One enumeration per category, or no subcategory. Equal when the alternative and the value are;
        std::hash hashes both, so subcategories can key a hashed map. */
    using Subcategory = std::variant<ExtensionSubcategory, InversionSubcategory, VariationSubcategory, SubstitutionSubcategory,
                                     VoicingSubcategory, std::monostate>;

    /** The categories in stepping order. */
    static const std::vector<ColourCategory> categoryOrder;

    /** Each category's subcategories in stepping order (ascending values). */
    static const std::map<ColourCategory, std::vector<Subcategory>> subcategoryOrders;

    /** The voicing set of the content library behind each of the fourteen subcategories that take
        their chords from one. */
    static const std::unordered_map<Subcategory, int> voicingIndexMap;

    /** The display text of a subcategory ("EXT: 7ths"); "Colour" for none and for a value out of range. */
    static juce::String getSubcategoryName (const Subcategory& subcategory);

    /** True when the category is one of the five and the subcategory one of its own; false for the
        setting without colour and for any mismatched or out-of-range pair. */
    bool isValid() const;

    /** The subcategory's display text for a valid setting, "Colour" for any other. */
    juce::String getName() const;

    /** The following setting in stepping order; a setting off the order steps to Extension Triads, a
        subcategory foreign to its category to the category's first one. */
    ColourSettings next() const;

    /** The preceding setting in stepping order, with the same fallbacks as next. */
    ColourSettings prev() const;

    /** Writes the category and, unless there is none, the subcategory as properties whose names end in
        the index, and returns the tree. */
    juce::ValueTree serialize (juce::ValueTree tree, int index) const;

    /** Reads what serialize wrote under the index, values as stored; a missing category reads as none,
        a missing or unknown subcategory as no subcategory. */
    void deserialize (const juce::ValueTree& tree, int index);

    /** Equal when both fields are. */
    bool operator== (const ColourSettings& other) const = default;

    /** The kind of colour; none by default. */
    ColourCategory category = ColourCategory::None;

    /** The variant of it; none by default. */
    Subcategory subcategory = std::monostate {};
};
} // namespace Tonvia::State
