#pragma once
// Pieces of look the lobby's screens share: sizes for the thumb, dialog titles, the corner
// close button, icons and the lobby's entrance.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv::lobby::look {

// Keeps the canvas's whole reference area on the screen: it follows the width on screens
// taller than the reference and the height on wider ones (a tablet), so nothing of the
// layout falls off the bottom.
class FitInside final : public platform::Component {
public:
    FitInside() { WantFrames(); }
    void OnCreated() override { Fit(); }
    void OnFrame() override { Fit(); }
    const char* TypeName() const override { return "FitInside"; }

private:
    void Fit();
};

// A tap target at least 48 points tall on a phone 360 points wide (1080 reference pixels).
inline constexpr float kTapHeight = 150;

// A heading across the top of a dialog panel.
platform::Label& DialogTitle(platform::Object& panel, const std::string& text);
// A round close button in the panel's top-right corner.
platform::Button& CornerCloseButton(platform::Object& panel, const std::string& name = "CloseButton");
// A picture showing one of the generated icons (content/icons) by its recipe name; while no
// picture of that name is registered it shows a plain disc in the fallback colour.
platform::Picture& Icon(platform::Object& parent, const std::string& name, const std::string& icon,
                        platform::Color fallback);
// A button of the layout that nothing answers yet: it takes no press and looks it.
void MarkNotYetAvailable(platform::Button& button);
// Points a picture at another generated icon.
void SetIcon(platform::Picture& picture, const std::string& icon);
// Moves an object from dy reference pixels below its place up into it, fading its canvas
// group in, after `delay` seconds.
void RiseIn(platform::Object& o, float dy, float seconds, float delay);

}  // namespace kiv::lobby::look
