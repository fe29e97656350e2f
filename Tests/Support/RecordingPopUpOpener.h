#pragma once

#include "UI/Components/PopUpOpener.h"

#include <functional>
#include <vector>

namespace Tonvia::Test
{
/** Stands in for the editor's pop-up manager: serves one processor and records every pop-up
    opened and every Motion pop-up step. `onStep` lets a test play the Motion pop-up's part. */
class RecordingPopUpOpener : public UI::Components::PopUpOpener, public UI::Components::MotionPopUpSteps
{
public:
    using PopupSettings = UI::Components::PopupSettings;

    explicit RecordingPopUpOpener (const Plugin::PluginAudioProcessor& processor) : PopUpOpener (processor) {}

    struct Opening
    {
        Type type;
        std::optional<PopupSettings> settings;
    };

    struct Step
    {
        bool next, first, second, fromTransformCombo;
        PopupSettings settings;
    };

    void openPopUp (Type type, std::optional<PopupSettings> settings) override { openings.push_back ({ type, std::move (settings) }); }

    MotionPopUpSteps* getMotionPopUp() override { return this; }

    void setSettings (PopupSettings settings) override { motionSettings = std::move (settings); }
    void selectPrevious (bool first, bool second, bool fromCombo) override { step (false, first, second, fromCombo); }
    void selectNext (bool first, bool second, bool fromCombo) override { step (true, first, second, fromCombo); }

    std::vector<Opening> openings;
    std::vector<Step> steps;
    PopupSettings motionSettings;
    std::function<void (const Step&)> onStep;

private:
    void step (bool next, bool first, bool second, bool fromCombo)
    {
        steps.push_back ({ next, first, second, fromCombo, motionSettings });
        if (onStep)
            onStep (steps.back());
    }
};
} // namespace Tonvia::Test
