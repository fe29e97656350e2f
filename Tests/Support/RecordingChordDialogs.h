#pragma once

#include "UI/Base/ChordDialogs.h"

#include <functional>
#include <vector>

namespace Tonvia::Test
{
/** Stands in for a chord tile's alert window and file chooser: records each request and keeps
    its answer callback, which the test calls as the user would answer. */
class RecordingChordDialogs : public UI::Components::ChordDialogs
{
public:
    struct Question
    {
        juce::String title, message;
        std::function<void (int)> answer;
    };

    struct SaveRequest
    {
        juce::String title;
        juce::File folder;
        juce::String pattern;
        std::function<void (const juce::File&)> choose;
    };

    void askYesNo (juce::Component&, const juce::String& title, const juce::String& message, std::function<void (int)> done) override
    {
        questions.push_back ({ title, message, std::move (done) });
    }

    void chooseFileToSave (const juce::String& title, const juce::File& folder, const juce::String& pattern,
                           std::function<void (const juce::File&)> done) override
    {
        saves.push_back ({ title, folder, pattern, std::move (done) });
    }

    void showFailure (const juce::String& title, const juce::String& message) override { failures.push_back ({ title, message, {} }); }

    std::vector<Question> questions;
    std::vector<SaveRequest> saves;
    /** The failures shown, as questions without an answer. */
    std::vector<Question> failures;
};
} // namespace Tonvia::Test
