/*
 * Times the painting of small interface widgets, each built, sized and put into the state of
 * interest before the timed loop starts. Most hand that loop to a shared paint helper; the
 * transport label runs its own because its text has to change between paintings. Widgets that need
 * a processor get a fresh fixture, and simpler combos get only a set of parameters. In each case
 * the fixture is declared before the widget, so the widget is destroyed first and its references
 * stay valid.
 */
#include "UI/Components/ChordSetCombo.h"
#include "UI/Components/CircleToggle.h"
#include "UI/Components/CloseButton.h"
#include "UI/Components/CurrentScaleCombo.h"
#include "UI/Components/FavouritesToggle.h"
#include "UI/Components/HeaderComponent.h"
#include "UI/Components/LinkToggle.h"
#include "UI/Components/PlayToggle.h"
#include "UI/Components/PopUpComboBox.h"
#include "UI/Components/PresetCombo.h"
#include "UI/Components/SidebarCombo.h"
#include "UI/Components/TransportLabelComponent.h"

#include "Support/MouseEvents.h"
#include "Support/PaintBenchmark.h"
#include "Support/ProcessorFixture.h"
#include "Support/WidgetParameters.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Tonvia::UI;
using Tonvia::Test::paintRepeatedly;

void BM_PaintPanelHeader (benchmark::State& state)
{
    Tonvia::Test::ProcessorFixture host;
    Components::HeaderComponent header (*host.processor, Tonvia::Bind::ChordSet);
    header.setSize (1292, 81);
    header.setTitleLabel ("CHORD SET");
    paintRepeatedly (state, header);
}
BENCHMARK (BM_PaintPanelHeader)->Unit (benchmark::kMicrosecond);

// The button and toggles at 28 × 28, on.
template <typename Make>
void paintToggle (benchmark::State& state, Make&& make)
{
    // The host is created before the button and so outlives it. The make callable receives the
    // processor and returns an owning pointer; its concrete type is deduced, so one body serves
    // all the button classes.
    Tonvia::Test::ProcessorFixture host;
    auto button = make (*host.processor);
    button->setSize (28, 28);
    // The state is set without telling listeners, so switching the toggle on triggers no click or
    // change handling before the painting starts.
    button->setToggleState (true, juce::dontSendNotification);
    paintRepeatedly (state, *button);
}

void BM_PaintCloseButton (benchmark::State& state)
{
    // This button needs no processor, so the lambda leaves its argument unnamed; it takes one only
    // to fit paintToggle.
    paintToggle (state, [] (auto&) { return std::make_unique<Components::CloseButton>(); });
}
BENCHMARK (BM_PaintCloseButton)->Unit (benchmark::kMicrosecond);

void BM_PaintPlayToggle (benchmark::State& state)
{
    paintToggle (state, [] (auto& processor) { return std::make_unique<Components::PlayToggle> (processor, true); });
}
BENCHMARK (BM_PaintPlayToggle)->Unit (benchmark::kMicrosecond);

void BM_PaintLinkToggle (benchmark::State& state)
{
    paintToggle (state, [] (auto& processor) { return std::make_unique<Components::LinkToggle> (processor, Tonvia::Bind::ChordSet); });
}
BENCHMARK (BM_PaintLinkToggle)->Unit (benchmark::kMicrosecond);

void BM_PaintCircleToggle (benchmark::State& state)
{
    // Bound by id to a parameter of the fixture's processor, where the other toggles take the
    // processor itself or nothing.
    paintToggle (state, [] (auto& processor) { return std::make_unique<Components::CircleToggle> (processor.getParameterManager(), "chord_set_lock"); });
}
BENCHMARK (BM_PaintCircleToggle)->Unit (benchmark::kMicrosecond);

void BM_PaintFavouritesToggle (benchmark::State& state)
{
    paintToggle (state, [] (auto&) { return std::make_unique<Components::FavouritesToggle>(); });
}
BENCHMARK (BM_PaintFavouritesToggle)->Unit (benchmark::kMicrosecond);

void BM_PaintPopUpComboBox (benchmark::State& state)
{
    // A parameter set is enough for this combo, which spares the cost of building a whole
    // processor.
    Tonvia::Test::WidgetParameters parameters;
    Components::PopUpComboBox combo (parameters.manager, "page");
    combo.setSize (160, 28);
    paintRepeatedly (state, combo);
}
BENCHMARK (BM_PaintPopUpComboBox)->Unit (benchmark::kMicrosecond);

void BM_PaintSidebarPatternCombo (benchmark::State& state)
{
    Tonvia::Test::WidgetParameters parameters;
    // The combo takes the attachment as a shared pointer, while the parameters it refers to stay
    // owned by the local above.
    Components::SidebarCombo combo (std::make_shared<ParameterManagerAttachment> (parameters.manager, "page"));
    combo.setIsPatternSelector (true);
    combo.setSize (180, 32);
    // No real pointer is involved, so the enter handler is called by hand and the combo is painted
    // as hovered. The point lies inside the 180 × 32 bounds, at half the height.
    combo.mouseEnter (Tonvia::Test::mouseEventAt (combo, { 20, 16 }));
    paintRepeatedly (state, combo);
}
BENCHMARK (BM_PaintSidebarPatternCombo)->Unit (benchmark::kMicrosecond);

void BM_PaintChordSetCombo (benchmark::State& state)
{
    Tonvia::Test::ProcessorFixture host;
    Components::ChordSetCombo combo (*host.processor);
    combo.setSize (180, 32);
    // The combo is rebuilt once, after it has its size and before timing, so the loop measures
    // painting and not the rebuild.
    combo.rebuild();
    paintRepeatedly (state, combo);
}
BENCHMARK (BM_PaintChordSetCombo)->Unit (benchmark::kMicrosecond);

void BM_PaintCurrentScaleCombo (benchmark::State& state)
{
    Tonvia::Test::ProcessorFixture host;
    Components::CurrentScaleCombo combo (*host.processor);
    combo.setSize (180, 32);
    paintRepeatedly (state, combo);
}
BENCHMARK (BM_PaintCurrentScaleCombo)->Unit (benchmark::kMicrosecond);

void BM_PaintPresetCombo (benchmark::State& state)
{
    Tonvia::Test::ProcessorFixture host;
    Components::PresetCombo combo (host.processor->getPresetManager(), host.processor->getFavoritesPresets());
    combo.setSize (240, 48);
    // Entered by hand as in the sidebar combo, at a point inside the 240 × 48 bounds, so that the
    // hovered look is what gets painted.
    combo.mouseEnter (Tonvia::Test::mouseEventAt (combo, { 60, 24 }));
    paintRepeatedly (state, combo);
}
BENCHMARK (BM_PaintPresetCombo)->Unit (benchmark::kMicrosecond);

// Each step moves on by an eighth note, so every call draws a new text.
void BM_TransportLabelSetCurrentPpqAndPaint (benchmark::State& state)
{
    Tonvia::Test::ProcessorFixture host;
    Components::TransportLabelComponent label (*host.processor);
    label.setSize (80, 24);
    juce::Image image (juce::Image::ARGB, 80, 24, true);
    auto position = 0.0f;

    for (auto _ : state)
    {
        // The position is raised before it is passed on, so the first pass shows 0.5, the second
        // 1.0 and so on. Halves are exact in a float at these sizes, so no rounding error builds
        // up over the steps.
        label.setCurrentPpq (position += 0.5f);
        juce::Graphics g (image);
        label.paintEntireComponent (g, true);
        // Reading a pixel back gives the painting a visible result, which the optimiser may not
        // discard.
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}
BENCHMARK (BM_TransportLabelSetCurrentPpqAndPaint)->Unit (benchmark::kMicrosecond);
} // namespace
