/*
 * Shows one chord clip as a tile with name, degree and scale colour, and carries out its context
 * menu. Chord callbacks end in chordChanged, which refreshes the texts and the colour index that
 * paint uses. The playing sweep has two sources, the transport's position on the main arrangement
 * and the live playback engine; timerCallback tries the transport first, and both write the shared
 * progress that paintOverChildren draws. Menu commands mostly work on the selection, and callbacks
 * that may come after the tile is gone hold a SafePointer to it.
 */
#include "UI/Base/ChordComponent.h"

#include "Analysis/Analyse.h"
#include "KeyState/KeyboardStateManager.h"
#include "MusicTheory/Chord.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Transforms/Voicing/VoicingData.h"
#include "State/CreateArrangementManager.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"

namespace Tonvia::UI::Components
{
namespace
{
constexpr Sequencer::ActionContext userEdit { true, true, true, true };
constexpr auto playingLookIntervalMs = 33;
const juce::String showBassInversionId { "show_bass_inversion" };
const std::string menuTransactionName { "ChordComponent::handleMenu" };

// Null when the clip has no live arrangement, so callers must check before using the track.
std::shared_ptr<Sequencer::Track> findTrack (const Sequencer::Clip& clip)
{
    auto* arrangement = clip.getLiveArrangement();
    return arrangement != nullptr ? arrangement->getTrack (arrangement->getClipTrack (clip.getUid())) : nullptr;
}

// Each clip moved to the end of the one before, from `start` on; every move is an undo step of
// its own unless a transaction is open.
void layBackToBack (Sequencer::Track& track, const std::vector<unsigned int>& uids, double start)
{
    for (const auto uid : uids)
    {
        // The clips keep the order of uids, not that of their old positions. Lengths of 3840 and
        // 1920 laid from 0 give starts of 0 and 3840, and a third clip would begin at 5760.
        const auto length = track.getClipLength (uid);
        track.setClipStart (uid, start, userEdit);
        start += length;
    }
}

std::vector<unsigned int> uidsOf (const std::vector<std::shared_ptr<Sequencer::Clip>>& clips)
{
    std::vector<unsigned int> uids;

    for (const auto& clip : clips)
        uids.push_back (clip->getUid());

    return uids;
}

// The row's tiles may be the selection: the copies go behind the row's clips while those still
// have their lengths, then the old clips leave and the copies move to the front. One step, also
// when a question answered later asks for it.
void replaceSketchRow (Plugin::PluginAudioProcessor& processor, Sequencer::Track& row, const std::vector<std::shared_ptr<Sequencer::Clip>>& sources)
{
    const Sequencer::UndoManager::ScopedTransaction transaction (processor.getUndoManager(), menuTransactionName);
    // Taken before the copy, because afterwards the row holds old and new clips together and the
    // old ones could no longer be told apart.
    const auto old = row.getClips();
    Sequencer::copyClipsAtEndOfTrack (sources, row);

    for (const auto uid : old)
        row.detachClip (uid, userEdit);

    // Only the copies are left now, still standing where the old row ended, so they are laid out
    // again from 0.
    layBackToBack (row, row.getClips(), 0.0);
    auto& parameters = processor.getParameterManager();
    parameters.setValueFloat ("main_tabs", 1.0f, true);
    parameters.setValueFloat ("create_mode", 4.0f, true);
}
} // namespace

ChordComponent::ChordComponent (Plugin::PluginAudioProcessor& processorToUse, const ClipPtr& clipToShow,
                                Utility::MultiSelectedItem<ClipPtr>* selection, Utility::HoveredItem<ClipPtr>* hover, bool keepVisible)
    : ClipComponent (processorToUse, clipToShow, selection, hover, false),
      dialogs (ChordDialogs::createFrameworkDialogs())
{
    keepVisibleWhileDragging = keepVisible;
    livePlaybackObservation.emplace (*this, processor.getLivePlaybackEngine());
    transportObservation.emplace (*this, processor.getTransport());
    setRepaintsOnMouseActivity (true);
    setTooltip (Tooltips::ChordPreview);
    getCloseButton().setTooltip (Tooltips::ChordClose);

    if (clipToShow != nullptr && clipToShow->getNoteSequence() != nullptr && clipToShow->getNoteSequence()->getTransformedChord() != nullptr)
        chordChanged (*clipToShow->getNoteSequence());

    for (auto* label : { &nameLabel, &degreeLabel })
    {
        label->setJustificationType (juce::Justification::centredLeft);
        label->setFont (Stylesheet::getInterMedium().withHeight (12.0f));
        // Clicks pass through the labels to the tile, whose mouseDown ignores events that belong
        // to another component.
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }

    nameLabel.setColour (juce::Label::textColourId, Stylesheet::Colours::LabelActive);
    degreeLabel.setColour (juce::Label::textColourId, Stylesheet::Colours::LabelDefault);
    degreeLabel.setAttributedSupport (true);
    processor.getParameterManager().addParameterListener (showBassInversionId, this);
    // Called directly instead of being queued, so the bass inversion setting is read and the chord
    // name rebuilt with it before the constructor returns.
    handleAsyncUpdate();
}

ChordComponent::~ChordComponent()
{
    stopTimer();
    processor.getParameterManager().removeParameterListener (showBassInversionId, this);
    // A tile deleted under the mouse gets no mouseExit, so its chord would otherwise stay
    // highlighted on the keyboard.
    clearKeyboardHover();
}

void ChordComponent::setIsMaster (bool isMaster)
{
    // Besides the handles, the flag selects the tile colours, the close button on hover and
    // several menu entries.
    master = isMaster;
    getLeftHandle().setVisible (master);
    getRightHandle().setVisible (master);
}

void ChordComponent::setIsRound (bool isRound)
{
    if (round == isRound)
        return;

    round = isRound;
    repaint();
}

void ChordComponent::setIsSketch (bool isSketch)
{
    sketch = isSketch;
}

// Starts the timer only on the change from stopped to playing, so repeated calls do not restart
// its interval. Stopping always puts the sweep back to zero, even when the tile was not playing.
void ChordComponent::setPlaying (bool shouldPlay)
{
    if (shouldPlay && shouldPlay != playing)
        startTimer (playingLookIntervalMs);

    if (! shouldPlay)
    {
        progress = 0.0f;

        // While the transport runs the timer must go on, since its ticks are what notices the
        // playhead reaching this tile.
        if (! transportRunning)
            stopTimer();
    }

    playing = shouldPlay;
}

void ChordComponent::resetSweep()
{
    setPlaying (false);
}

void ChordComponent::setChordName (const juce::String& name)
{
    // Shortens a root with two spellings to the first: "C#/Db maj7" becomes "C#" plus " maj7".
    // Without a space the second part is empty and only "C#" remains. A name such as "C/E" has no
    // "#/" and stays whole.
    if (name.contains ("#/"))
        nameLabel.setText (name.upToFirstOccurrenceOf ("/", false, false) + name.fromFirstOccurrenceOf (" ", true, false), juce::dontSendNotification);
    else
        nameLabel.setText (name, juce::dontSendNotification);
}

void ChordComponent::setChordDegree (const juce::AttributedString& degree)
{
    degreeLabel.setAttributedString (degree);
}

void ChordComponent::chordChanged (Sequencer::NoteSequence& sequence)
{
    const auto chord = sequence.getTransformedChord();

    // Without a transformed chord the tile keeps its former name, degree and colour.
    if (chord == nullptr)
        return;

    // The full name is kept in chordName, while the label may show a shortened form;
    // onClipContentChanged uses it to set the label again.
    chordName = sequence.getChordName (showBassInversion);
    setChordName (chordName);
    // One step for each note outside the scale, capped at 2: a chord with four such notes gets the
    // same colour as one with two.
    colourIndex = juce::jmin (2, chord->countOutOfScaleNotes());
    // A degree appears when the root or the whole chord lies in the scale; otherwise the empty
    // string clears the one shown before.
    setChordDegree (chord->isRootInScale() || chord->isInScale() ? chord->getDegree() : juce::AttributedString());
    repaint();
}

bool ChordComponent::isDetected() const
{
    const auto analyse = processor.getAnalyseArrangement().lock();
    const auto shown = getSequencerClip();
    // Compares addresses: the tile counts as detected when its clip lives in the very arrangement
    // that holds the analysis.
    return analyse != nullptr && shown != nullptr && &shown->getArrangement() == analyse.get();
}

juce::String ChordComponent::getSketchName (int index) const
{
    const auto& labels = processor.getCreateState().getSketchLabels();
    return juce::isPositiveAndBelow (index, labels.size()) ? labels[index] : juce::String();
}

std::vector<ChordComponent::ClipPtr> ChordComponent::getSelectedClips() const
{
    // With a selection holder its items alone count, even when there are none or this tile is not
    // among them. The tile's own clip is the answer only where no holder was given.
    if (const auto* holder = getSelectionHolder())
        return Sequencer::getSortedClips (holder->getItems());

    if (const auto shown = getSequencerClip())
        return { shown };

    return {};
}

bool ChordComponent::selectedClipsHaveEmptySpace() const
{
    const auto* holder = getSelectionHolder();
    const auto shown = getSequencerClip();
    const auto track = shown != nullptr ? findTrack (*shown) : nullptr;

    if (holder == nullptr || holder->getItems().empty() || track == nullptr)
        return false;

    std::vector<std::pair<double, double>> spans;

    for (const auto& selected : holder->getItems())
    {
        // Positions on different tracks or arrangements cannot be compared, so one such clip rules
        // the command out.
        if (! track->hasClip (selected->getUid()) || selected->getLiveArrangement() != shown->getLiveArrangement())
            return false;

        spans.emplace_back (track->getClipStart (selected->getUid()), track->getClipLength (selected->getUid()));
    }

    // Counts the clips at whose end no selected clip begins. The last clip is always one of them,
    // so a second means a gap. Clips at 0 and 3840, each 3840 long, give 1; moving the second to
    // 5000 gives 2. The comparison is exact, so even a tiny offset counts.
    const auto unjoined = std::count_if (spans.begin(), spans.end(), [&spans] (const auto& span) {
        return std::none_of (spans.begin(), spans.end(), [end = span.first + span.second] (const auto& other) { return other.first == end; });
    });

    return unjoined >= 2;
}

juce::PopupMenu ChordComponent::buildPopUpMenu() const
{
    const auto* holder = getSelectionHolder();
    // Without a holder the count is 0, which the tests below treat like a single tile.
    const auto selected = holder != nullptr ? holder->getItems().size() : size_t { 0 };
    const auto detected = isDetected();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    menu.addItem (detectItem, "Detect");

    if (selected <= 1 && ! sketch)
        menu.addItem (editChordItem, "Edit Chord", master);

    if (master || sketch || detected)
        menu.addItem (deleteChordItem, "Delete Chord");

    if (selected >= 2 && (master || sketch) && selectedClipsHaveEmptySpace())
        menu.addItem (removeEmptySpacesItem, "Remove empty spaces");

    if (! master)
        menu.addItem (addToMainTrackItem, "Add to Main Track");

    // The sketch ids run without gaps, so handleMenu gets the row back by subtracting
    // firstSketchItem.
    for (int id = firstSketchItem; id <= lastSketchItem; ++id)
        menu.addItem (id, "Add To Sketch: " + getSketchName (id - firstSketchItem));

    if (selected <= 1)
        menu.addItem (extractVoicingItem, "Extract Voicing");

    if (master || sketch || detected)
        menu.addItem (saveChordSetItem, "Save As User Chord Set");

    return menu;
}

void ChordComponent::createPopUpMenu()
{
    // The menu answers asynchronously, and the tile may have been deleted by then.
    juce::Component::SafePointer<ChordComponent> tile (this);
    buildPopUpMenu().showMenuAsync (juce::PopupMenu::Options().withStandardItemHeight (44).withMinimumWidth (254),
                                    [tile] (int itemId) {
                                        if (tile != nullptr)
                                            tile->handleMenu (itemId);
                                    });
}

void ChordComponent::handleMenu (int itemId)
{
    auto& parameters = processor.getParameterManager();

    switch (itemId)
    {
        case detectItem:
            detect();
            break;
        case editChordItem:
            parameters.setValueFloat ("main_tabs", 1.0f, true);
            parameters.setValueFloat ("create_mode", 0.0f, true);
            break;
        case deleteChordItem:
            onCloseButtonClicked();
            break;
        case addToMainTrackItem:
        {
            // Groups the copies of a multiple selection into one undo step.
            const Sequencer::UndoManager::ScopedTransaction transaction (processor.getUndoManager(), menuTransactionName);
            const auto main = processor.getArrangement();

            if (const auto mainMaster = main != nullptr ? main->getMasterTrack() : nullptr)
                Sequencer::copyClipsAtEndOfTrack (getSelectedClips(), *mainMaster);

            break;
        }
        case removeEmptySpacesItem:
            removeEmptySpaces();
            break;
        case extractVoicingItem:
            extractVoicing();
            break;
        case saveChordSetItem:
            saveAsUserChordSet();
            break;
        default:
            if (itemId >= firstSketchItem && itemId <= lastSketchItem)
                addToSketch (itemId - firstSketchItem);

            break;
    }
}

// Does for the selection what AutoDetectMode::update does for the master track, but at once and
// from the transformed chords. Clips without a chord are skipped; if none is left, the browser
// still receives the analysis of an empty list.
void ChordComponent::detect() const
{
    std::vector<std::shared_ptr<MusicTheory::Chord>> chords;

    for (const auto& selected : getSelectedClips())
        if (const auto& sequence = selected->getNoteSequence(); sequence != nullptr && sequence->getTransformedChord() != nullptr)
            if (const auto chord = sequence->getTransformedChord()->getInternalChord (false))
                chords.push_back (std::make_shared<MusicTheory::Chord> (chord));

    MusicTheory::Analyse analyse;
    analyse.setChords (chords);
    analyse.run();
    processor.getBrowse().setNewAnalysis (analyse.getResults(), true);
}

// Reads the tile's own clip, not the selection. If the clip, its sequence or its chord is missing,
// the voicing extracted earlier stays in place.
void ChordComponent::extractVoicing() const
{
    const auto shown = getSequencerClip();
    const auto sequence = shown != nullptr ? shown->getNoteSequence() : nullptr;
    const auto transformed = sequence != nullptr ? sequence->getTransformedChord() : nullptr;

    if (const auto chord = transformed != nullptr ? transformed->getInternalChord (false) : nullptr)
        processor.setExtractedVoicing (Sequencer::Voicing::extractVoicing (chord));
}

void ChordComponent::addToSketch (int row)
{
    const auto manager = processor.getCreateArrangementManager();
    const auto arrangement = manager != nullptr ? manager->getSketchArrangement (row).lock() : nullptr;
    const auto sketchMaster = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (sketchMaster == nullptr)
        return;

    // An empty row has no progression to lose, so it is filled without a question.
    if (sketchMaster->getNumClips() == 0)
    {
        replaceSketchRow (processor, *sketchMaster, getSelectedClips());
        return;
    }

    // Only the row number is carried into the answer. replaceSketch looks up the arrangement and
    // the selection again, as both may have changed while the question was open.
    juce::Component::SafePointer<ChordComponent> tile (this);
    dialogs->askYesNo (*this, "Replace Chords?", "This will replace your progression in Sketch: " + getSketchName (row) + " ?",
                       [tile, row] (int result) {
                           if (tile != nullptr && result == 1)
                               tile->replaceSketch (row);
                       });
}

void ChordComponent::replaceSketch (int row)
{
    const auto manager = processor.getCreateArrangementManager();
    const auto arrangement = manager != nullptr ? manager->getSketchArrangement (row).lock() : nullptr;

    if (const auto sketchMaster = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr)
        replaceSketchRow (processor, *sketchMaster, getSelectedClips());
}

void ChordComponent::removeEmptySpaces()
{
    const Sequencer::UndoManager::ScopedTransaction transaction (processor.getUndoManager(), menuTransactionName);
    const auto shown = getSequencerClip();
    const auto track = shown != nullptr ? findTrack (*shown) : nullptr;

    if (track == nullptr || ! selectedClipsHaveEmptySpace())
        return;

    // The check above needs two unjoined clips to succeed, so the list has a front here. That clip
    // keeps its start and the others close up behind it: one at 5000 moves to 3840 if the first is
    // 3840 long from 0.
    const auto uids = uidsOf (getSelectedClips());
    layBackToBack (*track, uids, track->getClipStart (uids.front()));
}

std::vector<unsigned int> ChordComponent::getClipUidsToSave() const
{
    const auto shown = getSequencerClip();
    auto* arrangement = shown != nullptr ? shown->getLiveArrangement() : nullptr;
    const auto tileMaster = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
    const auto* holder = getSelectionHolder();

    if (tileMaster == nullptr)
        return {};

    // A single selected clip stands for the whole progression, so the complete master track is
    // saved; with several, just those.
    if (holder != nullptr && holder->getItems().size() == 1)
        return tileMaster->getClips();

    auto selected = uidsOf (getSelectedClips());
    // Puts the uids in playing order by their start on the master track, independent of the order
    // in which they were selected.
    std::sort (selected.begin(), selected.end(), [&tileMaster] (auto a, auto b) { return tileMaster->getClipStart (a) < tileMaster->getClipStart (b); });
    return selected;
}

juce::File ChordComponent::getChordSetFolder() const
{
    const auto& preset = processor.getPresetManager().getCurrentPreset();

    // A preset named "../x" or "a/b" must not lead out of the user chord-set folder.
    const auto folderName = juce::File::createLegalFileName (preset.getPresetName().toString()).trimCharactersAtStart (".");

    // Here "../x" has become "x" and "a/b" has become "ab". A preset without a file, or a name
    // such as ".." of which nothing is left, uses the default folder.
    if (preset.getPresetFile() == juce::File() || folderName.isEmpty())
        return Plugin::PluginAudioProcessor::getDefaultUserChordSetsDirectory();

    return Plugin::PluginAudioProcessor::getUserChordSetsDirectory().getChildFile (folderName);
}

void ChordComponent::saveAsUserChordSet()
{
    const auto shown = getSequencerClip();

    if (shown == nullptr)
        return;

    // Collected before the dialog opens, so the file gets the clips chosen at that moment, even if
    // the selection changes while the user picks a name.
    const auto uids = getClipUidsToSave();
    const auto arrangementUid = shown->getArrangement().getUid();
    const auto folder = getChordSetFolder();

    // Created up front so that the chooser can open in it.
    if (! folder.exists())
        folder.createDirectory();

    juce::Component::SafePointer<ChordComponent> tile (this);
    dialogs->chooseFileToSave ("Please select the location to save the chord set", folder, "*.xml",
                               [tile, arrangementUid, uids] (const juce::File& file) {
                                   // An empty file means that the dialog was cancelled.
                                   if (tile == nullptr || file == juce::File())
                                       return;

                                   if (const auto result = tile->processor.exportChordSet (file, arrangementUid, uids); result.failed())
                                       tile->dialogs->showFailure ("Save As User Chord Set", result.getErrorMessage());
                               });
}

void ChordComponent::setDialogs (std::unique_ptr<ChordDialogs> replacement)
{
    // Passing null brings the framework dialogs back, so the pointer stays usable without checks
    // at its callers.
    dialogs = replacement != nullptr ? std::move (replacement) : ChordDialogs::createFrameworkDialogs();
}

void ChordComponent::packDetectedChords() const
{
    const auto analyse = processor.getAnalyseArrangement().lock();
    const auto analyseMaster = analyse != nullptr ? analyse->getMasterTrack() : nullptr;

    if (analyseMaster == nullptr || analyseMaster->getNumClips() == 0)
        return;

    const auto uids = analyseMaster->getClips();
    // The first clip in the list keeps its start; the rest follow it without gaps.
    layBackToBack (*analyseMaster, uids, analyseMaster->getClipStart (uids.front()));
}

void ChordComponent::onCloseButtonClicked()
{
    // Packing happens while this clip is still on the track, before the base class handles the
    // click.
    if (isDetected())
        packDetectedChords();

    ClipComponent::onCloseButtonClicked();
}

juce::Colour ChordComponent::getTileColour() const
{
    namespace Colours = Stylesheet::Colours;

    // chordChanged sets only 0, 1 or 2, so red shows an index that did not come from there.
    switch (colourIndex)
    {
        case 0:
            return master ? Colours::ChordMainInScale : Colours::ChordSetInScale;
        case 1:
            return master ? Colours::ChordMainOutScale : Colours::ChordSetOutScale;
        case 2:
            return master ? Colours::ChordMainOutSet : Colours::ChordSetOutSet;
        default:
            return juce::Colours::red;
    }
}

void ChordComponent::paint (juce::Graphics& g)
{
    const auto bounds = getFloatLocalBounds();
    g.setColour (getTileColour());

    if (round)
        g.fillEllipse (bounds);
    else
        g.fillRoundedRectangle (bounds, 4.0f);
}

// Runs after the labels are drawn, so the sweep, mute and hover overlays tint the text too.
void ChordComponent::paintOverChildren (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto fillShape = [this, &g] (juce::Rectangle<float> area) {
        if (round)
            g.fillEllipse (area);
        else
            g.fillRoundedRectangle (area, 4.0f);
    };

    if (playing || underPlayhead)
    {
        // Limits the clip region to this block; otherwise the overlays and the outline below would
        // be cut off at the sweep as well.
        const juce::Graphics::ScopedSaveState saved (g);
        // Equals progress times width: at 200 wide and 0.25 played, 200 - 150 leaves 50. A
        // negative result becomes 0.
        const auto swept = juce::jmax (0.0f, bounds.getWidth() - (1.0f - progress) * bounds.getWidth());
        // The full shape is filled through a narrower clip, so the rounded ends keep their form
        // while the sweep grows.
        g.reduceClipRegion (bounds.withWidth (swept).toNearestInt());
        g.setColour (colourIndex == 0 ? Stylesheet::Colours::ChordPlayOverlayIn : Stylesheet::Colours::ChordPlayOverlayOut);
        fillShape (round ? bounds : bounds.reduced (1.0f));
    }

    // Muting takes precedence over the hover tint; hovering a muted tile makes its overlay half as
    // strong instead.
    if (getMuteState())
    {
        g.setColour (Stylesheet::Colours::ChordMutedOverlay.withMultipliedAlpha (hovered ? 0.5f : 1.0f));
        fillShape (bounds);
    }
    else if (hovered)
    {
        g.setColour (Stylesheet::Colours::ChordHoverOverlay);
        fillShape (bounds);
    }

    if (isSelected())
    {
        // Inset by 1.5 on each side, so the 1 pixel stroke covers the band from 1 to 2 inside the
        // edge. The lower limit of 0 keeps very small tiles from getting a negative size.
        const juce::Rectangle<float> outline { bounds.getX() + 1.5f, bounds.getY() + 1.5f, juce::jmax (0.0f, bounds.getWidth() - 3.0f),
                                               juce::jmax (0.0f, bounds.getHeight() - 3.0f) };
        g.setColour (Stylesheet::Colours::ChordSelectedStroke);

        if (round)
            g.drawEllipse (outline, 1.0f);
        else
            g.drawRoundedRectangle (outline, 4.0f, 1.0f);
    }
}

void ChordComponent::resized()
{
    ClipComponent::resized();
    const auto area = getFloatLocalBounds();
    const auto x = juce::roundToInt (area.getX());
    const auto y = juce::roundToInt (area.getY());
    const auto width = juce::roundToInt (area.getWidth());
    const auto height = juce::roundToInt (area.getHeight());

    if (round)
    {
        // A round tile has only its name, centred in height: a height of 50 puts the 14 high label
        // 18 below the top.
        nameLabel.setBounds (x + 8, y + (height - 14) / 2, width - 16, 14);
        nameLabel.setJustificationType (juce::Justification::centred);
        degreeLabel.setVisible (false);
    }
    else
    {
        nameLabel.setBounds (x + 8, 6, juce::jmax (0, width - 12), 14);
        nameLabel.setJustificationType (juce::Justification::centredLeft);
        degreeLabel.setBounds (x + 8, 32, juce::jmax (0, width - 12), 14);
        degreeLabel.setVisible (true);
    }
}

void ChordComponent::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;

    if (master || sketch)
        getCloseButton().setVisible (true);

    nameLabel.scrollLabelStart();
    degreeLabel.scrollLabelStart();
    const auto shown = getSequencerClip();
    const auto& sequence = shown != nullptr ? shown->getNoteSequence() : nullptr;

    if (sequence != nullptr && sequence->properties.getOrDefault ("isChord", false))
    {
        processor.getKeyboardState().setHoveredChord (sequence->getTransformedChord());
        // Remembers that this tile set the keyboard's chord, so that clearKeyboardHover does not
        // erase one set by another tile.
        keyboardHoverSet = true;
    }

    repaint();
}

void ChordComponent::clearKeyboardHover()
{
    if (! keyboardHoverSet)
        return;

    keyboardHoverSet = false;
    processor.getKeyboardState().setHoveredChord (nullptr);
}

void ChordComponent::mouseExit (const juce::MouseEvent&)
{
    hovered = false;

    if (master || sketch)
        getCloseButton().setVisible (false);

    nameLabel.scrollLabelStop();
    degreeLabel.scrollLabelStop();
    clearKeyboardHover();
    repaint();
}

void ChordComponent::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent != this)
        return;

    if (juce::ModifierKeys::currentModifiers.isPopupMenu())
    {
        // The selection manager hears this press after the tile: the menu waits until it has
        // selected the tile, so that it offers what applies to the selection the press made.
        juce::MessageManager::callAsync ([tile = juce::Component::SafePointer<ChordComponent> (this)] {
            if (tile != nullptr)
                tile->createPopUpMenu();
        });
        return;
    }

    ClipComponent::mouseDown (event);

    // The tile looks played from the press on, before the engine reports anything. If no clip
    // turns out to be playing, the next tick takes the look back through followLivePlayback.
    if (! playing)
        startTimer (playingLookIntervalMs);

    playing = true;
}

void ChordComponent::mouseUp (const juce::MouseEvent& event)
{
    ClipComponent::mouseUp (event);
}

void ChordComponent::onClipContentChanged (Sequencer::Clip& changed)
{
    ClipComponent::onClipContentChanged (changed);
    // Puts the name of the last chordChanged back on the label, whatever the base class did to it.
    setChordName (chordName);
}

void ChordComponent::parameterChanged (const juce::String&, float)
{
    // Parameter changes may arrive on another thread, where labels must not be touched; those are
    // passed to the message thread.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void ChordComponent::handleAsyncUpdate()
{
    // Reads the current value instead of one handed over by the callback, so several changes
    // merged into one update end with the latest.
    showBassInversion = processor.getParameterManager().getValue (showBassInversionId) != 0.0f;
    const auto shown = getSequencerClip();

    if (shown != nullptr && shown->getNoteSequence() != nullptr)
        chordChanged (*shown->getNoteSequence());
}

void ChordComponent::runningStateChanged (bool running)
{
    // setPlaying consults this flag before stopping the timer. After a stop the timer still runs,
    // and the next tick with no live clip resets the sweep and ends it.
    transportRunning = running;

    if (running)
        startTimer (playingLookIntervalMs);
    else
        underPlayhead = false;
}

// Empty because the tile displays the transformed chord, whose changes arrive in
// onTransformedChordChanged.
void ChordComponent::onChordChanged (Sequencer::NoteSequence&)
{
}

void ChordComponent::onTransformedChordChanged (Sequencer::NoteSequence& sequence)
{
    if (sequence.getTransformedChord() != nullptr)
        chordChanged (sequence);
}

void ChordComponent::onSlaveChordChanged (Sequencer::NoteSequence& sequence)
{
    if (sequence.getChord() != nullptr)
        chordChanged (sequence);
}

void ChordComponent::playbackStarted (unsigned int arrangementUid, unsigned int, unsigned int playingClipUid, Playback::Source)
{
    const auto shown = getSequencerClip();

    // A clip uid of 0 matches every tile of the arrangement; a different clip or arrangement
    // resets this tile.
    if (shown != nullptr && arrangementUid == shown->getArrangement().getUid() && (playingClipUid == 0 || playingClipUid == shown->getUid()))
    {
        if (! playing)
            startTimer (playingLookIntervalMs);

        playing = true;
        return;
    }

    resetSweep();
    repaint();
}

// True when the transport's playhead is inside this clip and the sweep was set from it; false
// tells timerCallback to look at live playback instead.
bool ChordComponent::followPlayhead()
{
    const auto shown = getSequencerClip();
    const auto main = processor.getArrangement();
    const auto mainMaster = main != nullptr ? main->getMasterTrack() : nullptr;

    if (shown == nullptr || mainMaster == nullptr || &shown->getArrangement() != main.get())
        return false;

    // Clip times count 960 to one ppq unit. At ppq 5 the time is 4800, so a clip that starts at
    // 3840 and is 3840 long has a progress of 960 / 3840 = 0.25.
    const auto time = processor.getTransport().getPpqForCurrentTime() * 960.0;
    const auto length = mainMaster->getClipLength (shown->getUid());

    // The length test also protects the division below.
    if (mainMaster->getClipAtTime (time) != shown->getUid() || length <= 0.0)
        return false;

    underPlayhead = true;
    progress = static_cast<float> ((time - mainMaster->getClipStart (shown->getUid())) / length);
    repaint();
    return true;
}

void ChordComponent::followLivePlayback()
{
    const auto shown = getSequencerClip();
    const auto state = processor.getLivePlaybackEngine().getCurrentlyPlayingClip();

    if (shown == nullptr || state.arrangementUid == 0 || state.trackUid == 0 || state.clipUid == 0)
    {
        resetSweep();
        return;
    }

    const auto ownArrangement = state.arrangementUid == shown->getArrangement().getUid();

    // When a whole track plays, the elapsed value covers all its content, so each tile has to work
    // out its own share of it.
    if (state.isTrack)
    {
        const auto track = findTrack (*shown);

        if (! ownArrangement || track == nullptr || track->getUid() != state.trackUid)
        {
            resetSweep();
            return;
        }

        const auto content = track->getContentLength();

        // Start and length are divided by the content length next, so a track without content
        // leaves before that.
        if (juce::approximatelyEqual (content, 0.0))
            return;

        const auto elapsed = static_cast<double> (processor.getLivePlaybackEngine().getNormalizedDurationElapsed());
        const auto start = track->getClipStart (shown->getUid()) / content;
        const auto length = track->getClipLength (shown->getUid()) / content;

        // A clip of no length has no sweep to show.
        if (length <= 0.0)
        {
            resetSweep();
            return;
        }

        // Clamped to 0 before the clip and 1 after it. With content 15360, start 3840 and length
        // 3840, both fractions are 0.25; at 0.375 elapsed the progress is 0.125 / 0.25 = 0.5.
        progress = static_cast<float> ((elapsed - start < 0.0 ? 0.0 : juce::jmin (length, elapsed - start)) / length);
        // Must follow the assignment, as stopping sets progress back to 0. Tiles still ahead count
        // as playing with an empty sweep, which keeps their timers going until their turn.
        setPlaying (elapsed <= start + length);
    }
    else if (ownArrangement && state.clipUid == shown->getUid())
    {
        // A held chord has no end to move towards, so its tile is filled completely.
        progress = state.isHeldChord ? 1.0f : processor.getLivePlaybackEngine().getNormalizedDurationElapsed();
    }

    // Only the engine's own value can be negative here, because the track calculation is clamped.
    if (progress < 0.0f)
        resetSweep();

    repaint();
}

void ChordComponent::timerCallback()
{
    // The transport has priority: when it claims the tile, live playback is not consulted in this
    // tick.
    if (processor.getTransport().isRunning() && followPlayhead())
        return;

    // Reached also when the playhead has moved on to another clip, so the overlay does not linger
    // here.
    underPlayhead = false;
    followLivePlayback();
}
} // namespace Tonvia::UI::Components
