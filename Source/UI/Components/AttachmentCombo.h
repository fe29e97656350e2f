#pragma once

#include "Plugin/IAttachment.h"
#include "Sequencer/ScopedObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace Tonvia::UI::Components
{
/** What the attachment combos share: the text of one attachment's current entry, following
    every change of its value. A choice shows its name (a menu path "/Folder/Item" cut to its
    last part), a 16-byte value its name in the table; other kinds show no text. */
class AttachmentCombo : public juce::Component,
                        public IAttachment::Observer,
                        private juce::AsyncUpdater,
                        public juce::SettableTooltipClient
{
public:
    ~AttachmentCombo() override;

    /** The text shown for the current entry. */
    const juce::String& getText() const noexcept { return text; }

    /** Any thread: caches the value; off the message thread the text follows asynchronously. */
    void onAttachmentParameterChanged (IAttachment& source, float value, bool startsNewStep) override;
    void onAttachmentParameterBigValueChanged (IAttachment& source, const std::array<uint8_t, 16>& value) override;

protected:
    /** A choice index past the last choice: keep the text shown, or show none. */
    enum class ChoicePastEnd
    {
        keepText,
        noText
    };

    /** The attachment must not be null. Its value reaches the cache through the observer (a
        parameter's description holds the value of the last audio block). */
    AttachmentCombo (std::shared_ptr<IAttachment> attachment, ChoicePastEnd pastEnd);

    IAttachment& getAttachment() const noexcept { return *attachment; }

    /** The last float value the attachment reported. */
    float getCachedValue() const noexcept { return value; }

private:
    void handleAsyncUpdate() override;
    void updateSoon();

    std::shared_ptr<IAttachment> attachment;
    const ChoicePastEnd pastEnd;
    std::optional<Sequencer::ScopedObserver<AttachmentCombo, IAttachment>> observer;
    float value = 0.0f;
    ParameterManager::BigValue bigValue {};
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AttachmentCombo)
};
} // namespace Tonvia::UI::Components
