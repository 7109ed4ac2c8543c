/*
 * Makes the shared UI pieces, each as a child object with its components, and returns a reference
 * so the caller can place or adjust it. Buttons take their text from MakeLabel and dialogs may
 * take their root from MakeCanvas, so a change to either reaches those as well.
 */
#include "app/theme.h"

#include "platform/tween/tween.h"

namespace kiv::theme {

using namespace platform;

Object& MakeCanvas(Object& parent, const std::string& name, int sortOrder, bool landscape) {
    Object& o = parent.AddChild(name);
    auto& c = o.Add<Canvas>();
    // Landscape swaps the reference sides and moves match from 0 to 1, so the two settings belong
    // together.
    c.referenceSize = landscape ? Vec2{1920, 1080} : Vec2{1080, 1920};
    c.match = landscape ? 1.0f : 0.0f;
    c.sortOrder = sortOrder;
    return o;
}

Object& MakePanel(Object& parent, const std::string& name, float w, float h, float dx, float dy, Color color) {
    Object& o = parent.AddChild(name);
    o.Box(w, h, 0.5f, 0.5f, dx, dy);
    auto& p = o.Add<Picture>(color, kPanelRadius);
    p.borderWidth = 3;
    p.borderColor = kPanelLine;
    return o;
}

Label& MakeLabel(Object& parent, const std::string& name, const std::string& text, float size, Color color, bool bold) {
    Object& o = parent.AddChild(name);
    TextStyle s;
    s.size = size;
    s.color = color;
    s.bold = bold;
    s.bestFit = true;
    // Text may shrink to half its size to fit: a 48 label can go down to 24.
    s.minSize = size * 0.5f;
    return o.Add<Label>(text, s);
}

Button& MakeButton(Object& parent, const std::string& name, const std::string& text, ButtonStyle style, float textSize) {
    Object& o = parent.AddChild(name);
    Color fill = kPrimary, ink = Color::Rgb(0xffffff);
    switch (style) {
        case ButtonStyle::Primary: break;
        case ButtonStyle::Secondary: fill = kSecondary; break;
        case ButtonStyle::Neutral:
            fill = kNeutral;
            ink = kInk;
            break;
        case ButtonStyle::Danger: fill = kDanger; break;
    }
    o.Add<Picture>(fill, kButtonRadius);
    auto& b = o.Add<Button>();
    // Empty text gives a button without a "Text" child, so code that looks the label up must allow
    // for that.
    if (!text.empty()) {
        Label& l = MakeLabel(o, "Text", text, textSize, ink, true);
        l.GetObject().Fill(12);
    }
    return b;
}

namespace {
// Fades its group in when it first shows.
class FadeIn final : public Component {
public:
    // Needs a CanvasGroup on the same object and does nothing without one. Alpha is set to 0
    // first, so the fade starts from invisible.
    void OnStarted() override {
        if (auto* g = GetObject().Get<CanvasGroup>()) {
            g->alpha = 0;
            tweens::Fade(*g, 1, kDialogFade);
        }
    }
};
}  // namespace

Object& MakeDialogRoot(Object& parent, const std::string& name, int sortOrder) {
    Object* root;
    // Under an existing canvas the dialog becomes a plain child and sortOrder goes unused; only a
    // dialog with its own canvas applies it.
    if (parent.GetInParents<Canvas>()) {
        root = &parent.AddChild(name);
        root->Fill();
    } else {
        root = &MakeCanvas(parent, name, sortOrder);
    }
    root->Add<CanvasGroup>();
    root->Add<FadeIn>();
    // The backdrop is added before the root is returned, so it precedes any panel the caller adds.
    Object& dim = root->AddChild("Backdrop");
    dim.Fill();
    dim.Add<Picture>(kDim);
    return *root;
}

}  // namespace kiv::theme
