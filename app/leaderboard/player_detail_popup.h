#pragma once
// The detail dialog of one player of a ranking. Nothing fills it yet.
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv::leaderboard {

class PlayerDetailPopup final : public platform::Component {
public:
    void Open() {}
    const char* TypeName() const override { return "PlayerDetailPopup"; }

    platform::Ref<platform::Label> _playerName;
    platform::Ref<platform::Label> _shortDes;
    platform::Ref<platform::Label> _scoreText;
    platform::Ref<platform::Label> _timeText;
    platform::Ref<platform::Button> _closeBtn;
};

// Built hidden, inside the board.
PlayerDetailPopup& MakePlayerDetailPopup(platform::Object& parent);

}  // namespace kiv::leaderboard
