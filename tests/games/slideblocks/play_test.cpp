// Plays tests/games/slideblocks/play.kiv through the headless driver: the board is read from
// the scene's dump (block names, their numbers and where they stand) and solved by taps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game_registry.h"
#include "games/slideblocks/logic/board_check.h"
#include "games/slideblocks/logic/board_solver.h"
#include "games/slideblocks/logic/sliding_board.h"

namespace kiv::slideblocks {
namespace {

// The board as the dump of the controller shows it: every "Block_N" child, the number its
// text shows and the cell it stands on; cells without a block are empty.
Layout ReadBoard(const std::string& dump, int size) {
    Layout board(static_cast<size_t>(size), std::vector<int>(static_cast<size_t>(size), EMPTY));
    const nlohmann::json j = nlohmann::json::parse(dump);
    for (const auto& child : j.at("children")) {
        const std::string name = child.at("name");
        if (name.rfind("Block_", 0) != 0) continue;
        int shown = -1;
        for (const auto& part : child.at("children"))
            if (part.at("name") == "Number")
                for (const auto& c : part.at("components"))
                    if (c.contains("text")) shown = std::stoi(c.at("text").get<std::string>());
        EXPECT_EQ("Block_" + std::to_string(shown), name) << "a block's name and its number agree";
        const auto& w = child.at("world");
        const int x = static_cast<int>(std::lround(w.at(0).get<double>()));
        const int y = static_cast<int>(std::lround(w.at(1).get<double>()));
        if (x < 0 || y < 0 || x >= size || y >= size) {
            ADD_FAILURE() << name << " stands off the board";
            continue;
        }
        board[x][y] = shown;
    }
    return board;
}

struct Played {
    std::string output;
    std::vector<std::string> dumps;
    std::vector<std::string> texts;  // the plain line of every "text" command
    std::vector<std::string> scenes;
    size_t solution = 0;
    Layout solved;
};

Played PlayScript(platform::Engine& engine, platform::HeadlessDriver& driver, std::ostringstream& out,
                  std::istream& script) {
    Played p;
    std::string line;
    while (std::getline(script, line)) {
        out.str("");
        if (line == "#@solve") {
            EXPECT_FALSE(p.dumps.empty()) << "nothing read before solving";
            if (p.dumps.empty()) break;
            Layout board = ReadBoard(p.dumps.back(), 3);
            EXPECT_EQ(CheckLayout(board), "");
            const auto taps = SolveSmall(board);
            EXPECT_TRUE(taps.has_value());
            if (!taps) break;
            EXPECT_FALSE(taps->empty()) << "a new board is never solved";
            p.solution = taps->size();
            for (const Cell& c : *taps) {
                // Taps a block by name and follows the move on the board read.
                const Cell e = FindEmpty(board);
                driver.Run("tap GameControl/Block_" + std::to_string(board[c.x][c.y]));
                board[e.x][e.y] = board[c.x][c.y];
                board[c.x][c.y] = EMPTY;
            }
            p.solved = board;
            p.output += out.str();
            continue;
        }
        driver.Run(line);
        const std::string o = out.str();
        p.output += o;
        if (line.rfind("dump", 0) == 0) p.dumps.push_back(o);
        if (line.rfind("text", 0) == 0) p.texts.push_back(o.substr(0, o.find('\n')));
        if (line == "scene") p.scenes.push_back(o.substr(0, o.find('\n')));
    }
    (void)engine;
    return p;
}

TEST(PlayScript, SolvesA3x3BoardAndGoesBackToTheLobby) {
    const char* root = std::getenv("KIV_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    std::ifstream script(std::string(root) + "/tests/games/slideblocks/play.kiv");
    ASSERT_TRUE(script) << "play.kiv not found";

    platform::Engine engine;
    kiv::StartApp(engine, {}, 1080, 1920);
    std::ostringstream out;
    platform::HeadlessDriver driver(engine, out);
    const Played p = PlayScript(engine, driver, out, script);

    EXPECT_EQ(driver.Errors(), 0) << p.output;
    ASSERT_EQ(p.scenes.size(), 3u) << p.output;
    EXPECT_EQ(p.scenes[0], "LobbyScene 1");
    EXPECT_EQ(p.scenes[1], "SLIDEBLOCKS 16");
    EXPECT_EQ(p.scenes[2], "LobbyScene 1");

    // The end menu: the moves made and a clock reading.
    ASSERT_GT(p.solution, 0u);
    EXPECT_EQ(p.solved, SolvedLayout(3));
    ASSERT_EQ(p.texts.size(), 4u) << p.output;
    EXPECT_TRUE(std::regex_match(p.texts[0], std::regex(R"(\d\d:\d\d:\d\d \( \+50 \))"))) << p.texts[0];
    EXPECT_NE(p.texts[0], "00:00:00 ( +50 )");
    EXPECT_EQ(p.texts[1], std::to_string(p.solution) + " ( +5 )");
    EXPECT_EQ(p.texts[2], std::to_string(p.solution));
    EXPECT_NE(p.output.find("rich: " + std::to_string(p.solution) + " <color=#00B300>( +5 )</color>"),
              std::string::npos);

    // Replay: a new shuffled board with the clock and the count at zero (the clock has run
    // the one frame of the tap).
    EXPECT_EQ(p.texts[3], "00:00:01");
    ASSERT_EQ(p.dumps.size(), 2u);
    const Layout again = ReadBoard(p.dumps[1], 3);
    EXPECT_EQ(CheckLayout(again), "");
    EXPECT_NE(again, SolvedLayout(3));
}

TEST(RegistryEntry, NamesThePortraitSceneAndGeneratesTheSameBoardsFromASeed) {
    for (const char* key : {"slideblocks", "SLIDEBLOCKS"}) {
        const GameInfo* g = FindGame(key);
        ASSERT_NE(g, nullptr) << key;
        EXPECT_EQ(g->sceneNumber, 16);
        EXPECT_EQ(g->orientation, platform::Orientation::Portrait);
        EXPECT_TRUE(g->build);
    }
    std::ostringstream a, b, c;
    EXPECT_EQ(RunGenerator("slideblocks", 99, 20, a), 0);
    EXPECT_EQ(RunGenerator("slideblocks", 99, 20, b), 0);
    EXPECT_EQ(RunGenerator("slideblocks", 100, 20, c), 0);
    EXPECT_EQ(a.str(), b.str());
    EXPECT_NE(a.str(), c.str());
    EXPECT_NE(a.str().find("120 boards, 0 failed"), std::string::npos) << a.str().substr(a.str().size() - 200);
    EXPECT_NE(a.str().find("slideblocks seed 99 size 8"), std::string::npos);
}

}  // namespace
}  // namespace kiv::slideblocks
