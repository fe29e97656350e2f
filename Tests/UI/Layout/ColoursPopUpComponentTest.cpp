/*
 * Tests the pop-up that picks a colour setting for a Colors row or for the scale chord set. A test
 * opens it for an arrangement uid, presses a category, which fills the subcategory menu, and then
 * chooses a subcategory, which applies the setting and closes the pop-up. The arrangement decides
 * where the setting is read from and stored, and also which entries are offered. Each test builds
 * its own processor and pop-up, so no choice carries over.
 */
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Arrangement.h"
#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "UI/Layout/ColoursPopUpComponent.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using State::ColourCategory;
using State::ColourSettings;
using Tonvia::Test::ProcessorFixture;

// The order of the members matters: host is declared first because the pop-up is built from its
// processor, and it is therefore destroyed after the pop-up.
struct ColoursFixture
{
    ColoursFixture() { popUp->setBounds (0, 0, 1292, 855); }

    unsigned int colorsRowUid (int row) const
    {
        return host.processor->getCreateArrangementManager()->getColorsArrangement (row).lock()->getUid();
    }

    unsigned int scaleChordSetUid() const { return host.processor->getScaleChordSetArrangement()->getUid(); }

    // Hiding first makes every call a real change from hidden to visible, even if the pop-up is
    // already open. The settings are handed over before it shows, so that it opens for the right
    // arrangement.
    void openFor (unsigned int arrangementUid)
    {
        Components::PopupSettings settings;
        settings.arrangementUid = arrangementUid;
        popUp->setVisible (false);
        popUp->setSettings (settings);
        popUp->setVisible (true);
    }

    // Aims at the middle of a row for rows 44 pixels high: row 0 is hit at y 22 and row 3 at 22 +
    // 132 = 154.
    static void press (Components::PopUpMenuComponent& menu, int row)
    {
        menu.mouseDown (Tonvia::Test::mouseEventAt (menu, { 100.0f, 22.0f + 44.0f * static_cast<float> (row) }));
    }

    // Takes the first scale in the catalogue with that many notes. FAIL returns from this helper
    // only, so the calling test would carry on with the old scale, though it is marked as failed.
    void selectScaleWithNotes (size_t count)
    {
        for (const auto& scale : MusicTheory::ScalesData::get().getScales())
            if (scale->getNotes().size() == count)
            {
                host.processor->getBrowseState().setSelectedScale (scale->getScaleId());
                return;
            }
        FAIL() << "no scale of " << count << " notes";
    }

    ProcessorFixture host;
    std::unique_ptr<ColoursPopUpComponent> popUp = std::make_unique<ColoursPopUpComponent> (*host.processor);
};

TEST (ColoursPopUpComponentTest, TheScaleChordSetOffersNoSubstitutions)
{
    ColoursFixture fixture;
    fixture.openFor (fixture.colorsRowUid (0));
    // The same category row is pressed for both arrangements, so the difference between nine
    // entries and none comes from the arrangement alone.
    ColoursFixture::press (fixture.popUp->getCategoryMenu(), 3);
    EXPECT_EQ (fixture.popUp->getSubcategoryEntries().size(), 9) << "a Colors row has them";

    fixture.openFor (fixture.scaleChordSetUid());
    ColoursFixture::press (fixture.popUp->getCategoryMenu(), 3);
    EXPECT_TRUE (fixture.popUp->getSubcategoryEntries().isEmpty());
    Tonvia::Test::renderComponent (*fixture.popUp, "colours_popup_scale_substitutions");
}

TEST (ColoursPopUpComponentTest, OpeningSelectsTheRowsSetting)
{
    ColoursFixture fixture;
    // The setting is stored before opening, as it is the opening that must turn it into selected
    // rows: 4 for Inversion and 2 for Drop 2.
    fixture.host.processor->getCreateState().setColourSettings (3, { ColourCategory::Inversion, State::InversionSubcategory::Drop2 });
    fixture.openFor (fixture.colorsRowUid (3));

    EXPECT_EQ (fixture.popUp->getCategoryMenu().getSelectedRow(), 4);
    EXPECT_EQ (fixture.popUp->getSubcategoryMenu().getSelectedRow(), 2);
    EXPECT_EQ (fixture.popUp->getSubcategoryEntries()[2], " Drop 2");
    Tonvia::Test::renderComponent (*fixture.popUp, "colours_popup_inversions");
}

TEST (ColoursPopUpComponentTest, VariationRowsFollowTheScaleAndADegreePastTheSeventhAppliesNothing)
{
    ColoursFixture fixture;
    fixture.selectScaleWithNotes (7);
    fixture.openFor (fixture.scaleChordSetUid());
    ColoursFixture::press (fixture.popUp->getCategoryMenu(), 2);
    const auto sevenNotes = fixture.popUp->getSubcategoryEntries();
    ASSERT_EQ (sevenNotes.size(), 7);
    // Keeps the first spelling of a name with two, so "C#/Db" would become "C#". A name without a
    // slash is left whole.
    const auto tonic = fixture.host.processor->getBrowseState().getScale()->getNotes().front()->getName().upToFirstOccurrenceOf ("/", false, false);
    EXPECT_EQ (sevenNotes[0], " Tonic: " + tonic);
    EXPECT_TRUE (sevenNotes[6].startsWith (" Leading Tone: "));
    Tonvia::Test::renderComponent (*fixture.popUp, "colours_popup_variations");

    // A scale change while open renames the rows (the menu follows too).
    fixture.selectScaleWithNotes (5);
    // The pop-up was not reopened, so the drop from seven entries to five comes from the scale
    // change itself.
    EXPECT_EQ (fixture.popUp->getSubcategoryEntries().size(), 5);
    EXPECT_EQ (fixture.popUp->getSubcategoryMenu().getNumMenuEntries(), 5);

    // The catalogue has no scale of more than seven notes; a row past the seventh would be empty
    // and hold a value no generator knows.
    EXPECT_EQ (ColoursPopUpComponent::getVariationMenuEntry (7, "C"), "");
    // The full entry starts with "VAR:", while the list shown in the menu keeps only what follows
    // it, which is why the entries above begin with a space.
    EXPECT_EQ (ColoursPopUpComponent::getVariationMenuEntry (6, "B"), "VAR: Leading Tone: B");
    const auto before = fixture.host.processor->getBrowseState().getMainScaleColourSettings();
    // Row 7 is the eighth, past the last degree with a name. Choosing it still closes the pop-up,
    // but the stored setting must stay as it was.
    fixture.popUp->getSubcategoryMenu().setSelectedRow (7, true);
    EXPECT_FALSE (fixture.popUp->isVisible());
    EXPECT_EQ (fixture.host.processor->getBrowseState().getMainScaleColourSettings(), before);
}

TEST (ColoursPopUpComponentTest, ChoosingASubcategoryAppliesItInItsCategorysVariantAndCloses)
{
    struct Case
    {
        int category, row;
        ColourSettings expected;
    };
    // There is one case per category, and each row is the zero-based place of the expected value
    // in its menu. Category 2 with row 4, for example, is the fifth degree, Dominant.
    for (const auto& [category, row, expected] : {
             Case { 0, 1, { ColourCategory::Extension, State::ExtensionSubcategory::Sevenths } },
             Case { 1, 7, { ColourCategory::Voicing, State::VoicingSubcategory::OctavesAndThirds } },
             Case { 2, 4, { ColourCategory::Variation, State::VariationSubcategory::Dominant } },
             Case { 3, 1, { ColourCategory::Substitution, State::SubstitutionSubcategory::NegativeHarmony } },
             Case { 4, 6, { ColourCategory::Inversion, State::InversionSubcategory::TriadsInverted } },
         })
    {
        // A new fixture for each case keeps a setting stored by one case from satisfying the next.
        ColoursFixture fixture;
        // Seven notes are needed for the Variation case, since that menu has one row per note of
        // the scale.
        fixture.selectScaleWithNotes (7);
        fixture.openFor (fixture.colorsRowUid (1));
        ColoursFixture::press (fixture.popUp->getCategoryMenu(), category);
        EXPECT_TRUE (fixture.popUp->isVisible()) << "a category choice leaves it open";
        ColoursFixture::press (fixture.popUp->getSubcategoryMenu(), row);

        EXPECT_FALSE (fixture.popUp->isVisible());
        const auto stored = fixture.host.processor->getCreateState().getColourSettings (1);
        EXPECT_EQ (stored, expected) << category;
        // Compares which alternative the variant holds, so that a value of the same number from
        // another category's enum is not accepted.
        EXPECT_EQ (stored.subcategory.index(), expected.subcategory.index()) << category;
    }
}
} // namespace
} // namespace Tonvia::UI::Layout
