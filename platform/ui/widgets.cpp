/*
 * Draws the widgets and turns taps, keys and typed text into state changes and handler calls.
 * Drawing takes a target rectangle, a scale and an alpha from the DrawContext, so lengths kept in
 * reference pixels are multiplied by the scale and colours are faded. The grid instead stays in
 * reference pixels and writes its children's rectangles before layout. Handler lists are copied
 * before they run, and typed text must pass Accepts before it is stored.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace platform {

// ---------------------------------------------------------------- Label

const TextLayout& Label::Layout(float w, float h, float scale) {
    // The layout is rebuilt when the text, style, box or scale differs from the last call. The
    // cached sizes start at -1, so the first call with a real size misses. The unscaled style is
    // what gets compared, because the scaled copy lives only inside this block. A rebuild
    // overwrites the layout that earlier callers hold by reference.
    if (cachedText_ != text_ || !(cachedStyle_ == style) || cachedW_ != w || cachedH_ != h || cachedScale_ != scale) {
        TextStyle s = style;
        s.size *= scale;
        s.minSize *= scale;
        layout_ = LayoutText(text_, s, w, h);
        cachedText_ = text_;
        cachedStyle_ = style;
        cachedW_ = w;
        cachedH_ = h;
        cachedScale_ = scale;
    }
    return layout_;
}

void Label::Draw(DrawContext& ctx) {
    if (text_.empty()) return;
    const TextLayout& l = Layout(ctx.rect.w, ctx.rect.h, ctx.scale);
    ctx.list.Glyphs(l.atlas, l.quads, {ctx.rect.x, ctx.rect.y}, ctx.alpha);
}

// ---------------------------------------------------------------- Picture

void Picture::Draw(DrawContext& ctx) {
    const Color c = color.Faded(ctx.alpha);
    const Color b = borderColor.Faded(ctx.alpha);
    const RectF& r = ctx.rect;
    // An image wins over circle, and circle over rounded corners. The image call takes no radius
    // or border, so those fields have no effect while an image is set.
    if (image != 0) {
        ctx.list.Image(image, r, c, mode, slice);
    } else if (circle) {
        ctx.list.Circle(r.Centre(), std::min(r.w, r.h) * 0.5f, c, borderWidth * ctx.scale, b);
    } else if (radius > 0 || borderWidth > 0) {
        ctx.list.RoundRect(r, radius * ctx.scale, c, borderWidth * ctx.scale, b);
    } else {
        ctx.list.FillRect(r, c);
    }
}

// ---------------------------------------------------------------- Button

std::function<void()>& Button::TapFeedback() {
    // One slot for the whole process, created on first use and returned by reference so that
    // callers can assign it. It starts empty, hence the test before each call. Toggle uses the
    // same slot.
    static std::function<void()> feedback;
    return feedback;
}

void Button::Click() {
    if (!interactable) return;
    if (TapFeedback()) TapFeedback()();
    // Handlers may add or drop handlers or destroy the button: run a copy.
    auto handlers = handlers_;
    for (auto& h : handlers) h();
}

void Button::Draw(DrawContext& ctx) {
    const Picture* pic = GetObject().Get<Picture>();
    const float radius = pic ? pic->radius * ctx.scale : 0;
    // Requiring interactable here keeps a button that is disabled while held down from showing the
    // dark press tint under the white veil.
    if (pressed_ && interactable) ctx.list.RoundRect(ctx.rect, radius, Color{0, 0, 0, 0.18f * ctx.alpha});
    // The veil also covers a button whose own flag is true but which sits under a canvas group
    // with input switched off.
    if (!interactable || !InheritedInteractable(GetObject()))
        ctx.list.RoundRect(ctx.rect, radius, Color{1, 1, 1, 0.45f * ctx.alpha});
}

// ---------------------------------------------------------------- Toggle

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    // The state is stored before the handlers run, so a handler that reads IsOn sees the new
    // value, and one that sets the same value again returns at the check above instead of
    // recursing.
    isOn_ = on;
    if (!notify) return;
    if (Button::TapFeedback()) Button::TapFeedback()();
    auto handlers = handlers_;
    for (auto& h : handlers) h(on);
}

void Toggle::Draw(DrawContext& ctx) {
    // A switch: a rounded track with a round knob, right when on.
    const RectF& r = ctx.rect;
    // Capping the height at half the width keeps the track inside the rectangle, since its width
    // is 1.8 times its height. A 100 by 80 rectangle gives h = 50 and w = 90, so the track starts
    // 10 from the left and 15 from the top.
    const float h = std::min(r.h, r.w * 0.5f);
    const float w = h * 1.8f;
    RectF track{r.x + r.w - w, r.y + (r.h - h) * 0.5f, w, h};
    ctx.list.RoundRect(track, h * 0.5f, (isOn_ ? onColor : offColor).Faded(ctx.alpha));
    const float knobR = h * 0.5f - h * 0.09f;
    const float cx = isOn_ ? track.x + track.w - h * 0.5f : track.x + h * 0.5f;
    ctx.list.Circle({cx, track.y + h * 0.5f}, knobR, Color{1, 1, 1, ctx.alpha}, h * 0.02f, Color{0, 0, 0, 0.12f * ctx.alpha});
}

// ---------------------------------------------------------------- TextField

namespace {
// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "é" is C3 A9 and counts as 1.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

std::function<void(TextField*, bool)>& TextField::FocusListener() {
    static std::function<void(TextField*, bool)> listener;
    return listener;
}

bool TextField::Accepts(std::string_view t) const {
    // Empty text passes in every mode, so a field can be cleared.
    if (CodePoints(t) > maxLength) return false;
    switch (accept) {
        case Accept::Any:
            return std::none_of(t.begin(), t.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; });
        case Accept::Digits:
            return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        case Accept::SignedDigits:
            for (size_t i = 0; i < t.size(); ++i) {
                // A minus is allowed in first place even with nothing after it; otherwise the sign
                // could not be typed ahead of its digits.
                if (t[i] == '-' && i == 0) continue;
                if (t[i] < '0' || t[i] > '9') return false;
            }
            return true;
    }
    return false;
}

void TextField::SetText(std::string text) {
    if (Accepts(text)) text_ = std::move(text);
    else {
        // Text refused as a whole is filtered instead of dropped: in Digits mode "12a3" leaves
        // "123".
        std::string kept;
        for (char c : text) {
            std::string next = kept + c;
            if (Accepts(next)) kept = std::move(next);
        }
        text_ = std::move(kept);
    }
}

void TextField::OnTap(Vec2) {
    if (!interactable) return;
    Engine::Current().SetFocus(this);
}

void TextField::OnFocusChanged(bool focused) {
    focused_ = focused;
    if (FocusListener()) FocusListener()(this, focused);
}

void TextField::OnHidden() {
    // Focus is released only if the engine still has it on this field, so hiding one field does
    // not take the focus from another.
    if (focused_ && Engine::Exists() && Engine::Current().Focus() == this) Engine::Current().SetFocus(nullptr);
}

bool TextField::OnKey(Key key) {
    switch (key) {
        case Key::Backspace:
            if (!text_.empty()) {
                // Steps back over continuation bytes to erase a whole code point. For "aé" (61 C3
                // A9) i goes from 2 to 1, and erasing from there leaves "a".
                size_t i = text_.size() - 1;
                while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
                text_.erase(i);
            }
            return true;
        case Key::Enter: {
            auto handlers = submit_;
            for (auto& h : handlers) h();
            return true;
        }
        case Key::Escape:
            Engine::Current().SetFocus(nullptr);
            return true;
        default: return false;
    }
}

void TextField::OnText(std::string_view utf8) {
    // Each code point is taken on its own so one bad character does not drop the rest.
    size_t i = 0;
    while (i < utf8.size()) {
        size_t len = 1;
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length of the sequence: 0xE2 gives 3, so i then moves past all
        // three bytes.
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        std::string next = text_ + std::string(utf8.substr(i, len));
        if (Accepts(next)) text_ = std::move(next);
        i += len;
    }
}

void TextField::Draw(DrawContext& ctx) {
    const RectF& r = ctx.rect;
    ctx.list.RoundRect(r, radius * ctx.scale, background.Faded(ctx.alpha), (focused_ ? 5.0f : 3.0f) * ctx.scale,
                       (focused_ ? focusFrame : frame).Faded(ctx.alpha));
    const float pad = 24 * ctx.scale;
    RectF inner{r.x + pad, r.y, std::max(0.0f, r.w - 2 * pad), r.h};
    TextStyle s = style;
    s.size *= ctx.scale;
    s.wrap = false;
    std::string shown = text_;
    if (shown.empty() && !focused_) {
        // The hint shows until the player starts typing into the field; the caret takes its place.
        s.color = Color{s.color.r, s.color.g, s.color.b, s.color.a * 0.45f};
        shown = placeholder;
    }
    TextLayout l = LayoutText(shown, s, inner.w, inner.h);
    ctx.list.Glyphs(l.atlas, l.quads, {inner.x, inner.y}, ctx.alpha);
    if (focused_) {
        // Caret after the text, blinking twice a second in real frames.
        const bool on = (Engine::Current().FrameCount() / 30) % 2 == 0;
        if (on) {
            // Centred text ends at half the sum of box and text width: a 400 wide box with 100
            // wide text puts the caret at 250. Right-aligned text ends at the box edge whatever
            // its width, so the next line overrides this.
            float x = inner.x + (text_.empty() ? (s.h == HAlign::Centre ? inner.w * 0.5f : 0)
                                              : (s.h == HAlign::Centre ? (inner.w + l.width) * 0.5f : l.width));
            if (s.h == HAlign::Right) x = inner.x + inner.w;
            const float ch = s.size * 1.1f;
            ctx.list.FillRect({x + 2 * ctx.scale, r.y + (r.h - ch) * 0.5f, 4 * ctx.scale, ch}, focusFrame.Faded(ctx.alpha));
        }
    }
}

// ---------------------------------------------------------------- GridLayout

Vec2 GridLayout::CellPosition(int index) const {
    // At least one column, so the division and remainder below never see zero. With 3 columns,
    // index 5 lands in column 2 of row 1; cells of 100 with spacing 10 and no padding put it at
    // (220, 110).
    const int cols = std::max(1, columns);
    const int col = index % cols, row = index / cols;
    return {padding.x + col * (cellSize.x + spacing.x), padding.y + row * (cellSize.y + spacing.y)};
}

void GridLayout::Arrange() {
    int i = 0;
    for (auto& child : GetObject().Children()) {
        // Destroyed children use up no index, so later ones close the gap. Hidden children are not
        // skipped and keep their cell.
        if (child->IsDestroyed()) continue;
        const Vec2 p = CellPosition(i++);
        // With both anchors on the same corner the container's size plays no part, and the offsets
        // alone give the cell's corners.
        child->rect.anchorMin = child->rect.anchorMax = {0, 0};
        child->rect.offsetMin = p;
        child->rect.offsetMax = {p.x + cellSize.x, p.y + cellSize.y};
    }
}

// ---------------------------------------------------------------- Polyline

void Polyline::Draw(DrawContext& ctx) {
    if (points.size() < 2) return;
    // The buffer is a member so that its storage is reused from one draw to the next.
    screen_.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        screen_[i] = {ctx.rect.x + points[i].x * ctx.scale, ctx.rect.y + points[i].y * ctx.scale};
    ctx.list.Polyline(screen_, width * ctx.scale, color.Faded(ctx.alpha));
}

}  // namespace platform
