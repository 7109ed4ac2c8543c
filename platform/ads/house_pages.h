#pragma once
// The pages the house-ads service draws over every scene: the interstitial page, the rewarded
// page with its countdown, and the banner strip. Builders make the object trees; the service
// keeps the handles and updates them each frame.
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/core/object.h"
#include "platform/ui/widgets.h"

namespace platform::ads {

// One game the house ads promote.
struct HousePromo {
    std::string title;
    std::string tagline;
    std::string mark;  // a few characters drawn on the game's icon
    Color color = Color::Rgb(0x4f7cff);
};

// Wording of the pages.
namespace house_text {
inline constexpr const char* kAdBadge = "Quảng cáo";
inline constexpr const char* kBannerBadge = "QC";
inline constexpr const char* kPlay = "Chơi ngay";
inline constexpr const char* kBannerPlay = "Chơi";
inline constexpr const char* kKicker = "Trò chơi rèn luyện trí não";
inline constexpr const char* kRating = "★★★★★  4,8";
inline constexpr const char* kFooter = "Miễn phí · Không cần mạng";
inline constexpr const char* kRewardDone = "Đã nhận phần thưởng";
inline constexpr const char* kRewardHint = "Xem hết quảng cáo để nhận phần thưởng";
inline constexpr const char* kRewardEarnedHint = "Phần thưởng đã là của bạn. Đóng quảng cáo để tiếp tục.";
inline constexpr const char* kConfirmTitle = "Đóng quảng cáo?";
inline constexpr const char* kConfirmBody = "Nếu đóng bây giờ, bạn sẽ không nhận được phần thưởng.";
inline constexpr const char* kKeepWatching = "Xem tiếp";
inline constexpr const char* kLeave = "Đóng";
}  // namespace house_text

// "Phần thưởng sau 15 giây" for 15 seconds left.
std::string RewardCountdownText(int secondsLeft);

struct InterstitialPage {
    Ref<Object> root;
    Ref<Object> countdown;  // the ring that counts down to the close button
    Ref<Label> countdownText;
    Ref<Button> close;      // hidden until the wait is over
    Ref<Button> play;
};

struct RewardedPage {
    Ref<Object> root;
    Ref<Object> progressFill;  // its right anchor follows the watched fraction
    Ref<Picture> timerPill;
    Ref<Label> timerText;
    Ref<Label> hint;
    Ref<Button> skip;          // closes early (after a question)
    Ref<Button> close;         // appears once the reward is granted
    Ref<Object> confirm;       // the question: keep watching or leave
    Ref<Button> keepWatching;
    Ref<Button> leave;
    Ref<Button> play;
};

struct BannerStrip {
    Ref<Object> root;
    Ref<Button> play;
    Ref<Button> body;
};

// `reference` is the overlay canvas's reference size (portrait or landscape).
InterstitialPage BuildInterstitialPage(Object& overlay, const HousePromo& promo, Vec2 reference);
RewardedPage BuildRewardedPage(Object& overlay, const HousePromo& promo, const Reward& reward, Vec2 reference);
// Switches the rewarded page's top pill and hint to the earned look (or back).
void ShowRewardEarned(RewardedPage& page, bool earned);
// The strip is size points scaled by pointScale reference pixels a point.
BannerStrip BuildBannerStrip(Object& overlay, const HousePromo& promo, BannerSize size, BannerPlace place,
                             float pointScale);

}  // namespace platform::ads
