/*
 * Scales a canvas in log space, and derives an object's effective alpha and input flags by walking
 * from the object itself up through its parents.
 */
#include "platform/ui/canvas.h"

#include <cmath>

namespace platform {

float Canvas::ScaleFor(Vec2 target) const {
    if (referenceSize.x <= 0 || referenceSize.y <= 0 || target.x <= 0 || target.y <= 0) return 1;
    const float lw = std::log2(target.x / referenceSize.x);
    const float lh = std::log2(target.y / referenceSize.y);
    // Blending logarithms treats doubling and halving as equal and opposite: with match 0.5,
    // ratios 2 and 0.5 give exp2(1 + (-1 - 1) * 0.5) = 1, where a plain average gives 1.25.
    return std::exp2(lw + (lh - lw) * match);
}

float InheritedAlpha(const Object& o) {
    float a = 1;
    for (const Object* p = &o; p; p = p->Parent())
        if (const auto* g = p->Get<CanvasGroup>()) a *= g->alpha;
    return a;
}

bool InheritedInteractable(const Object& o) {
    for (const Object* p = &o; p; p = p->Parent())
        if (const auto* g = p->Get<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

bool InheritedBlocksTaps(const Object& o) {
    for (const Object* p = &o; p; p = p->Parent())
        if (const auto* g = p->Get<CanvasGroup>(); g && !g->blocksTaps) return false;
    return true;
}

}  // namespace platform
