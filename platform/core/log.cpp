/*
 * Collects log lines in one process-wide list and hands them out either whole or, through a stored
 * mark, as the lines added since the last take.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace platform {
namespace {
struct LogState {
    std::vector<LogLine> lines;
    size_t taken = 0;
    bool echo = false;
};
LogState& State() {
    static LogState state;
    return state;
}
void Write(bool error, std::string_view text, bool engine = false) {
    auto& s = State();
    s.lines.push_back({error, engine, std::string(text)});
    if (s.echo) {
        std::fprintf(stderr, "%s%.*s\n", error ? "[error] " : "", static_cast<int>(text.size()), text.data());
    }
}
}  // namespace

void Log::Info(std::string_view text) { Write(false, text); }
void Log::Error(std::string_view text) { Write(true, text); }
void Log::EngineError(std::string_view text) { Write(true, text, true); }
const std::vector<LogLine>& Log::Lines() { return State().lines; }

std::vector<LogLine> Log::TakeNew() {
    auto& s = State();
    // With five lines held and three already taken, this copies the last two, and the mark then
    // moves to 5.
    std::vector<LogLine> out(s.lines.begin() + static_cast<std::ptrdiff_t>(s.taken), s.lines.end());
    s.taken = s.lines.size();
    return out;
}

void Log::Clear() {
    State().lines.clear();
    // The mark has to fall back with the list, or TakeNew would start past its end.
    State().taken = 0;
}

void Log::SetEcho(bool on) { State().echo = on; }

}  // namespace platform
