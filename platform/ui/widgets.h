#pragma once
// The UI widgets: label, picture, button, toggle, text field, grid layout, polyline.
// Sizes are in reference pixels of the canvas; state is plain fields tests can read.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/draw/text.h"

namespace platform {

class Label : public Component {
public:
    Label() = default;
    explicit Label(std::string text, TextStyle s = {}) : style(s), text_(std::move(text)) {}
    // Rich text: <color=...> tags and line breaks.
    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& Text() const { return text_; }
    std::string Plain() const { return PlainText(text_); }
    TextStyle style;
    void Draw(DrawContext& ctx) override;
    const char* TypeName() const override { return "Label"; }
    // Laid out for the last drawn size (tests and best fit).
    const TextLayout& Layout(float w, float h, float scale);

private:
    std::string text_;
    // cache
    std::string cachedText_;
    TextStyle cachedStyle_;
    float cachedW_ = -1, cachedH_ = -1, cachedScale_ = -1;
    TextLayout layout_;
};

class Picture : public Component {
public:
    Picture() = default;
    explicit Picture(Color c, float cornerRadius = 0) : color(c), radius(cornerRadius) {}
    Color color;
    ImageId image = 0;            // 0: a plain shape in `color`
    std::string imageName;        // for the driver's dump
    FillMode mode = FillMode::Simple;
    float slice = 0;
    float radius = 0;             // rounded corners (reference pixels)
    bool circle = false;
    float borderWidth = 0;
    Color borderColor{0, 0, 0, 0};
    bool blocksTaps = true;
    void Draw(DrawContext& ctx) override;
    bool BlocksTaps() const override { return blocksTaps; }
    const char* TypeName() const override { return "Picture"; }
};

class Button : public Component {
public:
    bool interactable = true;
    void AddClickHandler(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
    void RemoveClickHandlers() { handlers_.clear(); }
    size_t HandlerCount() const { return handlers_.size(); }
    // Runs the handlers as a tap would (if interactable).
    void Click();
    bool IsPressed() const { return pressed_; }

    bool TakesTaps() const override { return true; }
    bool IsInteractable() const override { return interactable; }
    void OnPress() override { pressed_ = true; }
    void OnRelease() override { pressed_ = false; }
    void OnTap(Vec2) override { Click(); }
    void Draw(DrawContext& ctx) override;
    const char* TypeName() const override { return "Button"; }

    // Played on every tap of any button (the app points it at its tap sound).
    static std::function<void()>& TapFeedback();

private:
    std::vector<std::function<void()>> handlers_;
    bool pressed_ = false;
};

class Toggle : public Component {
public:
    bool interactable = true;
    bool IsOn() const { return isOn_; }
    // Sets the state; change handlers run only when notify is true and the state changes.
    void SetIsOn(bool on, bool notify = true);
    void AddChangeHandler(std::function<void(bool)> handler) { handlers_.push_back(std::move(handler)); }
    Color onColor = Color::Rgb(0x34c759);
    Color offColor = Color::Rgb(0xb8bcc6);

    bool TakesTaps() const override { return true; }
    bool IsInteractable() const override { return interactable; }
    void OnTap(Vec2) override { SetIsOn(!isOn_); }
    void Draw(DrawContext& ctx) override;
    const char* TypeName() const override { return "Toggle"; }

private:
    bool isOn_ = false;
    std::vector<std::function<void(bool)>> handlers_;
};

class TextField : public Component {
public:
    enum class Accept : uint8_t { Any, Digits, SignedDigits };
    Accept accept = Accept::Any;
    size_t maxLength = 64;  // in code points
    std::string placeholder;
    TextStyle style;
    Color background = Color::Rgb(0xffffff);
    Color frame = Color::Rgb(0x9aa3b5);
    Color focusFrame = Color::Rgb(0x3b82f6);
    float radius = 16;
    bool interactable = true;

    const std::string& Text() const { return text_; }
    // Replaces the text (filtered as typing would be).
    void SetText(std::string text);
    bool IsFocused() const { return focused_; }
    void AddSubmitHandler(std::function<void()> h) { submit_.push_back(std::move(h)); }
    // Would the field accept this text as its whole content?
    bool Accepts(std::string_view text) const;

    bool TakesTaps() const override { return true; }
    bool IsInteractable() const override { return interactable; }
    void OnTap(Vec2) override;
    void OnFocusChanged(bool focused) override;
    bool OnKey(Key key) override;
    void OnText(std::string_view utf8) override;
    void OnHidden() override;
    void Draw(DrawContext& ctx) override;
    const char* TypeName() const override { return "TextField"; }

    // Hosts with an on-screen keyboard listen here (the web page places its input element).
    static std::function<void(TextField*, bool focused)>& FocusListener();

private:
    std::string text_;
    bool focused_ = false;
    std::vector<std::function<void()>> submit_;
};

// Lays its children out in rows of a fixed column count, top-left first.
class GridLayout : public Component {
public:
    int columns = 1;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Vec2 padding{0, 0};
    void Arrange();
    void BeforeLayout() override { Arrange(); }
    const char* TypeName() const override { return "GridLayout"; }
    // The top-left corner of child i, in the container's local reference pixels.
    Vec2 CellPosition(int index) const;
};

// Draws one polyline through points given in its object's local reference pixels
// (from the object's top-left corner, y down).
class Polyline : public Component {
public:
    std::vector<Vec2> points;
    float width = 6;
    Color color = Color::Rgb(0xff5a36);
    void SetPoints(std::vector<Vec2> p) { points = std::move(p); }
    void Draw(DrawContext& ctx) override;
    const char* TypeName() const override { return "Polyline"; }

private:
    std::vector<Vec2> screen_;
};

}  // namespace platform
