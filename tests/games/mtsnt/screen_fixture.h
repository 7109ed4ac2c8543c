#pragma once
// The whole app on a headless engine with the prime matrix scene open, and a driver to play it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/app.h"
#include "games/mtsnt/screens/game_control.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/host/headless/driver.h"

namespace kiv::mtsnt::testing {

// Primality by trial division, the test's own.
inline bool IsTruePrime(int n) {
    if (n < 2) return false;
    for (int d = 2; d <= n / d; ++d)
        if (n % d == 0) return false;
    return true;
}

inline std::string CellPath(Position cell) {
    return "UI/Board/Grid/Cell_" + std::to_string(cell[0]) + "_" + std::to_string(cell[1]);
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::Clear();
        platform::Log::SetEcho(false);
        platform::Random::Seed(20240611);
        StartApp(engine, {}, 1080, 1920);
        driver = std::make_unique<platform::HeadlessDriver>(engine, out);
    }

    // Runs driver commands, one a line; every one must succeed.
    void Run(const std::string& lines) {
        std::istringstream in(lines);
        std::string line;
        while (std::getline(in, line)) EXPECT_TRUE(driver->Run(line)) << line << "\n" << out.str();
    }
    void Frames(int n) { Run("frames " + std::to_string(n)); }
    void Tap(const std::string& path) { Run("tap " + path); }

    // Loads the game's scene (its controller starts on the next frame).
    void Open() { Run("load MTSNT"); }
    // Steps until the board is complete; fails after a generous number of frames.
    void WaitForBoard() {
        for (int i = 0; i < 60 && Control().State() == GameState::Standing; ++i) driver->StepFrame();
        ASSERT_NE(Control().State(), GameState::Standing) << "the board never completed";
    }
    void OpenAndBuild() {
        Open();
        WaitForBoard();
    }

    GameControl& Control() {
        platform::Object* o = engine.FindObject("GameControl");
        EXPECT_NE(o, nullptr);
        return *o->Get<GameControl>();
    }
    NumberItem& Item(Position cell) {
        NumberItem* item = Control().ItemAt(cell);
        EXPECT_NE(item, nullptr) << cell[0] << "," << cell[1];
        return *item;
    }
    std::string CellText(Position cell) { return Item(cell).numberText->Text(); }
    template <class T>
    T& Find(const std::string& path) {
        platform::Object* o = engine.FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        T* t = o ? o->Get<T>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }
    std::string LabelAt(const std::string& path) { return Find<platform::Label>(path).Text(); }
    bool Shown(const std::string& path) {
        platform::Object* o = engine.FindObject(path);
        return o && o->IsShownInTree();
    }
    // Live cells under the grid container.
    int CellCount() {
        int n = 0;
        for (auto& c : engine.FindObject("UI/Board/Grid")->Children())
            if (!c->IsDestroyed()) ++n;
        return n;
    }
    int LogCount(const std::string& text) {
        int n = 0;
        for (const auto& l : platform::Log::Lines())
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }

    // Picks a cell through the screen and confirms it on the answer panel.
    void PickAndConfirm(Position cell) {
        Tap(CellPath(cell));
        ASSERT_TRUE(Shown("UI/AnswerMenu"));
        Tap("UI/AnswerMenu/Panel/ConfirmButton");
    }

    // A filler whose number differs from the target's (the corner is never on the cross).
    Position WrongCell() {
        const Board& b = Control().GetBoard();
        for (int r = 0; r < b.Height(); ++r)
            for (int c = 0; c < b.Width(); ++c)
                if (b.CellText({c, r}) != b.CorrectAnswer()) return {c, r};
        ADD_FAILURE() << "every cell shows the target's number";
        return {0, 0};
    }

    static constexpr const char* kVerdict = "UI/ResultMenu/Panel/Verdict";
    static constexpr const char* kYourAnswer = "UI/ResultMenu/Panel/YourAnswerRow/YourAnswer";
    static constexpr const char* kCorrectAnswer = "UI/ResultMenu/Panel/CorrectAnswerRow/CorrectAnswer";
    static constexpr const char* kTime = "UI/ResultMenu/Panel/TimeRow/Time";
    static constexpr const char* kClock = "UI/TopBar/Clock/Time";

    platform::Engine engine;
    std::ostringstream out;
    std::unique_ptr<platform::HeadlessDriver> driver;
};

}  // namespace kiv::mtsnt::testing
