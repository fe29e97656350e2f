#pragma once

#include "Playback/LivePlaybackEngine.h"
#include "Playback/Transport.h"
#include "Plugin/ParameterManager.h"
#include "UI/Base/ChordDialogs.h"
#include "UI/Base/ClipComponent.h"

#include <vector>

namespace Tonvia::UI::Components
{
/** The chord tile: a chord clip on a master track drawn as a coloured tile with the chord's
    name and degree, coloured by how many of its notes leave the scale, lit by a sweep while it
    plays, handing its chord to the keyboard while hovered, with a menu of chord operations. */
class ChordComponent : public ClipComponent,
                       public juce::Timer,
                       public Playback::LivePlaybackEngine::Observer,
                       public Playback::Transport::Observer,
                       public juce::SettableTooltipClient,
                       public ParameterManager::Listener,
                       public juce::AsyncUpdater
{
public:
    /** The menu's item ids. */
    enum MenuItem
    {
        detectItem = 1,
        editChordItem = 2,
        deleteChordItem = 3,
        addToMainTrackItem = 4,
        firstSketchItem = 5,
        lastSketchItem = 11,
        removeEmptySpacesItem = 13,
        extractVoicingItem = 14,
        saveChordSetItem = 15
    };

    /** With keep-visible-while-dragging set, a drag never hides the dragged views. */
    ChordComponent (Plugin::PluginAudioProcessor& processorToUse, const ClipPtr& clip, Utility::MultiSelectedItem<ClipPtr>* selection,
                    Utility::HoveredItem<ClipPtr>* hover, bool keepVisible);
    ~ChordComponent() override;

    /** Whether the tile stands on the main arrangement's master track; the handles show only there. */
    void setIsMaster (bool isMaster);

    /** Whether the tile is drawn round. */
    void setIsRound (bool isRound);

    /** Whether the tile stands on a Sketch row. */
    void setIsSketch (bool isSketch);

    /** The flags last set. */
    bool getIsMaster() const noexcept { return master; }
    bool getIsRound() const noexcept { return round; }
    bool getIsSketch() const noexcept { return sketch; }
    bool getKeepVisibleWhileDragging() const noexcept { return keepVisibleWhileDragging; }

    /** Shows or hides the sweep; hiding resets it. */
    void setPlaying (bool shouldPlay);

    /** Shows the name, a doubly spelled root ("C#/Db maj7") with its first spelling only. */
    void setChordName (const juce::String& name);

    /** The name label's text. */
    juce::String getShownName() const { return nameLabel.getText(); }

    /** Shows the scale degree. */
    void setChordDegree (const juce::AttributedString& degree);

    /** Recomputes the name, the colour index and the degree from the transformed chord. */
    void chordChanged (Sequencer::NoteSequence& sequence);

    /** Whether the clip lies in the analyse arrangement. */
    bool isDetected() const;

    /** The label of Sketch row i, empty out of range. */
    juce::String getSketchName (int index) const;

    /** Whether the selection, all on this tile's track, has a gap between its clips. */
    bool selectedClipsHaveEmptySpace() const;

    /** The menu for the current selection and flags, without showing it. */
    juce::PopupMenu buildPopUpMenu() const;

    /** Shows the menu asynchronously; the chosen item goes to handleMenu. */
    void createPopUpMenu();

    /** Runs a menu item. */
    void handleMenu (int itemId);

    /** What "Save As User Chord Set" exports: the selection sorted on the master track, or the
        whole master track when one clip is selected. */
    std::vector<unsigned int> getClipUidsToSave() const;

    /** Where the save dialog starts: the loaded preset's folder among the user chord sets, or the
        default user chord-set folder. */
    juce::File getChordSetFolder() const;

    /** Replaces the dialogs (a test's double); null puts the framework's back. */
    void setDialogs (std::unique_ptr<ChordDialogs> replacement);

    /** 0: every note in the scale, 1: one note outside, 2: more. */
    int getColourIndex() const noexcept { return colourIndex; }

    /** The sweep's fraction, 0 to 1. */
    float getProgress() const noexcept { return progress; }

    /** Whether the sweep shows because the chord plays. */
    bool isPlaying() const noexcept { return playing; }

    /** Whether the transport's playhead is inside the chord. */
    bool isUnderPlayhead() const noexcept { return underPlayhead; }

    void onCloseButtonClicked() override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent& event) override;
    /** A press with the pop-up menu button shows the menu once the press has selected the tile. */
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void onClipContentChanged (Sequencer::Clip& changed) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;
    void runningStateChanged (bool running) override;
    void onChordChanged (Sequencer::NoteSequence& sequence) override;
    void onTransformedChordChanged (Sequencer::NoteSequence& sequence) override;
    void onSlaveChordChanged (Sequencer::NoteSequence& sequence) override;
    void timerCallback() override;
    void playbackStarted (unsigned int arrangementUid, unsigned int trackUid, unsigned int playingClipUid, Playback::Source source) override;

private:
    bool master = false;
    bool sketch = false;
    bool round = false;
    int colourIndex = 0;
    bool playing = false;
    bool transportRunning = false;
    bool underPlayhead = false;
    float progress = 0.0f;
    ScrollableLabel nameLabel { juce::String() };
    ScrollableLabel degreeLabel { juce::String() };
    juce::String chordName;
    bool showBassInversion = false;
    bool hovered = false;
    bool keyboardHoverSet = false;
    std::unique_ptr<ChordDialogs> dialogs;
    std::optional<Sequencer::ScopedObserver<ChordComponent, Playback::LivePlaybackEngine>> livePlaybackObservation;
    std::optional<Sequencer::ScopedObserver<ChordComponent, Playback::Transport>> transportObservation;

    juce::Colour getTileColour() const;
    std::vector<ClipPtr> getSelectedClips() const;
    void resetSweep();
    bool followPlayhead();
    void followLivePlayback();
    void clearKeyboardHover();
    void addToSketch (int row);
    void replaceSketch (int row);
    void removeEmptySpaces();
    void detect() const;
    void extractVoicing() const;
    void saveAsUserChordSet();
    void packDetectedChords() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordComponent)
};
} // namespace Tonvia::UI::Components
