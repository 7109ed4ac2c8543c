#pragma once
// The rules of one round of the mental arithmetic game: what is drawn for a mode and level,
// the texts the play and end screens show, and the verdict on the player's reply. Plain
// functions over a `Round`; the screen keeps the round and calls these.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/stn/logic/seeded_random.h"

namespace kiv::stn {

enum class GameMode { Add = 0, AddMinus = 1, Multiply = 2, Divide = 3 };

// The mode a mode button passes (0 to 3); nothing for any other value.
std::optional<GameMode> GameModeFromInt(int mode);
// "Add", "AddMinus", "Multiply" or "Divide".
std::string_view GameModeName(GameMode mode);

// Texts of the screens.
inline constexpr std::string_view CORRECT_TEXT = "<color=#45a000>CHÍNH XÁC</color>";
inline constexpr std::string_view INCORRECT_TEXT = "<color=#c42c2c>KHÔNG CHÍNH XÁC</color>";
// The progress line while the numbers are shown: {0} the count from 1, {1} how many.
inline constexpr std::string_view PROGRESS_TEXT = "số : {0}/{1}";
// The line shown once the answer area opens.
inline constexpr std::string_view PROMPT_TEXT = "điền đáp án vào ô bên dưới";
inline constexpr std::string_view MULTIPLY_EXPRESSION_TEXT = "{0} x {1}";
// {0} the dividend, {1} the divisor.
inline constexpr std::string_view DIVIDE_EXPRESSION_TEXT = "{0} ÷ {1}";
// Written to the log when a reply is right.
inline constexpr std::string_view RIGHT_REPLY_LOG = "Gửi điểm bảng xếp hạng.";

inline constexpr int MIN_LEVEL = 1;
inline constexpr int MAX_LEVEL = 3;

// How the numbers of the modes Add, AddMinus and Multiply are drawn at one level.
struct NumberRule {
    int count = 0;
    int min = 0;  // both ends included
    int max = 0;
    float showTime = 0;  // seconds each number stays on screen
};
// Nothing for Divide or a level outside 1 to 3.
std::optional<NumberRule> NumberRuleFor(GameMode mode, int level);

// How long the drawn digit strings of a division question are at one level.
struct DivideRule {
    int answerLength = 0;
    int divisorLength = 0;
};
// Nothing for a level outside 1 to 3.
std::optional<DivideRule> DivideRuleFor(int level);

// Positions in Round::devideExpressionNumbers.
inline constexpr size_t DIVIDE_ANSWER = 0;
inline constexpr size_t DIVIDE_DIVISOR = 1;
inline constexpr size_t DIVIDE_DIVIDEND = 2;

// One round as drawn.
struct Round {
    GameMode mode = GameMode::Add;
    int level = MIN_LEVEL;
    float showTime = 3;               // seconds each number is shown; 0 in Multiply and Divide
    std::vector<int64_t> showNumbers;  // Add, AddMinus, Multiply: the numbers in drawing order
    int64_t result = 0;               // their sum, or product in Multiply; 0 in Divide
    // Divide only: the answer, the divisor and the dividend (answer x divisor), as drawn.
    std::vector<std::string> devideExpressionNumbers;
};

// The engine's uniform integer draw: minInclusive .. maxExclusive - 1.
using RangeDraw = std::function<int(int minInclusive, int maxExclusive)>;

// `length` characters, each picked from the pool "0112233445566778899" by random.Next(19):
// 0 has weight 1 and each of 1 to 9 weight 2, the first position included.
std::string randomNumber(int length, SeededRandom& random);

// The answer, the divisor and the dividend of a division question at `level` (1 to 3),
// drawn in that order. A divisor drawn as all zeros is drawn again.
std::vector<std::string> DrawDevideExpressionNumbers(int level, SeededRandom& random);

// Draws the numbers of a round. The addition and multiplication modes take their numbers from
// `draw`, one call per number in order; Divide takes its digits from `random`. Nothing for an
// unknown level.
std::optional<Round> DrawRound(GameMode mode, int level, const RangeDraw& draw, SeededRandom& random);

// "số : {count}/{total}".
std::string ProgressText(int count, int total);
// The number as the addition modes show it, a negative one with its "-".
std::string NumberText(int64_t number);
// The expression that stays on screen in Multiply ("12 x 34") and Divide ("06170 ÷ 1234");
// empty in the addition modes, which show one number at a time.
std::string ExpressionText(const Round& round);
// The question as the end screen shows it: 12-5+30, 1234 x 5678, 06170 ÷ 1234.
std::string QuestionText(const Round& round);
// The right answer as the end screen shows it: the sum or product, or the drawn answer string.
std::string AnswerText(const Round& round);

// A reply read as a signed 64-bit integer: white space around it, one leading sign and leading
// zeros are allowed. Nothing when it is not such a number (empty, a lone sign, other
// characters, out of range).
std::optional<int64_t> ReadReplyNumber(std::string_view reply);
// Whether the reply is the right answer. Divide: the reply's value equals the answer's, leading
// zeros or not (06170 ÷ 1234: 5 and 05 are both right). Other modes: the reply reads as a
// 64-bit integer equal to the result; a reply that does not read is wrong.
bool IsRightReply(const Round& round, std::string_view reply);
// CORRECT_TEXT or INCORRECT_TEXT.
std::string_view ResultText(bool right);

// The end screen's texts for a reply (the time is the clock's).
struct Marking {
    std::string question;
    std::string answer;
    std::string reply;   // as typed
    std::string result;  // CORRECT_TEXT or INCORRECT_TEXT
    bool right = false;
};
// Nothing for an empty reply: the round stays open.
std::optional<Marking> MarkReply(const Round& round, std::string_view reply);

// Whether the answer field may hold `text`: digits only, and in AddMinus one leading "-".
bool AcceptsReply(GameMode mode, std::string_view text);
// `typed` with the characters the answer field does not take left out.
std::string FilterReply(GameMode mode, std::string_view typed);

}  // namespace kiv::stn
