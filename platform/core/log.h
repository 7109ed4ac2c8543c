#pragma once
// The engine's log: plain lines and error lines, kept for tests and the headless driver.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct LogLine {
    bool error = false;
    bool engine = false;  // written by the engine layer itself (an engine error when error is set)
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    // An error of the engine layer itself: the soak driver stops at the first one.
    static void EngineError(std::string_view text);

    // Every line written since the process started (or since Clear).
    static const std::vector<LogLine>& Lines();
    // The lines written since the previous call of TakeNew.
    static std::vector<LogLine> TakeNew();
    static void Clear();
    // Echo every line to standard error as it is written (on in play, off in tests).
    static void SetEcho(bool on);
};

}  // namespace platform
