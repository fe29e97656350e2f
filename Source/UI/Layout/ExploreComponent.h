#pragma once

#include "Playback/LivePlaybackEngine.h"
#include "Plugin/ButtonAttachment.h"
#include "Plugin/ParameterManager.h"
#include "Sequencer/Clip.h"
#include "Sequencer/ScopedObserver.h"
#include "State/Create.h"
#include "UI/Base/ExploreTrackViewComponent.h"
#include "UI/Components/HighlightCombo.h"
#include "UI/Components/IconButton.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/LinkToggle.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Tonvia::UI::Layout
{
/** The Create page's Explore view: picks one of the library's Explore chord sets by genre and
    mood, which the Create arrangement manager loads into the Explore arrangement drawn as two rings
    of chords. Around the rings it offers the dynamic scale (the best scale of the last Explore chord
    played or selected), the lock to the Browse scale, a semitone transpose and the bind toggle.

    Parameter notices may come from any thread; everything else runs on the message thread. */
class ExploreComponent : public juce::Component,
                         public ParameterManager::Listener,
                         public juce::AsyncUpdater,
                         public State::Create::Observer,
                         public Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>::Observer,
                         public Playback::LivePlaybackEngine::Observer
{
public:
    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** One Explore chord set. */
    struct ChordSetInfo
    {
        juce::Uuid uuid;
        int mood = 2; ///< 0 Bright, 1 Dark, 2 Neutral
        juce::String genre;
    };

    /** Builds the page; the selection may be null. */
    ExploreComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);
    ~ExploreComponent() override;

    /** Moves the content (but not the rings and side labels) down and lays the page out again. */
    void setOffset (int offset);

    /** Reads the genres and their sets from the library's Explore sets. */
    void setupCombos();

    /** 0 for "bright", 1 for "dark" (any letter case), else 2. */
    static int moodFromString (const juce::String& text);

    /** The name of a mood; empty outside 0 to 2. */
    static juce::String getMoodName (int mood);

    /** The menus of the two combos, item k standing for genre k − 1 or mood k − 1, and what their
        results do. */
    juce::PopupMenu createGenreMenu() const;
    void handleGenreMenuResult (int result);
    static juce::PopupMenu createMoodMenu();
    void handleMoodMenuResult (int result);

    /** The two combos' arrows: the neighbouring genre or set, wrapping at the ends. */
    void stepGenre (int direction);
    void stepMood (int direction);

    /** Shows the new set in the combos and selects its first chord. */
    void exploreChordSetChange (juce::Uuid uuid) override;

    /** Finds the best scale of the clip's chord, shows it and, with the dynamic scale on, writes it into the chords. */
    void updateDynamicScale (const std::shared_ptr<Sequencer::Clip>& clip);

    void playbackStarted (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid, Playback::Source source) override;
    void onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool selected) override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    /** The side labels show while the pointer is on the rings' own area. */
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** What the page shows, for tests. */
    const juce::StringArray& getGenres() const noexcept { return genres; }
    const std::map<juce::String, std::vector<ChordSetInfo>>& getChordSetsByGenre() const noexcept { return chordSetsByGenre; }
    const ChordSetInfo& getCurrentChordSet() const noexcept { return current; }
    Components::HighlightCombo& getGenreCombo() noexcept { return genreCombo; }
    Components::HighlightCombo& getMoodCombo() noexcept { return moodCombo; }
    Components::HighlightCombo& getScaleDisplay() noexcept { return scaleDisplay; }
    Components::IconToggle& getScaleLockToggle() noexcept { return scaleLockToggle; }
    Components::IconToggle& getDynamicScaleToggle() noexcept { return dynamicScaleToggle; }
    Components::IconButton& getMinusButton() noexcept { return minusButton; }
    Components::IconButton& getPlusButton() noexcept { return plusButton; }
    Components::ExploreTrackViewComponent* getTrackView() const noexcept { return trackView.get(); }
    juce::Label& getDarkSideLabel() noexcept { return darkSideLabel; }
    juce::Label& getLightSideLabel() noexcept { return lightSideLabel; }

private:
    void applyGenre (const juce::String& genre);
    bool showChordSet (const juce::Uuid& uuid);
    void transpose (int semitones);
    std::shared_ptr<Sequencer::Arrangement> getExploreArrangement() const;

    Plugin::PluginAudioProcessor& processor;
    ClipSelection* clipSelection;

    juce::StringArray genres;
    std::map<juce::String, std::vector<ChordSetInfo>> chordSetsByGenre;
    ChordSetInfo current;
    int offset = 0;
    unsigned int lastHandledClipUid = 0;
    bool appliedDynamicScale = false, appliedScaleLock = false;

    Sequencer::ScopedObserver<ExploreComponent, State::Create> createObservation;
    juce::ImageComponent decoration;
    juce::Label genreLabel, moodLabel, dynamicScaleLabel, semiLabel, darkSideLabel, lightSideLabel;
    Components::HighlightCombo genreCombo, moodCombo;
    Components::IconToggle dynamicScaleToggle;
    Components::HighlightCombo scaleDisplay;
    Components::LinkToggle linkToggle;
    Components::IconToggle scaleLockToggle;
    Components::IconButton minusButton, plusButton;
    std::optional<ButtonAttachment> dynamicScaleAttachment, scaleLockAttachment;
    Sequencer::ScopedObserver<ExploreComponent, Playback::LivePlaybackEngine> engineObservation;
    std::unique_ptr<Components::ExploreTrackViewComponent> trackView;
    std::unique_ptr<Sequencer::ScopedObserver<ExploreComponent, ClipSelection>> selectionObservation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExploreComponent)
};
} // namespace Tonvia::UI::Layout
