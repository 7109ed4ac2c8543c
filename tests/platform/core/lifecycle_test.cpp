/*
 * Records the hooks that components receive and compares them with the exact expected order as
 * scenes open, get replaced and lose objects. Probes write "name.hook" strings into the fixture's
 * trace through a global pointer, and tests clear the trace between steps so each comparison
 * covers one step. Other tests cover kept objects, delayed scene loads, the time step and posted
 * tasks. Much of what is checked is timing: what happens inside a call and what waits for a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace platform;

namespace {

// Points at the running test's trace. TearDown sets it to null before the fixture's members are
// destroyed, so hooks that run while the engine goes away write nothing.
std::vector<std::string>* g_trace = nullptr;

class Probe : public Component {
public:
    // Asks for frames so that OnFrame is called and leaves its entry in the trace.
    explicit Probe(std::string n) : name(std::move(n)) { WantFrames(); }
    std::string name;
    void Note(const char* hook) {
        if (g_trace) g_trace->push_back(name + "." + hook);
    }
    void OnCreated() override { Note("created"); }
    void OnShown() override { Note("shown"); }
    void OnStarted() override { Note("started"); }
    void OnFrame() override { Note("frame"); }
    void OnHidden() override { Note("hidden"); }
    void OnDestroyed() override { Note("destroyed"); }
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> trace;
    Engine engine;
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    void Register(int n, const std::string& name, SceneBuilder b) { engine.RegisterScene(n, name, std::move(b)); }
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossASceneAndItsReplacement) {
    Register(0, "A", [](Object& root) {
        root.AddChild("one").Add<Probe>("one");
        Object& two = root.AddChild("two");
        two.Add<Probe>("two");
        two.Hide();
    });
    Register(1, "B", [](Object& root) { root.AddChild("three").Add<Probe>("three"); });
    engine.OpenScene(0);
    // Every component of the scene is created before any starts; a hidden one is created only.
    EXPECT_EQ(trace, (std::vector<std::string>{"one.created", "one.shown", "two.created"}));
    trace.clear();
    engine.Frame(1 / 60.f);
    EXPECT_EQ(trace, (std::vector<std::string>{"one.started", "one.frame"}));
    trace.clear();
    // Showing runs the shown hook inside the call, while the started hook waits for the next
    // frame.
    engine.FindObject("two")->Show();
    EXPECT_EQ(trace, (std::vector<std::string>{"two.shown"}));
    trace.clear();
    engine.Frame(1 / 60.f);
    // Starting comes ahead of the frame hooks, so "two.started" stands before "one.frame" even
    // though "one" was added first.
    EXPECT_EQ(trace, (std::vector<std::string>{"two.started", "one.frame", "two.frame"}));
    trace.clear();
    ASSERT_TRUE(engine.LoadScene("B"));
    engine.Frame(1 / 60.f);  // the replacement happens at the end of this frame
    // The old scene still gets its full frame. Then all its probes are hidden before the first is
    // destroyed, and only after that is the new scene built; "three" is not started yet.
    EXPECT_EQ(trace, (std::vector<std::string>{"one.frame", "two.frame", "one.hidden", "two.hidden", "one.destroyed",
                                               "two.destroyed", "three.created", "three.shown"}));
    EXPECT_EQ(engine.SceneName(), "B");
}

TEST_F(LifecycleTest, DestroyedObjectsReadEmptyAtOnceAndGoAtTheEndOfTheFrame) {
    Register(0, "A", [](Object& root) { root.AddChild("box").AddChild("inner").Add<Probe>("inner"); });
    engine.OpenScene(0);
    engine.Frame(1 / 60.f);
    Object* box = engine.FindObject("box");
    // The references turn empty inside Destroy, even the one to a component on a child, while the
    // hidden and destroyed hooks wait for the frame's end.
    Ref<Object> boxRef(box);
    Ref<Probe> innerRef(engine.FindObject("box/inner")->Get<Probe>());
    trace.clear();
    box->Destroy();
    EXPECT_FALSE(boxRef);
    EXPECT_FALSE(innerRef);
    EXPECT_EQ(engine.FindObject("box"), nullptr);
    EXPECT_TRUE(trace.empty());
    engine.Frame(1 / 60.f);
    EXPECT_EQ(trace, (std::vector<std::string>{"inner.hidden", "inner.destroyed"}));
    EXPECT_EQ(engine.Stats().objects, 0u);
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneChanges) {
    Register(0, "A", [](Object& root) {
        root.AddChild("keeper").KeepAcrossScenes();
        root.AddChild("local");
    });
    Register(1, "B", [](Object&) {});
    engine.OpenScene(0);
    Ref<Object> keeper(engine.FindObject("keeper"));
    ASSERT_TRUE(keeper);
    // LoadScene only asks for the change, so a frame must run before the new scene can be checked.
    engine.LoadScene("B");
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(engine.FindObject("local"), nullptr);
    EXPECT_EQ(engine.FindObject("keeper"), keeper.get());
}

TEST_F(LifecycleTest, AsyncLoadsWaitAFrameAndUnknownScenesLogAndStay) {
    Register(0, "A", [](Object&) {});
    Register(1, "B", [](Object&) {});
    engine.AliasScene("MAIN", "B");
    engine.OpenScene(0);
    // Empties the log, so the next take counts only the line from the unknown scene.
    Log::TakeNew();
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    ASSERT_EQ(Log::TakeNew().size(), 1u);
    EXPECT_EQ(engine.SceneName(), "A");
    // With true as second argument the load takes one frame longer: the first frame leaves "A" in
    // place with the load pending, the second swaps in "B", found through its alias.
    EXPECT_TRUE(engine.LoadScene("MAIN", true));
    engine.Frame(1 / 60.f);
    EXPECT_EQ(engine.SceneName(), "A");
    EXPECT_TRUE(engine.SceneLoadPending());
    engine.Frame(1 / 60.f);
    EXPECT_EQ(engine.SceneName(), "B");
    EXPECT_EQ(engine.SceneNumber(), 1);
}

TEST_F(LifecycleTest, TimeStepIsCappedAndStopsWhilePaused) {
    // A five second step is cut to kMaxDelta, while the 0.1 used further down passes unchanged.
    engine.Frame(5.0f);
    EXPECT_FLOAT_EQ(engine.Delta(), Engine::kMaxDelta);
    // The pause is held under a name, and the same name lifts it; meanwhile the delta is zero
    // whatever step is passed in.
    engine.SetPaused("ad", true);
    engine.Frame(0.1f);
    EXPECT_EQ(engine.Delta(), 0.0f);
    engine.SetPaused("ad", false);
    engine.Frame(0.1f);
    EXPECT_FLOAT_EQ(engine.Delta(), 0.1f);
}

TEST_F(LifecycleTest, PostedTasksRunOnTheNextFrame) {
    int ran = 0;
    // Posting only queues the task, so the counter is still 0 until a frame runs.
    engine.Post([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(ran, 1);
}

}  // namespace
