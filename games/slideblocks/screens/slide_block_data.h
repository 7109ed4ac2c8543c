#pragma once
// A record of a two-team match on one board. The game neither fills nor reads it.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace kiv::slideblocks {

class SlideBlockData final : public platform::Component {
public:
    const char* TypeName() const override { return "SlideBlockData"; }

    std::string Team_1_PlayerId;
    std::vector<std::vector<int>> Team_1_Board;
    std::vector<int> Team_1_MovingBlock;
    std::string Team_2_PlayerId;
    std::vector<std::vector<int>> Team_2_Board;
    std::vector<int> Team_2_MovingBlock;
};

}  // namespace kiv::slideblocks
