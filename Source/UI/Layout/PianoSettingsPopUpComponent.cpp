/*
 * Builds the sound settings window from a fixed table: each row becomes a slider bound to one
 * engine parameter and a label that shows its value. Attaching drops the old controls before it
 * makes new ones, and detaching is the same call with null. A restored state or the deletion of
 * the attached track detaches and hides the window, so no control stays bound to an engine that
 * has gone. The controls stand in table order, and the layout pairs the two by index.
 */
#include "UI/Layout/PianoSettingsPopUpComponent.h"

#include "Playback/PlaybackEngine.h"
#include "UI/Components/HeaderLabel.h"
#include "UI/Components/RotarySlider.h"
#include "UI/Components/VerticalSlider.h"
#include "UI/Style/Colours.h"

namespace Tonvia::UI::Layout
{
namespace Colours = Stylesheet::Colours;
using Playback::PlaybackEngine;

namespace
{
struct ControlSpec
{
    PlaybackEngine::InstrumentParams param;
    const char* caption;
    bool vertical;
    // Slider and value-label bounds, relative to the content area's top-left.
    juce::Rectangle<int> slider, value;
};

// Each value label is centred below its slider: A spans 51 to 67 and its label 31 to 87, both
// centred on 59. A new row must keep the order of the controls, because resized() looks up the
// bounds by index.
const std::array<ControlSpec, 7>& controlSpecs()
{
    static const std::array<ControlSpec, 7> specs { {
        { PlaybackEngine::Attack, "A", true, { 51, 63, 16, 102 }, { 31, 169, 56, 12 } },
        { PlaybackEngine::Decay, "D", true, { 90, 63, 16, 102 }, { 70, 169, 56, 12 } },
        { PlaybackEngine::Sustain, "S", true, { 129, 63, 16, 102 }, { 109, 169, 56, 12 } },
        { PlaybackEngine::Release, "R", true, { 168, 63, 16, 102 }, { 148, 169, 56, 12 } },
        { PlaybackEngine::Cutoff, "Cutoff", false, { 287, 101, 38, 38 }, { 267, 150, 78, 12 } },
        { PlaybackEngine::Reverb, "Amount", false, { 428, 101, 38, 38 }, { 418, 150, 58, 12 } },
        { PlaybackEngine::Delay, "Delay", false, { 569, 101, 38, 38 }, { 549, 150, 78, 12 } },
    } };
    return specs;
}

constexpr std::array<const char*, 4> titleTexts { "AMP", "FILTER", "REVERB", "DELAY" };
// Each column after the first starts one pixel right of the border that paint() draws at 235, 376
// or 517.
constexpr std::array<int, 4> titleLefts { 0, 236, 377, 518 };
} // namespace

PianoSettingsPopUpComponent::PianoSettingsPopUpComponent (Plugin::PluginAudioProcessor& processorToUse)
    : Components::PopUpComponent (processorToUse), processor (processorToUse)
{
    for (auto& title : titles)
        addChildComponent (title);

    setWindowSize (690, 293);
    setTitleLabel ("Sound Settings");
    setAllowClicksUnder (true);
}

PianoSettingsPopUpComponent::~PianoSettingsPopUpComponent() = default;

void PianoSettingsPopUpComponent::attachToTrackEngine (PlaybackEngine* engine)
{
    // The old sliders go first, while the engine they were bound to is still the attached one.
    controls.clear();
    attachedEngine = engine;
    // A copy of the uid lets onTrackDeleted() compare numbers without calling into the engine.
    attachedTrackUid = engine != nullptr ? engine->getAttachedTrackUid() : 0;

    // The engines belong to the main arrangement's tracks.
    arrangementObservation.reset();
    // Without an engine or an arrangement no observation is left, since the previous one has just
    // ended.
    if (const auto arrangement = processor.getArrangement(); arrangement != nullptr && engine != nullptr)
        arrangementObservation.emplace (*this, *arrangement);

    for (size_t i = 0; i < titles.size(); ++i)
        Components::setUpHeaderLabel (titles[i], titleTexts[i], 12.0f, Colours::LabelActive, juce::Justification::centred);

    if (engine != nullptr)
        for (const auto& spec : controlSpecs())
        {
            auto attachment = engine->getAttachmentForParameter (PlaybackEngine::getIdForParam (spec.param));
            Control control;
            if (spec.vertical)
                control.slider = std::make_unique<Components::VerticalSlider> (attachment, spec.caption);
            else
                control.slider = std::make_unique<Components::RotarySlider> (attachment, spec.caption);
            addAndMakeVisible (*control.slider);
            // The label refers to the slider, so it is made second. Control declares it second
            // too, which destroys it first.
            control.value = std::make_unique<Components::SliderAttachedLabel> (*control.slider);
            addAndMakeVisible (*control.value);
            // Moving a Control moves only its pointers, so the label's slider stays at the same
            // address when the vector grows.
            controls.push_back (std::move (control));
        }

    // The window's size has not changed, so JUCE would not lay out the new controls by itself.
    resized();
}

void PianoSettingsPopUpComponent::detachAndClose()
{
    attachToTrackEngine (nullptr);
    setVisible (false);
}

void PianoSettingsPopUpComponent::onStateLoaded (Plugin::PluginAudioProcessor&)
{
    if (attachedEngine != nullptr)
        detachAndClose();
}

void PianoSettingsPopUpComponent::onTrackDeleted (Sequencer::Arrangement&, unsigned int trackUid)
{
    if (attachedEngine != nullptr && trackUid == attachedTrackUid)
        detachAndClose();
}

void PianoSettingsPopUpComponent::paint (juce::Graphics& g)
{
    PopUpComponent::paint (g);

    const auto r = contentBounds.reduced (1.0f);
    juce::Path header;
    // Only the top two corners are rounded. The separator below fills the last of the band's 42
    // pixels, from 41 to 42.
    header.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), 42.0f, 12.0f, 12.0f, true, true, false, false);
    g.setColour (Colours::PopUpContentHeader);
    g.fillPath (header);

    g.setColour (Colours::PopUpContentLines);
    g.fillRect (r.getX(), r.getY() + 41.0f, r.getWidth(), 1.0f);
    for (const auto offset : { 235.0f, 376.0f, 517.0f })
        g.fillRect (r.getX() + offset, r.getY(), 1.0f, r.getHeight());

    g.setColour (Colours::PopUpContentInnerStroke);
    // Half a pixel of inset keeps the one-pixel stroke wholly inside the content area.
    g.drawRoundedRectangle (r.reduced (0.5f), 12.0f, 1.0f);
}

void PianoSettingsPopUpComponent::resized()
{
    PopUpComponent::resized();

    const auto origin = contentBounds.getTopLeft().toInt();
    // The first column is 235 wide and the others 140, so each title ends at the next border: 236
    // + 140 = 376.
    for (size_t i = 0; i < titles.size(); ++i)
        titles[i].setBounds (origin.x + titleLefts[i], origin.y, i == 0 ? 235 : 140, 42);

    // The loop runs over the controls, not the table, so it does nothing while detached.
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto& spec = controlSpecs()[i];
        controls[i].slider->setBounds (spec.slider + origin);
        controls[i].value->setBounds (spec.value + origin);
    }
}
} // namespace Tonvia::UI::Layout
