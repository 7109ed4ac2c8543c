/*
 * Checks the leaderboard in layers: a single row, a board that shows a page of rows, the in-memory
 * source that hands out pages through a callback, and finally the app's own test scene read
 * through the driver. The fixture opens a scene with nothing but a canvas, and the tests create
 * their widgets under it. Board and source are tested apart here, joined just by the RankedRow
 * lists that one takes and the other answers.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/app.h"
#include "app/leaderboard/leader_board_canvas.h"
#include "app/theme.h"
#include "platform/host/headless/driver.h"

using namespace platform;
using namespace kiv::leaderboard;

namespace {

struct BoardTest : ::testing::Test {
    Engine engine;
    std::ostringstream out;
    HeadlessDriver driver{engine, out};
    Object* ui = nullptr;
    void SetUp() override {
        // The scene's builder stores its canvas in `ui`. Tests use it as a parent right after
        // OpenScene, so the builder has to run before that call returns.
        engine.RegisterScene(0, "Empty", [this](Object& root) { ui = &kiv::theme::MakeCanvas(root, "UI"); });
        engine.OpenScene(0);
    }
    LeaderBoardCanvas& MakeBoard() {
        LeaderBoardCanvas& b = Create(kLeaderBoardCanvas, *ui);
        // Tests get the board one frame after it was made. By then it is hidden, which the Open
        // test checks before it opens anything.
        driver.StepFrame();
        return b;
    }
    // Returns the text of this one dump, so two results can be compared as whole strings.
    std::string Dump() {
        out.str("");
        driver.Run("dump");
        return out.str();
    }
};

TEST_F(BoardTest, ARowShowsRankNameAndScoreInDecimal) {
    // Besides an ordinary row, the cases cover negative values, zero with an empty name, and both
    // ends of int64_t, which would come out wrong if a number passed through a narrower type or a
    // double.
    struct Case {
        int64_t rank;
        const char* name;
        int64_t score;
        const char* rankText;
        const char* scoreText;
    } cases[] = {
        {3, "Khách", 1250, "3", "1250"},
        {-2, "Lan", -40, "-2", "-40"},
        {0, "", 0, "0", "0"},
        {INT64_MAX, "Bảo", INT64_MIN, "9223372036854775807", "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        PlayerItem& item = Create(kPlayerItem, *ui);
        // Hidden first, so that the check after Init proves that Init itself shows the row.
        item.GetObject().Hide();
        item.Init(c.rank, c.name, c.score);
        EXPECT_TRUE(item.GetObject().IsShown());
        EXPECT_EQ(item._indexRankText->Text(), c.rankText);
        EXPECT_EQ(item._playerNameText->Text(), c.name);
        EXPECT_EQ(item._scoreText->Text(), c.scoreText);
        item.Hide();
        EXPECT_FALSE(item.GetObject().IsShown());
    }
}

TEST_F(BoardTest, OpenShowsTheBoardWithTheGameNameAndKeepsTheCallbackUncalled) {
    LeaderBoardCanvas& board = MakeBoard();
    EXPECT_FALSE(board.GetObject().IsShown());
    int called = 0;
    board.Open([&] { ++called; }, "Ma trận số nguyên tố");
    driver.StepFrame();
    EXPECT_TRUE(board.GetObject().IsShown());
    EXPECT_EQ(board._gameName->Text(), "Ma trận số nguyên tố");
    // The callback has been stored, and opening alone must not run it.
    EXPECT_TRUE(static_cast<bool>(board._callback));
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(board._playerDetailPopup->GetObject().IsShown());
}

TEST_F(BoardTest, ThePagingAndCloseButtonsChangeNothing) {
    LeaderBoardCanvas& board = MakeBoard();
    board.Open({}, "Kiểm tra IQ");
    board.ShowRows({{1, "An", 10}, {2, "Bình", 9}});
    driver.StepFrame();
    // The dump is the reference for the whole object tree: after the four taps it must read the
    // same, character for character.
    const std::string before = Dump();
    // CloseButton comes first, so the three taps after it also show that the board is still there
    // to be pressed.
    for (const char* b : {"CloseButton", "NextButton", "CurrentButton", "PreviousButton"}) {
        ASSERT_TRUE(driver.Run(std::string("tap UI/LeaderBoardCanvas/Panel/") + b)) << b;
        // The close button keeps its single handler: no tap adds another or removes it.
        EXPECT_EQ(board._closeBtn->HandlerCount(), 1u);
    }
    EXPECT_EQ(Dump(), before);
    EXPECT_TRUE(board.GetObject().IsShown());
}

TEST_F(BoardTest, APageFillsRowsTopDownAndHidesTheRest) {
    LeaderBoardCanvas& board = MakeBoard();
    ASSERT_EQ(board._items.size(), static_cast<size_t>(kRowsPerPage));
    std::vector<RankedRow> rows;
    // Three rows more than a page holds. ShowRows must fill the page and ignore the rest instead
    // of running past its items.
    for (int i = 0; i < kRowsPerPage + 3; ++i) rows.push_back({i + 1, "P" + std::to_string(i + 1), 100 - i});
    board.ShowRows(rows);
    for (int i = 0; i < kRowsPerPage; ++i) {
        EXPECT_TRUE(board._items[i]->GetObject().IsShown());
        EXPECT_EQ(board._items[i]->_playerNameText->Text(), "P" + std::to_string(i + 1));
    }
    // The same board, just filled completely, gets three rows. Items 0 to 2 stay shown, and the
    // later ones must be hidden again rather than keep their old players.
    board.ShowRows({rows.begin(), rows.begin() + 3});
    for (int i = 0; i < kRowsPerPage; ++i) EXPECT_EQ(board._items[i]->GetObject().IsShown(), i < 3) << i;
    // An empty list is a valid page and hides every item.
    board.ShowRows({});
    for (int i = 0; i < kRowsPerPage; ++i) EXPECT_FALSE(board._items[i]->GetObject().IsShown()) << i;
}

TEST(MemorySource, AnswersPagesOfTheGamesRanking) {
    MemoryLeaderboardSource source;
    std::vector<RankedRow> rows;
    for (int i = 1; i <= 7; ++i) rows.push_back({i, "P" + std::to_string(i), 100 - i});
    source.Set("stn", rows);
    source.Set("ktiq", {{1, "Q", 5}});
    // Pages count from 0. With 7 rows and size 3, page 2 starts at row 6 and has just rank 7 left,
    // while page 3 would start at row 9 and is empty. A negative page, a size of 0 and an unknown
    // game also give an empty page.
    struct Case {
        const char* game;
        int page, size;
        std::vector<int64_t> ranks;
    } cases[] = {
        {"stn", 0, 3, {1, 2, 3}}, {"stn", 2, 3, {7}},    {"stn", 3, 3, {}}, {"stn", -1, 3, {}},
        {"stn", 0, 0, {}},        {"ktiq", 0, 10, {1}}, {"lgth", 0, 5, {}},
    };
    for (const Case& c : cases) {
        // The callback must run exactly once even when the page is empty, and before FetchPage
        // returns, since the counters are read right after the call.
        int answers = 0;
        std::vector<int64_t> got;
        source.FetchPage(c.game, c.page, c.size, [&](std::vector<RankedRow> page) {
            ++answers;
            for (auto& r : page) got.push_back(r.rank);
        });
        EXPECT_EQ(answers, 1) << c.game << " " << c.page;
        EXPECT_EQ(got, c.ranks) << c.game << " " << c.page;
    }
    // Replacing a game's rows keeps one list per game.
    source.Set("stn", {{1, "Z", 1}});
    int n = 0;
    source.FetchPage("stn", 0, 10, [&](std::vector<RankedRow> page) { n = static_cast<int>(page.size()); });
    // One row, not eight: Set replaces the seven earlier rows instead of adding to them.
    EXPECT_EQ(n, 1);
}

TEST(LeaderboardScene, TheTestSceneOpensAndFillsTheBoard) {
    Engine engine;
    std::ostringstream out;
    kiv::StartApp(engine, {}, 1080, 1920);
    HeadlessDriver driver(engine, out);
    ASSERT_TRUE(driver.Run("load LeaderboardTest"));
    // The load is carried out on a later frame, so the scene name is checked after two of them.
    ASSERT_TRUE(driver.Run("frames 2"));
    ASSERT_EQ(engine.SceneName(), "LeaderboardTest");
    ASSERT_TRUE(driver.Run("expect UI/LeaderBoardCanvas/Panel/GameName Siêu tính nhẩm"));
    ASSERT_TRUE(driver.Run("expect UI/LeaderBoardCanvas/Panel/Rows/PlayerItem3/PlayerName Khách"));
    ASSERT_TRUE(driver.Run("expect UI/LeaderBoardCanvas/Panel/Rows/PlayerItem3/Score 1250"));
    ASSERT_TRUE(driver.Run("expect UI/LeaderBoardCanvas/Panel/Rows/PlayerItem3/Rank/Text 3"));
    EXPECT_TRUE(engine.FindObject("UI/LeaderBoardCanvas")->IsShown());
    // Item 5 is shown and item 6 is not: the scene supplies five rows, and the rest of the page
    // stays hidden.
    EXPECT_TRUE(engine.FindObject("UI/LeaderBoardCanvas/Panel/Rows/PlayerItem5")->IsShown());
    EXPECT_FALSE(engine.FindObject("UI/LeaderBoardCanvas/Panel/Rows/PlayerItem6")->IsShown());
}

}  // namespace
