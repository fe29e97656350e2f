/*
 * Connects the header's controls to the parameter manager and to the arrangements that can be
 * played. A click on the lock writes its parameter. A change of the lock or of the track choice
 * comes back through `parameterChanged` to `handleAsyncUpdate`, which sets the lock and binds the
 * play toggle to the matching master track. The transposition leaves by the function the owner
 * installs with `setSemisChangedFunction`.
 */
#include "UI/Layout/ChordSetComponent.h"

#include "Plugin/PluginProcessor.h"
#include "Plugin/ProcessorParameterIDs.h"
#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Images = Assets::Images;

const juce::String lockParameter { "chord_set_lock" };
const juce::String semitonesParameter { "chord_set_semis" };

/** Binds the play toggle to the arrangement's master track; false when there is none to bind. */
bool bindToMasterTrack (Components::PlayToggle& toggle, const Sequencer::Arrangement* arrangement)
{
    // Uid 0 counts as no arrangement. On a false return the toggle keeps the ids it had before.
    if (arrangement == nullptr || arrangement->getUid() == 0)
        return false;

    const auto master = arrangement->getMasterTrack();

    if (master == nullptr)
        return false;

    toggle.setIds (arrangement->getUid(), master->getUid());
    return true;
}
} // namespace

ChordSetComponent::ChordSetComponent (Plugin::PluginAudioProcessor& processorToUse)
    : HeaderComponent (processorToUse, Bind::Zone::ChordSet),
      processor (processorToUse),
      selector (processorToUse),
      lockToggle (Components::IconButton::makeIconSet (Images::maintain_off_icon_png, Images::maintain_off_icon_pngSize,
                                                       Images::maintain_on_icon_png, Images::maintain_on_icon_pngSize, 44, 44)),
      transpose (processorToUse.getParameterManager(), semitonesParameter)
{
    auto& parameters = processor.getParameterManager();
    parameters.addParameterListener (lockParameter, this);
    parameters.addParameterListener (Plugin::ParameterIDs::sectionATrack, this);

    setLetterImage (juce::ImageCache::getFromMemory (Images::a_icon_png, Images::a_icon_pngSize));
    setTitleLabel ("Chord Set");
    selector.setTooltip (Tooltips::ChordSetCurrent);
    addAndMakeVisible (selector);
    lockToggle.setTooltip (Tooltips::ChordSetLock);
    addAndMakeVisible (lockToggle);

    lockToggle.onClick = [this]
    { processor.getParameterManager().setValue (lockParameter, lockToggle.getToggleState() ? 1 : 0, true); };

    getSmallLabel().setTooltip (Tooltips::ChordSetTranspose);
    // The tooltip window looks for the component under the mouse, so the label has to accept the
    // mouse for its tooltip to appear.
    getSmallLabel().setInterceptsMouseClicks (true, false);
    transpose.setTooltip (Tooltips::ChordSetTranspose);
    addAndMakeVisible (transpose);
    transpose.onDoubleClick = [this] { transpose.setValue (0.0, juce::sendNotificationSync); };
    transpose.setMouseDragSensitivity (400);

    // The first refresh runs once a chord-set master track is bound; it then moves the toggle to
    // the analyse track if the track parameter is already non-zero.
    if (bindToMasterTrack (getPlayToggle(), processor.getChordSetArrangement().get()))
    {
        getPlayToggle().setTooltip (Tooltips::ChordSetPlay);
        getLinkToggle().setTooltip (Tooltips::ChordSetBind);
        handleAsyncUpdate();
    }
}

ChordSetComponent::~ChordSetComponent()
{
    auto& parameters = processor.getParameterManager();
    parameters.removeParameterListener (lockParameter, this);
    parameters.removeParameterListener (Plugin::ParameterIDs::sectionATrack, this);
}

void ChordSetComponent::setComboNextFunction (std::function<void()> function)
{
    if (function)
        selector.onNext = std::move (function);
}

void ChordSetComponent::setComboPreviousFunction (std::function<void()> function)
{
    if (function)
        selector.onPrevious = std::move (function);
}

void ChordSetComponent::setSemisChangedFunction (std::function<void (int)> function)
{
    // Replaces the function installed before. The cast cuts towards zero, so 2.7 gives 2 and -2.7
    // gives -2. An empty function must not be passed, as it is called without a test.
    transpose.onValueChange = [this, function] { function (static_cast<int> (transpose.getValue())); };
}

void ChordSetComponent::parameterChanged (const juce::String&, float)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void ChordSetComponent::handleAsyncUpdate()
{
    auto& parameters = processor.getParameterManager();
    // No notification is sent, or the refresh could run `onClick` and write the parameter it has
    // just read.
    lockToggle.setToggleState (parameters.getValue (lockParameter) > 0.5f, juce::dontSendNotification);

    // The analyse arrangement is held weakly; the locked pointer lives until the call returns. If
    // it has expired, the toggle stays on its earlier track.
    if (static_cast<int> (parameters.getValue (Plugin::ParameterIDs::sectionATrack)) != 0)
        bindToMasterTrack (getPlayToggle(), processor.getAnalyseArrangement().lock().get());
    else
        bindToMasterTrack (getPlayToggle(), processor.getChordSetArrangement().get());
}

void ChordSetComponent::resized()
{
    HeaderComponent::resized();
    selector.setBounds (192, 22, 172, 34);
    lockToggle.setBounds (1101, 15, 44, 44);
    transpose.setBounds (1193, 26, 26, 23);
}
} // namespace Tonvia::UI::Layout
