#pragma once
// Hands the generated icons to the engine's image registry.

namespace kiv::content {

// The side of every registered icon, in pixels: sharp at the lobby's largest icon on a
// large phone.
inline constexpr int kIconPixels = 192;

// Draws every icon and registers it under IconImageName(name). Later calls do nothing.
void RegisterIcons();

}  // namespace kiv::content
