// A frame of a busy scene: two hundred world blocks with number labels moving across the
// screen, a running game clock and a confirmation dialog open over them.
//
//   EngineFrame     the engine's whole frame (input, per-frame hooks, tweens, routines, the
//                   draw list) as a host runs it
//   DrawListBuild   building the draw list alone (layout and every Draw hook)
//   RendererSubmit  the renderer drawing that list into a 1080 x 1920 target on software GL,
//                   waited for (glFinish); submit_cpu_ms is the Draw call alone
//
// Allocations per frame are counted by the replaced operator new (alloc_count.cpp).
// `kiv_frame_bench --trace-allocs` prints where one settled frame allocates, and quits.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/game_clock.h"
#include "app/theme.h"
#include "bench/frame/alloc_count.h"
#include "platform/core/engine.h"
#include "platform/draw/headless_gl.h"
#include "platform/draw/renderer.h"
#include "platform/draw/text.h"
#include "platform/world/camera.h"
#include "platform/world/sprite.h"

namespace kiv::bench {
namespace {

using namespace platform;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kBlocks = 200;
constexpr int kWarmUpFrames = 120;  // the dialog's fade and every first layout are over

// Slides its object to the right and brings it back in on the left.
class Slider final : public Component {
public:
    explicit Slider(float speed) : speed_(speed) { WantFrames(); }
    void OnFrame() override {
        Vec3& p = GetObject().position;
        p.x += speed_ * Time::Delta();
        if (p.x > 6.5f) p.x -= 13.0f;
    }

private:
    float speed_;
};

// Owns the game clock's counter and routine, as a game's controller does.
class ClockOwner final : public Component {
public:
    Ref<Label> label;
    void OnStarted() override {
        routine_ = clock_.Run(counter_, label);
        StartRoutine(routine_);
    }

private:
    GameClock clock_;
    float counter_ = 0;
    Routine routine_;
};

void BuildBusyScene(Object& root) {
    Object& camera = root.AddChild("Camera");
    camera.Add<Camera>().orthographicSize = 10;
    Object& board = root.AddChild("Board");
    for (int i = 0; i < kBlocks; ++i) {
        Object& block = board.AddChild("Block" + std::to_string(i));
        const int column = i % 10, row = i / 10;
        block.position = {-5.85f + 1.3f * static_cast<float>(column), 9.5f - static_cast<float>(row), 0};
        auto& sprite = block.Add<SpriteRenderer>();
        sprite.size = {0.9f, 0.9f};
        sprite.color = (i % 3 == 0) ? theme::kPrimary : (i % 3 == 1) ? theme::kSecondary : theme::kSuccess;
        sprite.radius = 0.15f;
        sprite.borderWidth = 0.05f;
        sprite.borderColor = theme::kInk;
        block.Add<Slider>(0.4f + 0.05f * static_cast<float>(row % 5));
        Object& number = block.AddChild("Number");
        auto& text = number.Add<WorldText>();
        text.text = std::to_string(i + 1);
        text.height = 0.45f;
        text.box = {0.9f, 0.9f};
        text.style.color = theme::kOnDark;
        text.style.bold = true;
    }
    Object& ui = theme::MakeCanvas(root, "UI");
    Label& clock = theme::MakeLabel(ui, "Clock", "", theme::kHeading, theme::kOnDark, true);
    clock.GetObject().Box(600, 120, 0.5f, 0, 0, 90);
    root.AddChild("Controller").Add<ClockOwner>().label = clock;
    Create(kConfirmPopup, ui)
        .Open([](bool) {},
              "Bạn có chắc chắn muốn thoát khỏi trò chơi và quay về sảnh chờ không? Tiến trình của lượt này sẽ không "
              "được lưu lại.");
}

// An engine on the busy scene, run past its first frames.
struct BusyEngine {
    Engine engine;
    AllocCount firstFrames;
    BusyEngine() {
        engine.SetScreenSize(kWidth, kHeight);
        engine.RegisterScene(0, "Busy", BuildBusyScene);
        const AllocCount before = Allocations();
        engine.OpenScene(0);
        for (int i = 0; i < 10; ++i) engine.Frame(kStep);
        const AllocCount after = Allocations();
        firstFrames = {after.calls - before.calls, after.bytes - before.bytes};
        for (int i = 10; i < kWarmUpFrames; ++i) engine.Frame(kStep);
    }
};

void SetAllocCounters(benchmark::State& state, AllocCount before) {
    const AllocCount after = Allocations();
    const double n = static_cast<double>(std::max<int64_t>(1, static_cast<int64_t>(state.iterations())));
    state.counters["allocs_per_frame"] = static_cast<double>(after.calls - before.calls) / n;
    state.counters["bytes_per_frame"] = static_cast<double>(after.bytes - before.bytes) / n;
}

void EngineFrame(benchmark::State& state) {
    BusyEngine busy;
    state.counters["allocs_first_10_frames"] = static_cast<double>(busy.firstFrames.calls);
    const AllocCount before = Allocations();
    for (auto _ : state) busy.engine.Frame(kStep);
    SetAllocCounters(state, before);
    state.counters["draw_commands"] = static_cast<double>(busy.engine.LastDrawList().commands().size());
}
BENCHMARK(EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void DrawListBuild(benchmark::State& state) {
    BusyEngine busy;
    const AllocCount before = Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(&busy.engine.BuildDrawList());
    SetAllocCounters(state, before);
}
BENCHMARK(DrawListBuild)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void RendererSubmit(benchmark::State& state) {
    std::string error;
    auto gl = HeadlessGl::Create(&error);
    if (!gl) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto renderer = std::make_unique<Renderer>();
    auto target = std::make_unique<RenderTarget>();
    if (!renderer->Init(&error) || !target->Create(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    target->Bind();
    BusyEngine busy;
    // The first draws upload the pictures and font atlases and size the buffers.
    for (int i = 0; i < 3; ++i) {
        busy.engine.Frame(kStep);
        renderer->Draw(busy.engine.LastDrawList(), kWidth, kHeight);
        glFinish();
    }
    // Every frame of the scene differs (the blocks move): draw a new list each time.
    double cpu = 0;
    AllocCount inSubmit{};
    for (auto _ : state) {
        busy.engine.Frame(kStep);
        const auto t0 = std::chrono::steady_clock::now();
        const AllocCount a0 = Allocations();
        renderer->Clear(theme::kBackgroundDeep);
        renderer->Draw(busy.engine.LastDrawList(), kWidth, kHeight);
        const AllocCount a1 = Allocations();
        const auto t1 = std::chrono::steady_clock::now();
        glFinish();
        const auto t2 = std::chrono::steady_clock::now();
        cpu += std::chrono::duration<double>(t1 - t0).count();
        inSubmit.calls += a1.calls - a0.calls;
        inSubmit.bytes += a1.bytes - a0.bytes;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = static_cast<double>(std::max<int64_t>(1, static_cast<int64_t>(state.iterations())));
    state.counters["submit_cpu_ms"] = cpu * 1000.0 / n;
    state.counters["allocs_per_frame"] = static_cast<double>(inSubmit.calls) / n;
    state.counters["draw_calls"] = renderer->DrawCalls();
    state.counters["quads"] = renderer->Quads();
    renderer.reset();
    target.reset();
}
BENCHMARK(RendererSubmit)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

// The console table, then "summary NAME VALUE" lines for bench/run.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.run_name.function_name;
            const double ms = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1000.0;
            lines_.push_back(name + "_ms " + Format(ms));
            for (auto& [key, counter] : r.counters) lines_.push_back(name + "_" + key + " " + Format(counter.value));
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n");  // the console table may end inside a colour escape
        for (const std::string& l : lines_) std::printf("summary %s\n", l.c_str());
    }

private:
    static std::string Format(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", v);
        return buf;
    }
    std::vector<std::string> lines_;
};

// Where one settled frame allocates: the engine's frame, then the renderer's submit.
int TraceOneFrame() {
    std::string error;
    auto gl = HeadlessGl::Create(&error);
    auto renderer = std::make_unique<Renderer>();
    auto target = std::make_unique<RenderTarget>();
    const bool canDraw = gl && renderer->Init(&error) && target->Create(kWidth, kHeight, &error);
    BusyEngine busy;
    for (int i = 0; i < 3; ++i) {
        busy.engine.Frame(kStep);
        if (canDraw) {
            target->Bind();
            renderer->Draw(busy.engine.LastDrawList(), kWidth, kHeight);
            glFinish();
        }
    }
    std::cout << "== engine frame: ";
    StartAllocTrace();
    busy.engine.Frame(kStep);
    StopAllocTrace(std::cout);
    if (canDraw) {
        std::cout << "== renderer submit: ";
        StartAllocTrace();
        renderer->Clear(theme::kBackgroundDeep);
        renderer->Draw(busy.engine.LastDrawList(), kWidth, kHeight);
        glFinish();
        StopAllocTrace(std::cout);
    } else {
        std::cout << "no renderer: " << error << "\n";
    }
    renderer.reset();
    target.reset();
    return 0;
}

}  // namespace
}  // namespace kiv::bench

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--trace-allocs") == 0) return kiv::bench::TraceOneFrame();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    kiv::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
