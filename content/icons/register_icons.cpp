/*
 * Draws the recipes from IconRecipes once, at kIconPixels square, and adds each picture to the
 * image registry by name.
 */
#include "content/icons/register_icons.h"

#include "content/icons/game_icons.h"
#include "platform/draw/images.h"

namespace kiv::content {

void RegisterIcons() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const IconRecipe& r : IconRecipes())
        platform::AddImage(IconImageName(r.name), kIconPixels, kIconPixels, MakeIcon(r.name, kIconPixels));
}

}  // namespace kiv::content
