/*
 * Shows the notes of the selected clips in a scrolling, zooming grid, with a time ruler above and
 * a column of keys on the left. The notes viewport leads: scrolling it moves the ruler sideways
 * and the keys up and down, and scrolling either of those moves it back. A change in the clip
 * selection refills a pool of note grids, renews the observers on the shown clips' places in their
 * track, then zooms and scrolls to fit. Horizontal size comes from the timeline's zoom and
 * vertical size from keyHeightFactor. Both take effect in resized(), so a scroll position that
 * depends on the new size has to be worked out after that call.
 */
#include "UI/Layout/MIDIEditorComponent.h"

#include "Sequencer/Arrangement.h"
#include "Sequencer/Clip.h"
#include "Sequencer/Track.h"
#include "UI/Style/Colours.h"

#include <cmath>

namespace Tonvia::UI::Layout
{
namespace
{
constexpr int rulerHeight = 17;
constexpr int keysWidth = 36;
// Height of the whole key range at a keyHeightFactor of 1; the key column and the note grids share
// it, so their rows line up.
constexpr float keysContentHeight = 865.0f;

// Goes from clip to track id to track through the clip's arrangement. The result can be null, and
// callers test it before use.
std::shared_ptr<Sequencer::Track> trackOf (const Sequencer::Clip& clip)
{
    auto& arrangement = clip.getArrangement();
    return arrangement.getTrack (arrangement.getClipTrack (clip.getUid()));
}

// The view's place as fractions of the scrollable range; 0 where the content fits.
float fractionOf (int position, int content, int view)
{
    // At position 300 in content 1000 wide seen through a view of 400, this gives 300 / 600 = 0.5.
    // The test also keeps the divisor above zero.
    return content > view ? static_cast<float> (position) / static_cast<float> (content - view) : 0.0f;
}
} // namespace

MIDIEditorComponent::SelectedMidiComponents::SelectedMidiComponents (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* clips,
                                                                     NoteSelection* notes, Utility::ITimeline* timelineToUse, MIDIKeysComponent& keys)
    : processor (processorToUse), clipSelection (clips), timeline (timelineToUse), noteSelection (notes), keyColumn (keys)
{
    if (clipSelection != nullptr)
        selectionObservation.emplace (*this, *clipSelection);

    // Shows what is selected already; later changes arrive through onSelectedItemsChanged().
    updateComponents();
}

MIDIEditorComponent::SelectedMidiComponents::~SelectedMidiComponents()
{
    // Observation ends before the grids go, so no selection change can reach updateComponents()
    // while they are being destroyed.
    selectionObservation.reset();
    noteGrids.clear();
}

void MIDIEditorComponent::SelectedMidiComponents::onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>&, bool)
{
    // The arguments are ignored because the whole selection is read again, which handles an added
    // and a removed clip alike.
    updateComponents();
}

// Matches the grids to the selection, one grid per shown clip. Existing grids are reused from the
// front, missing ones are created and surplus ones are emptied and hidden, so the pool never
// shrinks here.
void MIDIEditorComponent::SelectedMidiComponents::updateComponents()
{
    // The set orders shared pointers by address, so the first clip is neither the earliest nor the
    // first one selected.
    const auto clips = clipSelection != nullptr ? clipSelection->getItems() : std::set<std::shared_ptr<Sequencer::Clip>> {};
    std::optional<unsigned int> shownTrack;
    size_t shown = 0;

    for (const auto& clip : clips)
    {
        if (clip == nullptr)
            continue;

        const auto track = clip->getArrangement().getClipTrack (clip->getUid());
        // The first non-null clip decides the track, and clips on other tracks are left out. With
        // clips on tracks 3, 3 and 5 met in that order, two grids are shown.
        if (shownTrack.has_value() && *shownTrack != track)
            continue;

        shownTrack = track;

        if (shown < noteGrids.size())
        {
            noteGrids[shown]->setClipToShow (clip);
            noteGrids[shown]->setVisible (true);
        }
        else
        {
            auto grid = std::make_unique<MIDINotesComponent> (processor, keyColumn, timeline, clipSelection, noteSelection);
            grid->setClipToShow (clip);
            addAndMakeVisible (*grid);
            noteGrids.push_back (std::move (grid));
        }

        ++shown;
    }

    // Both steps matter: some loops skip a grid by its null clip, others by its visibility.
    for (auto i = shown; i < noteGrids.size(); ++i)
    {
        noteGrids[i]->setClipToShow (nullptr);
        noteGrids[i]->setVisible (false);
    }

    std::vector<Sequencer::TransformedNote> chordNotes;

    for (const auto& grid : noteGrids)
    {
        const auto [sequence, holdsOne] = grid->getSelectedClipNoteSequence();
        if (! holdsOne)
            continue;

        // A sequence marked as a chord supplies its transformed chord notes, any other its master
        // transform notes.
        const auto& notes = sequence->properties.getOrDefault ("isChord", false) ? sequence->getTransformedChordNotes() : sequence->getMasterTransformNotes();
        chordNotes.insert (chordNotes.end(), notes.begin(), notes.end());
    }

    // Passed on even when empty, so that the key column is not left with the former selection's
    // notes.
    keyColumn.setChordNotes (std::move (chordNotes));
    resized();

    // Grids created above have not yet been given the current mode.
    for (const auto& grid : noteGrids)
        grid->setCursorMode (cursorMode);
}

// Start and length of the grid's clip in sequencer time, or nothing when the grid has no clip, the
// clip has no note sequence or its track is not found. Callers then pass over the grid.
std::optional<MIDIEditorComponent::SelectedMidiComponents::ClipPlace> MIDIEditorComponent::SelectedMidiComponents::findPlace (const MIDINotesComponent& grid) const
{
    const auto& clip = grid.getShownClip();
    if (clip == nullptr || clip->getNoteSequence() == nullptr)
        return std::nullopt;

    const auto track = trackOf (*clip);
    if (track == nullptr)
        return std::nullopt;

    return ClipPlace { track->getClipStart (clip->getUid()), track->getClipLength (clip->getUid()) };
}

void MIDIEditorComponent::SelectedMidiComponents::resized()
{
    if (timeline == nullptr)
        return;

    // One conversion serves both the start and the length, which relies on time 0 falling at x =
    // 0.
    for (const auto& grid : noteGrids)
        if (grid->isVisible())
            if (const auto place = findPlace (*grid))
                grid->setBounds (static_cast<int> (timeline->seqTimeToXFloat (place->start)), 0, static_cast<int> (timeline->seqTimeToXFloat (place->length)),
                                 getHeight());
}

void MIDIEditorComponent::SelectedMidiComponents::paintOverChildren (juce::Graphics& g)
{
    if (noteGrids.size() < 2)
        return;

    g.setColour (Stylesheet::Colours::BUTTON_TXT_ACTIVE);

    for (const auto& grid : noteGrids)
        if (grid->isVisible())
        {
            g.fillRect (grid->getX(), 0, 1, getHeight());
            // getRight() is the first pixel past the grid, so where two clips touch, this line and
            // the next clip's left line coincide.
            g.fillRect (grid->getRight(), 0, 1, getHeight());
        }
}

double MIDIEditorComponent::SelectedMidiComponents::getContentLength() const
{
    auto length = 0.0;

    // Each clip overwrites the last value; updateComponents() shows clips of a single track, so
    // they agree.
    for (const auto& grid : noteGrids)
        if (const auto& clip = grid->getShownClip(); clip != nullptr)
            if (const auto track = trackOf (*clip))
                length = track->getContentLength();

    // Fractions are dropped, so 16.75 becomes 16, and the result is 0 when no clip is shown.
    return std::trunc (juce::jmax (0.0, length));
}

int MIDIEditorComponent::SelectedMidiComponents::getViewedClipsWidth() const
{
    std::optional<double> earliest, latest;

    for (const auto& grid : noteGrids)
        if (grid->isVisible())
            if (const auto place = findPlace (*grid))
            {
                // The first place found seeds both ends. Clips at 4 with length 4 and at 12 with
                // length 2 give 4 and 14, a span of 10 that includes the gap between them.
                earliest = juce::jmin (earliest.value_or (place->start), place->start);
                latest = juce::jmax (latest.value_or (place->start + place->length), place->start + place->length);
            }

    if (timeline == nullptr || ! earliest.has_value())
        return 0;

    return timeline->seqTimeToX (*latest - *earliest);
}

int MIDIEditorComponent::SelectedMidiComponents::getStartX() const
{
    std::optional<double> earliest;

    for (const auto& grid : noteGrids)
        if (grid->isVisible())
            if (const auto place = findPlace (*grid))
                earliest = juce::jmin (earliest.value_or (place->start), place->start);

    return timeline != nullptr && earliest.has_value() ? timeline->seqTimeToX (*earliest) : 0;
}

void MIDIEditorComponent::SelectedMidiComponents::setCursorMode (MIDINotesComponent::CursorMode mode)
{
    // Kept so that updateComponents() can pass it to grids created later.
    cursorMode = mode;

    for (const auto& grid : noteGrids)
        grid->setCursorMode (mode);
}

// The notesContent constructor already calls keyColumn.setChordNotes() and converts times through
// this timeline, so keyColumn must be declared before notesContent in the class.
MIDIEditorComponent::MIDIEditorComponent (Plugin::PluginAudioProcessor& owner, ClipSelection* clipSelection, NoteSelection* noteSelection)
    : ITimeline (owner, 250, 0.0f, true),
      processor (owner),
      ruler (owner, this),
      keyColumn (owner),
      notesContent (owner, clipSelection, noteSelection, this, keyColumn)
{
    // Passing false leaves ownership here: the ruler, the keys and the notes content are members,
    // and a viewport must not delete them.
    rulerViewport.setViewedComponent (&ruler, false);
    rulerViewport.setScrollbarShowing (false);
    addAndMakeVisible (rulerViewport);

    keyViewport.setViewedComponent (&keyColumn, false);
    keyViewport.setScrollbarShowing (false);
    addAndMakeVisible (keyViewport);

    notesViewport.setViewedComponent (&notesContent, false);
    notesViewport.setScrollbarAutohide (false);
    notesViewport.setScrollbarsCanZoom (true);
    addAndMakeVisible (notesViewport);
    // Passing true also delivers events from components nested in the viewport, which
    // mouseWheelMove() needs to zoom over the grids.
    notesViewport.addMouseListener (this, true);

    // This callback and the two below set each other's viewports. The circle ends when the
    // positions agree, so a viewport must not report a change when set to where it already is.
    notesViewport.onVisibleAreaChanged = [this] (int x, int y) {
        keyViewport.setViewPosition (0, y);
        rulerViewport.setViewPosition (x, 0);
    };
    rulerViewport.onVisibleAreaChanged = [this] (int x, int) { notesViewport.setViewPosition (x, notesViewport.getViewPositionY()); };
    keyViewport.onVisibleAreaChanged = [this] (int, int y) { notesViewport.setViewPosition (notesViewport.getViewPositionX(), y); };
    notesViewport.onScrollbarZoomed = [this] (float fraction, float anchor, bool horizontal) { scrollbarZoomed (fraction, anchor > 0.5f, horizontal); };
    notesViewport.onScrollbarDoubleClicked = [this] (bool vertical) { scrollbarDoubleClicked (vertical); };

    // notesContent has already registered with the same selection, and its handler refills the
    // grids that this component's handler reads.
    if (clipSelection != nullptr)
        selectionObservation.emplace (*this, *clipSelection);

    observeShownPlacements();
}

MIDIEditorComponent::~MIDIEditorComponent()
{
    // Observers and callbacks go first, because the lambdas reach into sibling viewports that may
    // already be gone while the members are destroyed.
    placementObservations.clear();
    selectionObservation.reset();
    notesViewport.removeMouseListener (this);
    notesViewport.onVisibleAreaChanged = nullptr;
    rulerViewport.onVisibleAreaChanged = nullptr;
    keyViewport.onVisibleAreaChanged = nullptr;
}

void MIDIEditorComponent::setCursorMode (MIDINotesComponent::CursorMode mode)
{
    notesContent.setCursorMode (mode);
}

int MIDIEditorComponent::getContentHeight() const noexcept
{
    // Truncated to whole pixels: a factor of 1.5 gives 1297.
    return static_cast<int> (keyHeightFactor * keysContentHeight);
}

void MIDIEditorComponent::resized()
{
    const auto bounds = getLocalBounds();
    const auto w = bounds.getWidth(), h = bounds.getHeight();
    // In a window smaller than the ruler or the key column, these strips shrink to fit and the
    // notes area gets size 0 rather than a negative one.
    const auto top = juce::jmin (h, rulerHeight);
    const auto left = juce::jmin (w, keysWidth);
    const auto contentHeight = getContentHeight();
    const auto contentWidth = static_cast<int> (getViewedContentXFloatWidth (static_cast<float> (w - keysWidth)));

    // Each view position is read before the new bounds are set and restored afterwards, since
    // resizing can shift it. The notes go last, and their callback brings the other two into line.
    const auto rulerPosition = rulerViewport.getViewPosition();
    ruler.setBounds (0, 0, contentWidth, rulerHeight);
    rulerViewport.setBounds (left, 0, juce::jmax (w - keysWidth, 0), top);
    rulerViewport.setViewPosition (rulerPosition);

    const auto keysPosition = keyViewport.getViewPosition();
    keyColumn.setBounds (0, 0, keysWidth, contentHeight);
    keyViewport.setBounds (0, top, left, juce::jmax (0, h - rulerHeight));
    keyViewport.setViewPosition (keysPosition);

    const auto notesPosition = notesViewport.getViewPosition();
    notesContent.setBounds (0, 0, contentWidth, contentHeight);
    notesViewport.setBounds (left, top, juce::jmax (0, w - keysWidth), juce::jmax (0, h - rulerHeight));
    notesViewport.updateScrollBar();
    notesViewport.setViewPosition (notesPosition);
}

double MIDIEditorComponent::getContentLength() const
{
    return notesContent.getContentLength();
}

void MIDIEditorComponent::reposition (bool)
{
    notesContent.resized();
}

void MIDIEditorComponent::onRepositioned()
{
    // Scroll places are kept as fractions, read before resized() changes the sizes. A position of
    // 300 in a range of 600 is 0.5, which becomes 600 once the range has grown to 1200.
    const auto view = notesViewport.getViewArea();
    const auto fractionX = fractionOf (view.getX(), notesContent.getWidth(), view.getWidth());
    const auto fractionY = fractionOf (view.getY(), notesContent.getHeight(), view.getHeight());
    resized();
    const auto newView = notesViewport.getViewArea();
    notesViewport.setViewPosition (static_cast<int> (fractionX * static_cast<float> (juce::jmax (0, notesContent.getWidth() - newView.getWidth()))),
                                   static_cast<int> (fractionY * static_cast<float> (juce::jmax (0, notesContent.getHeight() - newView.getHeight()))));
    repaint();
}

void MIDIEditorComponent::onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>&, bool)
{
    // The grids may hold other clips now, so the old observers would follow the wrong ones.
    observeShownPlacements();
    showPlacementChange();
}

void MIDIEditorComponent::observeShownPlacements()
{
    placementObservations.clear();

    for (const auto& grid : notesContent.getNoteGrids())
        if (const auto& clip = grid->getShownClip(); clip != nullptr)
            if (const auto track = trackOf (*clip))
                placementObservations.push_back (std::make_unique<Sequencer::ScopedObserver<MIDIEditorComponent, Sequencer::Track::ClipObservers>> (
                    *this, track->getClipObservers (clip->getUid())));
}

void MIDIEditorComponent::onClipAttached (Sequencer::Track&, unsigned int)
{
    showPlacementChange();
}

void MIDIEditorComponent::onClipMoved (Sequencer::Track&, unsigned int)
{
    showPlacementChange();
}

void MIDIEditorComponent::onClipResized (Sequencer::Track&, unsigned int)
{
    showPlacementChange();
}

void MIDIEditorComponent::showPlacementChange()
{
    // The grids have to be in their new places first, as scrollToNotes() measures them.
    notesContent.resized();
    scrollToNotes();
}

void MIDIEditorComponent::scrollToNotes()
{
    // Reversed extremes, so the first visible note replaces both. With no notes they stay, and the
    // formula at the end centres the view on the content's height.
    auto top = notesContent.getHeight(), bottom = 0;

    for (const auto& grid : notesContent.getNoteGrids())
    {
        if (! grid->isVisible())
            continue;

        for (const auto& note : grid->getNoteComponents())
            if (note->isVisible())
            {
                // Note bounds are relative to their grid; adding its position makes them
                // comparable across grids.
                const auto bounds = note->getBounds() + grid->getPosition();
                top = juce::jmin (top, bounds.getY());
                bottom = juce::jmax (bottom, bounds.getBottom());
            }
    }

    const auto viewWidth = notesViewport.getViewWidth();

    if (const auto span = notesContent.getViewedClipsWidth(); span > 0)
    {
        // Asks for the content width at which the clips fill the view: with a view of 800, content
        // of 2000 and a span of 500, that is 3200. The heights measured above still hold, as this
        // changes widths alone.
        zoomToRequestedWidth (static_cast<float> (viewWidth) * static_cast<float> (notesContent.getWidth()) / static_cast<float> (span));
        resized();
    }

    // Centres the notes vertically: top 300, bottom 400 and a view height of 200 give 250, so the
    // view covers 250 to 450. getStartX() is read after the zoom, so it matches the new scale.
    notesViewport.setViewPosition (notesContent.getStartX(), top - (top + notesViewport.getViewHeight() - bottom) / 2);
}

void MIDIEditorComponent::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // Only the notes area's own events: bubbled ones would zoom twice.
    if (event.eventComponent == this || event.eventComponent == nullptr
        || (event.eventComponent != &notesViewport && ! notesViewport.isParentOf (event.eventComponent)))
        return;

    // Alt changes the key height and wins when both are held; command changes the time zoom.
    const auto alt = event.mods.isAltDown();
    const auto command = event.mods.isCommandDown();
    if (! alt && ! command)
        return;

    // Each 0.01 of wheel movement makes a zoom step of 0.001, and the rest is carried to the next
    // event. A delta of 0.035 with nothing carried gives 0.003 and leaves 0.005, so small
    // movements add up.
    auto remaining = wheel.deltaY + wheelRemainder;
    auto step = 0.0f;

    while (remaining > 0.01f)
    {
        remaining -= 0.01f;
        step += 0.001f;
    }

    while (remaining < -0.01f)
    {
        remaining += 0.01f;
        step -= 0.001f;
    }

    wheelRemainder = remaining;

    // Nothing to apply yet: a zoom set by fitting the clips stays as it is.
    if (step == 0.0f)
        return;

    // Pointer places and sizes are taken before the zoom, so that the content under the pointer
    // can be kept there.
    const auto inContent = event.getEventRelativeTo (&notesContent).position;
    const auto inViewport = event.getEventRelativeTo (&notesViewport).position;
    const auto oldWidth = static_cast<float> (notesContent.getWidth());
    const auto oldHeight = static_cast<float> (notesContent.getHeight());
    auto position = notesViewport.getViewPosition();

    if (alt)
    {
        keyHeightFactor = juce::jlimit (0.8f, 4.0f, keyHeightFactor + step);
        resized();
        notesContent.resized();
        // With the pointer at 400 of 800 in the content and 100 in the view, a new height of 1000
        // gives 1000 * 0.5 - 100 = 400.
        if (oldHeight > 0.0f)
            position.y = static_cast<int> (static_cast<float> (notesContent.getHeight()) * (inContent.y / oldHeight) - inViewport.y);
    }
    else
    {
        setZoomRatio (juce::jlimit (0.8f, 4.0f, getZoomRatio() + step));
        resized();
        if (oldWidth > 0.0f)
            position.x = static_cast<int> (static_cast<float> (notesContent.getWidth()) * (inContent.x / oldWidth) - inViewport.x);
    }

    notesViewport.setViewPosition (position);
    repaint();
}

void MIDIEditorComponent::scrollbarZoomed (float fraction, bool startDragged, bool horizontal)
{
    const auto view = notesViewport.getViewArea().toFloat();
    const auto w0 = static_cast<float> (notesContent.getWidth()), h0 = static_cast<float> (notesContent.getHeight());

    if (horizontal)
    {
        const auto length = juce::jmax (1.0, getContentLength());
        const auto bars = static_cast<float> (getBarLength() / length);
        // The view may narrow to one bar: a bar of 4 in a length of 16 allows 0.25 to 1. When the
        // bar is longer than the content the limits swap, so a length of 2 allows 1 to 2.
        fraction = juce::jlimit (juce::jmin (1.0f, bars), juce::jmax (1.0f, bars), fraction);
        zoomToRequestedWidth (fraction > 0.0f ? view.getWidth() / fraction : 0.0f);
        resized();
    }
    else
    {
        // The fraction is the share of the key range to show, so a smaller one makes taller keys:
        // a height of 600 at 0.5 gives content about 1200 high.
        keyHeightFactor = static_cast<float> (getHeight()) / juce::jlimit (0.15f, 1.0f, fraction) / keysContentHeight;
        resized();
    }

    notesContent.resized();
    const auto w1 = static_cast<float> (notesContent.getWidth()), h1 = static_cast<float> (notesContent.getHeight());

    // The old sizes are divisors below.
    if (w0 <= 0.0f || h0 <= 0.0f)
        return;

    // Dragging the start keeps the far edge in place. For a view of 200 to 600 in content growing
    // from 1000 to 2000, the position becomes (0.6 - 0.2) * 2000 = 800; otherwise the near edge is
    // kept, at 400. The axis that was not zoomed has equal old and new sizes and so stays put.
    if (startDragged)
        notesViewport.setViewPosition (static_cast<int> (std::lround ((view.getRight() / w0 - view.getWidth() / w1) * w1)),
                                       static_cast<int> (std::lround ((view.getBottom() / h0 - view.getHeight() / h1) * h1)));
    else
        notesViewport.setViewPosition (static_cast<int> (std::lround (view.getX() * w1 / w0)), static_cast<int> (view.getY() * h1 / h0));
}

void MIDIEditorComponent::scrollbarDoubleClicked (bool vertical)
{
    if (vertical)
    {
        keyHeightFactor = 1.0f;
        resized();
    }
    else
    {
        // Aims at four bars across the view, but never below a ratio of 1: bars of 4 in a length
        // of 8 give 2, in a length of 32 give 1. A length of 0 makes the quotient non-finite,
        // which also falls back to 1.
        const auto ratio = static_cast<float> (getBarLength() * 4.0 / getContentLength());
        setZoomRatio (std::isfinite (ratio) ? juce::jmax (1.0f, ratio) : 1.0f);
        resized();
    }

    notesContent.resized();
}
} // namespace Tonvia::UI::Layout
