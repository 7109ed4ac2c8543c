// The prime matrix game played through the headless driver as a player would: the target is
// found from the numbers on screen, then the committed play script runs end to end.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "tests/games/mtsnt/screen_fixture.h"

namespace kiv::mtsnt {
namespace {

using namespace platform;
using testing::IsTruePrime;

class MtsntPlayTest : public testing::ScreenTest {
protected:
    // The numbers as the driver's dump shows them: "Cell_c_r" → the text of its label. They lie
    // in a layer of their own over the cells, named after them.
    std::map<Position, std::string> ReadBoard() {
        out.str("");
        Run("dump UI/Board/Numbers");
        const auto layer = nlohmann::json::parse(out.str());
        std::map<Position, std::string> cells;
        for (const auto& number : layer.value("children", nlohmann::json::array())) {
            int c = -1, r = -1;
            EXPECT_EQ(std::sscanf(number["name"].get<std::string>().c_str(), "Cell_%d_%d", &c, &r), 2);
            for (const auto& comp : number.value("components", nlohmann::json::array()))
                if (comp["type"] == "Label") cells[{c, r}] = comp["text"].get<std::string>();
        }
        return cells;
    }

    // The composite cell where the row holding two primes meets the column holding two.
    static Position FindTarget(const std::map<Position, std::string>& cells) {
        std::map<int, int> inRow, inColumn;
        for (const auto& [cell, text] : cells)
            if (IsTruePrime(std::stoi(text))) {
                ++inColumn[cell[0]];
                ++inRow[cell[1]];
            }
        Position target{-1, -1};
        for (const auto& [column, n] : inColumn)
            if (n == 2) {
                EXPECT_EQ(target[0], -1) << "two columns hold two primes";
                target[0] = column;
            }
        for (const auto& [row, n] : inRow)
            if (n == 2) {
                EXPECT_EQ(target[1], -1) << "two rows hold two primes";
                target[1] = row;
            }
        return target;
    }

    std::string Text(const std::string& path) {
        out.str("");
        Run("text " + path);
        std::string s = out.str();
        return s.substr(0, s.find('\n'));
    }
};

TEST_F(MtsntPlayTest, FindsTheTargetFromTheScreenAndWinsThenLosesThenLeaves) {
    Run("wait 2");
    ASSERT_EQ(engine.SceneName(), "LobbyScene");
    Run("load MTSNT\nframes 10");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const auto cells = ReadBoard();
        ASSERT_EQ(cells.size(), 96u);
        const Position target = FindTarget(cells);
        ASSERT_TRUE(cells.count(target)) << target[0] << "," << target[1];
        const std::string number = cells.at(target);
        EXPECT_FALSE(IsTruePrime(std::stoi(number)));

        Run("tap " + testing::CellPath(target));
        Run("expect UI/AnswerMenu/Panel/Number " + number);
        Run("tap UI/AnswerMenu/Panel/ConfirmButton");
        Run("expect UI/ResultMenu/Panel/Verdict Đúng");
        Run("expect UI/ResultMenu/Panel/CorrectAnswerRow/CorrectAnswer " + number);

        // A second look, then a wrong pick on the same board.
        Run("tap UI/ResultMenu/Panel/ViewResultButton");
        Position wrong{0, 0};
        for (const auto& [cell, text] : cells)
            if (text != number) wrong = cell;
        Run("tap " + testing::CellPath(wrong));
        Run("tap UI/AnswerMenu/Panel/ConfirmButton");
        Run("expect UI/ResultMenu/Panel/Verdict Sai");
        out.str("");
        Run("dump UI/Board/Line");
        EXPECT_NE(out.str().find("\"points\":42"), std::string::npos) << out.str();

        // Retry: a new board, built and playable.
        Run("tap UI/ResultMenu/Panel/RetryButton\nframes 10");
        EXPECT_NE(ReadBoard(), cells);
        EXPECT_EQ(Text("UI/TopBar/Clock/Time").substr(0, 5), "00:00");
    }
    Run("tap UI/TopBar/BackButton");
    Run("expect UI/ConfirmPopup/Panel/Message Bạn có chắc chắn muốn thoát ?");
    Run("tap UI/ConfirmPopup/Panel/OkButton\nframes 2");
    EXPECT_EQ(engine.SceneName(), "LobbyScene");
    EXPECT_EQ(engine.GetOrientation(), Orientation::Portrait);
    EXPECT_EQ(engine.ScreenSize(), (Vec2{1080, 1920}));
}

TEST_F(MtsntPlayTest, TheCommittedScriptPlaysWithoutAnError) {
    std::ifstream script(KIV_MTSNT_PLAY_SCRIPT);
    ASSERT_TRUE(script) << "play.kiv not found";
    EXPECT_EQ(driver->RunScript(script), 0) << out.str();
    const std::string o = out.str();
    EXPECT_NE(o.find("MTSNT 11\n"), std::string::npos) << o;
    // The solution drawn after the wrong pick, and cleared by the new board.
    EXPECT_NE(o.find("\"points\":42"), std::string::npos) << o;
    EXPECT_NE(o.find("\"points\":0"), std::string::npos) << o;
    EXPECT_EQ(o.substr(o.size() - std::string("LobbyScene 1\n").size()), "LobbyScene 1\n") << o;
    EXPECT_EQ(engine.GetOrientation(), Orientation::Portrait);
}

}  // namespace
}  // namespace kiv::mtsnt
