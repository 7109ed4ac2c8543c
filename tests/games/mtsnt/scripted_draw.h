#pragma once
// A draw that hands out values from a script and records every range it was asked for.
#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "games/mtsnt/logic/seeded_draw.h"

namespace kiv::mtsnt::testing {

struct ScriptedDraw {
    std::deque<int> script;
    std::vector<std::pair<int, int>> asked;

    Draw AsDraw() {
        return [this](int minInclusive, int maxExclusive) {
            asked.emplace_back(minInclusive, maxExclusive);
            if (script.empty()) {
                ADD_FAILURE() << "draw [" << minInclusive << ", " << maxExclusive << ") after the script ran out";
                return minInclusive;
            }
            const int value = script.front();
            script.pop_front();
            EXPECT_GE(value, minInclusive) << "scripted value outside the asked range";
            EXPECT_LT(value, maxExclusive) << "scripted value outside the asked range";
            return value;
        };
    }
};

}  // namespace kiv::mtsnt::testing
