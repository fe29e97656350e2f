#pragma once

#include "Plugin/ParameterManagerAttachment.h"
#include "Sequencer/ScopedObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace Tonvia::UI::Components
{
/** What the Create page's two menus share: five entries bound to a choice parameter. A release on
    an entry writes the parameter; the selection follows every change of it, whoever made it.

    The parameter may change on the audio thread (a preset, host automation), so the menu follows
    it through a parameter attachment, which calls it on the message thread only. */
class ParameterTabMenu : public juce::Component,
                         public IAttachment::Observer
{
public:
    static constexpr int numEntries = 5;

    ~ParameterTabMenu() override;

    /** The selected entry, the parameter's value truncated. */
    int getSelectedIndex() const noexcept { return selected; }

    /** The entries' rectangles, for hit testing. */
    const std::array<juce::Rectangle<int>, numEntries>& getEntryBounds() const noexcept { return entries; }

    /** Message thread: re-reads the parameter. */
    void onAttachmentParameterChanged (IAttachment& source, float value, bool startsNewStep) override;

    /** Writes the entry under the release (right and bottom edges outside), without telling the host. */
    void mouseUp (const juce::MouseEvent&) override;

protected:
    /** Follows the manager's parameter; with an empty identifier it listens to nothing and
        ignores clicks. */
    ParameterTabMenu (ParameterManager& manager, juce::String parameterID);

    /** Places entry `index`. */
    void setEntryBounds (int index, juce::Rectangle<int> bounds) { entries[static_cast<size_t> (index)] = bounds; }

    /** Called after the selection changed; the menus show it here. */
    virtual void selectionChanged() = 0;

    /** Reads the parameter once the derived menu is built. */
    void readParameter();

private:
    ParameterManager& manager;
    const juce::String parameterID;
    std::optional<ParameterManagerAttachment> attachment;
    std::optional<Sequencer::ScopedObserver<ParameterTabMenu, IAttachment>> observer;
    std::array<juce::Rectangle<int>, numEntries> entries;
    int selected = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterTabMenu)
};
} // namespace Tonvia::UI::Components
