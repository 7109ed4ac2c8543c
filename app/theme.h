#pragma once
// The look of the app in one place: palette, type scale, corner radii, timings, and the
// builders every screen uses for its canvas, panels, labels and buttons.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace kiv::theme {

using platform::Color;

// Palette. Text never tells right from wrong by red and green alone: verdicts carry words.
inline constexpr Color kBackground = Color::Rgb(0x1d2b53);
inline constexpr Color kBackgroundDeep = Color::Rgb(0x141d3b);
inline constexpr Color kPanel = Color::Rgb(0xfdfbf7);
inline constexpr Color kPanelLine = Color::Rgb(0xe3ddd2);
inline constexpr Color kInk = Color::Rgb(0x1e2433);
inline constexpr Color kMuted = Color::Rgb(0x6b7385);
inline constexpr Color kOnDark = Color::Rgb(0xf4f1ea);
inline constexpr Color kPrimary = Color::Rgb(0xff8a3d);
inline constexpr Color kSecondary = Color::Rgb(0x4f7cff);
inline constexpr Color kNeutral = Color::Rgb(0xd9dde6);
inline constexpr Color kSuccess = Color::Rgb(0x2e9e44);
inline constexpr Color kDanger = Color::Rgb(0xc42c2c);
inline constexpr Color kGold = Color::Rgb(0xffc53d);
inline constexpr Color kDim = Color{0.04f, 0.06f, 0.12f, 0.62f};

// Type scale, in reference pixels (1080 wide portrait).
inline constexpr float kTitle = 72;
inline constexpr float kHeading = 60;
inline constexpr float kBody = 48;
inline constexpr float kButton = 50;
inline constexpr float kSmall = 38;

// Corner radii and sizes.
inline constexpr float kPanelRadius = 40;
inline constexpr float kButtonRadius = 30;
inline constexpr float kButtonHeight = 150;  // at least 48 points on a 360-point-wide phone

// Timings, in seconds.
inline constexpr float kDialogFade = 0.18f;

enum class ButtonStyle { Primary, Secondary, Neutral, Danger };

// A UI root covering the screen. Sort order puts dialogs over screens and overlays over both.
platform::Object& MakeCanvas(platform::Object& parent, const std::string& name, int sortOrder = 0,
                             bool landscape = false);
// A rounded panel of w x h centred in its parent (dx, dy move it).
platform::Object& MakePanel(platform::Object& parent, const std::string& name, float w, float h, float dx = 0,
                            float dy = 0, Color color = kPanel);
platform::Label& MakeLabel(platform::Object& parent, const std::string& name, const std::string& text, float size,
                           Color color = kInk, bool bold = false);
// A button with a text label child named "Text".
platform::Button& MakeButton(platform::Object& parent, const std::string& name, const std::string& text,
                             ButtonStyle style = ButtonStyle::Primary, float textSize = kButton);
// The root of a dialog: covers its parent (a canvas of its own when the parent is not UI), a
// dimmed backdrop that takes taps, a canvas group that fades in.
platform::Object& MakeDialogRoot(platform::Object& parent, const std::string& name, int sortOrder = 100);

}  // namespace kiv::theme
