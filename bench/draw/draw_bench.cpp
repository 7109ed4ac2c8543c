// Per-frame costs of the drawing layer: text layout, filling a draw list, and the renderer
// (on the headless software context, so the Draw figures include Mesa's rasteriser).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/draw/headless_gl.h"
#include "platform/draw/renderer.h"
#include "platform/draw/text.h"

namespace platform {
namespace {

const char* kPangram = "Chữ Việt: Ăn quả nhớ kẻ trồng cây. Đêm đông ấm áp, Ồ! Ỷ lại ư? Tuyệt vời.";

// The argument turns best fit off (0) or on (1), so the two runs show what the search for a
// fitting size costs. Clearing the text cache inside the loop makes every iteration lay the text
// out again.
void LayoutUncached(benchmark::State& state) {
    TextStyle style;
    style.size = 48;
    style.bestFit = state.range(0) != 0;
    style.minSize = 12;
    LayoutText(kPangram, style, 400, 120);  // builds the atlas once
    for (auto _ : state) {
        ClearTextCache();
        benchmark::DoNotOptimize(LayoutText(kPangram, style, 400, 120));
    }
}
BENCHMARK(LayoutUncached)->Arg(0)->Arg(1);

// Text, style and box stay the same throughout, so after the first layout this measures the cache
// lookup.
void LayoutCached(benchmark::State& state) {
    TextStyle style;
    style.size = 40;
    for (auto _ : state) benchmark::DoNotOptimize(LayoutText("Thời gian: 12.5", style, 400, 80));
}
BENCHMARK(LayoutCached);

// A busy screen: two hundred blocks with borders, a clock and a few labels.
struct BusyFrame {
    std::vector<TextLayout> labels;
    // Labels are laid out once here, which keeps text layout out of the time measured for Fill.
    BusyFrame() {
        TextStyle style;
        style.size = 40;
        for (int i = 0; i < 20; ++i) labels.push_back(LayoutText("Điểm <color=red>" + std::to_string(i * 37) + "</color>", style, 300, 60));
    }
    void Fill(DrawList& list, int frame) const {
        list.Clear();
        for (int i = 0; i < 200; ++i) {
            // The multipliers scatter the blocks and frame slides them one pixel right per call,
            // wrapping at 1000. At frame 0, block 19 lands at x = 1007 % 1000 = 7 and y = 1843 %
            // 1800 = 43.
            const auto x = static_cast<float>((i * 53 + frame) % 1000), y = static_cast<float>((i * 97) % 1800);
            list.RoundRect({x, y, 80, 80}, 12, Color::Rgb(0x3070d0), 3, Color::Rgb(0x102040));
        }
        for (size_t i = 0; i < labels.size(); ++i)
            list.Glyphs(labels[i].atlas, labels[i].quads, {10, 90.0f * static_cast<float>(i)}, 1);
    }
};

// One list is refilled throughout, as a running program would do, instead of building a new one
// per iteration.
void FillBusyDrawList(benchmark::State& state) {
    const BusyFrame frame;
    DrawList list;
    int n = 0;
    for (auto _ : state) {
        frame.Fill(list, n++);
        benchmark::DoNotOptimize(list.commands().data());
    }
}
BENCHMARK(FillBusyDrawList);

void RenderBusyFrame(benchmark::State& state) {
    std::string error;
    // Declared before the renderer and target so that it is destroyed after them; their GL objects
    // need the context while being released.
    auto gl = HeadlessGl::Create(&error);
    if (!gl) {
        state.SkipWithError(error.c_str());
        return;
    }
    Renderer renderer;
    RenderTarget target;
    if (!renderer.Init(&error) || !target.Create(1080, 1920, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    target.Bind();
    const BusyFrame frame;
    DrawList list;
    int n = 0;
    for (auto _ : state) {
        // Refilling is part of the measured time; FillBusyDrawList gives that share alone.
        frame.Fill(list, n++);
        renderer.Draw(list, 1080, 1920);
    }
    state.counters["draw_calls"] = renderer.DrawCalls();
    state.counters["quads"] = renderer.Quads();
}
BENCHMARK(RenderBusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
