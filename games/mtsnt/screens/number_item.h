#pragma once
// One cell of the prime matrix: a button showing a five-digit number that reports its text to
// the controller when tapped.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv::mtsnt {

class GameControl;

class NumberItem final : public platform::Component {
public:
    // Shows text and adds one more click binding that hands the controller the text the cell
    // shows at the time of the click. Every call adds a binding: a cell initialised twice
    // reports each click twice.
    void Init(const std::string& text, GameControl& gameControl);
    // The colour of a prime cell when the solution is shown.
    void Hilight();
    // The colour of the target cell when the solution is shown.
    void ShowResult();
    // A number kept in a layer apart from its cell goes with the cell.
    void OnDestroyed() override;
    const char* TypeName() const override { return "NumberItem"; }

    // Set by the cell's template.
    platform::Ref<platform::Label> numberText;
    platform::Color _color;
    platform::Color _correctColor;
    platform::Ref<platform::Picture> _image;
    platform::Ref<platform::Button> _button;
};

}  // namespace kiv::mtsnt
