/*
 * Plays a game without a window: text commands become pointer presses, keys, typing or whole
 * frames on an Engine, and answers go to an output stream. Run cuts a line into words and picks a
 * branch; branches that touch an object look it up by path and tap a point on the screen, as a
 * finger would. Time moves only when a command steps frames, in fixed steps, so the wall clock
 * plays no part. Failures meet in one place that writes an error line and counts it, and a script
 * runs on after them.
 */
#include "platform/host/headless/driver.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/store/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "platform/world/camera.h"
#include "platform/world/sprite.h"

namespace platform {
namespace {

// Cuts a line at blanks into at most maxParts parts; the last one is the rest of the line, its
// outer blanks trimmed and its inner ones kept. With maxParts 3, "type Menu/Name two words " gives
// "type", "Menu/Name" and "two words". A blank line gives an empty vector, so callers must check
// before reading the first part.
std::vector<std::string> Split(const std::string& line, size_t maxParts) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < line.size() && parts.size() + 1 < maxParts) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        parts.push_back(line.substr(i, j - i));
        i = j;
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i < line.size()) {
        std::string rest = line.substr(i);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
        parts.push_back(rest);
    }
    return parts;
}

// Succeeds only when the whole string is a number: "12x" fails because stoll used 2 of 3
// characters. Empty text and overflow make stoll throw, which also gives false. out may be changed
// even then, so read it only after true.
bool ParseInt(const std::string& s, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

bool ParseFloat(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // stod also takes "inf" and "nan", and a NaN would slip past a range test such as s < 0 ||
        // s > 100000 in Run.
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// The first cast that fits decides which state is written, so a class derived from another one in
// this chain must be tested before its base. Other kinds give their type name alone.
nlohmann::ordered_json ComponentJson(const Component& c) {
    nlohmann::ordered_json j;
    j["type"] = c.TypeName();
    if (auto* l = dynamic_cast<const Label*>(&c)) {
        j["text"] = l->Plain();
        if (l->Text() != l->Plain()) j["rich"] = l->Text();
    } else if (auto* b = dynamic_cast<const Button*>(&c)) {
        j["interactable"] = b->interactable;
    } else if (auto* t = dynamic_cast<const Toggle*>(&c)) {
        j["on"] = t->IsOn();
        j["interactable"] = t->interactable;
    } else if (auto* f = dynamic_cast<const TextField*>(&c)) {
        j["text"] = f->Text();
        j["focused"] = f->IsFocused();
    } else if (auto* g = dynamic_cast<const CanvasGroup*>(&c)) {
        j["alpha"] = std::round(g->alpha * 1000) / 1000;
        j["interactable"] = g->interactable;
    } else if (auto* p = dynamic_cast<const Picture*>(&c)) {
        if (!p->imageName.empty()) j["picture"] = p->imageName;
        j["color"] = ToHex(p->color);
    } else if (auto* s = dynamic_cast<const SpriteRenderer*>(&c)) {
        if (!s->imageName.empty()) j["picture"] = s->imageName;
        j["size"] = {s->size.x, s->size.y};
        j["color"] = ToHex(s->color);
    } else if (auto* w = dynamic_cast<const WorldText*>(&c)) {
        j["text"] = w->text;
    } else if (auto* cam = dynamic_cast<const Camera*>(&c)) {
        j["orthographicSize"] = cam->orthographicSize;
    } else if (auto* pl = dynamic_cast<const Polyline*>(&c)) {
        j["points"] = pl->points.size();
    }
    return j;
}

// Describes one object and, by calling itself, its children. Under a canvas it gives the screen
// rectangle as the last layout left it, elsewhere the world position. Destroyed children still in
// the list are left out; the object passed in is not tested.
nlohmann::ordered_json ObjectJson(const Object& o) {
    nlohmann::ordered_json j;
    j["name"] = o.Name();
    j["shown"] = o.IsShown();
    if (o.GetInParents<Canvas>()) {
        const RectF& r = o.screenRect;
        j["rect"] = {std::round(r.x), std::round(r.y), std::round(r.w), std::round(r.h)};
    } else {
        const Vec3 p = o.WorldPosition();
        j["world"] = {p.x, p.y, p.z};
    }
    if (!o.Components().empty()) {
        auto comps = nlohmann::ordered_json::array();
        for (auto& c : o.Components()) comps.push_back(ComponentJson(*c));
        j["components"] = comps;
    }
    if (!o.Children().empty()) {
        auto kids = nlohmann::ordered_json::array();
        for (auto& c : o.Children())
            if (!c->IsDestroyed()) kids.push_back(ObjectJson(*c));
        j["children"] = kids;
    }
    return j;
}

}  // namespace

std::string DescribeComponent(const Component& c) { return ComponentJson(c).dump(); }

HeadlessDriver::HeadlessDriver(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

const char* HeadlessDriver::Help() {
    return "commands, one a line (# starts a comment):\n"
           "  frames N            run N frames of 1/60 s\n"
           "  wait SECONDS        run frames for that much game time\n"
           "  tap PATH            press and release at the centre of the object\n"
           "  tapxy X Y           press and release at a point (reference pixels)\n"
           "  type PATH TEXT      tap the field, then type the text\n"
           "  key NAME            Enter, Escape, Backspace, Back, or one character (typed)\n"
           "  text PATH           print a label's plain and rich text\n"
           "  expect PATH TEXT    fail unless the label's plain text is TEXT\n"
           "  dump [PATH]         the object tree as JSON\n"
           "  stats               live objects, components, routines and tweens\n"
           "  scene               the current scene's name and number\n"
           "  load NAME|NUMBER    load a scene\n"
           "  seed N              reseed the random source\n"
           "  store KEY           print a stored entry\n"
           "  log                 engine log lines since the last call\n"
           "  shot FILE [W H]     render the screen to a PNG\n"
           "  monkey N [SEED]     N random presses, keys and typing\n";
}

bool HeadlessDriver::Fail(const std::string& message) {
    ++errors_;
    out_ << "error";
    if (line_) out_ << " (line " << line_ << ")";
    out_ << ": " << message << "\n";
    return false;
}

void HeadlessDriver::StepFrame() { engine_.Frame(kStep); }

// Reports a missing object itself, so callers just return false on null; a second Fail would count
// one mistake twice.
Object* HeadlessDriver::Resolve(const std::string& path) {
    Object* o = engine_.FindObject(path);
    if (!o) Fail("no object at '" + path + "'");
    return o;
}

// Gives the press and the release a frame each, so the engine runs once with the pointer down and
// once after it is up. The point is in screen pixels, not reference pixels.
bool HeadlessDriver::Tap(Vec2 p) {
    engine_.PointerDown(p);
    StepFrame();
    engine_.PointerUp(p);
    StepFrame();
    return true;
}

// The press goes to a point and not to the object, so whatever the engine finds there receives it.
// True means that the tap was sent, not that this object took it.
bool HeadlessDriver::TapObject(Object& o) {
    // Layout comes first because the centre below is read from screenRect, which an earlier
    // command may have left out of date.
    engine_.UpdateLayout();
    if (!o.IsShownInTree()) return Fail("'" + o.Path() + "' is hidden");
    Vec2 p;
    if (o.GetInParents<Canvas>()) {
        p = o.screenRect.Centre();
    } else {
        const Camera* cam = Camera::Main();
        if (!cam) return Fail("no camera to tap '" + o.Path() + "' through");
        p = cam->WorldToScreen(o.WorldPosition(), engine_.ScreenSize());
    }
    return Tap(p);
}

// Runs one command; a blank line or a comment counts as success. Most branches take an object path
// as one word, while tap splits the line again in two, so its path may contain blanks.
bool HeadlessDriver::Run(const std::string& raw) {
    std::string line = raw;
    // Only a # in the first column makes a comment; one further on stays in the command, so a text
    // to type or expect may hold it.
    if (auto hash = line.find('#'); hash == 0) return true;
    auto parts = Split(line, 3);
    if (parts.empty()) return true;
    const std::string& cmd = parts[0];
    auto arg = [&](size_t i) -> std::string { return i < parts.size() ? parts[i] : std::string(); };

    if (cmd == "frames") {
        long long n;
        if (!ParseInt(arg(1), n) || n < 0 || n > 10'000'000) return Fail("frames needs a count");
        for (long long i = 0; i < n; ++i) StepFrame();
        return true;
    }
    if (cmd == "wait") {
        double s;
        if (!ParseFloat(arg(1), s) || s < 0 || s > 100000) return Fail("wait needs seconds");
        // Rounds up to whole frames: 0.51 s is about 30.6 steps, so 31 frames run. The small
        // subtraction keeps a quotient a hair above a whole number from costing one frame more.
        const long long n = static_cast<long long>(std::ceil(s / kStep - 1e-6));
        for (long long i = 0; i < n; ++i) StepFrame();
        return true;
    }
    if (cmd == "tap") {
        auto parts2 = Split(line, 2);
        Object* o = Resolve(parts2.size() > 1 ? parts2[1] : "");
        return o && TapObject(*o);
    }
    if (cmd == "tapxy") {
        double x, y;
        if (!ParseFloat(arg(1), x) || !ParseFloat(arg(2), y)) return Fail("tapxy needs X Y");
        const Vec2 s = engine_.ScreenSize();
        const bool landscape = engine_.GetOrientation() == Orientation::LandscapeLeft;
        const float refW = landscape ? 1920.0f : 1080.0f;
        // Both axes take the scale of the width: on a portrait screen 540 pixels wide k is 0.5, so
        // tapxy 200 400 presses at 100, 200.
        const float k = s.x / refW;
        return Tap({static_cast<float>(x) * k, static_cast<float>(y) * k});
    }
    if (cmd == "type") {
        Object* o = Resolve(arg(1));
        if (!o) return false;
        auto* field = o->Get<TextField>();
        if (!field) return Fail("'" + arg(1) + "' is not a text field");
        if (!TapObject(*o)) return false;
        // The tap may have landed on something else; without this check the text would go to
        // whatever has the focus.
        if (engine_.Focus() != field) return Fail("'" + arg(1) + "' did not take the focus");
        engine_.TypeText(arg(2));
        StepFrame();
        return true;
    }
    if (cmd == "key") {
        // A character key must be one visible ASCII byte: a blank is lost in the split and an
        // accented letter is several bytes, so both end as unknown keys.
        const std::string k = arg(1);
        Key key;
        if (k == "Enter") key = Key::Enter;
        else if (k == "Escape" || k == "Back") key = Key::Escape;
        else if (k == "Backspace") key = Key::Backspace;
        else if (k.size() == 1 && std::isgraph(static_cast<unsigned char>(k[0]))) {
            // A character key: typed text, which reaches the focused field or, with none,
            // the developer keys.
            engine_.TypeText(k);
            StepFrame();
            return true;
        } else return Fail("unknown key '" + k + "'");
        engine_.KeyPress(key);
        StepFrame();
        return true;
    }
    if (cmd == "text" || cmd == "expect") {
        Object* o = Resolve(arg(1));
        if (!o) return false;
        std::string plain, rich;
        // The object's own text comes before that of a label below it, so a button with no text of
        // its own answers with its caption.
        if (auto* l = o->Get<Label>()) {
            plain = l->Plain();
            rich = l->Text();
        } else if (auto* f = o->Get<TextField>()) {
            plain = rich = f->Text();
        } else if (auto* w = o->Get<WorldText>()) {
            plain = rich = w->text;
        } else if (auto* lc = o->GetInChildren<Label>()) {
            plain = lc->Plain();
            rich = lc->Text();
        } else {
            return Fail("'" + arg(1) + "' shows no text");
        }
        if (cmd == "text") {
            out_ << plain << "\n";
            if (rich != plain) out_ << "rich: " << rich << "\n";
            return true;
        }
        // The match is exact, case included. With no expected text the command passes only when
        // the object's text is empty.
        if (plain != arg(2)) return Fail("'" + arg(1) + "' shows \"" + plain + "\", expected \"" + arg(2) + "\"");
        return true;
    }
    if (cmd == "dump") {
        Object* root = nullptr;
        if (!arg(1).empty()) {
            root = Resolve(arg(1));
            if (!root) return false;
        }
        out_ << DumpJson(root) << "\n";
        return true;
    }
    if (cmd == "stats") {
        const EngineStats s = engine_.Stats();
        out_ << "objects " << s.objects << " components " << s.components << " routines " << s.routines << " tweens "
             << s.tweens << "\n";
        return true;
    }
    if (cmd == "scene") {
        out_ << engine_.SceneName() << " " << engine_.SceneNumber() << "\n";
        return true;
    }
    if (cmd == "load") {
        long long n;
        // Digits alone are taken as a scene number; what ParseInt refuses, such as "2b", is looked
        // up as a name.
        const bool ok = ParseInt(arg(1), n) ? engine_.LoadScene(static_cast<int>(n)) : engine_.LoadScene(arg(1));
        if (!ok) return Fail("no scene '" + arg(1) + "'");
        StepFrame();
        return true;
    }
    if (cmd == "seed") {
        long long n;
        if (!ParseInt(arg(1), n)) return Fail("seed needs a number");
        Random::Seed(static_cast<uint64_t>(n));
        return true;
    }
    if (cmd == "store") {
        auto parts2 = Split(line, 2);
        const std::string key = parts2.size() > 1 ? parts2[1] : "";
        if (!engine_.Store().HasKey(key))
            out_ << "(no entry " << key << ")\n";
        else
            out_ << key << " = " << engine_.Store().GetString(key) << "\n";
        return true;
    }
    if (cmd == "log") {
        for (auto& l : Log::TakeNew()) out_ << (l.error ? "[error] " : "") << l.text << "\n";
        return true;
    }
    if (cmd == "shot") {
        if (arg(1).empty()) return Fail("shot needs a file");
        if (!shooter_) return Fail("this build cannot render shots");
        int w = static_cast<int>(engine_.ScreenSize().x), h = static_cast<int>(engine_.ScreenSize().y);
        auto rest = Split(arg(2), 2);
        if (rest.size() == 2) {
            long long lw, lh;
            if (!ParseInt(rest[0], lw) || !ParseInt(rest[1], lh) || lw <= 0 || lh <= 0 || lw > 8192 || lh > 8192)
                return Fail("shot size must be two positive numbers");
            w = static_cast<int>(lw);
            h = static_cast<int>(lh);
        }
        // A draw list is built for the requested size, which falls back to the screen's size when
        // W and H are not given.
        DrawList list;
        engine_.BuildDrawListFor(list, {static_cast<float>(w), static_cast<float>(h)});
        std::string error;
        if (!shooter_(list, w, h, arg(1), &error)) return Fail("shot failed: " + error);
        out_ << "shot " << arg(1) << " " << w << "x" << h << "\n";
        return true;
    }
    if (cmd == "monkey") {
        long long n, seed = 1;
        if (!ParseInt(arg(1), n) || n < 0) return Fail("monkey needs a count");
        if (!arg(2).empty() && !ParseInt(arg(2), seed)) return Fail("monkey seed must be a number");
        return Monkey(static_cast<int>(n), static_cast<uint64_t>(seed));
    }
    if (cmd == "help") {
        out_ << Help();
        return true;
    }
    return Fail("unknown command '" + cmd + "'");
}

// The result counts this script's failures only, as errors_ also holds earlier ones: 2 before and
// 5 after give 3.
int HeadlessDriver::RunScript(std::istream& in) {
    std::string l;
    const int before = errors_;
    while (std::getline(in, l)) {
        ++line_;
        Run(l);
    }
    return errors_ - before;
}

std::string HeadlessDriver::DumpJson(Object* root) const {
    if (root) return ObjectJson(*root).dump();
    nlohmann::ordered_json j;
    j["scene"] = engine_.SceneName();
    auto objs = nlohmann::ordered_json::array();
    for (auto& c : const_cast<Engine&>(engine_).SceneRoot().Children())
        if (!c->IsDestroyed()) objs.push_back(ObjectJson(*c));
    j["objects"] = objs;
    auto kept = nlohmann::ordered_json::array();
    for (auto& c : const_cast<Engine&>(engine_).KeptRoot().Children())
        if (!c->IsDestroyed()) kept.push_back(ObjectJson(*c));
    j["kept"] = kept;
    return j.dump();
}

// Its choices come from a generator of its own with the given seed, not from the one that the seed
// command sets, so the same seed draws the same numbers again.
bool HeadlessDriver::Monkey(int presses, uint64_t seed) {
    RandomSource rng(seed);
    // Starts at the end of the log, so errors from before the run do not stop it.
    size_t logSeen = Log::Lines().size();
    // The first error the engine layer itself writes ends the run, named.
    auto engineError = [&]() -> const LogLine* {
        const auto& lines = Log::Lines();
        for (; logSeen < lines.size(); ++logSeen)
            if (lines[logSeen].error && lines[logSeen].engine) return &lines[logSeen++];
        return nullptr;
    };
    for (int i = 0; i < presses; ++i) {
        engine_.UpdateLayout();
        // Gather what a player could press now.
        std::vector<Object*> targets;
        std::function<void(Object&)> walk = [&](Object& o) {
            if (o.IsDestroyed() || !o.IsShown()) return;
            for (auto& c : o.Components())
                if (c->TakesTaps() && c->IsInteractable()) {
                    targets.push_back(&o);
                    // One entry for an object, so one with two tappable components is not picked
                    // twice as often.
                    break;
                }
            for (size_t k = 0; k < o.Children().size(); ++k) walk(*o.Children()[k]);
        };
        walk(engine_.SceneRoot());
        walk(engine_.KeptRoot());
        const int roll = rng.Range(0, 10);
        // roll is 0 to 9: 0 to 5 tap a listed object, 6 and 7 a random point, 8 presses a key and
        // 9 types. With no targets 0 to 5 fall through to the random point, which then gets 8
        // turns in 10.
        if (roll < 6 && !targets.empty()) {
            TapObject(*targets[static_cast<size_t>(rng.Range(0, static_cast<int>(targets.size())))]);
        } else if (roll < 8) {
            const Vec2 s = engine_.ScreenSize();
            Tap({rng.Unit() * s.x, rng.Unit() * s.y});
        } else if (roll == 8) {
            static const Key keys[] = {Key::Enter, Key::Escape, Key::Backspace};
            engine_.KeyPress(keys[rng.Range(0, 3)]);
            StepFrame();
        } else {
            static const char* texts[] = {"5", "-12", "abc", "Việt", "0007", " "};
            engine_.TypeText(texts[rng.Range(0, 6)]);
            StepFrame();
        }
        for (int f = rng.Range(0, 20); f > 0; --f) StepFrame();
        if (const LogLine* e = engineError())
            return Fail("monkey stopped after " + std::to_string(i + 1) + " presses: engine error: " + e->text);
    }
    return true;
}

}  // namespace platform
