#pragma once

#include "Plugin/ParameterManager.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <set>
#include <vector>

namespace Tonvia::MusicTheory
{
class Scale;
}

namespace Tonvia::State
{
/** The filters of the all-scales table, each a hidden parameter so that the state keeps them, and the
    filtered list of scales. The list is recomputed at most once per timer tick after any number of
    changes, and announced from the timer on the message thread.
*/
class AllScalesFilters : private ParameterManager::Listener,
                         private juce::Timer
{
public:
    /** The kinds of filter; each has one entry per key, parent scale or style. */
    enum ParameterType
    {
        IsKeySelected = 0,
        RootKey = 1,
        IsParentScaleSelected = 2,
        IsScaleStyleSelected = 3
    };

    using ScaleList = std::vector<std::shared_ptr<MusicTheory::Scale>>;

    /** Hears of each new filtered list. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The list after the latest changes. */
        virtual void filteredScalesChanged (const ScaleList& scales) = 0;
    };

    /** Reads and writes the filters through the manager, whose parameters addParameters described. */
    explicit AllScalesFilters (ParameterManager& manager);

    /** Detaches from the parameters and stops the timer. */
    ~AllScalesFilters() override;

    /** Appends the descriptions of every entry, types in order, indices ascending. */
    static void addParameters (juce::Array<ParameterManager::ParamData>& descriptions);

    /** The identifier of one entry: the key filters always carry their index, the root key never,
        parent and style filters only when the catalogue has more than one of them. Empty for an
        unknown type. */
    static juce::String getParameterId (ParameterType type, int index);

    /** The type of an identifier, by prefix; -1 for none. */
    static int getParameterType (const juce::String& identifier);

    /** Listens to every entry's parameter. */
    void attachListeners();
    void detachListeners();

    /** Starts the recompute timer (the processor uses 40 ms). */
    void start (int intervalMs) { startTimer (intervalMs); }

    /** A user's change of one entry. For a key it keeps the root mark consistent: the only key becomes
        the root, turning the root key off keeps it selected and clears the mark. */
    void setParameter (ParameterType type, int index, float value);

    float getParameterValue (ParameterType type, int index) const;

    /** The value of the bare base identifier ("root_key"). */
    float getParameterValue (ParameterType type) const;

    /** Whether any entry of the type is selected. */
    bool hasAtLeastOneFilterSelected (ParameterType type) const;

    /** The selected pitch classes 0 to 11. */
    std::set<int> getSelectedKeys() const;

    /** Resets every filter: the root first, then keys, parents and styles. */
    void clear();

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /** Recomputes the list and tells every listener. */
    void updateAndCallListeners();

    /** Recomputes, stores and returns the filtered list. */
    ScaleList createNewFilteredScales();

    /** The list of the latest recompute. */
    const ScaleList& getFilteredScales() const noexcept { return filteredScales; }

private:
    void parameterChanged (const juce::String& identifier, float value) override;
    void timerCallback() override;
    void setRootKeyIfNecessary (int key, float value);
    void setValue (const juce::String& identifier, float value);
    static ParameterManager::ParamData createParamData (ParameterType type, int index);

    ParameterManager& parameters;
    std::atomic<bool> dirty { true };
    juce::ListenerList<Listener> listeners;
    ScaleList filteredScales;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AllScalesFilters)
};
} // namespace Tonvia::State
