#pragma once
// The app started headless and the sliding blocks scene opened, with helpers to lay a board
// out by hand and to look at what the scene shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "games/slideblocks/game.h"
#include "games/slideblocks/screens/block.h"
#include "games/slideblocks/screens/end_game_menu.h"
#include "games/slideblocks/screens/game_control.h"
#include "games/slideblocks/screens/level_select_menu.h"
#include "platform/audio/sound.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "tests/games/slideblocks/test_layouts.h"

namespace kiv::slideblocks::testing {

class SceneFixture : public ::testing::Test {
protected:
    platform::Engine engine;
    std::ostringstream out;
    platform::HeadlessDriver driver{engine, out};
    std::vector<platform::LogLine> logged;

    void SetUp() override {
        platform::Random::Seed(20240611);
        kiv::StartApp(engine, {}, 1080, 1920);
        Run("wait 0.6\nload SLIDEBLOCKS\nframes 2");
        ASSERT_EQ(engine.SceneName(), SCENE_NAME) << out.str();
        platform::SetSoundsEnabled(true);
        platform::SoundMixer().ClearSoundLog();
        platform::Log::TakeNew();
    }
    void TearDown() override { platform::SetSoundsEnabled(true); }

    // Runs driver commands; returns what they printed.
    std::string Run(const std::string& script) {
        out.str("");
        std::istringstream in(script);
        driver.RunScript(in);
        return out.str();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) driver.StepFrame();
    }

    GameControl& Control() {
        auto* gc = engine.FindObject("GameControl")->Get<GameControl>();
        EXPECT_NE(gc, nullptr);
        return *gc;
    }
    // Picks a size on the level menu that is on screen.
    void PickLevel(int size) {
        const std::string o = Run("tap UI/LevelSelectMenu/Panel/Level" + std::to_string(size) + "\nframes 1");
        ASSERT_EQ(driver.Errors(), 0) << o;
    }
    // Replaces the board in play by one written as rows from the top (the clock goes on).
    void Lay(const std::vector<std::vector<int>>& rows) {
        GameControl& gc = Control();
        gc.ClearBoard();
        gc.Board().board = FromRows(rows);
        gc.Board().size = static_cast<int>(rows.size());
        gc.Board().gameState = SlidingBoard::PLAYING;
        gc.SpawnBlock();
        Frames(1);
    }
    Block* BlockOf(int value) {
        platform::Object* o = engine.FindObject("GameControl/Block_" + std::to_string(value));
        return o ? o->Get<Block>() : nullptr;
    }
    bool Tap(int value) {
        Run("tap GameControl/Block_" + std::to_string(value));
        return driver.Errors() == 0;
    }
    // The end menus under the game screen that are not being destroyed.
    std::vector<EndGameMenu*> EndMenus() {
        std::vector<EndGameMenu*> menus;
        for (auto& c : engine.FindObject("UI")->Children())
            if (!c->IsDestroyed())
                if (auto* m = c->Get<EndGameMenu>()) menus.push_back(m);
        return menus;
    }
    int LevelMenus() {
        int n = 0;
        for (auto& c : engine.FindObject("UI")->Children())
            if (!c->IsDestroyed() && c->Get<LevelSelectMenu>()) ++n;
        return n;
    }
    // Lines logged since the scene opened that read exactly text.
    int LogCount(const std::string& text) {
        for (auto& l : platform::Log::TakeNew()) logged.push_back(l);
        int n = 0;
        for (const auto& l : logged)
            if (l.text == text) ++n;
        return n;
    }
    // The block objects show the board: the right number in every cell, standing on it.
    void ExpectMirrored() {
        GameControl& gc = Control();
        const int n = gc.Size();
        ASSERT_EQ(gc._blocks.size(), static_cast<size_t>(n));
        for (int x = 0; x < n; ++x) {
            for (int y = 0; y < n; ++y) {
                const Block* b = gc._blocks[x][y].get();
                const int v = gc.Board().board[x][y];
                if (v == EMPTY) {
                    EXPECT_EQ(b, nullptr) << x << "," << y;
                    continue;
                }
                ASSERT_NE(b, nullptr) << x << "," << y;
                EXPECT_EQ(b->Value(), v);
                EXPECT_EQ(b->GetObject().position, (platform::Vec3{float(x), float(y), 0})) << "block " << v;
            }
        }
    }
    std::string LabelText(const std::string& path) {
        platform::Object* o = engine.FindObject(path);
        if (!o || !o->Get<platform::Label>()) return "(no label at " + path + ")";
        return o->Get<platform::Label>()->Text();
    }
};

}  // namespace kiv::slideblocks::testing
