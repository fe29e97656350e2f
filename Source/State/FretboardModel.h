#pragma once

#include "Sequencer/ISubject.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace Tonvia::State
{
/** The saved state of the guitar fretboard panel: the tuning shown, the view selected and the
    hand. Observers hear only real changes. Message thread only; observers are told
    synchronously. */
class FretboardModel : public Sequencer::ISubject,
                       public juce::AsyncUpdater
{
public:
    /** Hears of the fretboard's changes; every operation does nothing unless overridden. */
    class Observer : public Sequencer::IObserver
    {
    public:
        virtual ~Observer() = default;

        /** The fretboard panel opened or closed (never sent by the model). */
        virtual void onFretboardOpenChanged (bool isOpen) { juce::ignoreUnused (isOpen); }

        /** The hand changed. */
        virtual void onLeftHandedChanged (bool isLeftHanded) { juce::ignoreUnused (isLeftHanded); }

        /** The tuning changed. */
        virtual void onFretboardTuningChanged (juce::Uuid tuning) { juce::ignoreUnused (tuning); }

        /** The view changed. */
        virtual void onFretboardViewIdChanged (int viewId) { juce::ignoreUnused (viewId); }
    };

    /** The default tuning, view 1, right-handed. */
    FretboardModel();
    ~FretboardModel() override;

    /** Stores a different tuning and tells the observers. */
    void setFretboardTuningUuid (const juce::Uuid& tuning);

    /** Stores a different view and tells the observers. */
    void setFretboardViewId (int viewId);

    /** Stores a different hand and tells the observers. */
    void setLeftHanded (bool isLeftHanded);

    /** The stored tuning. */
    juce::Uuid getFretboardTuningUuid() const { return tuningUuid; }

    /** The stored view. */
    int getFretboardViewId() const noexcept { return viewId; }

    /** Whether the fretboard is drawn left-handed. */
    bool isLeftHanded() const noexcept { return leftHanded; }

    /** The tuning catalogue's id of the stored tuning; 0 when the catalogue lacks it. */
    int getFretboardTuningId() const;

    /** Writes "tuningUuid", "viewId" and "isLeftHanded" into the child "FretboardModel",
        creating it when missing. */
    void serialize (juce::ValueTree& tree) const;

    /** Reads the child "FretboardModel" when there is one, through the setters. A key that is
        missing or unreadable restores its default, so a damaged state never leaves the
        fretboard without a tuning. */
    void deserialize (juce::ValueTree& tree);

    /** The child's type in the state tree. */
    static inline const juce::Identifier childIdentifier { "FretboardModel" };

private:
    void handleAsyncUpdate() override {}

    template <class Call>
    void tell (Call&& call)
    {
        notify<Observer> (std::forward<Call> (call));
    }

    juce::Uuid tuningUuid;
    int viewId = defaultViewId;
    bool leftHanded = false;

    static constexpr int defaultViewId = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FretboardModel)
};
} // namespace Tonvia::State
