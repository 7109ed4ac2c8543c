#pragma once
// One row of a ranking: rank, player name and score.
#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kiv::leaderboard {

class PlayerItem final : public platform::Component {
public:
    // Fills the row and shows it.
    void Init(int64_t rank, const std::string& playerName, int64_t score);
    void Hide();
    const char* TypeName() const override { return "PlayerItem"; }

    platform::Ref<platform::Label> _playerNameText;
    platform::Ref<platform::Label> _scoreText;
    platform::Ref<platform::Label> _indexRankText;
};

PlayerItem& MakePlayerItem(platform::Object& parent);
inline const platform::Template<PlayerItem> kPlayerItem = MakePlayerItem;

}  // namespace kiv::leaderboard
