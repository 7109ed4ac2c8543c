#pragma once
// The scripted driver of the headless host: plays the game as a person would, one command a
// line, and reports what the player would see.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

class HeadlessDriver {
public:
    // Renders a draw list of w x h pixels to a PNG file; empty when no renderer is linked.
    using ShotFunction = std::function<bool(const DrawList&, int w, int h, const std::string& path, std::string* error)>;

    HeadlessDriver(Engine& engine, std::ostream& out);
    void SetShooter(ShotFunction f) { shooter_ = std::move(f); }

    // Runs one command line; false when it failed (an error line has been written).
    bool Run(const std::string& line);
    // Runs every line of a script; returns the number of failed commands.
    int RunScript(std::istream& in);
    int Errors() const { return errors_; }

    // One fixed step of 1/60 s.
    void StepFrame();
    static constexpr float kStep = 1.0f / 60.0f;

    static const char* Help();

private:
    bool Fail(const std::string& message);
    Object* Resolve(const std::string& path);
    bool Tap(Vec2 p);
    bool TapObject(Object& o);
    std::string DumpJson(Object* root) const;
    bool Monkey(int presses, uint64_t seed);

    Engine& engine_;
    std::ostream& out_;
    ShotFunction shooter_;
    int errors_ = 0;
    size_t line_ = 0;
};

// The readable state of one component, for dumps and tests ("text", "interactable", ...).
std::string DescribeComponent(const Component& c);

}  // namespace platform
