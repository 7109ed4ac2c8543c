/*
 * Exercises the image registry, where a name leads to an id and an id to a snapshot of pixels with
 * a version and a content id. The registry outlives each test, so the cases use their own names
 * and compare with counts or generations read beforehand, not with fixed totals. Id 0 is the
 * built-in white picture and doubles as the result for a failed add or find.
 */
#include <gtest/gtest.h>

#include "platform/draw/images.h"

namespace platform {
namespace {

std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = a;
    return px;
}

TEST(Images, IdZeroIsPlainWhite) {
    const auto white = GetImage(0);
    ASSERT_TRUE(white);
    EXPECT_EQ(white->width, 1);
    EXPECT_EQ(white->rgba, (std::vector<uint8_t>{255, 255, 255, 255}));
    // A rejected add returns 0 too, so the next line checks that the pixels stayed white.
    EXPECT_EQ(AddImage("white", 1, 1, Solid(1, 1, 0, 0, 0)), 0u);
    EXPECT_EQ(GetImage(0)->rgba[0], 255);  // cannot be replaced
}

TEST(Images, AddFindAndReplaceByName) {
    const ImageId a = AddImage("test/a", 2, 3, Solid(2, 3, 10, 20, 30));
    const ImageId b = AddImage("test/b", 2, 3, Solid(2, 3, 10, 20, 30));
    ASSERT_NE(a, 0u);
    ASSERT_NE(a, b);
    EXPECT_EQ(FindImage("test/a"), a);
    EXPECT_EQ(FindImage("test/none"), 0u);
    // Held across the replacement below, so old and new state can be compared.
    const auto first = GetImage(a);
    EXPECT_EQ(first->name, "test/a");
    EXPECT_EQ(first->width, 2);
    EXPECT_EQ(first->height, 3);
    EXPECT_EQ(first->contentId, GetImage(b)->contentId);  // same pixels, same content id

    const uint64_t generation = ImageRegistryGeneration();
    EXPECT_EQ(AddImage("test/a", 2, 3, Solid(2, 3, 10, 20, 30)), a);  // identical: nothing changes
    EXPECT_EQ(ImageVersion(a), first->version);
    EXPECT_EQ(ImageRegistryGeneration(), generation);

    EXPECT_EQ(AddImage("test/a", 4, 1, Solid(4, 1, 99, 0, 0)), a);  // replaced: same id, new version
    EXPECT_GT(ImageVersion(a), first->version);
    EXPECT_GT(ImageRegistryGeneration(), generation);
    EXPECT_NE(GetImage(a)->contentId, first->contentId);
    EXPECT_EQ(GetImage(a)->width, 4);
    EXPECT_EQ(first->width, 2);  // an earlier snapshot stays intact

    EXPECT_TRUE(ReplaceImage(b, 1, 1, Solid(1, 1, 1, 2, 3)));
    EXPECT_EQ(GetImage(b)->rgba[2], 3);
    EXPECT_FALSE(ReplaceImage(0, 1, 1, Solid(1, 1, 1, 2, 3)));
    EXPECT_FALSE(ReplaceImage(1u << 30, 1, 1, Solid(1, 1, 1, 2, 3)));
}

TEST(Images, RejectsPixelsThatDoNotMatchTheSize) {
    const uint32_t count = ImageCount();
    // A 3 x 3 picture needs 36 bytes; this is one short.
    EXPECT_EQ(AddImage("test/bad", 3, 3, std::vector<uint8_t>(35)), 0u);
    EXPECT_EQ(AddImage("test/bad", 0, 3, {}), 0u);
    // -2 * -2 * 4 is 16, so the byte count matches and only a check on the sign can reject it.
    EXPECT_EQ(AddImage("test/bad", -2, -2, std::vector<uint8_t>(16)), 0u);
    EXPECT_EQ(ImageCount(), count);
    const ImageId ok = AddImage("test/ok", 1, 1, Solid(1, 1, 0, 0, 0));
    EXPECT_FALSE(ReplaceImage(ok, 2, 2, std::vector<uint8_t>(4)));
    EXPECT_EQ(GetImage(1u << 30), nullptr);
    EXPECT_EQ(ImageVersion(1u << 30), 0u);
}

TEST(Images, ContentIdSeesEveryPixelAndTheShape) {
    auto px = Solid(3, 5, 1, 2, 3);
    const uint64_t base = HashPixels(3, 5, px);
    // The same 60 bytes with the sides swapped.
    EXPECT_NE(HashPixels(5, 3, px), base);
    px.back() ^= 1;
    EXPECT_NE(HashPixels(3, 5, px), base);
    // Flipping the same bit again restores the base pixels, so the next check depends on the first
    // byte alone.
    px.back() ^= 1;
    px[0] ^= 0x80;
    EXPECT_NE(HashPixels(3, 5, px), base);
}

}  // namespace
}  // namespace platform
