/*
 * Defines the colours that painting code looks up by name, as constants that need no set-up call.
 * The hex texts hold alpha, red, green and blue in that order, and the parser skips the leading #.
 * Fills are often opaque, while many strokes, labels and overlays are black or white with a low
 * alpha, so their final shade depends on what was painted before them. Some entries copy an
 * earlier one and follow its changes; others repeat the same hex text and have to be edited one by
 * one. A second, small namespace serves the hosted plug-in window.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

/** The theme palette. Names say the area or widget that uses a colour first, then its role,
    then its state. Where a colour is given an alpha it replaces the base text's alpha; a text of
    six digits ("#000000") reads as alpha 0. Built at load time in this order, so later colours
    may copy earlier ones. */
namespace Tonvia::UI::Stylesheet::Colours
{
// clang-format off
inline const juce::Colour MainFill { juce::Colour::fromString ("#FF8A8A8A") };

// The editor, header and content fills are close greys, 26, 28 and 31 per channel, so even a small
// change to one can erase the step between them.
inline const juce::Colour EditorFill { juce::Colour::fromString ("#FF1A1A1A") };
// Black at 0.8 keeps a fifth of what lies below: over EditorFill's 26 it gives about 5.
inline const juce::Colour EditorStroke { juce::Colour::fromString ("#FF000000").withAlpha (0.8f) };

inline const juce::Colour HeaderFill { juce::Colour::fromString ("#FF1C1C1C") };

// TrackViewTimeline::paint starts by filling its whole area with this. It has to stay opaque there
// to cover the previous frame.
inline const juce::Colour ContentFill { juce::Colour::fromString ("#FF1F1F1F") };

// Over ContentFill's 31 this gives about 132 per channel (31 + 0.45 * 224). addViewLabel uses it
// when no colour is passed, and ScrollbarThumb copies it, so a change here reaches both.
inline const juce::Colour LabelDefault { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.45f) };
inline const juce::Colour LabelDefaultHover { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.2f) };
inline const juce::Colour LabelDefaultDisabled { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.2f) };
// ScrollbarCircle copies this one.
inline const juce::Colour LabelActive { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.9f) };
// With no withAlpha call, the FF in the text stands and the white is fully opaque.
inline const juce::Colour LabelActiveHover { juce::Colour::fromString ("#FFFFFFFF") };
inline const juce::Colour LabelActiveDimmed { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.75f) };
inline const juce::Colour LabelBlack { juce::Colour::fromString ("#FF000000").withAlpha (0.9f) };
inline const juce::Colour LabelSmallDefault { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.3f) };
// FretboardNoteInScaleText and CO5ButtonTextOrigin hold the same blue as texts of their own and do
// not follow a change here.
inline const juce::Colour LabelBlue { juce::Colour::fromString ("#FF7CB4FF") };
inline const juce::Colour LabelTrackTitle { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.6f) };
inline const juce::Colour LabelGrey { juce::Colour::fromString ("#FF6B6B6B") };

// PopUpMenuHoveredBackground is derived from this entry. The chord selection and drop zone, the
// selected menu item, the selected mixer title and the CO5 buttons spell out the same 5EADB2, so a
// new accent colour means editing those too.
inline const juce::Colour SecHighlight { juce::Colour::fromString ("#FF5EADB2") };
// The vertical slider's fill and thumb and the rotary slider's fill repeat this value as their own
// text.
inline const juce::Colour SecHighlightBright { juce::Colour::fromString ("#FF75C8CD") };
// Opaque, so the two outline lines of a selected track row look alike, although the top one lies
// on the row's light veil and the bottom one does not.
inline const juce::Colour SecHighlightDimmed { juce::Colour::fromString ("#FF396B6E") };

// Chord tiles by how many of their notes leave the scale: none, one, two or more.
inline const juce::Colour ChordSetInScale { juce::Colour::fromString ("#FF3F81DA") };
inline const juce::Colour ChordSetOutScale { juce::Colour::fromString ("#FFC98A2E") };
inline const juce::Colour ChordSetOutSet { juce::Colour::fromString ("#FFB2455E") };
// The second trio takes the same three steps in other hues: teal, yellow and violet against blue,
// orange and red.
inline const juce::Colour ChordMainInScale { juce::Colour::fromString ("#FF2FA3A0") };
inline const juce::Colour ChordMainOutScale { juce::Colour::fromString ("#FFD9A441") };
inline const juce::Colour ChordMainOutSet { juce::Colour::fromString ("#FF9B5BD4") };
// Overlays shift the tile's own colour instead of replacing it. White at 0.2 lifts
// ChordSetInScale's red channel from 63 to about 101, while the black one below darkens.
inline const juce::Colour ChordPlayOverlayIn { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.2f) };
inline const juce::Colour ChordPlayOverlayOut { juce::Colour::fromString ("#FF000000").withAlpha (0.1f) };
inline const juce::Colour ChordHoverOverlay { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.1f) };
// The accent at 0.15 tints what is beneath without hiding it.
inline const juce::Colour ChordSelectedBackground { juce::Colour::fromString ("#FF5EADB2").withAlpha (0.15f) };
inline const juce::Colour ChordSelectedStroke { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.9f) };
// The alpha call is what makes this and the next entry visible, because the six-digit text alone
// would draw nothing.
inline const juce::Colour ChordMutedOverlay { juce::Colour::fromString ("#000000").withAlpha (0.5f) };
inline const juce::Colour ChordMutedBackground { juce::Colour::fromString ("#000000").withAlpha (0.4f) };
inline const juce::Colour ChordCloseFill { juce::Colour::fromString ("#FF000000").withAlpha (0.25f) };
// Fill and stroke share one hue: the area is tinted at 0.15 and its edge is drawn opaque.
inline const juce::Colour ChordDropZoneFill { juce::Colour::fromString ("#FF5EADB2").withAlpha (0.15f) };
inline const juce::Colour ChordDropZoneStroke { juce::Colour::fromString ("#FF5EADB2") };

// Pop-ups grow lighter towards their content: 38 here, 56 for PopUpContentFill and 98 for
// PopUpContentHeader.
inline const juce::Colour PopUpFill { juce::Colour::fromString ("#FF262626") };
// A dark outer and a light inner line make the edge. Over PopUpFill's 38 they come to about 8 and
// 92, so it shows against both darker and lighter surroundings.
inline const juce::Colour PopUpOuterStroke { juce::Colour::fromString ("#FF000000").withAlpha (0.8f) };
inline const juce::Colour PopUpInnerStroke { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.25f) };
inline const juce::Colour PopUpContentFill { juce::Colour::fromString ("#FF383838") };
inline const juce::Colour PopUpContentOuterStroke { juce::Colour::fromString ("#FF000000").withAlpha (0.8f) };
// Black here, where the pop-up's own inner stroke is white: over PopUpContentFill it darkens 56 to
// 42.
inline const juce::Colour PopUpContentInnerStroke { juce::Colour::fromString ("#FF000000").withAlpha (0.25f) };
inline const juce::Colour PopUpContentHeader { juce::Colour::fromString ("#FF626262") };
inline const juce::Colour PopUpContentLines { juce::Colour::fromString ("#FF000000").withAlpha (0.55f) };
inline const juce::Colour PopUpOverlay { juce::Colour::fromString ("#FF000000").withAlpha (0.2f) };
inline const juce::Colour PopUpMenuStroke { juce::Colour::fromString ("#FF000000").withAlpha (0.15f) };
// Built from SecHighlight, which must stay defined above it. The selected background below is the
// same hue, opaque, but has its own text and does not follow.
inline const juce::Colour PopUpMenuHoveredBackground { SecHighlight.withAlpha (0.75f) };
inline const juce::Colour PopUpMenuSelectedBackground { juce::Colour::fromString ("#FF5EADB2") };

// On and off differ in alpha alone, 0.9 against 0.4, so both blend with the fill behind the text.
inline const juce::Colour SuggestOnText { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.9f) };
inline const juce::Colour SuggestOffText { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.4f) };

// Same values as PopUpContentFill and the pop-up's outer and inner strokes, but kept as separate
// entries, so menus and pop-ups can be changed independently.
inline const juce::Colour DropdownMenuBackground { juce::Colour::fromString ("#FF383838") };
inline const juce::Colour DropdownMenuOuterStroke { juce::Colour::fromString ("#FF000000").withAlpha (0.8f) };
inline const juce::Colour DropdownMenuInnerStroke { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.25f) };
// Raises the menu background from 56 to about 66.
inline const juce::Colour DropdownMenuItemHighlight { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.05f) };
inline const juce::Colour DropdownMenuLine { juce::Colour::fromString ("#FF000000").withAlpha (0.15f) };
inline const juce::Colour DropdownMenuTick { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.75f) };

// The dark and bright separators work in opposite directions: over ContentFill's 31 they give
// about 19 and 68.
inline const juce::Colour SeparatorStrokeDark { juce::Colour::fromString ("#FF000000").withAlpha (0.4f) };
inline const juce::Colour SeparatorStrokeBright { juce::Colour::fromString ("#FFD9D9D9").withAlpha (0.2f) };
inline const juce::Colour SeparatorStrokeDimmed { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.05f) };

// The alphas match LabelDefault and LabelActive, yet the values are not copied from them.
inline const juce::Colour CircleToggleOffFill { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.45f) };
inline const juce::Colour CircleToggleOnFill { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.9f) };

inline const juce::Colour TopMenuHighlight { juce::Colour::fromString ("#FF2A2A2A") };

inline const juce::Colour VerticalSliderBgFill { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.2f) };
inline const juce::Colour VerticalSliderBgStroke { juce::Colour::fromString ("#FF000000").withAlpha (0.4f) };
inline const juce::Colour VerticalSliderFill { juce::Colour::fromString ("#FF75C8CD") };
// The thumb has the same colour as the slider's fill, so the two black strokes below are what sets
// it apart.
inline const juce::Colour VerticalSliderThumbFill { juce::Colour::fromString ("#FF75C8CD") };
inline const juce::Colour VerticalSliderThumbInnerStroke { juce::Colour::fromString ("#FF000000").withAlpha (0.15f) };
inline const juce::Colour VerticalSliderThumbOuterStroke { juce::Colour::fromString ("#FF000000").withAlpha (0.25f) };

inline const juce::Colour RotarySliderBgFill { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.2f) };
inline const juce::Colour RotarySliderFill { juce::Colour::fromString ("#FF75C8CD") };

// This slider does without the accent colour. On its opaque black track, white at 0.4 gives 102
// for the fill and white at 0.9 about 230 for the thumb.
inline const juce::Colour HorizontalSliderBgFill { juce::Colour::fromString ("#FF000000") };
inline const juce::Colour HorizontalSliderFill { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.4f) };
inline const juce::Colour HorizontalSliderThumbFill { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.9f) };

inline const juce::Colour OutputMeterBgFill { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.25f) };
inline const juce::Colour OutputMeterValueFill { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.8f) };

inline const juce::Colour MidiEditorBackground { juce::Colour::fromString ("#FF121212") };
inline const juce::Colour MidiEditorKeyInScale { juce::Colour::fromString ("#FF5592E3") };
// The blue of MidiEditorKeyInScale at a fifth of its strength; change the two together to keep the
// hue in step.
inline const juce::Colour MidiEditorChordNoteIndicator { juce::Colour::fromString ("#FF5592E3").withAlpha (0.2f) };
// Half transparent, so the key depends on its backdrop: about 137 over MidiEditorBackground's 18.
// The black key below is opaque.
inline const juce::Colour MidiEditorWhiteNoteKey { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.5f) };
inline const juce::Colour MidiEditorBlackNoteKey { juce::Colour::fromString ("#FF2A2A2A") };
// White and black lanes lie eight levels apart, 33 against 25, both lighter than the editor's
// background of 18.
inline const juce::Colour MidiEditorWhiteNoteLane { juce::Colour::fromString ("#FF212121") };
inline const juce::Colour MidiEditorBlackNoteLane { juce::Colour::fromString ("#FF191919") };
inline const juce::Colour MidiEditorNoteLabel { juce::Colour::fromString ("#FF4D4D4D") };

inline const juce::Colour NoteDefaultBackground { juce::Colour::fromString ("#FF377CD9") };
inline const juce::Colour NoteDetachedBackground { juce::Colour::fromString ("#FFD42D09") };
inline const juce::Colour NoteLine { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.9f) };
inline const juce::Colour NoteSelectedStroke { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.9f) };

// TrackViewTimeline divides this and the next entry by 1.25 for bars outside the loop. Both need
// room for that above ContentFill's 31: the sub-marker falls from 64 to 51.
inline const juce::Colour TimelineMarkers { juce::Colour::fromString ("#FF595959") };
inline const juce::Colour TimelineSubMarkers { juce::Colour::fromString ("#FF404040") };
inline const juce::Colour TimelineBarLines { juce::Colour::fromString ("#FF343A41") };

// Starts from JUCE's named white instead of a hex text; the result is the same kind of translucent
// white.
inline const juce::Colour NoteSelectionFill { juce::Colours::white.withAlpha (0.1f) };
inline const juce::Colour NoteSelectionStroke { juce::Colours::white.withAlpha (0.7f) };

inline const juce::Colour MixerTrackTitleBackground { juce::Colour::fromString ("#FF232323") };
// The accent again, as its own text.
inline const juce::Colour MixerTrackTitleSelBackground { juce::Colour::fromString ("#FF5EADB2") };
inline const juce::Colour MixerTrackStroke { juce::Colour::fromString ("#FF000000").withAlpha (0.45f) };
inline const juce::Colour MixerTrackInsertStroke { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.12f) };

// The background is translucent, while the three level colours, red, yellow and green from top to
// bottom, are opaque and hide it.
inline const juce::Colour SliderMeterBackground { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.2f) };
inline const juce::Colour SliderMeterTopFill { juce::Colour::fromString ("#FFEF1F1F") };
inline const juce::Colour SliderMeterMidFill { juce::Colour::fromString ("#FFB9AA46") };
inline const juce::Colour SliderMeterBottomFill { juce::Colour::fromString ("#FF5FB55F") };

inline const juce::Colour KeyboardBackground { juce::Colour::fromString ("#FF272727") };
inline const juce::Colour KeyboardWhiteKeyDefault { juce::Colour::fromString ("#FFD4D4D4") };
// The key shades from 69 at the top to about 48 at the bottom.
inline const juce::Colour KeyboardBlackKeyTop { juce::Colour::fromString ("#FF454545") };
inline const juce::Colour KeyboardBlackKeyBottom { juce::Colour::fromString ("#FF313030") };
inline const juce::Colour KeyboardBlackKeyStroke { juce::Colour::fromString ("#FF000000").withAlpha (0.3f) };
// Equal to MidiEditorKeyInScale, so the keyboard and the MIDI editor mark the scale in one blue.
inline const juce::Colour KeyboardKeyInScale { juce::Colour::fromString ("#FF5592E3") };
inline const juce::Colour KeyboardKeyKeyswitch { juce::Colour::fromString ("#FFA3C051") };
inline const juce::Colour KeyboardKeyChordNotes { juce::Colour::fromString ("#FF906DF5") };
inline const juce::Colour KeyboardKeyBind { juce::Colour::fromString ("#FFEFB465") };
inline const juce::Colour KeyboardKeyNoteEdit { juce::Colour::fromString ("#FF43A17F") };
inline const juce::Colour KeyboardKeyVelocityEdit { juce::Colour::fromString ("#FFA14394") };
// Black overlays darken a white key's 212 to about 117 when down and 159 when over, keeping any
// hue underneath visible.
inline const juce::Colour KeyboardKeyWhiteDown { juce::Colour::fromString ("#FF000000").withAlpha (0.45f) };
inline const juce::Colour KeyboardKeyWhiteOver { juce::Colour::fromString ("#FF000000").withAlpha (0.25f) };
// Black keys get white overlays instead, as darkening would hardly show on fills this dark.
inline const juce::Colour KeyboardKeyBlackDown { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.25f) };
inline const juce::Colour KeyboardKeyBlackOver { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.45f) };
inline const juce::Colour KeyboardWhiteKeyText { juce::Colour::fromString ("#FF000000").withAlpha (0.3f) };

// Three channel values make an opaque colour; withAlpha then lowers its alpha from 255 to 51.
inline const juce::Colour FretboardFret { juce::Colour (juce::uint8 { 255 }, juce::uint8 { 255 }, juce::uint8 { 255 }).withAlpha (0.2f) };
inline const juce::Colour FretboardFretNumber { juce::Colour (juce::uint8 { 153 }, juce::uint8 { 153 }, juce::uint8 { 153 }) };
inline const juce::Colour FretboardBottomArea { juce::Colour (juce::uint8 { 53 }, juce::uint8 { 53 }, juce::uint8 { 53 }) };
inline const juce::Colour FretboardNoteDownText { juce::Colour (juce::uint8 { 255 }, juce::uint8 { 255 }, juce::uint8 { 255 }) };
inline const juce::Colour FretboardNoteInScaleText { juce::Colour::fromString ("#FF7CB4FF") };
inline const juce::Colour FretboardNoteEmptyText { juce::Colour (juce::uint8 { 153 }, juce::uint8 { 153 }, juce::uint8 { 153 }).withAlpha (0.3f) };
// 3B79D0 is 59, 121, 208, the colour of FretboardNoteDownInScaleBg, here at a fifth of its
// strength.
inline const juce::Colour FretboardNoteInScaleHighlightedFill { juce::Colour::fromString ("#FF3B79D0").withAlpha (0.2f) };
inline const juce::Colour FretboardNoteHighlightedFill { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.04f) };
inline const juce::Colour FretboardNoteUnusedString { juce::Colour (juce::uint8 { 0 }, juce::uint8 { 0 }, juce::uint8 { 0 }).withAlpha (0.2f) };
// Alpha 0 paints nothing, so whatever was drawn before stays visible.
inline const juce::Colour FretboardNoteBg { juce::Colour (juce::uint8 { 0 }, juce::uint8 { 0 }, juce::uint8 { 0 }).withAlpha (0.0f) };
inline const juce::Colour FretboardNoteDownInScaleBg { juce::Colour (juce::uint8 { 59 }, juce::uint8 { 121 }, juce::uint8 { 208 }) };
inline const juce::Colour FretboardNoteDownNotInScaleBg { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.1f) };

inline const juce::Colour ChordChartGrey { juce::Colour (juce::uint8 { 85 }, juce::uint8 { 85 }, juce::uint8 { 85 }) };
inline const juce::Colour ChordChartBlack { juce::Colour (juce::uint8 { 0 }, juce::uint8 { 0 }, juce::uint8 { 0 }) };
inline const juce::Colour ChordChartFinger { juce::Colour (juce::uint8 { 138 }, juce::uint8 { 138 }, juce::uint8 { 138 }) };
inline const juce::Colour ChordSetDefaultBackground { juce::Colour::fromString ("#FF1C1C1C") };
// The selected background at 0.4, so hovering lands between the other two states: over the
// default's 28 it gives about 34, against 42 when selected.
inline const juce::Colour ChordSetHoveredBackground { juce::Colour::fromString ("#FF2A2A2A").withAlpha (0.4f) };
inline const juce::Colour ChordSetSelectedBackground { juce::Colour::fromString ("#FF2A2A2A") };
// A dark and a light line for one edge: over ChordSetDefaultBackground they give about 17 and 39.
inline const juce::Colour ChordSetDarkStroke { juce::Colour::fromString ("#FF000000").withAlpha (0.4f) };
inline const juce::Colour ChordSetLightStroke { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.05f) };

// Copies, so the scrollbar follows the label colours; both sources must stay defined above.
inline const juce::Colour ScrollbarThumb { LabelDefault };
inline const juce::Colour ScrollbarCircle { LabelActive };

// Follows the chord set rows: the selected colour at 0.4.
inline const juce::Colour ScalesHoveredBackground { juce::Colour::fromString ("#FF2D3C52").withAlpha (0.4f) };
inline const juce::Colour ScalesSelectedBackground { juce::Colour::fromString ("#FF2D3C52") };
inline const juce::Colour ScalesDarkStroke { juce::Colour::fromString ("#FF000000").withAlpha (0.4f) };

inline const juce::Colour SidebarDarkSeparator { juce::Colour::fromString ("#FF000000").withAlpha (0.6f) };
inline const juce::Colour SidebarLightSeparator { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.07f) };

inline const juce::Colour RecComponentFill { juce::Colour::fromString ("#FF383838") };
inline const juce::Colour RecComponentInnerStroke { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.25f) };

inline const juce::Colour CO5ButtonBackground { juce::Colour::fromString ("#FF383838") };
// Selection swaps the roles: the accent moves from the text to the background, and the text turns
// black to stay readable on it.
inline const juce::Colour CO5ButtonBackgroundSelected { juce::Colour::fromString ("#FF5EADB2") };
inline const juce::Colour CO5ButtonBackgroundOrigin { juce::Colour::fromString ("#FF183358") };
inline const juce::Colour CO5ButtonStroke { juce::Colour::fromString ("#FF000000") };
// The origin has its own stroke; there is no separate one for the selected state.
inline const juce::Colour CO5ButtonStrokeOrigin { juce::Colour::fromString ("#FF377CD9") };
inline const juce::Colour CO5ButtonText { juce::Colour::fromString ("#FF5EADB2") };
inline const juce::Colour CO5ButtonTextSelected { juce::Colour::fromString ("#FF000000") };
inline const juce::Colour CO5ButtonTextOrigin { juce::Colour::fromString ("#FF7CB4FF") };

inline const juce::Colour SettingsBlackSeparator { juce::Colour::fromString ("#FF000000").withAlpha (0.15f) };
inline const juce::Colour SettingsGreyLines { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.2f) };
inline const juce::Colour SettingsTextLabel { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.75f) };
inline const juce::Colour SettingsTextActive { juce::Colour::fromString ("#FFFFFFFF") };

// The opaque fill looks the same over any content, and the faint black stroke helps it stand out
// on light areas.
inline const juce::Colour PlayheadFill { juce::Colour::fromString ("#FFABABAB") };
inline const juce::Colour PlayheadStroke { juce::Colour::fromString ("#FF000000").withAlpha (0.2f) };

inline const juce::Colour MotionPreviewFill { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.25f) };
inline const juce::Colour MotionPreviewHighlightFill { juce::Colour::fromString ("#FF000000").withAlpha (0.9f) };

// The combo, two-option and pill outlines share white at 0.2 and the search field uses 0.1: about
// 76 and 53 over ContentFill.
inline const juce::Colour ArrowComboOutline { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.2f) };
inline const juce::Colour ArrowComboText { juce::Colour::fromString ("#FFFFFFFF") };

inline const juce::Colour TwoOptionsOutline { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.2f) };

inline const juce::Colour TextPillButtonOutline { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.2f) };

inline const juce::Colour SearchTextEditorOutline { juce::Colour::fromString ("#FFFFFFFF").withAlpha (0.1f) };

// Written without # and in lower case, which the parser reads just the same: opaque white.
inline const juce::Colour BUTTON_TXT_ACTIVE { juce::Colour::fromString ("ffffffff") };
// clang-format on
} // namespace Tonvia::UI::Stylesheet::Colours

/** Colours of the window that shows a hosted plug-in's editor. */
namespace Stylesheet
{
/** The chain header's colour. */
inline const juce::Colour CHAIN_HEADER_COLOR { juce::Colour::fromString ("FFFFFFFF") };

/** The hosted plug-in window's title bar. */
inline const juce::Colour PLUGIN_TITLEBAR_COLOR { juce::Colour::fromString ("FF403643") };
} // namespace Stylesheet
