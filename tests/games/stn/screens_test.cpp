// The mental arithmetic game played through the headless driver: the level menu, the rounds
// of every mode as the player sees them, the end screen and the ways out.
#include <gtest/gtest.h>

#include "app/ads_manager.h"
#include "platform/ads/scripted_ads.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "games/stn/game.h"
#include "games/stn/screens/end_game_menu.h"
#include "games/stn/screens/game_control.h"
#include "games/stn/screens/level_select_menu.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/host/headless/driver.h"
#include "platform/ui/canvas.h"

using namespace platform;
using kiv::stn::GameControl;
using kiv::stn::GameMode;

namespace {

constexpr const char* kModeButtons[] = {"AddButton", "AddMinusButton", "MultiplyButton", "DivideButton"};
constexpr const char* kNumber = "UI/GameCanvas/Question/Card/Number";
constexpr const char* kStep = "UI/GameCanvas/Step";
constexpr const char* kClock = "UI/GameCanvas/Clock/Time";
constexpr const char* kAnswer = "UI/GameCanvas/Answer";
constexpr const char* kField = "UI/GameCanvas/Answer/Field";
constexpr const char* kConfirm = "UI/GameCanvas/Answer/ConfirmButton";
constexpr const char* kEnd = "UI/EndGameMenu";
constexpr const char* kVerdict = "UI/EndGameMenu/Panel/Result";
constexpr const char* kPrompt = "điền đáp án vào ô bên dưới";
constexpr const char* kRightLog = "Gửi điểm bảng xếp hạng.";
constexpr const char* kInterstitialLog = "Interstitial ad is not ready yet.";

// What the player saw of one round, read off the screen frame by frame.
struct SeenRound {
    std::vector<int64_t> numbers;    // the addition modes: each number as it showed
    std::vector<int> framesOnShow;   // how many frames each number stayed
    std::string expression;          // Multiply and Divide
    int framesToAnswer = 0;          // from the start to the answer area
    bool clockEmptyWhileShowing = true;
    bool popOnEveryNumber = true;    // each new number started faint and small
};

struct StnScreens : ::testing::Test {
    // An ads service that never fills: no interstitial covers a round (game time would stop).
    std::shared_ptr<platform::ads::ScriptedAds> ads = std::make_shared<platform::ads::ScriptedAds>();
    Engine engine;
    std::ostringstream out;
    HeadlessDriver driver{engine, out};

    void TearDown() override { kiv::AdsManager::OverrideServiceFactory(nullptr); }
    void SetUp() override {
        kiv::AdsManager::OverrideServiceFactory([this] { return ads; });
        kiv::StartApp(engine, {}, 1080, 1920);
        Run("load STN");
        Log::TakeNew();
    }

    void Run(const std::string& line) { ASSERT_TRUE(driver.Run(line)) << out.str(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) driver.StepFrame();
    }
    Object& At(const std::string& path) {
        Object* o = engine.FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    std::string Text(const std::string& path) { return At(path).Get<Label>()->Plain(); }
    bool Shown(const std::string& path) {
        Object* o = engine.FindObject(path);
        return o && o->IsShownInTree();
    }
    GameControl& Control() { return *At("GameControl").Get<GameControl>(); }
    kiv::stn::EndGameMenu& End() { return *At(kEnd).Get<kiv::stn::EndGameMenu>(); }
    bool Logged(const std::string& text) {
        for (const LogLine& l : Log::TakeNew())
            if (l.text == text) return true;
        return false;
    }
    int CountLogged(const std::vector<LogLine>& lines, const std::string& text) {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
    }

    // Picks a mode and a level on the menu on show.
    void Choose(GameMode mode, int level) {
        Run(std::string("tap UI/LevelSelectMenu/ModeSelect/") + kModeButtons[static_cast<int>(mode)]);
        Run("tap UI/LevelSelectMenu/LevelSelect/Level" + std::to_string(level) + "Button");
    }

    // Reads the round off the screen from its start to the answer area.
    SeenRound Watch() {
        SeenRound seen;
        std::string lastStep;
        int sinceChange = 0;
        float startSize = 0;  // the number's size as it appeared
        float lastSize = 0, lastAlpha = 0;
        // A pop: the number appears faint and small and has settled before the next one.
        auto settled = [&] { return lastAlpha == 1 && lastSize > startSize; };
        for (int frame = 0; frame < 60 * 60; ++frame) {
            const Label& number = NumberLabel();
            if (Shown(kAnswer)) {
                seen.framesToAnswer = frame;
                break;
            }
            const std::string step = Text(kStep);
            if (step != lastStep) {
                if (!seen.numbers.empty()) {
                    seen.framesOnShow.push_back(sinceChange);
                    if (!settled()) seen.popOnEveryNumber = false;
                }
                seen.numbers.push_back(std::stoll(Text(kNumber)));
                if (!(number.style.color.a < 1)) seen.popOnEveryNumber = false;
                startSize = number.style.size;
                lastStep = step;
                sinceChange = 0;
            }
            lastSize = number.style.size;
            lastAlpha = number.style.color.a;
            if (!Text(kClock).empty()) seen.clockEmptyWhileShowing = false;
            driver.StepFrame();
            ++sinceChange;
        }
        if (!seen.numbers.empty()) {
            seen.framesOnShow.push_back(sinceChange);
            if (!settled()) seen.popOnEveryNumber = false;
        }
        if (seen.numbers.empty()) seen.expression = Text(kNumber);
        return seen;
    }
    Label& NumberLabel() { return *At(kNumber).Get<Label>(); }

    // The right answer, worked out from what was on screen.
    static std::string Solve(GameMode mode, const SeenRound& seen) {
        if (mode == GameMode::Add || mode == GameMode::AddMinus) {
            int64_t sum = 0;
            for (int64_t n : seen.numbers) sum += n;
            return std::to_string(sum);
        }
        const std::string op = mode == GameMode::Multiply ? " x " : " ÷ ";
        const size_t at = seen.expression.find(op);
        if (at == std::string::npos) return "?";
        const int64_t a = std::stoll(seen.expression.substr(0, at));
        const int64_t b = std::stoll(seen.expression.substr(at + op.size()));
        return std::to_string(mode == GameMode::Multiply ? a * b : a / b);
    }

    // Types a reply and confirms it, by the button or by Enter.
    void Reply(const std::string& reply, bool byEnter) {
        Run(std::string("type ") + kField + " " + reply);
        Run(byEnter ? std::string("key Enter") : std::string("tap ") + kConfirm);
    }
};

bool LooksLikeClock(const std::string& s) { return std::regex_match(s, std::regex(R"(\d\d:\d\d:\d\d)")); }

std::string Unbroken(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
    return s;
}

// ---------------------------------------------------------------- whole rounds

TEST_F(StnScreens, EveryModeAtLevelOnePlaysRightThenWrongThenAnotherLevel) {
    for (int m = 0; m < 4; ++m) {
        SCOPED_TRACE(kModeButtons[m]);
        const auto mode = static_cast<GameMode>(m);
        Run("load STN");
        ASSERT_TRUE(Shown("UI/LevelSelectMenu/ModeSelect"));
        Choose(mode, 1);
        ASSERT_FALSE(Shown("UI/LevelSelectMenu"));

        // A right answer, worked out from the screen alone.
        SeenRound seen = Watch();
        ASSERT_TRUE(Shown(kAnswer));
        EXPECT_EQ(Text(kStep), kPrompt);
        const std::string right = Solve(mode, seen);
        if (mode == GameMode::Divide) {
            EXPECT_EQ(std::stoll(right), std::stoll(Control().devideExpressionNumbers[0]));  // leading zeros or not
        } else {
            EXPECT_EQ(right, std::to_string(Control()._result));
        }
        Frames(30);
        Log::TakeNew();
        Reply(right, m % 2 == 0);
        ASSERT_TRUE(Shown(kEnd));
        EXPECT_FALSE(Shown("UI/GameCanvas"));
        EXPECT_EQ(Text(kVerdict), "CHÍNH XÁC");
        EXPECT_EQ(At(kVerdict).Get<Label>()->Text(), "<color=#45a000>CHÍNH XÁC</color>");
        const std::string time = Text("UI/EndGameMenu/Panel/Time/Value");
        EXPECT_TRUE(LooksLikeClock(time)) << time;
        EXPECT_NE(time, "00:00:00");
        EXPECT_EQ(time, Control().TIME);
        EXPECT_EQ(Text("UI/EndGameMenu/Panel/Reply/Value"), right);
        EXPECT_EQ(Unbroken(Text("UI/EndGameMenu/Panel/Question/Value")), Control().QUESTION);
        EXPECT_TRUE(Logged(kRightLog));

        // Replay: a new round of the same mode and level, and a wrong answer this time.
        Run("tap UI/EndGameMenu/ReplayButton");
        EXPECT_FALSE(Shown(kEnd));
        EXPECT_EQ(Control()._mode, mode);
        EXPECT_EQ(Control()._level, 1);
        seen = Watch();
        const std::string answer = Solve(mode, seen);
        const std::string wrong = std::to_string(std::stoll(answer) + 1);
        Reply(wrong, m % 2 == 1);
        ASSERT_TRUE(Shown(kEnd));
        EXPECT_EQ(Text(kVerdict), "KHÔNG CHÍNH XÁC");
        EXPECT_EQ(At(kVerdict).Get<Label>()->Text(), "<color=#c42c2c>KHÔNG CHÍNH XÁC</color>");
        const std::string shownAnswer = Text("UI/EndGameMenu/Panel/Answer/Value");
        EXPECT_EQ(std::stoll(shownAnswer), std::stoll(answer));
        if (mode == GameMode::Divide) {
            EXPECT_EQ(shownAnswer, Control().devideExpressionNumbers[0]);  // as drawn
        }
        EXPECT_EQ(Text("UI/EndGameMenu/Panel/Reply/Value"), wrong);
        EXPECT_FALSE(Logged(kRightLog));

        // Another level through a fresh menu: it opens on its mode page.
        Run("tap UI/EndGameMenu/LevelSelectButton");
        EXPECT_FALSE(Shown(kEnd));
        ASSERT_TRUE(Shown("UI/LevelSelectMenu/ModeSelect"));
        EXPECT_FALSE(Shown("UI/LevelSelectMenu/LevelSelect"));
        Choose(mode, 2);
        EXPECT_EQ(Control()._level, 2);
        seen = Watch();
        Reply(Solve(mode, seen), true);
        ASSERT_TRUE(Shown(kEnd));
        EXPECT_EQ(Text(kVerdict), "CHÍNH XÁC");
        // The end screen opened again with its buttons taking input.
        EXPECT_TRUE(End()._rootCg->interactable);
    }
    // The way back: the lobby button loads the start scene, whose splash leads to the lobby.
    Run("tap UI/EndGameMenu/BackToLobbyButton");
    Frames(2);
    EXPECT_EQ(engine.SceneNumber(), 0);
    Run("wait 1");
    EXPECT_EQ(engine.SceneName(), "LobbyScene");
}

TEST_F(StnScreens, AdditionTimingsAndTheClock) {
    Choose(GameMode::Add, 1);
    const SeenRound seen = Watch();
    // Ten two-digit numbers, 1.5 s each; the answer area 15 s after the start.
    ASSERT_EQ(seen.numbers.size(), 10u);
    for (int64_t n : seen.numbers) EXPECT_TRUE(n >= 10 && n <= 99) << n;
    EXPECT_EQ(seen.framesOnShow, std::vector<int>(10, 90));
    EXPECT_EQ(seen.framesToAnswer, 900);
    EXPECT_TRUE(seen.clockEmptyWhileShowing);
    EXPECT_TRUE(seen.popOnEveryNumber);
    EXPECT_FALSE(Shown("UI/GameCanvas/Question"));
    // The clock counts from 0 once the answer area is shown: a frame so far.
    EXPECT_EQ(Text(kClock), "00:00:01");
    Frames(59);
    EXPECT_EQ(Text(kClock), "00:01:00");
    EXPECT_NEAR(Control().counter, 1.0f, 1e-3f);

    // Retry from the play screen: a new round, the clock label empty again, an interstitial.
    Run("tap UI/GameCanvas/Bar/RetryButton");
    Run("expect UI/ConfirmPopup/Panel/Message Bạn có chắc chắn muốn chơi lại không ?");
    Run("tap UI/ConfirmPopup/Panel/OkButton");
    EXPECT_TRUE(Logged(kInterstitialLog));
    EXPECT_EQ(Text(kClock), "");
    EXPECT_EQ(Text(kStep), "số : 1/10");
    EXPECT_FALSE(Shown(kAnswer));
    const SeenRound again = Watch();
    EXPECT_EQ(again.framesToAnswer, 900);
    EXPECT_TRUE(again.clockEmptyWhileShowing);
}

TEST_F(StnScreens, EachLevelDrawsWhatItShows) {
    struct Case {
        GameMode mode;
        int level;
        size_t count;
        int64_t min, max;
        int frames;  // on show, each
    };
    const Case cases[] = {
        {GameMode::Add, 2, 15, 100, 999, 60},       {GameMode::Add, 3, 20, 100, 999, 45},
        {GameMode::AddMinus, 1, 10, -999, 999, 120}, {GameMode::AddMinus, 3, 20, -9999, 9999, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + "/" + std::to_string(c.level));
        Run("load STN");
        Choose(c.mode, c.level);
        const SeenRound seen = Watch();
        ASSERT_EQ(seen.numbers.size(), c.count);
        EXPECT_EQ(seen.numbers, Control()._showNumbers);
        for (int64_t n : seen.numbers) EXPECT_TRUE(n >= c.min && n <= c.max) << n;
        EXPECT_EQ(seen.framesOnShow, std::vector<int>(c.count, c.frames));
        EXPECT_TRUE(seen.popOnEveryNumber);
    }
    // Multiply, level 3: two four-digit numbers; the expression stays with the field and the
    // clock runs from the start.
    Run("load STN");
    Choose(GameMode::Multiply, 3);
    EXPECT_TRUE(Shown(kAnswer));
    EXPECT_TRUE(Shown("UI/GameCanvas/Question"));
    EXPECT_TRUE(std::regex_match(Text(kNumber), std::regex(R"(\d{4} x \d{4})"))) << Text(kNumber);
    Frames(60);
    EXPECT_EQ(Text(kClock), "00:01:01");
    EXPECT_TRUE(std::regex_match(Text(kNumber), std::regex(R"(\d{4} x \d{4})")));
    // Divide, level 2: a 14- to 16-digit number over a 12-digit one.
    Run("load STN");
    Choose(GameMode::Divide, 2);
    EXPECT_TRUE(std::regex_match(Text(kNumber), std::regex(R"(\d{14,16} ÷ \d{12})"))) << Text(kNumber);
}

// ---------------------------------------------------------------- replies

TEST_F(StnScreens, RepliesTheRoundCannotReadAreMarkedWrong) {
    struct Case {
        GameMode mode;
        std::string typed;  // what reaches the field after its filter
        std::string kept;
    };
    const Case cases[] = {
        {GameMode::Multiply, "99999999999999999999", "99999999999999999999"},  // beyond 64 bits
        {GameMode::AddMinus, "-", "-"},                                        // a lone sign
        {GameMode::Add, "-12", "12"},                                          // no sign in Add
        {GameMode::Add, "1a2", "12"},                                          // digits only
        {GameMode::AddMinus, "1-2", "12"},                                     // a sign only first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Run("load STN");
        Choose(c.mode, 1);
        Watch();
        Run(std::string("type ") + kField + " " + c.typed);
        ASSERT_EQ(At(kField).Get<TextField>()->Text(), c.kept);
        EXPECT_TRUE(kiv::stn::AcceptsReply(c.mode, c.kept));
        Run(std::string("tap ") + kConfirm);
        ASSERT_TRUE(Shown(kEnd));
        if (std::to_string(Control()._result) != c.kept) {
            EXPECT_EQ(Text(kVerdict), "KHÔNG CHÍNH XÁC");
        }
        EXPECT_EQ(Text("UI/EndGameMenu/Panel/Reply/Value"), c.kept);
    }
}

TEST_F(StnScreens, LeadingZerosAndAnEmptyReply) {
    // An empty reply leaves the round as it was.
    Choose(GameMode::Add, 1);
    Watch();
    Frames(10);
    const float counter = Control().counter;
    Run(std::string("tap ") + kConfirm);
    Run("key Enter");
    EXPECT_TRUE(Shown(kAnswer));
    EXPECT_FALSE(Shown(kEnd));
    EXPECT_EQ(Control().QUESTION, "");
    EXPECT_GT(Control().counter, counter);

    // 0045 for a sum of 45 is right.
    Reply("00" + std::to_string(Control()._result), false);
    EXPECT_EQ(Text(kVerdict), "CHÍNH XÁC");

    // Divide: the answer with an extra leading zero, or as drawn, is right; ANSWER as drawn.
    Run("load STN");
    Choose(GameMode::Divide, 1);
    const std::string drawn = Control().devideExpressionNumbers[0];
    Reply("0" + drawn, true);
    EXPECT_EQ(Text(kVerdict), "CHÍNH XÁC");
    EXPECT_EQ(Text("UI/EndGameMenu/Panel/Answer/Value"), drawn);
}

TEST_F(StnScreens, TheFieldTakesWhatTheModeNeeds) {
    const char* samples[] = {"123", "-45", "0", "--1", "4-", "x9", "007"};
    for (int m = 0; m < 4; ++m) {
        Run("load STN");
        Choose(static_cast<GameMode>(m), 1);
        auto& field = *At(kField).Get<TextField>();
        for (const char* s : samples)
            EXPECT_EQ(field.Accepts(s), kiv::stn::AcceptsReply(static_cast<GameMode>(m), s)) << m << " " << s;
    }
}

// ---------------------------------------------------------------- the play screen

TEST_F(StnScreens, CancellingRetryLeavesTheRoundUntouched) {
    Choose(GameMode::AddMinus, 1);
    const std::vector<int64_t> numbers = Control()._showNumbers;
    Frames(200);
    const std::string step = Text(kStep);
    Run("tap UI/GameCanvas/Bar/RetryButton");
    Run("tap UI/ConfirmPopup/Panel/CancelButton");
    EXPECT_EQ(engine.FindObject("UI/ConfirmPopup"), nullptr);
    EXPECT_EQ(Control()._showNumbers, numbers);
    EXPECT_EQ(Text(kStep), step);
    // The display keeps its pace: 10 numbers of 2 s each, 1200 frames from the start.
    Frames(1200 - 200 - 4 - 1);
    EXPECT_FALSE(Shown(kAnswer));
    Frames(1);
    EXPECT_TRUE(Shown(kAnswer));

    // While answering: the clock runs on through a cancelled retry.
    Frames(60);
    const float before = Control().counter;
    Run("tap UI/GameCanvas/Bar/RetryButton");
    Run("tap UI/ConfirmPopup/Panel/CancelButton");
    EXPECT_NEAR(Control().counter, before + 4 / 60.0f, 1e-4f);
    EXPECT_TRUE(LooksLikeClock(Text(kClock)));
    EXPECT_TRUE(Shown(kAnswer));
    EXPECT_FALSE(Logged(kInterstitialLog));
}

TEST_F(StnScreens, StartingARoundStopsTheEarlierOne) {
    Choose(GameMode::Add, 1);
    Frames(300);  // 5 s into the first round
    Control().StartGame(GameMode::Add, 1);
    const size_t routines = engine.Stats().routines;
    Frames(600);  // 15 s after the first start: the first round would be answering now
    EXPECT_FALSE(Shown(kAnswer));
    EXPECT_EQ(Text(kStep), "số : 7/10");
    EXPECT_EQ(engine.Stats().routines, routines);
    Frames(300);
    EXPECT_TRUE(Shown(kAnswer));
    // The clock counts the new round alone, from its answer area on.
    Frames(60);
    EXPECT_NEAR(Control().counter, 61 / 60.0f, 1e-4f);

    // Started again while answering: the old clock stops, the new one waits for its numbers.
    Control().StartGame(GameMode::AddMinus, 1);
    EXPECT_EQ(Text(kClock), "");
    Frames(100);
    EXPECT_EQ(Text(kClock), "");
    EXPECT_FALSE(Shown(kAnswer));
}

TEST_F(StnScreens, BackOnTheLevelPageThenAnotherMode) {
    Run("tap UI/LevelSelectMenu/ModeSelect/MultiplyButton");
    Run("expect UI/LevelSelectMenu/LevelSelect/Mode Nhân");
    Run("tap UI/LevelSelectMenu/LevelSelect/BackButton");
    EXPECT_TRUE(Shown("UI/LevelSelectMenu/ModeSelect"));
    EXPECT_FALSE(Shown("UI/LevelSelectMenu/LevelSelect"));
    Run("tap UI/LevelSelectMenu/ModeSelect/DivideButton");
    Run("tap UI/LevelSelectMenu/LevelSelect/Level3Button");
    EXPECT_EQ(Control()._mode, GameMode::Divide);
    EXPECT_EQ(Control()._level, 3);
    EXPECT_TRUE(std::regex_match(Text(kNumber), std::regex(R"(\d{15,16} ÷ \d{12})"))) << Text(kNumber);
}

// ---------------------------------------------------------------- the end screen

TEST_F(StnScreens, ASecondTapOnAnEndScreenButtonDoesNothing) {
    auto finishRound = [&] {
        Watch();
        Reply("1", false);
        ASSERT_TRUE(Shown(kEnd));
    };
    // Replay: one new round, and the hidden screen ignores a second press.
    Choose(GameMode::Multiply, 1);
    finishRound();
    Log::TakeNew();
    Button& replay = *At("UI/EndGameMenu/ReplayButton").Get<Button>();
    Run("tap UI/EndGameMenu/ReplayButton");
    const std::vector<int64_t> numbers = Control()._showNumbers;
    replay.Click();
    std::vector<LogLine> lines = Log::TakeNew();
    EXPECT_EQ(CountLogged(lines, kInterstitialLog), 1);
    EXPECT_EQ(Control()._showNumbers, numbers);

    // Another level: one fresh menu only.
    finishRound();
    Button& level = *At("UI/EndGameMenu/LevelSelectButton").Get<Button>();
    auto menus = [&] {
        int n = 0;
        for (auto& c : At("UI").Children())
            if (!c->IsDestroyed() && c->Get<kiv::stn::LevelSelectMenu>()) ++n;
        return n;
    };
    const int before = menus();
    level.Click();
    level.Click();
    EXPECT_EQ(menus(), before + 1);
    Choose(GameMode::Multiply, 1);

    // The lobby: after the first press the screen takes no more taps.
    finishRound();
    Button& lobby = *At("UI/EndGameMenu/BackToLobbyButton").Get<Button>();
    lobby.Click();
    EXPECT_FALSE(End()._rootCg->interactable);
    EXPECT_TRUE(engine.SceneLoadPending());
    Log::TakeNew();
    engine.PointerDown(At("UI/EndGameMenu/ReplayButton").screenRect.Centre());
    engine.PointerUp(At("UI/EndGameMenu/ReplayButton").screenRect.Centre());
    driver.StepFrame();
    EXPECT_FALSE(Logged(kInterstitialLog));
    EXPECT_TRUE(Shown(kEnd));
    Frames(2);
    EXPECT_EQ(engine.SceneNumber(), 0);
}

// ---------------------------------------------------------------- the ways out

TEST_F(StnScreens, TheThreeWaysOut) {
    // The level menu's close button: "MAIN", the lobby.
    Run("tap UI/LevelSelectMenu/Bar/CloseButton");
    EXPECT_EQ(engine.SceneName(), "LobbyScene");

    // The exit button behind its confirmation: cancel stays, OK leaves for the lobby.
    Run("load STN");
    Choose(GameMode::Add, 1);
    Run("tap UI/GameCanvas/Bar/ExitButton");
    Run("expect UI/ConfirmPopup/Panel/Message Bạn có chắc chắn muốn thoát ?");
    Run("tap UI/ConfirmPopup/Panel/CancelButton");
    EXPECT_EQ(engine.SceneName(), "STN");
    EXPECT_EQ(Text(kStep), "số : 1/10");
    Run("tap UI/GameCanvas/Bar/ExitButton");
    Run("tap UI/ConfirmPopup/Panel/OkButton");
    EXPECT_EQ(engine.SceneName(), "LobbyScene");

    // The end screen: scene number 0, loaded asynchronously.
    Run("load STN");
    Choose(GameMode::Multiply, 1);
    Reply("1", false);
    At("UI/EndGameMenu/BackToLobbyButton").Get<Button>()->Click();
    EXPECT_EQ(engine.SceneName(), "STN");
    EXPECT_TRUE(engine.SceneLoadPending());
    Frames(2);
    EXPECT_EQ(engine.SceneNumber(), 0);
}

// ---------------------------------------------------------------- seeds and the generator

TEST_F(StnScreens, TheEngineSeedReplaysTheDivisionQuestion) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        Run("seed 77");
        Run("load STN");
        Choose(GameMode::Divide, 1);
        if (run == 0) {
            first = Text(kNumber);
        } else {
            EXPECT_EQ(Text(kNumber), first);
        }
    }
    Run("seed 78");
    Run("load STN");
    Choose(GameMode::Divide, 2);
    EXPECT_NE(Text(kNumber), first);
}

TEST(StnGame, EntryAndGenerator) {
    const kiv::GameInfo* info = kiv::FindGame("STN");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->id, "stn");
    EXPECT_EQ(info->orientation, Orientation::Portrait);
    std::ostringstream out;
    EXPECT_EQ(kiv::RunGenerator("stn", 1, 24, out), 0) << out.str();
    EXPECT_NE(out.str().find("stn Divide level 3"), std::string::npos);
    std::ostringstream again;
    kiv::RunGenerator("stn", 1, 24, again);
    EXPECT_EQ(out.str(), again.str());
}

TEST(StnEndScreen, LongSumsBreakBetweenTerms) {
    using kiv::stn::BreakBetweenTerms;
    EXPECT_EQ(BreakBetweenTerms("12-5+30", 24), "12-5+30");
    EXPECT_EQ(BreakBetweenTerms("-5+12+0", 4), "-5\n+12\n+0");
    EXPECT_EQ(BreakBetweenTerms("1234 x 5678", 4), "1234 x 5678");
    EXPECT_EQ(BreakBetweenTerms("", 4), "");
    const std::string sum = "-9999+1234-567+8901-2345+6789-1000+99";
    const std::string broken = BreakBetweenTerms(sum, 12);
    EXPECT_EQ(Unbroken(broken), sum);
    std::istringstream lines(broken);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 12u) << line;
        EXPECT_TRUE(line[0] == '+' || line[0] == '-') << line;
    }
}

}  // namespace
