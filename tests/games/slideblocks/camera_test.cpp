// The board's camera and the full-screen background, on several board sizes and screen shapes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/background_tracking.h"
#include "games/slideblocks/screens/camera_controller.h"

namespace kiv::slideblocks {
namespace {

using platform::Vec2;
using platform::Vec3;

constexpr float kSceneSize = 3.5f;

// A camera with its controller, the board's background and a tracked full-screen background.
struct Rig {
    platform::Engine engine;
    platform::Object& cameraObject = engine.SceneRoot().AddChild("Camera");
    platform::Camera& camera = cameraObject.Add<platform::Camera>();
    CameraController& controller = cameraObject.Add<CameraController>();
    platform::Object& full = cameraObject.AddChild("Background");
    platform::SpriteRenderer& fullSprite = full.Add<platform::SpriteRenderer>();
    BackgroundTracking& tracking = full.Add<BackgroundTracking>();
    platform::Object& board = engine.SceneRoot().AddChild("BoardBackground");
    platform::SpriteRenderer& boardSprite = board.Add<platform::SpriteRenderer>();

    Rig(int w, int h, bool tracked = true) {
        engine.SetScreenSize(w, h);
        camera.orthographicSize = kSceneSize;
        tracking._camera = camera;
        controller._background = boardSprite;
        if (tracked) controller._backgroundTracking = tracking;
    }
};

struct FrameCase {
    int size;
    int w, h;
    float orthographicSize;
};

void PrintTo(const FrameCase& k, std::ostream* os) { *os << "size " << k.size << " on " << k.w << "x" << k.h; }

class ReTrack : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ReTrack, FramesTheBoardAndFitsBothBackgrounds) {
    const FrameCase& k = GetParam();
    Rig rig(k.w, k.h);
    rig.controller.ReTrack(k.size);
    EXPECT_FLOAT_EQ(rig.camera.orthographicSize, k.orthographicSize);
    const float c = float(k.size) * 0.5f - 0.5f;
    EXPECT_EQ(rig.cameraObject.position, (Vec3{c, c, -10}));
    EXPECT_EQ(rig.board.position, (Vec3{c, c, 0}));
    EXPECT_FLOAT_EQ(rig.boardSprite.size.x, float(k.size) + 0.2f);
    EXPECT_FLOAT_EQ(rig.boardSprite.size.y, float(k.size) + 0.2f);
    const float aspect = float(k.w) / float(k.h);
    EXPECT_FLOAT_EQ(rig.fullSprite.size.y, 2 * k.orthographicSize);
    EXPECT_FLOAT_EQ(rig.fullSprite.size.x, 2 * k.orthographicSize * aspect);
    // The tracked background rides on the camera, so it is centred on the view.
    EXPECT_EQ(rig.full.WorldPosition(), rig.cameraObject.WorldPosition());
    // The whole board and a quarter cell each side always show.
    EXPECT_GE(2 * k.orthographicSize * aspect, float(k.size) + 0.5f - 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndScreens, ReTrack,
    ::testing::Values(FrameCase{3, 1000, 2000, kSceneSize},       // 3 keeps the scene's size
                      FrameCase{2, 1080, 1920, kSceneSize},       // so does anything smaller
                      FrameCase{4, 1000, 2000, 4.5f},             // 4 + 1 - 0.5
                      FrameCase{4, 1080, 1920, 4.4375f},          // 4 + 1 - 0.5625
                      FrameCase{6, 1080, 1920, 6.4375f},
                      FrameCase{5, 1440, 1920, 5.25f},            // a 3:4 tablet
                      // A tall 9:20 phone: 8 + 1 - 0.45 would show only 7.7 of 8 cells, so the
                      // view is widened to the board and a quarter cell each side.
                      FrameCase{8, 1080, 2400, 8.5f / 0.9f},
                      FrameCase{6, 1080, 2400, 6.5f / 0.9f},
                      FrameCase{3, 1080, 2400, 3.5f / 0.9f}),
    [](const auto& info) {
        const FrameCase& k = info.param;
        return "size" + std::to_string(k.size) + "_" + std::to_string(k.w) + "x" + std::to_string(k.h);
    });

TEST(ReTrackAgain, ASmallBoardAfterALargeOneKeepsTheLargeOnesSize) {
    // Only sizes above 3 set the camera: a 3 after a 6 leaves the 6's size in place.
    Rig rig(1080, 1920);
    rig.controller.ReTrack(6);
    rig.controller.ReTrack(3);
    EXPECT_FLOAT_EQ(rig.camera.orthographicSize, 6.4375f);
    EXPECT_EQ(rig.cameraObject.position, (Vec3{1, 1, -10}));
    EXPECT_FLOAT_EQ(rig.boardSprite.size.x, 3.2f);
}

TEST(ReTrackAgain, WithoutTrackingTheFullBackgroundIsLeftAlone) {
    Rig rig(1080, 1920, false);
    rig.fullSprite.size = {7, 7};
    rig.controller.ReTrack(5);
    EXPECT_EQ(rig.fullSprite.size, (Vec2{7, 7}));
}

struct TrackCase {
    float orthographicSize;
    int w, h;
    Vec2 expected;
};

void PrintTo(const TrackCase& k, std::ostream* os) {
    *os << "size " << k.orthographicSize << " on " << k.w << "x" << k.h;
}

class Tracking : public ::testing::TestWithParam<TrackCase> {};

TEST_P(Tracking, CoversExactlyTheCamerasView) {
    const TrackCase& k = GetParam();
    Rig rig(k.w, k.h);
    rig.camera.orthographicSize = k.orthographicSize;
    rig.tracking.Resize();
    EXPECT_FLOAT_EQ(rig.fullSprite.size.x, k.expected.x);
    EXPECT_FLOAT_EQ(rig.fullSprite.size.y, k.expected.y);
}

INSTANTIATE_TEST_SUITE_P(CameraSizesAndAspects, Tracking,
                         ::testing::Values(TrackCase{5, 1000, 2000, {5, 10}},        // aspect 0.5
                                           TrackCase{3.5f, 1080, 1920, {3.9375f, 7}},
                                           TrackCase{4, 1920, 1080, {14.2222222f, 8}},  // landscape
                                           TrackCase{2, 1000, 1000, {4, 4}}),
                         [](const auto& info) {
                             const TrackCase& k = info.param;
                             return "ortho" + std::to_string(int(k.orthographicSize * 100)) + "_" + std::to_string(k.w) +
                                    "x" + std::to_string(k.h);
                         });

TEST(TrackingFaults, MissingCameraOrSpriteChangesNothing) {
    Rig rig(1000, 2000);
    rig.fullSprite.size = {1, 2};
    rig.tracking._camera.reset();
    rig.tracking.Resize();
    EXPECT_EQ(rig.fullSprite.size, (Vec2{1, 2}));

    // A tracker on an object without a sprite does nothing.
    platform::Object& bare = rig.engine.SceneRoot().AddChild("Bare");
    auto& lone = bare.Add<BackgroundTracking>();
    lone._camera = rig.camera;
    lone.Resize();
    EXPECT_FALSE(lone._spriteRenderer);
}

}  // namespace
}  // namespace kiv::slideblocks
