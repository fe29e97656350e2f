/*
 * Fills the scale browser's list and lets each row play its scale as a short preview. The list
 * side turns scales and analysis results into entries of ready-made text, and a timer tick
 * refreshes the list before onListUpdated is called. A row builds its preview when its toggle is
 * switched on: an arrangement, a track and a clip per note, remembered through two uids where 0
 * stands for none. Giving the row another scale stops the sound and deletes the track but keeps
 * the arrangement for the next preview; the destructor removes both.
 */
#include "UI/Layout/ScaleComponent.h"

#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleSearch.h"
#include "Plugin/PluginProcessor.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Layout
{
namespace
{
using Row = BrowseComponent::ScaleComponent::ScaleListRow;
using List = BrowseComponent::ScaleComponent::ScaleList;

/** Twice a blank, the middle dot and twice a blank. */
const juce::String moodSeparator { juce::CharPointer_UTF8 ("  \xc2\xb7  ") };

constexpr double previewNoteTicks = 960.0;
constexpr int previewLowestPitch = 48;

constexpr Sequencer::ActionContext notifyAndUpdate { false, true, true, false };
constexpr Sequencer::ActionContext notifyOnly { false, true, false, false };
} // namespace

//==============================================================================
List::ScaleList (Plugin::PluginAudioProcessor& processorToUse) : processor (processorToUse)
{
    listBox.setRowHeight (rowHeight);
}

// Entries hold finished display text, so painting does no formatting: 5 matches out of 7 become
// "5/7", and the moods dark and calm become "DARK  ·  CALM".
void List::addScale (const std::shared_ptr<MusicTheory::Scale>& scale, const juce::String& name, int matchedNotes, int totalNotes,
                     int matchedChords, int totalChords, const juce::String& modeText, const juce::StringArray& moodWords)
{
    juce::String mood;

    // The separator goes in only once mood holds text, so none stands before the first word.
    for (const auto& word : moodWords)
        mood << (mood.isEmpty() ? juce::String() : moodSeparator) << word.substring (0, 100);

    entries.push_back ({ scale, name, juce::String (matchedNotes) + "/" + juce::String (totalNotes),
                         juce::String (matchedChords) + "/" + juce::String (totalChords), modeText.toUpperCase(), mood.toUpperCase() });
}

// Without a result both pairs read "0/0"; a result without recorded data still shows its own
// counts, such as "3/0". The name is read through the pointer, so scale must not be null here.
void List::addScale (const std::shared_ptr<MusicTheory::Scale>& scale, const MusicTheory::AnalyseResult* result,
                     const juce::String& modeText, const juce::StringArray& moodWords)
{
    const auto count = [] (const auto& items) { return static_cast<int> (items.size()); };
    const auto* recorded = result != nullptr ? result->getRecordedData().get() : nullptr;

    addScale (scale, scale->getName(), result != nullptr ? count (result->getNotes()) : 0, recorded != nullptr ? count (recorded->notes) : 0,
              result != nullptr ? count (result->getChords()) : 0, recorded != nullptr ? count (recorded->chords) : 0, modeText, moodWords);
}

bool List::matchesFilterText (const ScaleListEntry& entry, const juce::String& text) const
{
    return entry.scale != nullptr ? MusicTheory::scaleMatchesSearch (*entry.scale, text) : entry.text.containsIgnoreCase (text);
}

void List::timerCallback()
{
    // Stopping first makes the timer a one-shot: update() runs once per start, and onListUpdated
    // then finds the list already refreshed.
    stopTimer();
    update();

    if (onListUpdated)
        onListUpdated();
}

Row* List::createNewListRow (const ScaleListEntry&)
{
    return new ScaleListRow (processor);
}

void List::paintListBoxItem (int, juce::Graphics& g, int width, int height, bool)
{
    g.setColour (Stylesheet::Colours::ContentFill);
    g.fillRect (0, 0, width, height);
}

void List::selectedRowsChanged (int)
{
    if (! suppressSelectionCallback && onRowSelected)
        onRowSelected (listBox.getSelectedRow());
}

//==============================================================================
Row::ScaleListRow (Plugin::PluginAudioProcessor& processorToUse)
    : processor (processorToUse), playToggle (processorToUse, true)
{
    addAndMakeVisible (tooltipComponent);
    addAndMakeVisible (playToggle);
    onPreparePreview = [this] { createPreviewTrack(); };

    // The preview exists before the toggle's own state handling queues it.
    playToggle.onStateChange = [this, toggleOwn = playToggle.onStateChange]
    {
        // JUCE buttons also report hover and press through onStateChange, so this can run
        // repeatedly while the toggle is on; createPreviewTrack returns at once when both uids are
        // set.
        if (playToggle.getToggleState() && onPreparePreview)
            onPreparePreview();

        toggleOwn();
    };
}

Row::~ScaleListRow()
{
    // The synchronous notification runs the toggle's off handling now, while the preview track
    // still exists; the track goes next and its arrangement last.
    if (playToggle.getToggleState())
        playToggle.setToggleState (false, juce::sendNotificationSync);

    deletePreviewTrack (notifyOnly);

    auto& project = processor.getProject();

    if (const auto arrangement = project.getArrangement (previewArrangementUid))
        project.removeArrangement (notifyOnly, arrangement);
}

void Row::setEntry (const ScaleListEntry& newEntry)
{
    // Entries are compared by scale pointer: a refresh that brings the same scale leaves a running
    // preview alone and only renews the texts and tooltips.
    if (newEntry.scale != entry.scale)
    {
        // Switching the toggle off stops the live playback of the old scale.
        if (playToggle.getToggleState())
            playToggle.setToggleState (false, juce::sendNotificationSync);

        resetPreviewTrackAttachment();
    }

    ListRow::setEntry (newEntry);
    setTooltips (entry.scale != nullptr ? makeTooltip (*entry.scale) : juce::String());
}

juce::String Row::makeTooltip (const MusicTheory::Scale& scale)
{
    juce::String text ("Scale Notes : ");

    for (const auto& note : scale.getNotes())
        text << note->getSharpName() << " ";

    return text;
}

// JUCE shows the tip of the component under the mouse, and the two children cover part of the row,
// so all three get the text.
void Row::setTooltips (const juce::String& text)
{
    tooltipComponent.setTooltip (text);
    playToggle.setTooltip (text);
    setTooltip (text);
}

void Row::createPreviewTrack()
{
    // After resetPreviewTrackAttachment only the track uid is 0, so the code goes on and puts a
    // new track into the arrangement it already has.
    if (previewArrangementUid != 0 && previewTrackUid != 0)
        return;

    auto& project = processor.getProject();
    auto arrangement = project.getArrangement (previewArrangementUid);

    if (previewArrangementUid == 0)
    {
        arrangement = project.createArrangement ({ "Scale Preview", "scale_preview", false, true }, notifyAndUpdate).lock();
        previewArrangementUid = arrangement != nullptr ? arrangement->getUid() : 0;
    }

    // Covers a failed creation as well as an arrangement that has left the project since; the
    // toggle then gets no new ids.
    if (arrangement == nullptr)
        return;

    previewTrackUid = arrangement->createTrackAtBegin ({ true, entry.text.toStdString(), {}, false }, Sequencer::InvisibleAction);
    const auto track = arrangement->getTrack (previewTrackUid);

    if (track != nullptr && entry.scale != nullptr)
    {
        setTooltips (makeTooltip (*entry.scale));
        int previous = 0, index = 0;

        for (const auto& note : entry.scale->getNotes())
        {
            const auto clipUid = arrangement->createNoteSequenceClip ("Chord As Midi", true, Sequencer::InvisibleAction);
            const auto clip = arrangement->getClip (clipUid);

            // A skipped note does not advance index, so the notes after it still follow without a
            // gap.
            if (clip == nullptr || clip->getNoteSequence() == nullptr)
                continue;

            const auto pitchClass = note->getPitch();
            // Keeps the scale rising when the pitch class wraps. Classes 9, 11, 0 and 2 give 57
            // and 59; then 48 lies below 59 and becomes 60, and 50 lies below 60 and becomes 62.
            const auto pitch = pitchClass + previewLowestPitch >= previous ? pitchClass + previewLowestPitch : pitchClass + previewLowestPitch + 12;
            previous = pitch;
            clip->getNoteSequence()->createNote ({ static_cast<unsigned char> (pitch), 100, 0.0, -1.0 }, Sequencer::InvisibleUpdate);
            track->attachClip (clipUid, index * previewNoteTicks, previewNoteTicks, notifyAndUpdate);
            ++index;
        }
    }

    playToggle.setIds (previewArrangementUid, previewTrackUid);
}

// setEntry switches the toggle off before this call, while the toggle still holds the old ids.
// Clearing the track uid is what makes the next preview build its notes from the new entry.
void Row::resetPreviewTrackAttachment()
{
    if (previewTrackUid == 0 || processor.getProject().getArrangement (previewArrangementUid) == nullptr)
        return;

    deletePreviewTrack (notifyAndUpdate);
    playToggle.setIds (0, 0);
}

void Row::deletePreviewTrack (const Sequencer::ActionContext& context)
{
    if (previewTrackUid == 0)
        return;

    if (const auto arrangement = processor.getProject().getArrangement (previewArrangementUid))
        arrangement->deleteTrack (previewTrackUid, context);

    previewTrackUid = 0;
}

void Row::mouseDown (const juce::MouseEvent& event)
{
    if (event.originalComponent != &tooltipComponent)
        return;

    // The list box wraps each custom row in a component of its own, so the parent, not this row,
    // is what it can map to a row number.
    if (auto* box = findParentComponentOfClass<juce::ListBox>())
        box->selectRowsBasedOnModifierKeys (box->getRowNumberOfComponent (getParentComponent()), event.mods, false);
}

void Row::paint (juce::Graphics& g)
{
    namespace Colours = Stylesheet::Colours;
    const auto bounds = getLocalBounds().toFloat();
    const auto hovered = isHovered();

    // Selection wins over hover, and the last pixel of the height is left to the dividing line
    // below.
    g.setColour (selected ? Colours::ScalesSelectedBackground : hovered ? Colours::ScalesHoveredBackground : juce::Colours::transparentBlack);
    g.fillRect (bounds.withHeight (juce::jmax (0.0f, bounds.getHeight() - 1.0f)));
    g.setColour (Colours::ScalesDarkStroke);
    g.fillRect (bounds.getX(), bounds.getBottom() - 1.0f, bounds.getWidth(), 1.0f);

    g.setColour (selected || hovered ? Colours::LabelActive : Colours::LabelDefault);
    g.setFont (Stylesheet::getInterRegular().withHeight (12.0f));

    const std::pair<const juce::String*, float> texts[] { { &entry.text, 76.0f },
                                                          { &entry.noteMatch, 343.0f },
                                                          { &entry.chordMatch, 505.0f },
                                                          { &entry.mode, 666.0f },
                                                          { &entry.mood, 942.0f } };

    for (const auto& [text, offset] : texts)
    {
        const auto start = bounds.getX() + offset;
        g.drawText (*text, juce::Rectangle<float> (start, bounds.getY(), juce::jmax (0.0f, bounds.getRight() - start), bounds.getHeight()),
                    juce::Justification::centredLeft, true);
    }
}

void Row::resized()
{
    tooltipComponent.setBounds (0, 0, juce::jmax (0, getWidth() - getHeight()), getHeight());
    playToggle.setBounds (3, 0, getHeight(), getHeight());
}
} // namespace Tonvia::UI::Layout
