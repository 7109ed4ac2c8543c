#pragma once
// World objects: sprites drawn through the camera, world text, and taps on world objects.
#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/draw/text.h"

namespace platform {

class SpriteRenderer : public Component {
public:
    Vec2 size{1, 1};            // drawn size in world units, centred on the object
    Color color;
    ImageId image = 0;          // 0: a plain shape in `color`
    std::string imageName;
    FillMode mode = FillMode::Simple;
    float slice = 0;
    float radius = 0;           // rounded corners, in world units (plain shapes)
    float borderWidth = 0;      // world units
    Color borderColor{0, 0, 0, 0};
    void Draw(DrawContext& ctx) override;
    const char* TypeName() const override { return "SpriteRenderer"; }
    // Where it lies on a target of this size, through the main camera.
    RectF ScreenRect(Vec2 target) const;
};

class WorldText : public Component {
public:
    std::string text;
    float height = 0.5f;        // em size in world units
    Vec2 box{1, 1};             // layout box in world units, centred on the object
    TextStyle style;
    void SetText(std::string t) { text = std::move(t); }
    void Draw(DrawContext& ctx) override;
    const char* TypeName() const override { return "WorldText"; }

private:
    // The last layout, kept until the text, the style or the drawn size changes.
    std::string cachedText_;
    TextStyle cachedStyle_;
    float cachedW_ = -1, cachedH_ = -1;
    TextLayout layout_;
};

// Makes a world object tappable over its sprite's area (or `size` when no sprite).
class WorldTap : public Component {
public:
    Vec2 size{1, 1};
    std::function<void()> onTap;
    bool TakesTaps() const override { return true; }
    bool HitTest(Vec2 p) const override;
    void OnTap(Vec2) override {
        if (onTap) onTap();
    }
    const char* TypeName() const override { return "WorldTap"; }
};

}  // namespace platform
