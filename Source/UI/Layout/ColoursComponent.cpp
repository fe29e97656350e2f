/*
 * Turns clicks on each row's combo and octave stepper into calls on the Create arrangement
 * manager, and shows the values the Create state holds. The constructor makes the combos and bind
 * toggles of all rows first; play toggles, steppers and chord rows follow only as far as the
 * manager and its arrangements exist, so those may stay null. A step reads the present value from
 * the Create state and writes the new one through the manager, naming the arrangement by its uid.
 * Voicing names come back through colorsVoicingStringChanged, while the stepper callbacks update
 * their own display.
 */
#include "UI/Layout/ColoursComponent.h"

#include "Plugin/PluginProcessor.h"
#include "State/CreateArrangementManager.h"
#include "UI/Components/PopUpOpener.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"
#include "UI/Layout/ViewLabel.h"

namespace Tonvia::UI::Layout
{
namespace
{
/** The vertical distance between two rows. */
constexpr int rowPitch = 88;
} // namespace

ColoursComponent::ColoursComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse), createObservation (*this, processorToUse.getCreateState())
{
    // Runs before the early return below, because resized, getCombo, getBindToggle and
    // colorsVoicingStringChanged dereference these two arrays without a null check.
    for (int row = 0; row < numRows; ++row)
    {
        combos[static_cast<size_t> (row)] = std::make_unique<Components::HighlightCombo> (false, true);
        // The row is added to the first zone's value, so the zones for these rows must stay
        // consecutive and in row order in the enum.
        bindToggles[static_cast<size_t> (row)] = std::make_unique<Components::LinkToggle> (processor, static_cast<Bind::Zone> (Bind::Zone::CreateColoursTrack1 + row));
    }

    for (auto& label : octaveLabels)
    {
        addViewLabel (*this, label, "Oct");
    }

    const auto manager = processor.getCreateArrangementManager();

    if (manager == nullptr)
        return;

    // A separate pass, so that the combo and bind toggle of a row are set up and visible even when
    // the next loop skips that row for want of an arrangement.
    for (int row = 0; row < numRows; ++row)
        setUpCombo (row, manager);

    for (int row = 0; row < numRows; ++row)
    {
        const auto index = static_cast<size_t> (row);
        auto& play = playToggles[index];
        play = std::make_unique<Components::PlayToggle> (processor, true);
        play->setTooltip (Tooltips::ColoursPlay);
        addAndMakeVisible (*play);

        // A row without an arrangement keeps its play toggle, but the toggle gets no ids and the
        // row has no chord row or stepper.
        const auto arrangement = manager->getColorsArrangement (row).lock();

        if (arrangement == nullptr)
            continue;

        const auto master = arrangement->getMasterTrack();

        if (master == nullptr)
            break;

        chordRows[index] = std::make_unique<Components::ColoursTrackViewComponent> (processor, master, selection);
        addAndMakeVisible (*chordRows[index]);
        play->setIds (arrangement->getUid(), master->getUid());
        setUpOctaveStepper (row, manager, arrangement);
    }

    // Children made above have no bounds yet, so the layout is run once here.
    resized();
}

// The members go in reverse order: rows, steppers, play toggles, bind toggles, combos, labels.
ColoursComponent::~ColoursComponent() = default;

// Wires one row's combo and places its bind toggle. The name is read from the Create state once
// here; afterwards colorsVoicingStringChanged replaces it.
void ColoursComponent::setUpCombo (int row, const std::shared_ptr<State::CreateArrangementManager>& manager)
{
    auto& combo = *combos[static_cast<size_t> (row)];
    combo.setTooltip (Tooltips::ColoursVoice);
    addAndMakeVisible (combo);
    auto& create = processor.getCreateState();
    combo.setText (create.getColorsVoicingString (row));

    const std::weak_ptr<State::CreateArrangementManager> weakManager = manager;
    // Each action finds its row's arrangement anew: it may be gone since the view was built.
    const auto withArrangement = [weakManager, row] (auto&& action)
    {
        // Wraps an action so that it runs only while both the manager and the row's arrangement
        // can be locked; otherwise the click does nothing. The two locked pointers keep both
        // objects alive until the action returns. This lambda is not mutable, so the action it
        // holds must be callable as const.
        return [weakManager, row, action]
        {
            const auto held = weakManager.lock();
            const auto arrangement = held != nullptr ? held->getColorsArrangement (row).lock() : nullptr;

            if (arrangement != nullptr)
                action (*held, *arrangement);
        };
    };

    combo.onClick = withArrangement ([this] (State::CreateArrangementManager&, Sequencer::Arrangement& arrangement)
                                     {
                                         if (auto* opener = Components::PopUpOpener::find (processor))
                                         {
                                             Components::PopupSettings settings;
                                             // The pop-up finds the row to edit by this uid alone;
                                             // it is not told the row number.
                                             settings.arrangementUid = arrangement.getUid();
                                             opener->openPopUp (Components::PopUpOpener::colours, settings);
                                         }
                                     });
    // The neighbouring setting is worked out from the model at the moment of the click, so a
    // choice made in the pop-up in between is the starting point. The combo's text is not touched
    // here.
    combo.onPrevious = withArrangement ([&create, row] (State::CreateArrangementManager& held, Sequencer::Arrangement& arrangement)
                                        { held.applyColourSettings (arrangement.getUid(), create.getColourSettings (row).prev()); });
    combo.onNext = withArrangement ([&create, row] (State::CreateArrangementManager& held, Sequencer::Arrangement& arrangement)
                                    { held.applyColourSettings (arrangement.getUid(), create.getColourSettings (row).next()); });

    auto& bind = *bindToggles[static_cast<size_t> (row)];
    bind.setTooltip (Tooltips::ColoursBind);
    addAndMakeVisible (bind);
}

void ColoursComponent::setUpOctaveStepper (int row, const std::shared_ptr<State::CreateArrangementManager>& manager,
                                           const std::shared_ptr<Sequencer::Arrangement>& arrangement)
{
    auto& stepper = octaveSteppers[static_cast<size_t> (row)];
    stepper = std::make_unique<Components::ArrowComboComponent> (processor.getParameterManager(), juce::String());
    stepper->setRange (0.0, 6.0, 1.0);
    auto& create = processor.getCreateState();
    stepper->setValue (create.getColorsOctave (row), juce::sendNotificationAsync);

    // A plain pointer is enough: the callbacks that hold it are stored in this same stepper and go
    // when it goes.
    auto* shown = stepper.get();
    const auto uid = arrangement->getUid();
    // The octave is read from the model before each step: the pop-up and restores change it too.
    const auto moveTo = [manager, shown, uid] (int octave, juce::NotificationType notification)
    {
        manager->setColorsOctaveForUid (uid, octave);
        shown->setValue (octave, notification);
    };

    // Steps from the model's octave, not from the number on show. If the stepper shows 2 but the
    // model holds 4, a decrement gives 3 in both. At 0 nothing happens.
    stepper->onDecrement = [&create, row, moveTo]
    {
        if (const auto octave = create.getColorsOctave (row); octave > 0)
            moveTo (octave - 1, juce::sendNotificationAsync);
    };
    stepper->onIncrement = [&create, row, moveTo]
    {
        // The bound keeps the result within the range set above: 5 still moves to 6, and 6 stays.
        if (const auto octave = create.getColorsOctave (row); octave <= 5)
            moveTo (octave + 1, juce::sendNotificationAsync);
    };
    // Goes straight to octave 2 whatever the present value, and unlike the arrows sends no
    // notification from the stepper.
    stepper->onDoubleClick = [moveTo] { moveTo (2, juce::dontSendNotification); };

    stepper->setTooltip (Tooltips::ColoursOctave);
    addAndMakeVisible (*stepper);
}

void ColoursComponent::setOffset (int newOffset)
{
    // The component's own size has not changed, so JUCE would not call resized by itself.
    offset = newOffset;
    resized();
}

void ColoursComponent::colorsVoicingStringChanged (int row, juce::String name)
{
    if (row >= 0 && row < numRows)
        combos[static_cast<size_t> (row)]->setText (name);
}

void ColoursComponent::paint (juce::Graphics& g)
{
    g.fillAll (Stylesheet::Colours::ContentFill);

    // Four separators lie between the five rows, each a dark line with a dimmed one directly
    // below. Their spacing is 89, 87 and 88 pixels, so they are listed rather than derived from
    // rowPitch and must be moved by hand if it changes. The first, at 123, falls between the end
    // of row 0's chords at 54 + 60 = 114 and the start of row 1's at 88 + 54 = 142.
    for (const auto y : { 123, 212, 299, 387 })
    {
        g.setColour (Stylesheet::Colours::SeparatorStrokeDark);
        g.fillRect (0, offset + y, getWidth(), 1);
        g.setColour (Stylesheet::Colours::SeparatorStrokeDimmed);
        g.fillRect (0, offset + y + 1, getWidth(), 1);
    }
}

void ColoursComponent::resized()
{
    for (int row = 0; row < numRows; ++row)
    {
        const auto index = static_cast<size_t> (row);
        // With an offset of 10, row 2 starts at 10 + 88 * 2 = 186 and its combo sits at 186 + 66 =
        // 252.
        const auto top = offset + rowPitch * row;
        combos[index]->setBounds (41, top + 66, 184, 31);
        octaveLabels[index].setBounds (236, top + 65, 41, 29);

        // Steppers, play toggles and chord rows are tested because the constructor can finish
        // without making them.
        if (octaveSteppers[index] != nullptr)
            octaveSteppers[index]->setBounds (277, top + 64, 90, 32);
        if (playToggles[index] != nullptr)
            playToggles[index]->setBounds (377, top + 61, 38, 38);
        if (chordRows[index] != nullptr)
            chordRows[index]->setBounds (427, top + 54, 690, 60);

        bindToggles[index]->setBounds (1125, top + 58, 44, 44);
    }
}
} // namespace Tonvia::UI::Layout
