#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::Plugin::ParameterIDs
{
/** The identifiers of the processor's own parameters, built once: its change callbacks run on
    the audio thread, where a text made from a literal would allocate. */
inline const juce::String timeSignatureNumerator { "time_sig_num" };
inline const juce::String timeSignatureDenominator { "time_sig_den" };
inline const juce::String mainTabs { "main_tabs" };
inline const juce::String createMode { "create_mode" };
inline const juce::String recordingPanelOpen { "rec_mode_component" };
inline const juce::String recordingModes { "rec_modes" };
inline const juce::String detectRecording { "detect_rec" };
inline const juce::String sectionATrack { "section_A_track_type_chordset_or_analyse" };
} // namespace Tonvia::Plugin::ParameterIDs
