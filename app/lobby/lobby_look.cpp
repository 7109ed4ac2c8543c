/*
 * Builds the small interface pieces the lobby and its dialogs share, and keeps the canvas scaled
 * to the screen. FitInside recomputes the canvas match on creation and again each frame, so a
 * turned or resized screen is picked up without an event. Icons go through SetIcon, which
 * registers the drawn images before it looks one up. RiseIn displaces an object that is already
 * laid out and tweens it back, so the rect has to be final before the call.
 */
#include "app/lobby/lobby_look.h"

#include "app/theme.h"
#include "content/icons/game_icons.h"
#include "content/icons/register_icons.h"
#include "platform/draw/images.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"

namespace kiv::lobby::look {

using namespace platform;

void FitInside::Fit() {
    auto* canvas = GetObject().Get<Canvas>();
    if (!canvas || canvas->referenceSize.y <= 0) return;
    const Vec2 screen = Engine::Current().ScreenSize();
    if (screen.y <= 0) return;
    // Against a 1080 by 1920 reference (0.5625), a 1080 by 2400 screen gives 0.45 and match 0,
    // while a 1536 by 2048 one gives 0.75 and match 1.
    const bool wider = screen.x / screen.y > canvas->referenceSize.x / canvas->referenceSize.y;
    canvas->match = wider ? 1.0f : 0.0f;
}

Label& DialogTitle(Object& panel, const std::string& text) {
    Label& title = theme::MakeLabel(panel, "Title", text, theme::kHeading, theme::kInk, true);
    title.GetObject().rect = UiRect{{0, 0}, {1, 0}, {150, 50}, {-150, 170}};
    return title;
}

Button& CornerCloseButton(Object& panel, const std::string& name) {
    Object& o = panel.AddChild(name);
    o.Box(kTapHeight, kTapHeight, 1, 0, -95, 95);
    auto& disc = o.Add<Picture>(theme::kNeutral.WithAlpha(0.6f));
    disc.circle = true;
    auto& b = o.Add<Button>();
    Icon(o, "Icon", "close", theme::kMuted).GetObject().Box(84, 84);
    return b;
}

Picture& Icon(Object& parent, const std::string& name, const std::string& icon, Color fallback) {
    Object& o = parent.AddChild(name);
    auto& p = o.Add<Picture>(fallback);
    p.blocksTaps = false;
    p.circle = true;
    SetIcon(p, icon);
    return p;
}

void SetIcon(Picture& p, const std::string& icon) {
    // The icons are drawn the first time a screen asks for one.
    content::RegisterIcons();
    p.imageName = content::IconImageName(icon);
    // A result of 0 means no such image, and the picture keeps the colour it had. Otherwise it
    // turns white with its old alpha, so a faded picture stays faded.
    p.image = FindImage(p.imageName);
    // A drawn icon brings its own colours.
    if (p.image != 0) p.color = Color{1, 1, 1, p.color.a};
}

void MarkNotYetAvailable(Button& button) {
    button.interactable = false;
    if (auto* p = button.GetObject().Get<Picture>()) p->color = theme::kNeutral.WithAlpha(0.45f);
    if (Object* t = button.GetObject().FindChild("Text"))
        if (auto* l = t->Get<Label>()) l->style.color = theme::kMuted.WithAlpha(0.8f);
}

void RiseIn(Object& o, float dy, float seconds, float delay) {
    auto* group = o.Get<CanvasGroup>();
    if (!group) group = &o.Add<CanvasGroup>();
    group->alpha = 0;
    // The resting offsets are read before the shift, and both edges move by the same amount, so
    // the size holds. A negative dy starts the object above its place.
    const Vec2 baseMin = o.rect.offsetMin, baseMax = o.rect.offsetMax;
    o.rect.offsetMin.y = baseMin.y + dy;
    o.rect.offsetMax.y = baseMax.y + dy;
    Object* target = &o;
    // Both tweens are bound to the object, so they end with it.
    tweens::Value(o, dy, 0, seconds, [target, baseMin, baseMax](float v) {
        target->rect.offsetMin.y = baseMin.y + v;
        target->rect.offsetMax.y = baseMax.y + v;
    }).SetEase(Ease::OutCubic).SetDelay(delay);
    tweens::Fade(*group, 1, seconds).SetEase(Ease::OutQuad).SetDelay(delay);
}

}  // namespace kiv::lobby::look
