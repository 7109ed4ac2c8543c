// The sliding blocks screens played through the headless host: boards of the level menu,
// taps on blocks, the clock, the end menu, the retry and quit questions.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "app/game_clock.h"
#include "games/slideblocks/logic/board_check.h"
#include "games/slideblocks/screens/camera_controller.h"
#include "platform/world/camera.h"
#include "tests/games/slideblocks/scene_fixture.h"

namespace kiv::slideblocks::testing {
namespace {

using platform::Vec3;

// Seconds the game clock gains in one driver frame. The clock checks below are written as a frame
// count times this value.
constexpr float kFrame = platform::HeadlessDriver::kStep;
// LogCount compares whole lines, so this must match the logged text exactly. The tests count it to
// see how often a replay or retry really went through.
const char* kAdNotReady = "Interstitial ad is not ready yet.";

// One move from solved: 8 slides left into the empty cell.
const std::vector<std::vector<int>> kOneMoveLeft = {{1, 2, 3}, {4, 5, 6}, {7, -1, 8}};

// Gives these tests their own suite name. The parameterised suites add WithParamInterface to it
// rather than TestWithParam, because the fixture already derives from Test and a second Test base
// would be ambiguous.
class SlideScreens : public SceneFixture {};

// ---------------------------------------------------------------- boards from the level menu

class LevelSizes : public SlideScreens, public ::testing::WithParamInterface<int> {};

// Goes through the real level button, then compares the logic board, the block grid, the scene
// objects, the camera and the clock with one another.
TEST_P(LevelSizes, ABoardIsShuffledMirroredAndFramed) {
    const int n = GetParam();
    PickLevel(n);
    GameControl& gc = Control();
    const SlidingBoard& b = gc.Board();
    ASSERT_EQ(b.size, n);
    EXPECT_EQ(CheckLayout(b.board), "");
    EXPECT_FALSE(b.IsWon());
    EXPECT_TRUE(IsSolvable(b.board));
    const Cell empty = FindEmpty(b.board);
    // The solved board has its empty cell at (n - 1, 0), and one slide flips the parity of x + y.
    // A matching parity therefore means an even number of slides from the corner: for n = 4 the
    // corner is (3, 0), so x + y must be odd.
    EXPECT_EQ((empty.x + empty.y) % 2, (n - 1) % 2) << "the empty cell keeps the corner's colour";
    EXPECT_EQ(b.moveCount, 0);
    EXPECT_EQ(b.gameState, SlidingBoard::PLAYING);
    EXPECT_EQ(LevelMenus(), 0);

    // Every cell has a shadow tile; every block stands on its cell; the empty cell has none.
    ASSERT_EQ(gc._shadows.size(), static_cast<size_t>(n * n));
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const Block* block = gc._blocks[x][y].get();
            if (b.board[x][y] == EMPTY) {
                EXPECT_EQ(block, nullptr);
                continue;
            }
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->Value(), b.board[x][y]);
            EXPECT_EQ(block->GetObject().WorldPosition(), (Vec3{float(x), float(y), 0}));
            // BlockOf searches by object name, so this also ties the name "Block_N" to the block
            // kept in the grid.
            EXPECT_EQ(BlockOf(b.board[x][y]), block);
        }
    }

    // Shadow tiles are drawn first, so a sliding block is never under a neighbour's tile.
    bool blockSeen = false;
    for (auto& child : gc.GetObject().Children()) {
        // A destroyed object can still be in the child list, so it is skipped here as in the
        // fixture's menu helpers.
        if (child->IsDestroyed()) continue;
        const bool isBlock = child->Get<Block>() != nullptr;
        // Once one block has been met, a later child that is not a block fails the check.
        EXPECT_FALSE(blockSeen && !isBlock) << child->Name() << " is drawn over a block";
        blockSeen = blockSeen || isBlock;
    }

    // The camera: the scene's size for 3, size + 1 - aspect above; centred on the board.
    const auto* cam = engine.FindObject("Camera")->Get<platform::Camera>();
    const float aspect = 1080.0f / 1920.0f;
    // On this 9:16 screen, 4 gives 4 + 1 - 0.5625 = 4.4375. That view is about 4.99 wide, more
    // than the 4.5 the board and its margins need, so the widening for narrow screens plays no
    // part here.
    const float expected = n > 3 ? float(n) + 1 - aspect : SCENE_CAMERA_SIZE;
    EXPECT_FLOAT_EQ(cam->orthographicSize, expected);
    // Blocks are centred on whole coordinates 0 to n - 1, so the middle is (n - 1) / 2: 1 for
    // three cells, 1.5 for four.
    const float c = float(n) * 0.5f - 0.5f;
    EXPECT_EQ(cam->GetObject().position, (Vec3{c, c, -10}));
    const auto* frame = engine.FindObject("BoardBackground")->Get<platform::SpriteRenderer>();
    EXPECT_FLOAT_EQ(frame->size.x, float(n) + 0.2f);
    EXPECT_EQ(frame->GetObject().position, (Vec3{c, c, 0}));
    const auto* full = engine.FindObject("Camera/Background")->Get<platform::SpriteRenderer>();
    EXPECT_FLOAT_EQ(full->size.y, 2 * expected);
    EXPECT_FLOAT_EQ(full->size.x, 2 * expected * aspect);

    // The clock runs from zero: the frame of the tap and one more so far.
    EXPECT_NEAR(gc.counter, 2 * kFrame, 1e-5);
    Frames(30);
    // The 2 frames already counted plus these 30. The tolerance is wider than above because the
    // rounding of the float sum grows with the number of steps.
    EXPECT_NEAR(gc.counter, 32 * kFrame, 1e-4);
}

// 3 is the largest size that keeps the scene's camera and 4 the smallest that changes it, so both
// branches of the expected size are run.
INSTANTIATE_TEST_SUITE_P(Sizes, LevelSizes, ::testing::Values(3, 4, 5, 6, 8),
                         [](const auto& info) { return "size" + std::to_string(info.param); });

// No level is picked, so the background must already have been fitted when the scene opened,
// without a board to trigger it.
TEST_F(SlideScreens, TheFullBackgroundCoversTheViewBeforeAnyBoard) {
    const auto* cam = engine.FindObject("Camera")->Get<platform::Camera>();
    const auto* full = engine.FindObject("Camera/Background")->Get<platform::SpriteRenderer>();
    EXPECT_FLOAT_EQ(full->size.y, 2 * cam->orthographicSize);
    EXPECT_FLOAT_EQ(full->size.x, 2 * cam->orthographicSize * cam->Aspect());
}

// Init is tried first with no board and then over a board in play, since a refusal must leave both
// states as they were.
TEST_F(SlideScreens, ARefusedSizeChangesNothingAndLogsOnce) {
    GameControl& gc = Control();
    for (int bad : {1, 0, -4}) {
        gc.Init(bad);
        EXPECT_EQ(gc.Size(), 0);
        EXPECT_TRUE(gc._shadows.empty());
    }
    PickLevel(3);
    // A copy, not a reference, so a change made by the refused Init would show in the comparison.
    const Layout before = gc.Board().board;
    const size_t shadows = gc._shadows.size();
    gc.Init(1);
    Frames(2);
    EXPECT_EQ(gc.Board().board, before);
    EXPECT_EQ(gc.Size(), 3);
    EXPECT_EQ(gc._shadows.size(), shadows);
    // Size 1 was refused twice, once in the loop and once over the 3x3 board; size 0 only once.
    // CheckSize returns the very text that is logged.
    EXPECT_EQ(LogCount(SlidingBoard::CheckSize(1)), 2);
    EXPECT_EQ(LogCount(SlidingBoard::CheckSize(0)), 1);
}

// ---------------------------------------------------------------- taps

struct StillTap {
    // Shown when a check fails, to tell which tap of the loop went wrong.
    const char* what;
    int value;
};

TEST_F(SlideScreens, TapsThatMustNotMoveOnlyPlayTheSound) {
    PickLevel(4);
    // The empty cell is the bottom-left corner.
    Lay({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {-1, 13, 14, 15}});
    GameControl& gc = Control();
    const Layout before = gc.Board().board;
    const StillTap taps[] = {
        {"diagonal to the empty cell", 10},     // (1, 1)
        {"same row, two cells away", 14},       // (2, 0)
        {"same column, two cells away", 5},     // (0, 2)
        {"far corner", 4},
    };
    for (const StillTap& t : taps) {
        // Cleared for each tap, so the count of one below belongs to this tap alone.
        platform::SoundMixer().ClearSoundLog();
        ASSERT_TRUE(Tap(t.value)) << out.str();
        EXPECT_EQ(gc.Board().board, before) << t.what;
        EXPECT_EQ(gc.GetStep(), 0) << t.what;
        const auto sounds = platform::SoundMixer().SoundsStarted();
        ASSERT_EQ(sounds.size(), 1u) << t.what;
        EXPECT_EQ(sounds[0].name, "tap");
        EXPECT_FALSE(sounds[0].muted);
    }
    // The empty cell and cells off the board.
    for (Cell c : {Cell{0, 0}, Cell{-1, 0}, Cell{4, 0}, Cell{0, 4}, Cell{2, -1}}) {
        // Moving is called directly because no block stands on these cells to be tapped. (-1, 0)
        // matters most: it touches the empty cell at (0, 0), so a test for neighbours alone would
        // let it through.
        gc.Moving(c.x, c.y);
        EXPECT_EQ(gc.Board().board, before);
    }
    EXPECT_EQ(gc.GetStep(), 0);
    EXPECT_EQ(LabelText("UI/Stats/Moves/Value"), "0");
}

TEST_F(SlideScreens, TheTapSoundFollowsTheSoundSwitch) {
    PickLevel(3);
    platform::SetSoundsEnabled(false);
    platform::SoundMixer().ClearSoundLog();
    ASSERT_TRUE(Tap(1));
    // With sounds off the tap is still recorded but marked muted, so the test expects one entry
    // rather than an empty list.
    const auto sounds = platform::SoundMixer().SoundsStarted();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(sounds[0].muted);
}

// Sliding back is a move of its own, so the count goes to 2 and not back to 0. Block 8 is watched
// to see that a neighbour stays where it is.
TEST_F(SlideScreens, AMoveAndItsReturnCountTwoAndEndOnTheCells) {
    PickLevel(3);
    Lay({{1, 2, 3}, {4, 5, 6}, {-1, 7, 8}});
    GameControl& gc = Control();
    Block* seven = BlockOf(7);
    Block* eight = BlockOf(8);
    ASSERT_TRUE(Tap(7));
    // Ten frames outlast the 0.1 s slide, so the block must stand exactly on its cell.
    Frames(10);
    EXPECT_EQ(seven->GetObject().position, (Vec3{0, 0, 0}));
    ASSERT_TRUE(Tap(7));
    Frames(10);
    EXPECT_EQ(gc.GetStep(), 2);
    EXPECT_EQ(LabelText("UI/Stats/Moves/Value"), "2");
    EXPECT_EQ(seven->GetObject().position, (Vec3{1, 0, 0}));
    EXPECT_EQ(eight->GetObject().position, (Vec3{2, 0, 0}));
    // The grid of block objects has to follow the numbers on the board, or the next tap would move
    // the wrong object.
    EXPECT_EQ(gc._blocks[1][0].get(), seven);
    EXPECT_EQ(gc._blocks[0][0].get(), nullptr);
    EXPECT_EQ(gc.Board().board, FromRows({{1, 2, 3}, {4, 5, 6}, {-1, 7, 8}}));
}

// A tap while a block slides: the position cut toward zero names the new cell when it moves
// left or down (so it is sent back), the cell it left when it moves right or up (now empty).
struct SlidingCase {
    // Becomes part of the test's name, where gtest takes only letters, digits and underscores; the
    // free wording goes in the next field.
    const char* name;
    const char* what;
    std::vector<std::vector<int>> rows;
    int value;
    Vec3 target;    // where the first move sends it
    int steps;      // moves counted after the tap mid-slide
    Vec3 settles;   // where it ends
};

// gtest finds this by argument lookup and prints the words instead of the raw bytes of the struct.
void PrintTo(const SlidingCase& k, std::ostream* os) { *os << k.what; }

class TapWhileSliding : public SlideScreens, public ::testing::WithParamInterface<SlidingCase> {};

// In the "Left" case 7 goes from x = 2 to 1. Halfway its x lies between the two and is cut to 1,
// its new cell, so the tap sends it back: 2 steps. In the "Right" case it goes from 0 to 1 and is
// cut to 0, which is now empty, so the count stays at 1.
TEST_P(TapWhileSliding, IsJudgedByTheCutPositionAndEndsOnACell) {
    const SlidingCase& k = GetParam();
    PickLevel(3);
    Lay(k.rows);
    GameControl& gc = Control();
    Block* block = BlockOf(k.value);
    ASSERT_NE(block, nullptr);
    // Called directly rather than through the driver, whose tap runs a frame of its own; the slide
    // is then exactly three frames old at the second tap.
    block->OnTapped();
    ASSERT_EQ(gc.GetStep(), 1);
    Frames(3);  // half of the 0.1 s slide
    const Vec3 mid = block->GetObject().position;
    ASSERT_NE(mid, k.target) << "still sliding";
    block->OnTapped();
    EXPECT_EQ(gc.GetStep(), k.steps) << k.what;
    // Both checks run before another frame passes, so they see what the second tap itself did to
    // the position.
    if (k.steps == 2)
        EXPECT_EQ(block->GetObject().position, k.target) << "the running slide is finished before the next";
    else
        EXPECT_EQ(block->GetObject().position, mid) << "a tap that moves nothing leaves the slide alone";
    // Longer than one whole slide, counted from the second tap, so either case has come to rest.
    Frames(12);
    EXPECT_EQ(block->GetObject().position, k.settles) << k.what;
    const int sx = int(k.settles.x), sy = int(k.settles.y);
    EXPECT_EQ(gc.Board().board[sx][sy], k.value) << k.what;
    EXPECT_EQ(gc._blocks[sx][sy].get(), block) << k.what;
}

INSTANTIATE_TEST_SUITE_P(
    Directions, TapWhileSliding,
    ::testing::Values(SlidingCase{"Left", "left: sent back right", {{1, 2, 3}, {4, 5, 6}, {8, -1, 7}}, 7, {1, 0, 0}, 2, {2, 0, 0}},
                      SlidingCase{"Down", "down: sent back up", {{1, 2, 3}, {4, 5, -1}, {7, 8, 6}}, 3, {2, 1, 0}, 2, {2, 2, 0}},
                      SlidingCase{"Right", "right: taps the cell it left", {{1, 2, 3}, {4, 5, 6}, {7, -1, 8}}, 7, {1, 0, 0}, 1, {1, 0, 0}},
                      SlidingCase{"Up", "up: taps the cell it left", {{1, 2, 3}, {4, 5, -1}, {7, 8, 6}}, 6, {2, 1, 0}, 1, {2, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- winning and the end menu

TEST_F(SlideScreens, TheWinningMoveOpensOneEndMenuAndStopsTheClock) {
    PickLevel(3);
    // Lets the clock move well away from zero, so a reading taken at the win differs from one that
    // was reset.
    Frames(40);
    Lay(kOneMoveLeft);
    GameControl& gc = Control();
    // Set by hand so the winning tap makes it 12, a number that a count restarted at the win could
    // not show.
    gc.Board().moveCount = 11;
    ASSERT_TRUE(Tap(8));
    EXPECT_EQ(gc.Board().gameState, SlidingBoard::WON);
    ASSERT_EQ(EndMenus().size(), 1u);
    EndGameMenu* menu = EndMenus()[0];
    EXPECT_EQ(menu->_gridController.get(), &gc);
    // The clock at the winning tap; the game screen's label may show one frame more.
    const std::string time = menu->_timeCounterText->Text();
    // The clock reading takes the first 8 characters, as in "01:05:25", and the bonus follows it.
    EXPECT_EQ(time.substr(8), " <color=#00B300>( +50 )</color>");
    EXPECT_EQ(menu->_stepCountText->Text(), "12 <color=#00B300>( +5 )</color>");
    const float stopped = gc.counter;
    EXPECT_TRUE(time.starts_with(FormatClock(stopped)) || time.starts_with(FormatClock(stopped - kFrame))) << time;
    Frames(60);
    EXPECT_FLOAT_EQ(gc.counter, stopped) << "the clock ended with the win";

    // Later taps (6 and 8 touch the empty corner) are ignored and open nothing.
    const Layout won = gc.Board().board;
    for (int v : {6, 8, 5}) BlockOf(v)->OnTapped();
    Frames(2);
    EXPECT_EQ(gc.Board().board, won);
    EXPECT_EQ(gc.GetStep(), 12);
    EXPECT_EQ(EndMenus().size(), 1u);
}

// Opens a menu by hand with no board played, so the texts depend on nothing but the two values set
// here.
TEST_F(SlideScreens, EndMenuTextsForAKnownTimeAndCount) {
    GameControl& gc = Control();
    gc.counter = 65.25f;
    gc.Board().moveCount = 42;
    EndGameMenu& menu = platform::Create<EndGameMenu>(MakeEndGameMenu, *engine.FindObject("UI"));
    menu.Open(gc);
    // 65.25 s is 1 minute, 5 seconds and 25 hundredths. Plain gives the same line without the
    // colour tags.
    EXPECT_EQ(menu._timeCounterText->Text(), "01:05:25 <color=#00B300>( +50 )</color>");
    EXPECT_EQ(menu._stepCountText->Text(), "42 <color=#00B300>( +5 )</color>");
    EXPECT_EQ(menu._timeCounterText->Plain(), "01:05:25 ( +50 )");
}

TEST_F(SlideScreens, EndMenuButtonsActOnce) {
    PickLevel(3);
    Lay(kOneMoveLeft);
    ASSERT_TRUE(Tap(8));
    ASSERT_EQ(EndMenus().size(), 1u);
    GameControl& gc = Control();

    // Replay pressed twice in one frame: one new board, one ad request.
    // Raw pointers: the buttons' objects stay in memory until the frame ends.
    platform::Button* replay = EndMenus()[0]->_replayBtn.get();
    replay->Click();
    replay->Click();
    EXPECT_EQ(LogCount(kAdNotReady), 1);
    Frames(1);
    EXPECT_TRUE(EndMenus().empty());
    EXPECT_EQ(gc.Board().gameState, SlidingBoard::PLAYING);
    EXPECT_FALSE(gc.Board().IsWon());

    // The level button twice: one level menu.
    Lay(kOneMoveLeft);
    ASSERT_TRUE(Tap(8));
    ASSERT_EQ(EndMenus().size(), 1u);
    // Both buttons are fetched before the first click, because EndMenus leaves out a menu that is
    // being destroyed and would have no first entry afterwards.
    platform::Button* level = EndMenus()[0]->_levelSelectBtn.get();
    replay = EndMenus()[0]->_replayBtn.get();
    level->Click();
    level->Click();
    replay->Click();
    Frames(1);
    EXPECT_EQ(LevelMenus(), 1);
    EXPECT_TRUE(EndMenus().empty());
    // LogCount adds up since the scene opened, so the 1 is still the request of the first replay.
    EXPECT_EQ(LogCount(kAdNotReady), 1) << "the replay after the level button did nothing";
}

TEST_F(SlideScreens, TheLobbyButtonOfTheEndMenuLeavesOnce) {
    PickLevel(3);
    Lay(kOneMoveLeft);
    ASSERT_TRUE(Tap(8));
    EndGameMenu* menu = EndMenus()[0];
    menu->_backToLobbyBtn->Click();
    // The menu is locked within the click itself, before a frame passes, so the replay press in
    // the same frame finds it closed to input.
    EXPECT_FALSE(menu->_rootCg->interactable);
    menu->_replayBtn->Click();
    EXPECT_EQ(LogCount(kAdNotReady), 0);
    Frames(3);
    EXPECT_EQ(engine.SceneName(), "LobbyScene");
}

TEST_F(SlideScreens, EveryWinInTheSceneHasAFreshEndMenu) {
    PickLevel(3);
    for (int round = 0; round < 3; ++round) {
        Lay(kOneMoveLeft);
        ASSERT_TRUE(Tap(8));
        ASSERT_EQ(EndMenus().size(), 1u) << "round " << round;
        EndGameMenu* menu = EndMenus()[0];
        // Lay does not touch the move count, so a 1 in the later rounds shows that the replay
        // reset it; otherwise the second round would read 2.
        EXPECT_EQ(menu->_stepCountText->Plain(), "1 ( +5 )");
        ASSERT_EQ(Run("tap UI/EndGameMenu/Panel/ReplayButton\nframes 1"), "");
        EXPECT_TRUE(EndMenus().empty());
    }
}

TEST_F(SlideScreens, ALevelFromTheEndMenusLevelMenuPlays) {
    PickLevel(3);
    Lay(kOneMoveLeft);
    ASSERT_TRUE(Tap(8));
    ASSERT_EQ(Run("frames 20\ntap UI/EndGameMenu/Panel/LevelSelectButton\nframes 20"), "");
    ASSERT_EQ(LevelMenus(), 1);
    PickLevel(4);
    GameControl& gc = Control();
    EXPECT_EQ(gc.Size(), 4);
    EXPECT_EQ(gc.Board().gameState, SlidingBoard::PLAYING);
    // Some block next to the empty cell moves when tapped.
    const Cell e = FindEmpty(gc.Board().board);
    // Takes the left neighbour, or the right one when the empty cell is in column 0; on a 4x4
    // board one of them always exists.
    const Cell n = e.x > 0 ? Cell{e.x - 1, e.y} : Cell{e.x + 1, e.y};
    ASSERT_TRUE(Tap(gc.Board().board[n.x][n.y]));
    EXPECT_EQ(gc.GetStep(), 1);
    const float t = gc.counter;
    Frames(10);
    // A clock left running from the first board would add its own steps and give about 20 frames
    // here.
    EXPECT_NEAR(gc.counter - t, 10 * kFrame, 1e-4);
}

// ---------------------------------------------------------------- retry and quit

TEST_F(SlideScreens, RetryBeforeTheFirstBoardDoesNothing) {
    GameControl& gc = Control();
    gc.RetryButtonClick();
    EXPECT_EQ(engine.FindObject("UI/ConfirmPopup"), nullptr);
    // Called past the question as well, since the refusal has to hold in Retry itself and not just
    // in the button.
    gc.Retry();
    Frames(2);
    EXPECT_EQ(gc.Size(), 0);
    EXPECT_TRUE(gc._shadows.empty());
    EXPECT_EQ(LogCount(kAdNotReady), 0);
    EXPECT_EQ(LevelMenus(), 1);
}

TEST_F(SlideScreens, ARetryConfirmedMidBoardRestartsTimeAndMoves) {
    PickLevel(3);
    GameControl& gc = Control();
    Lay({{1, 2, 3}, {4, 5, 6}, {-1, 7, 8}});
    ASSERT_TRUE(Tap(7));
    Frames(60);
    ASSERT_EQ(gc.GetStep(), 1);
    // Taken after 60 frames, when the slide has ended, so the clock's routine is counted but no
    // slide's.
    const size_t routines = engine.Stats().routines;

    // Cancelled: nothing changes, the clock keeps running.
    std::string o = Run("tap UI/TopBar/RetryButton\ntext UI/ConfirmPopup/Panel/Message");
    EXPECT_NE(o.find("Bạn có chắc chắn muốn chơi lại không ?"), std::string::npos) << o;
    const float before = gc.counter;
    ASSERT_EQ(Run("tap UI/ConfirmPopup/Panel/CancelButton\nframes 1"), "");
    EXPECT_GT(gc.counter, before);
    EXPECT_EQ(gc.GetStep(), 1);
    EXPECT_EQ(LogCount(kAdNotReady), 0);

    ASSERT_EQ(Run("tap UI/TopBar/RetryButton\ntap UI/ConfirmPopup/Panel/OkButton"), "");
    EXPECT_EQ(gc.GetStep(), 0);
    EXPECT_EQ(LabelText("UI/Stats/Moves/Value"), "0");
    // The confirming tap runs one frame, so a restarted clock reads one step at most; half a step
    // is left for rounding.
    EXPECT_LT(gc.counter, 1.5f * kFrame);
    EXPECT_EQ(LogCount(kAdNotReady), 1);
    EXPECT_FALSE(gc.Board().IsWon());
    // One clock: one frame's step per frame.
    const float t = gc.counter;
    Frames(20);
    EXPECT_NEAR(gc.counter - t, 20 * kFrame, 1e-4);
    // The same number as before the retry: the old clock's routine ended when the new one began,
    // rather than piling up.
    EXPECT_EQ(engine.Stats().routines, routines);
}

TEST_F(SlideScreens, QuitAsksFirstAndTheLevelMenuCloseDoesNot) {
    PickLevel(3);
    std::string o = Run("tap UI/TopBar/BackButton\ntext UI/ConfirmPopup/Panel/Message");
    EXPECT_NE(o.find("Bạn có chắc chắn muốn thoát ?"), std::string::npos) << o;
    const float before = Control().counter;
    ASSERT_EQ(Run("tap UI/ConfirmPopup/Panel/CancelButton\nframes 2"), "");
    EXPECT_EQ(engine.SceneName(), SCENE_NAME);
    EXPECT_GT(Control().counter, before);
    ASSERT_EQ(Run("tap UI/TopBar/BackButton\ntap UI/ConfirmPopup/Panel/OkButton\nframes 1"), "");
    EXPECT_EQ(engine.SceneName(), "LobbyScene");

    // The confirmed quit left for the lobby, so the scene is opened again to reach a fresh level
    // menu.
    Run("load SLIDEBLOCKS\nframes 2");
    ASSERT_EQ(Run("tap UI/LevelSelectMenu/Panel/CloseButton\nframes 1"), "");
    EXPECT_EQ(engine.SceneName(), "LobbyScene");
}

// Random presses all over the game (blocks, buttons, dialogs, menus) keep the board and its
// objects in step and write no error line.
TEST_F(SlideScreens, MonkeyPressesKeepTheBoardMirrored) {
    // Counts the rounds whose board was really compared. Without the minimum below, the test could
    // pass when the presses left the scene in each round.
    int checked = 0;
    for (int round = 0; round < 16; ++round) {
        // The presses often leave (the quit question, the lobby buttons): come back and play on.
        if (engine.SceneName() != SCENE_NAME) Run("load SLIDEBLOCKS\nframes 2");
        // Sizes run 3, 4, 5, 6 and start over, so round 5 picks 4.
        if (engine.FindObject("UI/LevelSelectMenu")) PickLevel(3 + round % 4);
        // The seed differs by round but is fixed, so a failure can be repeated. The 12 frames let
        // slides finish, as ExpectMirrored wants blocks exactly on their cells.
        const std::string o = Run("monkey 25 " + std::to_string(31 + round) + "\nframes 12");
        EXPECT_EQ(driver.Errors(), 0) << o;
        if (engine.SceneName() != SCENE_NAME || !Control().HasBoard()) continue;
        ExpectMirrored();
        ++checked;
    }
    EXPECT_GE(checked, 4);
    for (auto& l : platform::Log::TakeNew())
        EXPECT_FALSE(l.error && l.text != kAdNotReady) << l.text;
}

TEST_F(SlideScreens, DrawBoardLogsTheRows) {
    PickLevel(3);
    Lay({{1, 2, 3}, {4, 5, 6}, {7, 8, -1}});
    Control().DrawBoard();
    // Rows are logged from the top with no separator and a line break after each; the empty cell
    // is written as its value, -1.
    EXPECT_EQ(LogCount("123\n456\n78-1\n"), 1);
}

}  // namespace
}  // namespace kiv::slideblocks::testing
