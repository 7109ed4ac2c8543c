#pragma once
// A canvas is the root of a UI tree: it covers the whole target and scales its reference
// resolution to it. Canvas groups fade and switch off the input of everything under them.
#include "platform/core/object.h"

namespace platform {

class Canvas : public Component {
public:
    // Reference resolution the layout is written in, and how it is fitted to the target:
    // match 0 follows the width, 1 the height, values between blend the two.
    Vec2 referenceSize{1080, 1920};
    float match = 0.5f;
    int sortOrder = 0;

    // Target pixels per reference pixel for a target of this size.
    float ScaleFor(Vec2 target) const;
    const char* TypeName() const override { return "Canvas"; }
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksTaps = true;  // false: taps pass through everything under the group
    const char* TypeName() const override { return "CanvasGroup"; }
};

// Clips what its object's children draw to the object's rectangle.
class ClipArea : public Component {
public:
    const char* TypeName() const override { return "ClipArea"; }
};

// Effective state of an object from the canvas groups above it.
float InheritedAlpha(const Object& o);
bool InheritedInteractable(const Object& o);
bool InheritedBlocksTaps(const Object& o);

}  // namespace platform
