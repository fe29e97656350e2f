/*
 * Drives the choice of an Explore chord set and of the scale its chords follow. A combo arrow or
 * menu result records the chosen set in current and writes its uuid to the Create state;
 * exploreChordSetChange then brings the combos into line and selects the first clip of the new
 * set. A selected or playing clip leads to updateDynamicScale, which analyses its chord and shows
 * the resulting scale. Changes of the two scale parameters end in handleAsyncUpdate, which
 * compares them with the last applied values before calling the arrangement manager. Without a
 * manager, the combos stay unfilled and the lock, transpose buttons and rings are left out.
 */
#include "UI/Layout/ExploreComponent.h"

#include "Analysis/Analyse.h"
#include "MusicTheory/Scale.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Chord.h"
#include "State/CreateArrangementManager.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"
#include "UI/Layout/ViewLabel.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Images = Assets::Images;

// These IDs must match the parameter manager's own. Each serves to register the listener, bind the
// toggle, filter notices and read the value, so a change here reaches all of those uses.
const juce::String dynamicScaleParameter { "explore_dynamic_scale_lock" };
const juce::String scaleLockParameter { "explore_scale_lock" };

/** The index of `step` places from `index` in a list of `size`, wrapping at both ends. */
int wrapIndex (int index, int step, int size)
{
    // C++ gives % the sign of the left operand, so the inner remainder can be negative. Stepping
    // -1 from index 0 in a list of 5 gives -1, then -1 + 5 = 4, and the outer % leaves 4. Stepping
    // 1 from index 4 gives 0, then 5, which the outer % folds back to 0. The size must not be
    // zero, so callers rule out empty lists first.
    return ((index + step) % size + size) % size;
}
} // namespace

ExploreComponent::ExploreComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse),
      clipSelection (selection),
      createObservation (*this, processorToUse.getCreateState()),
      genreCombo (false, true),
      moodCombo (false, true),
      dynamicScaleToggle (Components::IconButton::makeIconSet (Images::power_off_icon_png, Images::power_off_icon_pngSize, Images::power_on_icon_png,
                                                               Images::power_on_icon_pngSize, 12, 12)),
      scaleDisplay (false, false),
      linkToggle (processorToUse, Bind::Zone::CreateExplore),
      scaleLockToggle (Components::IconButton::makeIconSet (Images::lock_off_icon_png, Images::lock_off_icon_pngSize, Images::lock_on_icon_png,
                                                            Images::lock_on_icon_pngSize, 50, 50)),
      minusButton (Components::IconButton::makeIconSet (Images::minus_off_icon_png, Images::minus_off_icon_pngSize, Images::minus_on_icon_png,
                                                        Images::minus_on_icon_pngSize, 24, 24)),
      plusButton (Components::IconButton::makeIconSet (Images::plus_off_icon_png, Images::plus_off_icon_pngSize, Images::plus_on_icon_png,
                                                       Images::plus_on_icon_pngSize, 24, 24)),
      engineObservation (*this, processorToUse.getLivePlaybackEngine())
{
    auto& parameters = processor.getParameterManager();
    parameters.addParameterListener (dynamicScaleParameter, this);
    parameters.addParameterListener (scaleLockParameter, this);

    addViewLabel (*this, darkSideLabel, "Dark Side");
    addViewLabel (*this, lightSideLabel, "Light Side");
    for (auto* side : { &darkSideLabel, &lightSideLabel })
    {
        side->setColour (juce::Label::textColourId, Stylesheet::Colours::LabelDefault.withAlpha (0.45f));
        // Hidden until mouseEnter reports the pointer on the rings.
        side->setVisible (false);
    }

    decoration.setImage (juce::ImageCache::getFromMemory (Images::explore_lines_png, Images::explore_lines_pngSize));
    addAndMakeVisible (decoration);

    addViewLabel (*this, genreLabel, "Genre");
    genreCombo.setTooltip (Tooltips::ExploreGenre);
    addAndMakeVisible (genreCombo);
    addViewLabel (*this, moodLabel, "Mood");
    moodCombo.setTooltip (Tooltips::ExploreMood);
    addAndMakeVisible (moodCombo);
    dynamicScaleToggle.setTooltip (Tooltips::ExploreDynScale);
    addAndMakeVisible (dynamicScaleToggle);
    addViewLabel (*this, dynamicScaleLabel, "Dynamic Scale");
    // Browse may have no scale yet, so a default name fills the display. This sets only the text;
    // updateDynamicScale replaces it once a chord has been analysed.
    const auto browseScale = processor.getBrowse().getScale();
    scaleDisplay.setText (browseScale != nullptr ? browseScale->getName() : juce::String ("C Major"));
    addAndMakeVisible (scaleDisplay);
    // Built here rather than in the initialiser list because it needs the parameter manager. The
    // attachment members are declared after the toggles they refer to, so they are destroyed
    // before them.
    dynamicScaleAttachment.emplace (parameters, dynamicScaleParameter, dynamicScaleToggle);
    linkToggle.setTooltip (Tooltips::ExploreBind);
    addAndMakeVisible (linkToggle);

    const auto manager = processor.getCreateArrangementManager();

    // Everything in this block works on the Explore arrangement through the manager. With no
    // manager the toggle, buttons and combos get no handlers, and trackView stays null, which is
    // why other methods test it.
    if (manager != nullptr)
    {
        scaleLockToggle.setTooltip (Tooltips::ExploreLock);
        addAndMakeVisible (scaleLockToggle);
        scaleLockAttachment.emplace (parameters, scaleLockParameter, scaleLockToggle);
        addViewLabel (*this, semiLabel, "Semi");
        semiLabel.setJustificationType (juce::Justification::centredLeft);
        for (auto* button : { &minusButton, &plusButton })
        {
            button->setTooltip (Tooltips::ExploreTranspose);
            addAndMakeVisible (*button);
        }

        // Must run before the texts are filled in and before showChordSet, since both look up the
        // lists it builds.
        setupCombos();

        // Only the two texts are filled in here. Neither current nor the Create state is touched,
        // so opening the page does not choose a set by itself.
        if (! genres.isEmpty())
        {
            genreCombo.setText (genres[0]);
            // The operator[] finds an existing entry, because setupCombos adds a genre and its
            // first set together.
            const auto& sets = chordSetsByGenre[genres[0]];
            moodCombo.setText (sets.empty() ? juce::String() : getMoodName (sets.front().mood));
        }

        genreCombo.onClick = [this]
        {
            // The menu is asynchronous, so the page can be deleted while it is open. The
            // SafePointer turns null in that case and the result is dropped; capturing a plain
            // this would leave a dangling pointer.
            createGenreMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&genreCombo),
                                             [page = juce::Component::SafePointer<ExploreComponent> (this)] (int result)
                                             {
                                                 if (page != nullptr)
                                                     page->handleGenreMenuResult (result);
                                             });
        };
        genreCombo.onPrevious = [this] { stepGenre (-1); };
        genreCombo.onNext = [this] { stepGenre (1); };
        moodCombo.onClick = [this]
        {
            createMoodMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&moodCombo),
                                            [page = juce::Component::SafePointer<ExploreComponent> (this)] (int result)
                                            {
                                                if (page != nullptr)
                                                    page->handleMoodMenuResult (result);
                                            });
        };
        moodCombo.onPrevious = [this] { stepMood (-1); };
        moodCombo.onNext = [this] { stepMood (1); };
        minusButton.onClick = [this] { transpose (-1); };
        plusButton.onClick = [this] { transpose (1); };

        // Only shown: selecting its first chord here would take the editor's selection from the
        // Main Track each time the editor opens.
        if (const auto uuid = processor.getCreateState().getExploreChordSetUuid(); ! uuid.isNull())
            showChordSet (uuid);

        if (const auto arrangement = getExploreArrangement())
        {
            trackView = std::make_unique<Components::ExploreTrackViewComponent> (processor, arrangement->getMasterTrack(), clipSelection);
            addAndMakeVisible (*trackView);
            // Passing true also delivers events from the rings' child components, so mouseEnter
            // and mouseExit have to check where an event came from.
            trackView->addMouseListener (this, true);
        }

        // Created after the stored set is shown. The page works without a selection, but then only
        // playback leads to updateDynamicScale.
        if (clipSelection != nullptr)
            selectionObservation = std::make_unique<Sequencer::ScopedObserver<ExploreComponent, ClipSelection>> (*this, *clipSelection);
    }

    resized();
}

ExploreComponent::~ExploreComponent()
{
    // The listeners go before cancelPendingUpdate, because a parameter notice arriving after the
    // cancel could queue a new update for an object being destroyed.
    auto& parameters = processor.getParameterManager();
    parameters.removeParameterListener (dynamicScaleParameter, this);
    parameters.removeParameterListener (scaleLockParameter, this);
    cancelPendingUpdate();

    // The body of the destructor runs before members are destroyed, so trackView is still valid
    // here.
    if (trackView != nullptr)
        trackView->removeMouseListener (this);
}

std::shared_ptr<Sequencer::Arrangement> ExploreComponent::getExploreArrangement() const
{
    const auto manager = processor.getCreateArrangementManager();
    // The manager hands out a weak reference. Locking it keeps the arrangement alive while the
    // caller holds the result, and gives null if it is gone, so each caller checks.
    return manager != nullptr ? manager->getExploreArrangement().lock() : nullptr;
}

void ExploreComponent::setOffset (int newOffset)
{
    offset = newOffset;
    // A new offset leaves the component's size unchanged, so JUCE would not call resized by
    // itself.
    resized();
}

//==============================================================================
void ExploreComponent::setupCombos()
{
    // Both lists are rebuilt together so that every name in genres has a key in the map. The array
    // keeps catalogue order, which the menu and arrows follow, while the map sorts its keys.
    genres.clear();
    chordSetsByGenre.clear();

    for (const auto& set : processor.getTonviaData().chordSets.getCatalogue().exploreChordSets)
    {
        genres.addIfNotAlreadyThere (set->entryCategory);
        chordSetsByGenre[set->entryCategory].push_back ({ set->uuid, moodFromString (set->type), set->entryCategory });
    }
}

int ExploreComponent::moodFromString (const juce::String& text)
{
    const auto lower = text.toLowerCase();
    // An unknown or empty type counts as Neutral, so the set stays reachable instead of being
    // dropped.
    return lower == "bright" ? 0 : (lower == "dark" ? 1 : 2);
}

juce::String ExploreComponent::getMoodName (int mood)
{
    static const juce::StringArray names { "Bright", "Dark", "Neutral" };
    // A juce::StringArray returns an empty string for an index out of range, so an odd mood is
    // harmless here.
    return names[mood];
}

juce::PopupMenu ExploreComponent::createGenreMenu() const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());

    // Item IDs start at 1 because PopupMenu reports 0 when it is dismissed without a choice.
    for (int index = 0; index < genres.size(); ++index)
        menu.addItem (index + 1, genres[index]);

    return menu;
}

void ExploreComponent::handleGenreMenuResult (int result)
{
    // Rejects the 0 of a dismissed menu and keeps result - 1 inside the list: with 4 genres,
    // results 1 to 4 map to indices 0 to 3.
    if (result > 0 && result <= genres.size())
        applyGenre (genres[result - 1]);
}

juce::PopupMenu ExploreComponent::createMoodMenu()
{
    juce::PopupMenu menu;

    for (int mood = 0; mood < 3; ++mood)
        menu.addItem (mood + 1, getMoodName (mood));

    return menu;
}

void ExploreComponent::handleMoodMenuResult (int result)
{
    // Uses find rather than operator[], which would add an empty entry for an unknown genre.
    const auto found = chordSetsByGenre.find (current.genre);

    if (current.genre.isEmpty() || found == chordSetsByGenre.end())
        return;

    // Item k is the mood k - 1, whatever the order of the genre's sets.
    const auto& sets = found->second;
    // A dismissed menu gives 0 and so looks for mood -1, which no set has. Result 2 looks for mood
    // 1, Dark; if the genre has no Dark set, nothing changes. With several sets of one mood, the
    // first in catalogue order is taken.
    const auto set = std::find_if (sets.begin(), sets.end(), [result] (const ChordSetInfo& candidate) { return candidate.mood == result - 1; });

    if (set == sets.end())
        return;

    current.uuid = set->uuid;
    current.mood = set->mood;
    moodCombo.setText (getMoodName (set->mood));

    if (! set->uuid.isNull())
        processor.getCreateState().setExploreChordSetUuid (set->uuid);
}

void ExploreComponent::stepGenre (int direction)
{
    // The position comes from the text on show. It is -1 when that text is not a known genre, and
    // the arrows then do nothing.
    const auto index = genres.indexOf (genreCombo.getText());

    if (genres.isEmpty() || index < 0)
        return;

    const auto& genre = genres[wrapIndex (index, direction, genres.size())];
    genreCombo.setText (genre);
    applyGenre (genre);
}

// Steps through the genre's sets in catalogue order, not through the three moods. For a genre
// holding Dark then Bright, the next arrow on Dark gives Bright, and on Bright wraps to Dark.
void ExploreComponent::stepMood (int direction)
{
    const auto found = chordSetsByGenre.find (current.genre);

    if (current.genre.isEmpty() || found == chordSetsByGenre.end() || found->second.empty())
        return;

    const auto& sets = found->second;
    const auto match = std::find_if (sets.begin(), sets.end(), [this] (const ChordSetInfo& set) { return getMoodName (set.mood) == moodCombo.getText(); });

    if (match == sets.end())
        return;

    // The sum is done in int because a step of -1 from position 0 must go negative for wrapIndex;
    // the result is never negative, so the cast back to size_t is sound.
    const auto& set = sets[static_cast<size_t> (wrapIndex (static_cast<int> (match - sets.begin()), direction, static_cast<int> (sets.size())))];
    current.uuid = set.uuid;
    current.mood = set.mood;
    moodCombo.setText (getMoodName (set.mood));

    if (! set.uuid.isNull())
        processor.getCreateState().setExploreChordSetUuid (set.uuid);
}

void ExploreComponent::applyGenre (const juce::String& genre)
{
    const auto found = chordSetsByGenre.find (genre);

    if (found == chordSetsByGenre.end() || found->second.empty())
        return;

    // A new genre starts at its first set, whatever mood was shown before. The genre combo's text
    // is not set here: stepGenre sets it beforehand, and showChordSet sets it when the state
    // reports the new set.
    current = found->second.front();
    moodCombo.setText (getMoodName (current.mood));

    if (! current.uuid.isNull())
        processor.getCreateState().setExploreChordSetUuid (current.uuid);
}

bool ExploreComponent::showChordSet (const juce::Uuid& uuid)
{
    // Searches by uuid across all genres, since the caller knows only the set. If it is not in the
    // catalogue, the combos and current keep their values and the result is false.
    for (const auto& [genre, sets] : chordSetsByGenre)
    {
        for (const auto& set : sets)
        {
            if (set.uuid != uuid)
                continue;

            current = set;
            genreCombo.setText (set.genre);
            moodCombo.setText (getMoodName (set.mood));
            return true;
        }
    }

    return false;
}

void ExploreComponent::exploreChordSetChange (juce::Uuid uuid)
{
    if (uuid.isNull())
        return;

    // Also covers changes that did not start in this page's combos. For those that did, it sets
    // the same values again.
    showChordSet (uuid);

    if (clipSelection == nullptr)
        return;

    // The manager observed the model first and has already loaded the new set.
    clipSelection->clearSelection();
    // The first clip on the master track stands for the first chord. If the arrangement, track or
    // clips are absent, the selection simply stays cleared.
    const auto arrangement = getExploreArrangement();
    const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
    const auto uids = master != nullptr ? master->getClips() : std::vector<unsigned int> {};

    if (! uids.empty())
        if (const auto clip = arrangement->getClip (uids.front()))
            clipSelection->addItem (clip, true);
}

//==============================================================================
void ExploreComponent::updateDynamicScale (const std::shared_ptr<Sequencer::Clip>& clip)
{
    const auto arrangement = getExploreArrangement();

    // The selection is shared across the editor, so a clip may belong to another arrangement; such
    // a clip must not change the Explore scale.
    if (clip == nullptr || arrangement == nullptr || clip->getArrangement().getUid() != arrangement->getUid())
        return;

    // Each link from clip to chord may be null, so the checks are chained and a clip without a
    // chord leaves the display as it was.
    const auto sequence = clip->getNoteSequence();
    const auto chord = sequence != nullptr ? sequence->getChord() : nullptr;
    const auto internal = chord != nullptr ? chord->getInternalChord (true) : nullptr;

    if (internal == nullptr)
        return;

    // Only this one chord is analysed, with no regard to its neighbours, so the scale can differ
    // from clip to clip.
    MusicTheory::Analyse analyse;
    analyse.setChords ({ std::const_pointer_cast<MusicTheory::Chord> (internal) });
    analyse.run();
    const auto results = analyse.getResults();

    if (results == nullptr || results->empty() || results->front().getScale() == nullptr)
        return;

    const auto& scale = results->front().getScale();
    scaleDisplay.setText (scale->getName());

    // The name is shown either way, but the chords are rewritten only while the dynamic scale is
    // on.
    if (processor.getParameterManager().getValue (dynamicScaleParameter) != 0.0f)
        if (const auto manager = processor.getCreateArrangementManager())
            manager->exploreUpdateDynamicScale (scale);
}

void ExploreComponent::playbackStarted (unsigned int arrangementUid, unsigned int, unsigned int clipUid, Playback::Source)
{
    const auto arrangement = getExploreArrangement();

    // Filters by arrangement first, then looks the clip up there. A clip that starts again is
    // analysed again, unlike in onSelectedItemsChanged.
    if (arrangement != nullptr && arrangement->getUid() == arrangementUid)
        updateDynamicScale (arrangement->getClip (clipUid));
}

void ExploreComponent::onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool selected)
{
    const auto arrangement = getExploreArrangement();

    // Deselections and foreign clips are ignored, and so is the clip handled last. If clip 7 is
    // reported twice in a row, it is analysed once; selecting clip 8 in between makes 7 count
    // again.
    if (! selected || clip == nullptr || arrangement == nullptr || clip->getArrangement().getUid() != arrangement->getUid()
        || clip->getUid() == lastHandledClipUid)
        return;

    lastHandledClipUid = clip->getUid();
    updateDynamicScale (clip);
}

//==============================================================================
void ExploreComponent::parameterChanged (const juce::String& parameterID, float)
{
    if (parameterID != dynamicScaleParameter && parameterID != scaleLockParameter)
        return;

    // On the message thread the change takes effect before this returns. From elsewhere it is
    // posted, and several posts may merge into one call, so handleAsyncUpdate reads the current
    // values instead of relying on the one passed here.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void ExploreComponent::handleAsyncUpdate()
{
    const auto manager = processor.getCreateArrangementManager();

    if (manager == nullptr)
        return;

    auto& parameters = processor.getParameterManager();
    const auto dynamic = parameters.getValue (dynamicScaleParameter) != 0.0f;

    // Either parameter may have caused this call, so the applied flags show which one really
    // changed and keep the manager from being told the same state twice.
    if (dynamic != appliedDynamicScale)
    {
        manager->setDynamicScaleLock (dynamic);
        appliedDynamicScale = dynamic;
    }

    // Not tied to a change: a pass caused by the scale lock alone also resets the chord scales
    // while the dynamic scale is off.
    if (! dynamic)
        manager->exploreResetChordScales();

    const auto lock = parameters.getValue (scaleLockParameter) != 0.0f;

    if (lock != appliedScaleLock)
    {
        manager->exploreLockToggle (lock);
        appliedScaleLock = lock;

        // Switching the lock on while the dynamic scale is already on skips the first block, as
        // that value has not changed. The dynamic lock is therefore set again after
        // exploreLockToggle.
        if (dynamic && lock)
            manager->setDynamicScaleLock (true);
    }
}

// If the lock is already off, it equals appliedScaleLock, and handleAsyncUpdate makes no
// exploreLockToggle call.
void ExploreComponent::transpose (int semitones)
{
    const auto manager = processor.getCreateArrangementManager();

    if (manager == nullptr)
        return;

    manager->transposeExploreArrangement (semitones);
    // Releases a lock that was on, which reloads the set in its catalogue key.
    processor.getParameterManager().setValueFloat (scaleLockParameter, 0.0f, true);
}

//==============================================================================
void ExploreComponent::mouseEnter (const juce::MouseEvent& event)
{
    // Events from the rings' children and from the page itself arrive here too. Moving onto a
    // child makes the rings report an exit, so the labels hide there.
    if (trackView != nullptr && event.originalComponent == trackView.get())
    {
        darkSideLabel.setVisible (true);
        lightSideLabel.setVisible (true);
    }
}

void ExploreComponent::mouseExit (const juce::MouseEvent& event)
{
    if (trackView != nullptr && event.originalComponent == trackView.get())
    {
        darkSideLabel.setVisible (false);
        lightSideLabel.setVisible (false);
    }
}

void ExploreComponent::paint (juce::Graphics& g)
{
    g.fillAll (Stylesheet::Colours::ContentFill);
}

void ExploreComponent::resized()
{
    // Positions are fixed pixels; only the side labels depend on the height, staying 100 above the
    // bottom edge. An offset of 40 moves the genre label from y 221 to 261 but leaves the rings at
    // 64.
    const auto height = getHeight();
    decoration.setBounds (851, 134 + offset, 10, 244);

    if (trackView != nullptr)
        trackView->setBounds (409, 64, 391, 391);

    genreLabel.setBounds (124, 221 + offset, 55, 29);
    genreCombo.setBounds (178, 222 + offset, 161, 31);
    moodLabel.setBounds (124, 262 + offset, 55, 29);
    moodCombo.setBounds (178, 263 + offset, 161, 31);
    dynamicScaleToggle.setBounds (53, 304 + offset, 24, 27);
    dynamicScaleLabel.setBounds (69, 303 + offset, 110, 29);
    scaleDisplay.setBounds (178, 304 + offset, 161, 31);
    linkToggle.setBounds (839, 235 + offset, 44, 44);
    scaleLockToggle.setBounds (890, 239 + offset, 35, 35);
    semiLabel.setBounds (918, 241 + offset, 55, 29);
    minusButton.setBounds (960, 243 + offset, 24, 27);
    plusButton.setBounds (985, 243 + offset, 24, 27);
    // The rings span x 409 to 800. This label covers 379 to 444 and the other 770 to 835, so each
    // straddles one side edge of the rings.
    darkSideLabel.setBounds (379, height - 100, 65, 19);
    lightSideLabel.setBounds (770, height - 100, 65, 19);
}
} // namespace Tonvia::UI::Layout
