#include "UI/Layout/ModalInterchangeComponent.h"

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "State/CreateArrangementManager.h"
#include "UI/Layout/ViewLabel.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace Colours = Stylesheet::Colours;
namespace Images = Assets::Images;

namespace
{
constexpr auto voicingParameter = "mod_int_voicing";
constexpr int radioGroup = 1001;
// Notes per chord of the Create model's modal voicing for the first chord type (triads).
constexpr int firstModalVoicing = 3;

struct Caption
{
    const char* text;
    int x, width;
};

constexpr std::array<Caption, ModalInterchangeComponent::numChordTypes> chordTypes { { { "Triads", 118, 56 },
                                                                                       { "7th", 118, 39 },
                                                                                       { "9th", 118, 40 },
                                                                                       { "11th", 118, 44 },
                                                                                       { "13th", 118, 46 } } };

// The mode names end six pixels left of the rows, in the order the manager fills the modes of
// the scale's family.
constexpr std::array<Caption, ModalInterchangeComponent::numModes> modes { { { "Major", 287, 53 },
                                                                             { "Dorian", 282, 58 },
                                                                             { "Phrygian", 269, 71 },
                                                                             { "Lydian", 282, 58 },
                                                                             { "Mixolydian", 258, 82 },
                                                                             { "Minor", 287, 53 },
                                                                             { "Locrian", 277, 63 } } };

std::shared_ptr<Sequencer::Track> modeTrack (Plugin::PluginAudioProcessor& processor, int mode)
{
    const auto manager = processor.getCreateArrangementManager();
    const auto arrangement = manager != nullptr ? manager->getModalInterchangeArrangement (mode).lock() : nullptr;
    return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
}

void addCaption (juce::Component& parent, juce::Label& label, const juce::String& text)
{
    addViewLabel (parent, label, text, Colours::LabelDefault);
    // These captions keep the mouse, so the chord types show their tooltip.
    label.setInterceptsMouseClicks (true, true);
}
} // namespace

ModalInterchangeComponent::ModalInterchangeComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse)
{
    for (size_t mode = 0; mode < numModes; ++mode)
    {
        const auto index = static_cast<int> (mode);
        rows[mode] = std::make_unique<ModalInterchangeTrackViewComponent> (processor, modeTrack (processor, index), selection, 0.0f, true);
        linkToggles[mode] = std::make_unique<Components::LinkToggle> (processor, static_cast<Bind::Zone> (Bind::CreateModalIntTrack1 + index));
    }

    processor.getParameterManager().addParameterListener (voicingParameter, this);

    radioFrame.setImage (juce::ImageCache::getFromMemory (Images::modal_radio_frame_png, Images::modal_radio_frame_pngSize));
    addAndMakeVisible (radioFrame);

    for (size_t type = 0; type < numChordTypes; ++type)
    {
        auto& label = chordTypeLabels[type];
        addCaption (*this, label, chordTypes[type].text);
        label.setTooltip (Tooltips::ModIntChordType);

        auto& button = radioButtons[type];
        button.setClickingTogglesState (true);
        button.setRadioGroupId (radioGroup, juce::dontSendNotification);
        button.setTooltip (Tooltips::ModIntChordType);
        button.onClick = [this, &button, &label, type] { updateToggleState (button, label, static_cast<int> (type)); };
        addAndMakeVisible (button);
    }

    for (size_t mode = 0; mode < numModes; ++mode)
    {
        rows[mode]->setScrollbarShowing (false);
        addAndMakeVisible (*rows[mode]);
        linkToggles[mode]->setTooltip (Tooltips::ModIntBind);
        addAndMakeVisible (*linkToggles[mode]);
        addCaption (*this, modeLabels[mode], modes[mode].text);
    }

    const auto voicing = static_cast<int> (processor.getParameterManager().getValue (voicingParameter));

    if (voicing >= 0 && voicing < numChordTypes)
        radioButtons[static_cast<size_t> (voicing)].setToggleState (true, juce::dontSendNotification);
}

ModalInterchangeComponent::~ModalInterchangeComponent()
{
    processor.getParameterManager().removeParameterListener (voicingParameter, this);
    cancelPendingUpdate();
}

void ModalInterchangeComponent::setOffset (int newOffset)
{
    offset = newOffset;
    resized();
}

void ModalInterchangeComponent::paint (juce::Graphics& g)
{
    g.fillAll (Colours::ContentFill);
}

void ModalInterchangeComponent::resized()
{
    const auto o = offset;
    radioFrame.setBounds (90, 158 + o, 96, 136);

    for (size_t type = 0; type < numChordTypes; ++type)
    {
        const auto step = 24 * static_cast<int> (type);
        radioButtons[type].setBounds (108, 170 + step + o, 20, 20);
        chordTypeLabels[type].setBounds (chordTypes[type].x, 163 + step + o, chordTypes[type].width, 29);
    }

    for (size_t mode = 0; mode < numModes; ++mode)
    {
        const auto step = 62 * static_cast<int> (mode);
        rows[mode]->setBounds (346, 22 + step + o, 566, 60);
        linkToggles[mode]->setBounds (919, 22 + step + o, 44, 44);
        modeLabels[mode].setBounds (modes[mode].x, 29 + step + o, modes[mode].width, 29);
    }
}

void ModalInterchangeComponent::updateToggleState (juce::Button& button, juce::Label& label, int chordType)
{
    const auto on = button.getToggleState();
    label.setColour (juce::Label::textColourId, on ? Colours::LabelActive : Colours::LabelDefault);

    if (on)
        processor.getParameterManager().setValue (voicingParameter, chordType, true);
}

void ModalInterchangeComponent::parameterChanged (const juce::String&, float)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void ModalInterchangeComponent::handleAsyncUpdate()
{
    const auto chordType = static_cast<int> (processor.getParameterManager().getValue (voicingParameter));
    processor.getCreateState().setSelectedModalVoicing (chordType + firstModalVoicing);
}
} // namespace Tonvia::UI::Layout
