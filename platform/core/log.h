#pragma once
// The engine's log: plain lines and error lines, kept for tests and the headless driver.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct LogLine {
    bool error = false;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);

    // Every line written since the process started (or since Clear).
    static const std::vector<LogLine>& Lines();
    // The lines written since the previous call of TakeNew.
    static std::vector<LogLine> TakeNew();
    static void Clear();
    // Echo every line to standard error as it is written (on in play, off in tests).
    static void SetEcho(bool on);
};

}  // namespace platform
