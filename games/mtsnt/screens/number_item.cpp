/*
 * Fills a matrix cell with its number, passes taps on it to the controller and recolours it when
 * the solution is shown.
 */
#include "games/mtsnt/screens/number_item.h"

#include "games/mtsnt/screens/game_control.h"

namespace kiv::mtsnt {

using namespace platform;

void NumberItem::Init(const std::string& text, GameControl& gameControl) {
    if (numberText) numberText->SetText(text);
    if (!_button) return;
    Ref<NumberItem> self(this);
    Ref<GameControl> control(gameControl);
    _button->AddClickHandler([self, control] {
        if (!self || !control || !self->numberText) return;
        control->SelectAnswer(self->numberText->Text());
    });
}

void NumberItem::Hilight() {
    if (_image) _image->color = _color;
}

void NumberItem::ShowResult() {
    if (_image) _image->color = _correctColor;
}

void NumberItem::OnDestroyed() {
    // A label inside this cell's own object is left alone; one placed elsewhere needs its own
    // Destroy.
    if (numberText && !numberText->GetObject().IsUnder(GetObject())) numberText->GetObject().Destroy();
}

}  // namespace kiv::mtsnt
