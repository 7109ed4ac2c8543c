// The prime matrix screens on the headless app: the build, picking, the verdicts, the drawn
// solution, retry, the way back and the refused sizes.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

#include "app/ads_manager.h"
#include "app/game_clock.h"
#include "app/game_registry.h"
#include "app/theme.h"
#include "games/mtsnt/game.h"
#include "games/mtsnt/logic/board_check.h"
#include "platform/ui/canvas.h"
#include "tests/games/mtsnt/screen_fixture.h"

namespace kiv::mtsnt {
namespace {

using namespace platform;
using testing::CellPath;
using testing::IsTruePrime;

// An empty subclass gives these tests a suite name of their own; the engine, the driver and the
// helpers for opening, tapping and waiting come from the shared fixture.
class MtsntScreenTest : public testing::ScreenTest {};

TEST_F(MtsntScreenTest, EnteringTurnsToLandscapeAndLeavingTurnsBackToPortrait) {
    Open();
    EXPECT_EQ(engine.GetOrientation(), Orientation::LandscapeLeft);
    EXPECT_EQ(engine.ScreenSize(), (Vec2{1920, 1080}));
    EXPECT_EQ(Find<Canvas>("UI").referenceSize, (Vec2{1920, 1080}));
    // The build is finished first, so the lobby is loaded from a game in play and not from a
    // half-built board.
    WaitForBoard();
    Run("load LobbyScene");
    EXPECT_EQ(engine.SceneName(), "LobbyScene");
    EXPECT_EQ(engine.GetOrientation(), Orientation::Portrait);
    EXPECT_EQ(engine.ScreenSize(), (Vec2{1080, 1920}));
}

// Phones held sideways keep the full-size cells; narrower screens (tablets, browser windows)
// narrow them so that no column falls off the screen.
TEST_F(MtsntScreenTest, TheWholeBoardStaysInViewOnWideAndNarrowScreens) {
    OpenAndBuild();
    const Vec2 screens[] = {{1920, 1080}, {2400, 1080}, {2340, 1080}, {1440, 1080}, {1280, 1024}};
    for (const Vec2 size : screens) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        engine.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
        engine.UpdateLayout();
        // Screen rectangles are in pixels. Dividing a width by this scale gives it in the canvas's
        // reference units, the ones in which the limits 146 and 96 below are written.
        const float scale = Find<Canvas>("UI").ScaleFor(size);
        const RectF board = engine.FindObject("UI/Board")->screenRect;
        EXPECT_GE(board.x, 0);
        // The half pixel of slack absorbs float rounding in the layout; the same slack is used for
        // the other far edges.
        EXPECT_LE(board.x + board.w, size.x + 0.5f);
        EXPECT_LE(board.y + board.h, size.y + 0.5f);
        const RectF first = Item({0, 0}).GetObject().screenRect;
        const RectF last = Item({BOARD_WIDTH - 1, BOARD_HEIGHT - 1}).GetObject().screenRect;
        EXPECT_GE(first.x, board.x);
        EXPECT_LE(last.x + last.w, board.x + board.w + 0.5f);
        // 1920 x 1080 lies exactly on the 16:9 limit, so the small tolerance keeps it on the wide
        // side despite rounding. 2400 / 1080 is about 2.22 and counts as wide, while 1440 / 1080
        // is about 1.33 and does not.
        const bool wide = size.x / size.y >= 16.0f / 9.0f - 1e-3f;
        if (wide) {
            EXPECT_NEAR(first.w / scale, 146, 0.5f);
        }
        // This lower limit holds for every size in the list: cells may be narrowed, but not below
        // 96 reference units.
        EXPECT_GE(first.w / scale, 96 - 0.5f);
    }
}

TEST_F(MtsntScreenTest, BuildsRowByRowAndStartsTheClockOnThePassAfterTheLastRow) {
    Open();
    EXPECT_EQ(CellCount(), 0);
    std::vector<int> counts;
    // The cap of 20 frames ends the loop if the build stalls, and the assertion on the last count
    // then fails instead of the test hanging.
    while (CellCount() < BOARD_WIDTH * BOARD_HEIGHT && counts.size() < 20) {
        driver->StepFrame();
        counts.push_back(CellCount());
        // Nothing is placed, and nothing runs, before the last row is on the board.
        EXPECT_EQ(Control().State(), GameState::Standing);
        EXPECT_FALSE(Control().GetBoard().HasPrimePoints());
        EXPECT_FALSE(Find<Button>("UI/TopBar/RetryButton").interactable);
        EXPECT_EQ(Control().TimeCounted(), 0.0f);
    }
    ASSERT_EQ(counts.back(), BOARD_WIDTH * BOARD_HEIGHT);
    // The first frame holds the routine's first pass (inside StartGame) and its first resume;
    // from then on one row per frame.
    EXPECT_EQ(counts.front(), 2 * BOARD_WIDTH);
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i] - counts[i - 1], BOARD_WIDTH) << i;

    // The board is full but still standing at this point. One more pass places the primes, enables
    // retry and starts play, and that same frame already counts towards the clock, hence one step
    // and not zero.
    driver->StepFrame();
    EXPECT_EQ(Control().State(), GameState::Playing);
    EXPECT_TRUE(Control().GetBoard().HasPrimePoints());
    EXPECT_TRUE(Find<Button>("UI/TopBar/RetryButton").interactable);
    EXPECT_FLOAT_EQ(Control().TimeCounted(), HeadlessDriver::kStep);
    EXPECT_EQ(LabelAt(kClock), FormatClock(HeadlessDriver::kStep));
    EXPECT_EQ(CellCount(), BOARD_WIDTH * BOARD_HEIGHT);
    Frames(30);
    // One step from the frame that started play plus the 30 here makes 31. The tolerance covers
    // the error of adding floats one by one.
    EXPECT_NEAR(Control().TimeCounted(), 31 * HeadlessDriver::kStep, 1e-4);
}

TEST_F(MtsntScreenTest, CellsShowTheBoardAndOnlyTheCrossPutsTwoPrimesOnALine) {
    OpenAndBuild();
    const Board& board = Control().GetBoard();
    // An empty string is the checker's way of saying that it found no fault. The loops below then
    // test the board again from the texts on screen, independently of that checker.
    EXPECT_EQ(CheckBoard(board), "");
    const std::set<Position> primes(board.PP().begin(), board.PP().end());
    std::vector<int> primesInRow(BOARD_HEIGHT), primesInColumn(BOARD_WIDTH);
    for (int r = 0; r < BOARD_HEIGHT; ++r) {
        for (int c = 0; c < BOARD_WIDTH; ++c) {
            const Position cell{c, r};
            const std::string text = CellText(cell);
            EXPECT_EQ(text, FormatNumber(board.At(cell)));
            EXPECT_GE(text.size(), 5u);
            const bool prime = IsTruePrime(std::stoi(text));
            // The comparison works both ways: each listed prime position must show a prime, and no
            // cell outside the list may show one by chance, which would give the player a false
            // lead.
            EXPECT_EQ(prime, primes.count(cell) == 1) << text << " at " << c << "," << r;
            // A prime cell was initialised twice, so it reports each click twice.
            EXPECT_EQ(Item(cell)._button->HandlerCount(), prime ? 2u : 1u);
            if (prime) {
                ++primesInRow[static_cast<size_t>(r)];
                ++primesInColumn[static_cast<size_t>(c)];
            }
        }
    }
    const Position target = board.TargetPos();
    // Two booleans are compared, so this asks for two things at once: the target's row holds
    // exactly two primes, and no other row does. Index 1 of a position is its row and index 0 its
    // column.
    for (int r = 0; r < BOARD_HEIGHT; ++r) EXPECT_EQ(primesInRow[static_cast<size_t>(r)] == 2, r == target[1]) << r;
    for (int c = 0; c < BOARD_WIDTH; ++c)
        EXPECT_EQ(primesInColumn[static_cast<size_t>(c)] == 2, c == target[0]) << c;
    // The target is where the two lines cross, and it is not itself a prime. Its number therefore
    // does not add to the counts above.
    EXPECT_FALSE(IsTruePrime(std::stoi(CellText(target))));
}

TEST_F(MtsntScreenTest, APickOpensThePanelOnceAndFurtherPicksAreIgnored) {
    OpenAndBuild();
    // Entries 0 and 1 form one pair and entries 2 and 3 the other, as the test of the smallest
    // board measures them. Entry 4 belongs to neither, so it is a prime that is not the answer.
    const Position decoy = Control().GetBoard().PP()[4];
    Tap(CellPath(decoy));
    ASSERT_TRUE(Shown("UI/AnswerMenu"));
    EXPECT_EQ(LabelAt("UI/AnswerMenu/Panel/Number"), CellText(decoy));
    EXPECT_TRUE(Find<Button>("UI/AnswerMenu/Panel/ConfirmButton").interactable);
    EXPECT_TRUE(Find<Button>("UI/AnswerMenu/Panel/CancelButton").interactable);
    // The panel is in front of the board, and a pick that reaches the controller anyway is ignored.
    Tap(CellPath(Control().GetBoard().TargetPos()));
    Control().SelectAnswer("12345");
    EXPECT_EQ(LabelAt("UI/AnswerMenu/Panel/Number"), CellText(decoy));
}

// The numbers lie in a layer over the solution's line; each keeps to its cell, and goes with it.
TEST_F(MtsntScreenTest, EveryNumberLiesOverItsCellAndGoesWithIt) {
    OpenAndBuild();
    Run("frames 1");
    auto liveNumbers = [&] {
        int n = 0;
        // Children already marked as destroyed may still be listed, so they are skipped. Otherwise
        // the numbers of a cleared board would be counted along with those of the new one. Each
        // comparison adds 0 or 1.
        for (auto& c : engine.FindObject("UI/Board/Numbers")->Children()) n += !c->IsDestroyed();
        return n;
    };
    EXPECT_EQ(liveNumbers(), BOARD_WIDTH * BOARD_HEIGHT);
    for (int r = 0; r < BOARD_HEIGHT; ++r)
        for (int c = 0; c < BOARD_WIDTH; ++c) {
            const RectF cell = Item({c, r}).GetObject().screenRect;
            const Object& number = Item({c, r}).numberText->GetObject();
            // A number carries the same object name as its cell. Cutting the grid's prefix off the
            // cell's path leaves that name.
            EXPECT_EQ(number.Name(), CellPath({c, r}).substr(std::string("UI/Board/Grid/").size()));
            // The numbers are not children of their cells, so nothing but the layout keeps the two
            // together. Checking centre and width catches a layer that is shifted or scaled
            // differently from the grid.
            EXPECT_TRUE(cell.Contains(number.screenRect.Centre())) << c << "," << r;
            EXPECT_GT(number.screenRect.w, cell.w * 0.8f);
        }
    Find<Button>("UI/TopBar/RetryButton").Click();
    Frames(1);
    // Two rows is what the first frame after opening gives as well. Any number left over from the
    // old board would push the count above that.
    EXPECT_EQ(liveNumbers(), 2 * BOARD_WIDTH);
    WaitForBoard();
    EXPECT_EQ(liveNumbers(), BOARD_WIDTH * BOARD_HEIGHT);
}

TEST_F(MtsntScreenTest, ThePickedCellIsRingedWhileTheQuestionIsOpen) {
    OpenAndBuild();
    Tap(CellPath({5, 6}));
    Frames(1);
    ASSERT_TRUE(Shown("UI/Board/Marker/Ring"));
    // Being shown is not enough: the ring must also enclose the centre of column 5, row 6, which
    // ties it to the cell that was tapped.
    EXPECT_TRUE(engine.FindObject("UI/Board/Marker/Ring")->screenRect.Contains(
        Item({5, 6}).GetObject().screenRect.Centre()));
    Tap("UI/AnswerMenu/Panel/CancelButton");
    Frames(1);
    EXPECT_FALSE(Shown("UI/Board/Marker/Ring"));
}

TEST_F(MtsntScreenTest, CancelLeavesTheClockRunningAndTheBoardAsItWas) {
    OpenAndBuild();
    // The texts are stored row by row, and the loop at the end reads them back in the same order
    // through a running index.
    std::vector<std::string> before;
    for (int r = 0; r < BOARD_HEIGHT; ++r)
        for (int c = 0; c < BOARD_WIDTH; ++c) before.push_back(CellText({c, r}));
    // No solution has been drawn yet, so the colour of one cell stands for the untouched colour of
    // the whole board.
    const Color plain = Item({0, 0})._image->color;
    Tap(CellPath({3, 3}));
    Tap("UI/AnswerMenu/Panel/CancelButton");
    EXPECT_FALSE(Shown("UI/AnswerMenu"));
    EXPECT_FALSE(Shown("UI/ResultMenu"));
    const float t = Control().TimeCounted();
    Frames(20);
    // The clock must gain exactly the 20 frames stepped here. A pause while the panel closes, or a
    // reset by cancel, would show up as a different sum.
    EXPECT_NEAR(Control().TimeCounted(), t + 20 * HeadlessDriver::kStep, 1e-4);
    EXPECT_EQ(Control().State(), GameState::Playing);
    EXPECT_TRUE(Find<Polyline>("UI/Board/Line").points.empty());
    size_t i = 0;
    for (int r = 0; r < BOARD_HEIGHT; ++r)
        for (int c = 0; c < BOARD_WIDTH; ++c) {
            EXPECT_EQ(CellText({c, r}), before[i++]);
            EXPECT_EQ(Item({c, r})._image->color, plain);
        }
    // Opened again, the panel's buttons take input again.
    Tap(CellPath({3, 3}));
    EXPECT_TRUE(Find<Button>("UI/AnswerMenu/Panel/CancelButton").interactable);
}

TEST_F(MtsntScreenTest, TheTargetIsRightAndTheClockStops) {
    OpenAndBuild();
    // Letting the clock run first gives it a value well away from zero, so a stopped time cannot
    // be confused with one that was reset or never started.
    Frames(45);
    const std::string target = Control().GetBoard().CorrectAnswer();
    PickAndConfirm(Control().GetBoard().TargetPos());
    ASSERT_TRUE(Shown("UI/ResultMenu"));
    EXPECT_FALSE(Shown("UI/AnswerMenu"));
    EXPECT_EQ(Control().State(), GameState::Stopped);
    EXPECT_EQ(LabelAt(kVerdict), CORRECT_TEXT);
    EXPECT_EQ(Find<Label>(kVerdict).style.color, theme::kSuccess);
    EXPECT_EQ(LabelAt(kYourAnswer), target);
    EXPECT_EQ(LabelAt(kCorrectAnswer), target);
    // The same time is shown in two places and held in a third: the result panel, the top bar and
    // the controller. All of them must agree once the answer is confirmed.
    const std::string shown = LabelAt(kTime);
    EXPECT_EQ(shown, FormatClock(Control().TimeCounted()));
    EXPECT_EQ(shown, LabelAt(kClock));
    const float stoppedAt = Control().TimeCounted();
    Frames(60);
    // Exact equality is right here, although these are floats: a stopped clock adds nothing, so
    // there is no rounding to allow for.
    EXPECT_EQ(Control().TimeCounted(), stoppedAt);
    EXPECT_EQ(LabelAt(kClock), shown);
}

TEST_F(MtsntScreenTest, AWrongPickIsWrongAndTheSolutionIsDrawn) {
    OpenAndBuild();
    const Board& board = Control().GetBoard();
    const Position wrong = WrongCell();
    PickAndConfirm(wrong);
    EXPECT_EQ(LabelAt(kVerdict), WRONG_TEXT);
    EXPECT_EQ(Find<Label>(kVerdict).style.color, theme::kDanger);
    EXPECT_EQ(LabelAt(kYourAnswer), CellText(wrong));
    EXPECT_EQ(LabelAt(kCorrectAnswer), board.CorrectAnswer());

    // Any cell can serve as the sample, for it is only asked for the two highlight colours and not
    // for the colour it shows at the moment.
    const NumberItem& sample = Item({0, 0});
    int primeColoured = 0, targetColoured = 0;
    for (int r = 0; r < BOARD_HEIGHT; ++r)
        for (int c = 0; c < BOARD_WIDTH; ++c) {
            const Color col = Item({c, r})._image->color;
            primeColoured += col == sample._color;
            targetColoured += col == sample._correctColor;
        }
    // Six prime cells and one target make seven coloured cells. The totals show that no further
    // cell was coloured, and the checks after them show that the colours are on the right ones.
    EXPECT_EQ(primeColoured, 6);
    EXPECT_EQ(targetColoured, 1);
    for (const Position& p : board.PP()) EXPECT_EQ(Item(p)._image->color, sample._color);
    EXPECT_EQ(Item(board.TargetPos())._image->color, sample._correctColor);

    // One polyline through the cells' centres in the grid's own coordinates: each prime cell,
    // then all six in order.
    const auto& points = Find<Polyline>("UI/Board/Line").points;
    // Each of the six primes contributes itself and then all six in order: 6 * (1 + 6) = 42
    // points.
    ASSERT_EQ(points.size(), 42u);
    const std::vector<Position> cells = board.LinePoints();
    const auto& grid = Find<GridLayout>("UI/Board/Grid");
    // The pitch is the distance between the same edges of two neighbouring cells. A cell in column
    // 2 thus has its centre at 2 * pitch.x plus half a cell, with no spacing before column 0.
    const Vec2 pitch{grid.cellSize.x + grid.spacing.x, grid.cellSize.y + grid.spacing.y};
    for (size_t i = 0; i < points.size(); ++i) {
        const Position c = cells[i];
        EXPECT_FLOAT_EQ(points[i].x, c[0] * pitch.x + grid.cellSize.x / 2) << i;
        EXPECT_FLOAT_EQ(points[i].y, c[1] * pitch.y + grid.cellSize.y / 2) << i;
    }
    // The points come in groups of seven, so the group of the second prime begins at index 7.
    EXPECT_EQ(cells[0], board.PP()[0]);
    EXPECT_EQ(cells[7], board.PP()[1]);
    // The line lies over the grid, box for box.
    EXPECT_EQ(engine.FindObject("UI/Board/Line")->screenRect, engine.FindObject("UI/Board/Grid")->screenRect);
}

TEST_F(MtsntScreenTest, ADifferentCellShowingTheTargetsNumberIsAlsoRight) {
    OpenAndBuild();
    const std::string target = Control().GetBoard().CorrectAnswer();
    // The judge compares texts, not cells: a cell that shows the same number counts.
    Item({0, 0}).numberText->SetText(target);
    PickAndConfirm({0, 0});
    EXPECT_EQ(LabelAt(kVerdict), CORRECT_TEXT);
    EXPECT_EQ(LabelAt(kYourAnswer), target);
}

TEST_F(MtsntScreenTest, AnsweringAgainAfterViewingTheSolutionKeepsTheTime) {
    OpenAndBuild();
    Frames(30);
    PickAndConfirm(WrongCell());
    const std::string time = LabelAt(kTime);
    Tap("UI/ResultMenu/Panel/ViewResultButton");
    EXPECT_FALSE(Shown("UI/ResultMenu"));
    EXPECT_EQ(Find<Polyline>("UI/Board/Line").points.size(), 42u);
    // The clock stopped at the first verdict. These 90 frames would show in the second verdict's
    // time if viewing the solution, or answering again, set it going.
    Frames(90);
    PickAndConfirm(Control().GetBoard().TargetPos());
    ASSERT_TRUE(Shown("UI/ResultMenu"));
    EXPECT_EQ(LabelAt(kVerdict), CORRECT_TEXT);
    EXPECT_EQ(LabelAt(kTime), time);
    EXPECT_EQ(Control().State(), GameState::Stopped);
    // Still 42 and not 84: the second verdict replaces the line and does not append to it.
    EXPECT_EQ(Find<Polyline>("UI/Board/Line").points.size(), 42u);
    // The button was already used once in this round, so it has to take input again when the panel
    // is reopened.
    EXPECT_TRUE(Find<Button>("UI/ResultMenu/Panel/ViewResultButton").interactable);
}

// Retry from either button: an interstitial is asked for, the old board goes, a new one is
// built and the clock starts again from zero.
TEST_F(MtsntScreenTest, RetryBuildsAFreshBoardFromEitherButton) {
    const char* retryButtons[] = {"UI/TopBar/RetryButton", "UI/ResultMenu/Panel/RetryButton"};
    OpenAndBuild();
    for (const char* button : retryButtons) {
        SCOPED_TRACE(button);
        // The clock must be well past zero before the retry, or its reset to zero would prove
        // little.
        Frames(20);
        // The result panel's button can only be reached after a verdict, so that round is answered
        // first. This also leaves a drawn line and coloured cells for the retry to clear.
        if (std::string(button).find("ResultMenu") != std::string::npos) PickAndConfirm(WrongCell());
        ASSERT_TRUE(Shown(button));
        // These references do not keep the cells alive: one turns false when its object is
        // destroyed, and that is how the removal of the old board is observed below.
        std::vector<Ref<NumberItem>> old;
        std::vector<std::string> oldTexts;
        for (int r = 0; r < BOARD_HEIGHT; ++r)
            for (int c = 0; c < BOARD_WIDTH; ++c) {
                old.emplace_back(Item({c, r}));
                oldTexts.push_back(CellText({c, r}));
            }
        const std::string oldClock = LabelAt(kClock);
        // No interstitial is ready in the test, so each request leaves this line in the log.
        // Counting from the current value isolates the one request made by this click.
        const int ads = LogCount("Interstitial ad is not ready yet.");

        // Clicked without stepping a frame, so the clock's label can be read as it was left.
        const bool fromBar = std::string(button) == retryButtons[0];
        Find<Button>(button).Click();
        EXPECT_EQ(LogCount("Interstitial ad is not ready yet."), ads + 1);
        EXPECT_FALSE(Shown("UI/ResultMenu"));
        EXPECT_EQ(Control().State(), GameState::Standing);
        // Only its own click disables the bar's button; a build ignores it anyway.
        EXPECT_EQ(Find<Button>("UI/TopBar/RetryButton").interactable, !fromBar);
        EXPECT_TRUE(Find<Polyline>("UI/Board/Line").points.empty());
        // The counted time is zeroed within the click, while the label keeps its old text until
        // the clock next runs. The two therefore disagree on purpose here.
        EXPECT_EQ(Control().TimeCounted(), 0.0f);
        EXPECT_EQ(LabelAt(kClock), oldClock);
        // No frame has been stepped since the click, so the old cells must be gone by the time the
        // click returns, before new ones take their places.
        for (const auto& item : old) EXPECT_FALSE(item);

        WaitForBoard();
        EXPECT_EQ(Control().State(), GameState::Playing);
        EXPECT_EQ(CellCount(), BOARD_WIDTH * BOARD_HEIGHT);
        EXPECT_TRUE(Find<Button>("UI/TopBar/RetryButton").interactable);
        // The wait ends on the frame that starts play, and that frame is already counted, just as
        // after the first opening.
        EXPECT_FLOAT_EQ(Control().TimeCounted(), HeadlessDriver::kStep);
        EXPECT_EQ(CheckBoard(Control().GetBoard()), "");
        std::vector<std::string> texts;
        for (int r = 0; r < BOARD_HEIGHT; ++r)
            for (int c = 0; c < BOARD_WIDTH; ++c) {
                texts.push_back(CellText({c, r}));
                // If the cells all share one colour, no highlight of the previous solution has
                // been carried over.
                EXPECT_EQ(Item({c, r})._image->color, Item({0, 0})._image->color);
            }
        // The boards are compared as a whole, because a single cell may well draw the same number
        // twice.
        EXPECT_NE(texts, oldTexts);
    }
}

TEST_F(MtsntScreenTest, RetryAndConfirmWhileTheBoardIsBuiltDoNothing) {
    Open();
    Frames(1);
    ASSERT_EQ(Control().State(), GameState::Standing);
    EXPECT_FALSE(Find<Button>("UI/TopBar/RetryButton").interactable);
    // This calls the controller directly, as the disabled button would not pass a click on. The
    // refusal must come before the ad request, which is why the log count stays at zero.
    Control().RestartGame();
    EXPECT_EQ(LogCount("Interstitial ad is not ready yet."), 0);

    // A pick during the build opens the panel; confirming it finds no cross to judge.
    Tap(CellPath({0, 0}));
    ASSERT_TRUE(Shown("UI/AnswerMenu"));
    // The confirmation is tried by two ways: first straight on the controller, then through the
    // panel's button, which also has to close the panel.
    Control().ConfirmAnswer(CellText({0, 0}));
    EXPECT_EQ(Control().State(), GameState::Standing);
    EXPECT_FALSE(Shown("UI/ResultMenu"));
    EXPECT_TRUE(Find<Polyline>("UI/Board/Line").points.empty());
    Tap("UI/AnswerMenu/Panel/ConfirmButton");
    EXPECT_FALSE(Shown("UI/AnswerMenu"));
    EXPECT_FALSE(Shown("UI/ResultMenu"));

    // The build goes on undisturbed and play starts as usual.
    WaitForBoard();
    EXPECT_EQ(Control().State(), GameState::Playing);
    EXPECT_EQ(CellCount(), BOARD_WIDTH * BOARD_HEIGHT);
    EXPECT_EQ(CheckBoard(Control().GetBoard()), "");
    Frames(10);
    EXPECT_GT(Control().TimeCounted(), 0.0f);
    // A full round after the early pick shows that nothing of the ignored confirmation stays
    // behind to disturb the verdict.
    PickAndConfirm(Control().GetBoard().TargetPos());
    EXPECT_EQ(LabelAt(kVerdict), CORRECT_TEXT);
}

TEST_F(MtsntScreenTest, BackAsksFirstAndLeavesForTheLobbyOnlyOnYes) {
    OpenAndBuild();
    Tap("UI/TopBar/BackButton");
    ASSERT_TRUE(Shown("UI/ConfirmPopup"));
    EXPECT_EQ(LabelAt("UI/ConfirmPopup/Panel/Message"), QUIT_QUESTION);
    Tap("UI/ConfirmPopup/Panel/CancelButton");
    Frames(1);
    // Cancel removes the popup altogether and does not just hide it, since a hidden object would
    // still be found by its path.
    EXPECT_EQ(engine.FindObject("UI/ConfirmPopup"), nullptr);
    EXPECT_EQ(engine.SceneName(), "MTSNT");
    const float t = Control().TimeCounted();
    Frames(5);
    EXPECT_GT(Control().TimeCounted(), t);

    // The phone's back key asks the same question, once however often it is pressed.
    Run("key Back\nkey Back");
    int popups = 0;
    // The children are counted by name, because a lookup by path gives one object and would not
    // reveal a second popup of the same name.
    for (auto& c : engine.FindObject("UI")->Children()) popups += !c->IsDestroyed() && c->Name() == "ConfirmPopup";
    EXPECT_EQ(popups, 1);
    Tap("UI/ConfirmPopup/Panel/OkButton");
    Frames(1);
    EXPECT_EQ(engine.SceneName(), "LobbyScene");
    EXPECT_EQ(engine.GetOrientation(), Orientation::Portrait);
}

// A scene whose controller is given another board size.
std::string RegisterSized(Engine& engine, int width, int height) {
    // The counter gives each call a scene of its own: the first is number 901 with the name
    // MTSNT_SIZED_1. Registrations in a loop or in other tests thus do not collide.
    static int next = 0;
    const std::string name = "MTSNT_SIZED_" + std::to_string(++next);
    // The sizes are captured by value because the builder runs when the scene is loaded, after
    // this function has returned. They are set once BuildScene has made the controller they belong
    // to.
    engine.RegisterScene(900 + next, name, [width, height](Object& root) {
        BuildScene(root);
        auto* control = root.Find("GameControl")->Get<GameControl>();
        control->_WIDTH = width;
        control->_HEIGHT = height;
    });
    return name;
}

TEST_F(MtsntScreenTest, SizesBelowEightAreRefusedWithALogLine) {
    // The first two pairs are each one short on a single side, so width and height must both be
    // checked. Zero and negative sizes take the same way out.
    const std::pair<int, int> refused[] = {{7, 8}, {12, 7}, {0, 0}, {-3, 12}};
    for (const auto& [w, h] : refused) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        // The log is emptied for each size, so the count of one refusal below belongs to this size
        // alone.
        Log::Clear();
        Run("load " + RegisterSized(engine, w, h));
        Frames(12);
        EXPECT_EQ(LogCount("refused"), 1);
        for (const auto& l : Log::Lines())
            if (l.text.find("refused") != std::string::npos) {
                EXPECT_TRUE(l.error) << l.text;
            }
        EXPECT_EQ(CellCount(), 0);
        EXPECT_EQ(Control().State(), GameState::Standing);
        // Restarting or answering on a refused board has to do nothing at all: no result panel,
        // and no second refusal in the log.
        Control().RestartGame();
        Control().ConfirmAnswer("00004");
        EXPECT_FALSE(Shown("UI/ResultMenu"));
        EXPECT_EQ(LogCount("refused"), 1);
    }
}

TEST_F(MtsntScreenTest, TheSmallestBoardIsBuiltAndPlayed) {
    Run("load " + RegisterSized(engine, 8, 8));
    WaitForBoard();
    EXPECT_EQ(CellCount(), 64);
    const Board& board = Control().GetBoard();
    EXPECT_EQ(CheckBoard(board), "");
    // On the smallest board the first pair lies exactly five columns apart, and the second pair
    // five rows, as from index 1 to index 6.
    EXPECT_EQ(board.PP()[1][0] - board.PP()[0][0], 5);
    EXPECT_EQ(board.PP()[3][1] - board.PP()[2][1], 5);
    // The grid must take its columns from the controller's width and not from the usual board
    // constant, or the rows would wrap at the wrong cell.
    EXPECT_EQ(Find<GridLayout>("UI/Board/Grid").columns, 8);
    PickAndConfirm(board.TargetPos());
    EXPECT_EQ(LabelAt(kVerdict), CORRECT_TEXT);
    // The number of points depends on the six primes and not on the board's size, so it is 42 here
    // too.
    EXPECT_EQ(Find<Polyline>("UI/Board/Line").points.size(), 42u);
}

TEST(MtsntWithoutAdsTest, PlaysAndRetriesWithoutAnAdsManager) {
    Log::Clear();
    Engine engine;
    engine.RegisterScene(SCENE_NUMBER, SCENE_NAME, BuildScene);
    ASSERT_TRUE(engine.OpenScene(SCENE_NUMBER));
    // This is the precondition of the whole test: a manager left over from elsewhere would let it
    // pass without trying the case it is for.
    ASSERT_EQ(AdsManager::_i, nullptr);
    EXPECT_EQ(engine.GetOrientation(), Orientation::LandscapeLeft);
    auto& control = *engine.FindObject("GameControl")->Get<GameControl>();
    for (int i = 0; i < 12; ++i) engine.Frame(HeadlessDriver::kStep);
    ASSERT_EQ(control.State(), GameState::Playing);
    // The answer goes straight to the controller without a pick, and the restart follows at once,
    // so both calls run where an ad could be asked for.
    control.ConfirmAnswer(control.GetBoard().CorrectAnswer());
    control.RestartGame();
    for (int i = 0; i < 12; ++i) engine.Frame(HeadlessDriver::kStep);
    EXPECT_EQ(control.State(), GameState::Playing);
    // The first letter is left out so that the search finds the word with a capital or a small i.
    for (const auto& l : Log::Lines()) EXPECT_EQ(l.text.find("nterstitial"), std::string::npos) << l.text;
}

TEST(MtsntRegistryTest, TheEntryNamesALandscapeSceneAndGeneratesCheckedBoards) {
    const GameInfo* game = FindGame("mtsnt");
    ASSERT_NE(game, nullptr);
    // The same pointer for both spellings shows that the lookup ignores case and that there is a
    // single entry behind them.
    EXPECT_EQ(game, FindGame("MTSNT"));
    EXPECT_EQ(game->sceneName, "MTSNT");
    EXPECT_EQ(game->sceneNumber, 11);
    EXPECT_EQ(game->orientation, Orientation::LandscapeLeft);

    std::ostringstream first, again;
    // The arguments are the game, the first seed and the number of boards: 25 boards from seed 77
    // end at 77 + 24 = 101, which the last check looks for.
    EXPECT_EQ(RunGenerator("mtsnt", 77, 25, first), 0);
    EXPECT_EQ(RunGenerator("mtsnt", 77, 25, again), 0);
    EXPECT_EQ(first.str(), again.str());
    const std::string text = first.str();
    int boards = 0, oks = 0;
    for (size_t at = text.find("seed "); at != std::string::npos; at = text.find("seed ", at + 1)) ++boards;
    // The newlines on both sides make this match only a line that is just "ok". Searching on from
    // at + 1 lets one match's closing newline open the next.
    for (size_t at = text.find("\nok\n"); at != std::string::npos; at = text.find("\nok\n", at + 1)) ++oks;
    EXPECT_EQ(boards, 25);
    EXPECT_EQ(oks, 25);
    EXPECT_NE(text.find("seed 77,"), std::string::npos);
    EXPECT_NE(text.find("seed 101,"), std::string::npos);
}

}  // namespace
}  // namespace kiv::mtsnt
