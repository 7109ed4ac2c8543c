#pragma once
// The app's icons, drawn by code: one tile per game (its own colour and a picture of what it
// asks of the player, so the seven differ by shape as well as by colour) and the small icons
// of the lobby (star, gear, player, coin, close).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/icons/icon_canvas.h"

namespace kiv::content {

struct IconRecipe {
    const char* name;  // a game's folder name ("stn") or a lobby icon's ("star")
    void (*draw)(IconCanvas& canvas);
};

// Every icon: the seven games in the lobby's order, then "star", "star_empty", "gear", "avatar", "coin", "close".
std::span<const IconRecipe> IconRecipes();

// The name a picture of the icon is registered under: "icon_" + name.
std::string IconImageName(std::string_view name);

// The icon as size x size RGBA pixels; empty for a name no recipe has.
std::vector<uint8_t> MakeIcon(std::string_view name, int size);

// The tile colour of a game (0xRRGGBB); a neutral blue for any other name.
uint32_t GameIconColour(std::string_view gameId);

}  // namespace kiv::content
