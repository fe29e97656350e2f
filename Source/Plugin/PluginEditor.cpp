/*
 * Sizes, scales and tears down the plug-in window. The constructor turns the display's area and
 * the stored scales into one opening scale and calls setSize(), which runs resized(), so the main
 * component must exist by then. After that the width alone rules: resized() derives the scale from
 * it, writes it to the plug-in state and applies it as a transform, and an editor opened later on
 * that state starts from the stored value. Undo and redo keys arrive through the editor's own key
 * listener.
 */
#include "Plugin/PluginEditor.h"

#include "Plugin/PluginProcessor.h"
#include "UI/Layout/MainEditorComponent.h"
#include "UI/Style/Colours.h"
#include "Utilities/Constants.h"

#include <cmath>

namespace Tonvia::Plugin
{
namespace
{
// Both pairs keep the design ratio: 600 × 855 / 1292 is 397 and 3600 × 855 / 1292 is 2382. Change
// a width and its height together, or the limits contradict the fixed aspect ratio.
constexpr int maximumWidth = 3600;
constexpr int maximumHeight = 2382;
constexpr int minimumWidth = 600;
constexpr int minimumHeight = 397;

std::optional<juce::Rectangle<int>> primaryUserArea()
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea;

    return std::nullopt;
}

const juce::Identifier& scaleIdentifier()
{
    static const juce::Identifier identifier { Constants::LOCAL_GUI_SCALE_ID };
    return identifier;
}
} // namespace

PluginEditor::SizeLimits PluginEditor::getSizeLimits (std::optional<juce::Rectangle<int>> userArea)
{
    if (! userArea.has_value())
        return { maximumWidth, maximumHeight, 1.0f };

    const auto width = static_cast<float> (userArea->getWidth());
    const auto height = static_cast<float> (userArea->getHeight());
    // The tighter direction decides, and the inner minima keep the fit at 1 or below. A 1440 × 900
    // area gives 1152 / 1292 = 0.89 and 720 / 855 = 0.84, so the fit is 0.84.
    const auto fit = juce::jmin (juce::jmin (static_cast<float> (designWidth), 0.8f * width) / static_cast<float> (designWidth),
                                 juce::jmin (static_cast<float> (designHeight), 0.8f * height) / static_cast<float> (designHeight));
    return { juce::jmin (userArea->getWidth(), maximumWidth), juce::jmin (userArea->getHeight(), maximumHeight), fit };
}

float PluginEditor::getOpeningScale (const juce::var& stateScale, const juce::var& preferenceScale, float fitScale)
{
    // A void value means that nothing was stored. A state value that is present but not finite
    // leads to the fit scale, not to the preference.
    const auto& stored = stateScale.isVoid() ? preferenceScale : stateScale;

    if (stored.isVoid())
        return fitScale;

    // Stored values come from files: NaN, 0 or a huge number must not size the window.
    const auto scale = static_cast<double> (stored);
    return std::isfinite (scale) ? static_cast<float> (juce::jlimit (static_cast<double> (minimumScale), static_cast<double> (maximumScale), scale))
                                 : fitScale;
}

PluginEditor::PluginEditor (PluginAudioProcessor& processorToUse) : PluginEditor (processorToUse, primaryUserArea()) {}

PluginEditor::PluginEditor (PluginAudioProcessor& processorToUse, std::optional<juce::Rectangle<int>> userArea)
    : juce::AudioProcessorEditor (processorToUse),
      processor (processorToUse),
      popUpManager (processorToUse),
      cornerResizer (this, getConstrainer())
{
    setLookAndFeel (&lookAndFeel.get());

    mainComponent = std::make_unique<UI::Layout::MainEditorComponent> (processor, popUpManager);
    mainComponent->setComponentID (Constants::EDITOR_COMPONENT_ID);
    addAndMakeVisible (*mainComponent);
    addAndMakeVisible (cornerResizer);

    const auto limits = getSizeLimits (userArea);
    juce::var preferenceScale;
    {
        auto& preferences = processor.getPreferences();
        const juce::ScopedReadLock scope (preferences.lock);
        preferenceScale = preferences.tree.getProperty (scaleIdentifier());
    }
    // Read before setSize() below, because resized() overwrites this property with the scale in
    // use.
    const auto scale = getOpeningScale (processor.getParameterManager().getAPVTS()->state.getProperty (scaleIdentifier()), preferenceScale,
                                        limits.fitScale);

    auto& limitsConstrainer = *getConstrainer();
    limitsConstrainer.setSizeLimits (minimumWidth, minimumHeight, limits.maximumWidth, limits.maximumHeight);
    limitsConstrainer.setFixedAspectRatio (static_cast<double> (static_cast<float> (designWidth) / static_cast<float> (designHeight)));
    setResizable (true, false);

    // Both sides are cut to whole pixels: a scale of 0.5 gives 646 × 427.
    setSize (static_cast<int> (static_cast<float> (designWidth) * scale), static_cast<int> (static_cast<float> (designHeight) * scale));

    addKeyListener (this);
    setWantsKeyboardFocus (true);
}

PluginEditor::~PluginEditor()
{
    removeKeyListener (this);
    setLookAndFeel (nullptr);
    // Reset by hand, the main component goes while the other members still exist; left to member
    // destruction, queuedWindowEvents would go first.
    mainComponent.reset();
}

void PluginEditor::load()
{
    mainComponent->load();
}

void PluginEditor::unload()
{
    mainComponent->unload();
}

void PluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (UI::Stylesheet::Colours::MainFill);
    g.setColour (UI::Stylesheet::Colours::EditorFill);
    g.fillRect (getLocalBounds());
}

void PluginEditor::resized()
{
    cornerResizer.setBounds (getWidth() - 12, getHeight() - 12, 12, 12);
    mainComponent->setBounds (0, 0, designWidth, designHeight);

    // A width of 646 gives 0.5. From 2584 pixels on the scale stays at 2, although the window may
    // grow to 3600.
    const auto scale = juce::jlimit (minimumScale, maximumScale, static_cast<float> (getWidth()) / static_cast<float> (designWidth));
    // The null undo manager keeps resizing out of the undo history.
    processor.getParameterManager().getAPVTS()->state.setProperty (scaleIdentifier(), static_cast<double> (scale), nullptr);
    mainComponent->setTransform (juce::AffineTransform::scale (scale));
}

bool PluginEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // The key itself, not the keyboard's state: a Z still held must not undo on another key.
    const auto isZ = juce::CharacterFunctions::toUpperCase (static_cast<juce::juce_wchar> (key.getKeyCode())) == 'Z';

    // On Windows and Linux isCommandDown() means the Control key.
    if (! isZ || ! key.getModifiers().isCommandDown())
        return false;

    auto& undoManager = processor.getUndoManager();

    if (key.getModifiers().isShiftDown())
        undoManager.redo();
    else
        undoManager.undo();

    return true;
}
} // namespace Tonvia::Plugin
