/*
 * Round-trips pixels through the PNG encoder and decoder, in memory and through a file, then feeds
 * both sides bad input. Failures show as an empty result or false, with the reason in the optional
 * error string.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/draw/png.h"

namespace platform {
namespace {

TEST(Png, EncodesAndDecodesTheSamePixels) {
    const int w = 7, h = 5;
    std::vector<uint8_t> px(static_cast<size_t>(w * h) * 4);
    // The bytes wrap modulo 256, and as 37 is odd no value repeats within the 140 bytes, so
    // swapped channels or rows would show.
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 37 + 11);
    const std::vector<uint8_t> file = EncodePng(w, h, px);
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(file[1], 'P');
    const PixelImage back = DecodePng(file);
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.rgba, px);

    const std::string path = ::testing::TempDir() + "kiv_png_test.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, w, h, px, &error)) << error;
    EXPECT_EQ(ReadPng(path).rgba, px);
    std::remove(path.c_str());
}

TEST(Png, BadInputGivesErrorsNotCrashes) {
    EXPECT_TRUE(EncodePng(2, 2, std::vector<uint8_t>(3)).empty());
    EXPECT_TRUE(EncodePng(0, 0, {}).empty());
    std::string error;
    EXPECT_TRUE(DecodePng({1, 2, 3, 4, 5}, &error).empty());
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(DecodePng({}, &error).empty());
    EXPECT_TRUE(ReadPng("/nonexistent/x.png", &error).empty());
    EXPECT_FALSE(WritePng("/nonexistent/dir/x.png", 1, 1, {0, 0, 0, 0}, &error));
    // A PNG cut short.
    std::vector<uint8_t> file = EncodePng(4, 4, std::vector<uint8_t>(64, 200));
    // Half the file still has a valid signature, so the decoder must notice the missing data later
    // on.
    file.resize(file.size() / 2);
    EXPECT_TRUE(DecodePng(file, &error).empty());
}

}  // namespace
}  // namespace platform
