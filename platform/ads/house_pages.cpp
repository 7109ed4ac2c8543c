/*
 * Builds the object trees for the full-screen interstitial, the full-screen rewarded page and the
 * banner strip, and returns structs of handles to the parts a caller updates or listens to. Small
 * helpers add shapes, labels and buttons; the builders then place them by a fraction of the parent
 * plus an offset, with y growing downward. The two pages choose their proportions from the shape
 * of the reference size, while the strip multiplies point sizes by one scale. No click handler,
 * countdown text or progress is set here, so the caller must supply them through the handles.
 */
#include "platform/ads/house_pages.h"

#include <cmath>

#include "platform/ui/canvas.h"

namespace platform::ads {
namespace {

constexpr Color kNight = Color::Rgb(0x0f1530);
constexpr Color kPaper = Color::Rgb(0xfdfbf7);
constexpr Color kInk = Color::Rgb(0x1e2433);
constexpr Color kMuted = Color::Rgb(0x6b7385);
constexpr Color kGold = Color::Rgb(0xffc53d);
constexpr Color kWhite = Color::Rgb(0xffffff);
constexpr Color kLine = Color::Rgb(0xe3ddd2);
constexpr Color kShade{0.02f, 0.03f, 0.08f, 0.5f};

// Scales red, green and blue but leaves alpha alone, so an opaque colour stays opaque. Nothing is
// clamped, so the factor should lie between 0 and 1.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Adds a child holding a best-fit label whose smallest size is half the one asked for, so a title
// of 84 may go down to 42. The child gets no rectangle here: callers must follow up with Fill or
// Box on the label's object.
Label& Text(Object& parent, const std::string& name, const std::string& text, float size, Color color, bool bold,
            HAlign h = HAlign::Centre) {
    Object& o = parent.AddChild(name);
    TextStyle s;
    s.size = size;
    s.color = color;
    s.bold = bold;
    s.h = h;
    s.bestFit = true;
    s.minSize = size * 0.5f;
    return o.Add<Label>(text, s);
}

// Returns the picture so that callers can still make it a circle or give it a border.
Picture& Shape(Object& o, Color color, float radius = 0) {
    auto& p = o.Add<Picture>(color, radius);
    return p;
}

// Picture and button share one object, and the label sits on a child inset by 8. The caller has to
// place the returned button's object.
Button& TextButton(Object& parent, const std::string& name, const std::string& text, Color fill, Color ink,
                   float textSize, float radius) {
    Object& o = parent.AddChild(name);
    Shape(o, fill, radius);
    auto& b = o.Add<Button>();
    Label& l = Text(o, "Text", text, textSize, ink, true);
    l.GetObject().Fill(8);
    return b;
}

// A cross drawn with two strokes inside a square box of `size` reference pixels.
void Cross(Object& parent, float size, Color color, float width) {
    // Strokes run from 34% to 66% of the box, about 38 to 74 for a size of 112. The points are
    // distances and not fractions, so size must equal the side of the parent's box or the cross
    // lands off centre.
    const float a = size * 0.34f, b = size * 0.66f;
    Object& one = parent.AddChild("Stroke1");
    one.Fill();
    auto& p1 = one.Add<Polyline>();
    p1.points = {{a, a}, {b, b}};
    p1.width = width;
    p1.color = color;
    Object& two = parent.AddChild("Stroke2");
    two.Fill();
    auto& p2 = two.Add<Polyline>();
    p2.points = {{b, a}, {a, b}};
    p2.width = width;
    p2.color = color;
}

// A round button with a cross, at the top-right corner.
Button& CornerClose(Object& parent, const std::string& name, float size, float margin, float top, Color fill,
                    Color ink) {
    Object& o = parent.AddChild(name);
    // The offsets lead from the corner to the centre of the box: size 112, margin 40 and top 56
    // give -96 and 112, which leaves 40 free on the right and 56 above.
    o.Box(size, size, 1, 0, -(margin + size / 2), top + size / 2);
    auto& disc = Shape(o, fill);
    disc.circle = true;
    disc.borderWidth = 4;
    disc.borderColor = ink.WithAlpha(0.7f);
    auto& b = o.Add<Button>();
    Cross(o, size, ink, size * 0.08f);
    return b;
}

void AdBadge(Object& parent, float margin, float top) {
    Object& badge = parent.AddChild("AdBadge");
    badge.Box(230, 72, 0, 0, margin + 115, top + 36);
    Shape(badge, kGold, 36);
    Text(badge, "Text", house_text::kAdBadge, 34, kInk, true).GetObject().Fill(6);
}

// The promo's art: soft circles behind a rounded icon, the title and the tagline.
void PromoArt(Object& area, const HousePromo& promo, float iconSize, float iconY, float titleY, float taglineY,
              float textWidth) {
    Shape(area, promo.color);
    // Both glow circles are centred near corners of the area and reach well past its edges; the
    // clip keeps them from spilling over the rest of the page.
    area.Add<ClipArea>();
    Object& glow1 = area.AddChild("Glow1");
    glow1.Box(980, 980, 0.92f, 0.08f);
    Shape(glow1, kWhite.WithAlpha(0.09f)).circle = true;
    Object& glow2 = area.AddChild("Glow2");
    glow2.Box(640, 640, 0.06f, 0.9f);
    Shape(glow2, Darker(promo.color, 0.7f).WithAlpha(0.5f)).circle = true;

    Object& icon = area.AddChild("Icon");
    icon.Box(iconSize, iconSize, 0.5f, iconY);
    auto& face = Shape(icon, kWhite, iconSize * 0.22f);
    face.borderWidth = 10;
    face.borderColor = Darker(promo.color, 0.8f);
    Text(icon, "Mark", promo.mark, iconSize * 0.34f, promo.color, true).GetObject().Fill(iconSize * 0.1f);

    Label& title = Text(area, "Title", promo.title, 84, kWhite, true);
    title.GetObject().Box(textWidth, 130, 0.5f, titleY);
    Label& tagline = Text(area, "Tagline", promo.tagline, 44, kWhite.WithAlpha(0.92f), false);
    tagline.GetObject().Box(textWidth - 60, 130, 0.5f, taglineY);
}

struct Split {
    bool portrait;
    UiRect art, details;
};

// Divides a page into art and details: one above the other in portrait, side by side in landscape.
// Only the shared edge is set, and the other sides keep the defaults of UiRect. A share of 0.6 in
// portrait gives the art the top 60% and the details the lower 40%. A square reference counts as
// portrait.
Split SplitFor(Vec2 reference, float artShare) {
    Split s;
    s.portrait = reference.y >= reference.x;
    if (s.portrait) {
        s.art.anchorMax = {1, artShare};
        s.details.anchorMin = {0, artShare};
    } else {
        s.art.anchorMax = {artShare, 1};
        s.details.anchorMin = {artShare, 0};
    }
    return s;
}

}  // namespace

// Prints the number as given, with no rounding or lower limit, so the caller must turn its
// remaining time into whole seconds first.
std::string RewardCountdownText(int secondsLeft) { return "Phần thưởng sau " + std::to_string(secondsLeft) + " giây"; }

// Changes only colours and the hint; the words in the pill stay as they are and must be set
// separately. A part whose handle is empty is skipped.
void ShowRewardEarned(RewardedPage& page, bool earned) {
    if (page.timerPill) page.timerPill->color = earned ? kGold : kShade;
    if (page.timerText) page.timerText->style.color = earned ? kInk : kWhite;
    if (page.hint) page.hint->SetText(earned ? house_text::kRewardEarnedHint : house_text::kRewardHint);
}

InterstitialPage BuildInterstitialPage(Object& overlay, const HousePromo& promo, Vec2 reference) {
    InterstitialPage page;
    Object& root = overlay.AddChild("Interstitial");
    root.Fill();
    Shape(root, kNight);
    page.root = root;

    // This portrait test must stay the same as the one in SplitFor, or a page would be split with
    // the share meant for the other layout.
    const Split split = SplitFor(reference, reference.y >= reference.x ? 0.6f : 0.56f);
    Object& art = root.AddChild("Art");
    art.rect = split.art;
    PromoArt(art, promo, split.portrait ? 400 : 360, split.portrait ? 0.42f : 0.36f, split.portrait ? 0.72f : 0.68f,
             split.portrait ? 0.85f : 0.82f, 960);

    Object& details = root.AddChild("Details");
    details.rect = split.details;
    Shape(details, kPaper);
    Text(details, "Kicker", house_text::kKicker, 38, kMuted, false).GetObject().Box(900, 64, 0.5f,
                                                                                     split.portrait ? 0.13f : 0.26f);
    Text(details, "Rating", house_text::kRating, 46, Darker(kGold, 0.85f), true)
        .GetObject()
        .Box(900, 72, 0.5f, split.portrait ? 0.27f : 0.38f);
    Button& play = TextButton(details, "Play", house_text::kPlay, promo.color, kWhite, 58, 85);
    play.GetObject().Box(split.portrait ? 840 : 640, 170, 0.5f, split.portrait ? 0.56f : 0.58f);
    page.play = play;
    Text(details, "Footer", house_text::kFooter, 34, kMuted, false)
        .GetObject()
        .Box(900, 60, 0.5f, split.portrait ? 0.86f : 0.8f);

    AdBadge(root, 40, 56);
    Object& ring = root.AddChild("Countdown");
    // Same size and centre as the close button built below, so the button can take the ring's
    // place when the wait ends. Move both together.
    ring.Box(112, 112, 1, 0, -(40 + 56), 56 + 56);
    auto& disc = Shape(ring, kShade);
    disc.circle = true;
    disc.borderWidth = 5;
    disc.borderColor = kWhite.WithAlpha(0.8f);
    page.countdown = ring;
    Label& number = Text(ring, "Text", "", 50, kWhite, true);
    number.GetObject().Fill(10);
    page.countdownText = number;

    Button& close = CornerClose(root, "CloseButton", 112, 40, 56, kShade, kWhite);
    // The page starts with the ring visible and the close button hidden; the caller swaps them.
    close.GetObject().Hide();
    page.close = close;
    return page;
}

RewardedPage BuildRewardedPage(Object& overlay, const HousePromo& promo, const Reward& reward, Vec2 reference) {
    RewardedPage page;
    Object& root = overlay.AddChild("Rewarded");
    root.Fill();
    Shape(root, kNight);
    page.root = root;

    const Split split = SplitFor(reference, reference.y >= reference.x ? 0.68f : 0.6f);
    Object& art = root.AddChild("Art");
    art.rect = split.art;
    PromoArt(art, promo, split.portrait ? 380 : 340, split.portrait ? 0.42f : 0.38f, split.portrait ? 0.68f : 0.68f,
             split.portrait ? 0.8f : 0.82f, 960);

    // The watched part of the ad, as a bar along the top edge.
    Object& track = root.AddChild("Progress");
    // Both anchors lie on the top edge, so the bar's height comes only from the offset of 14.
    track.rect.anchorMin = {0, 0};
    track.rect.anchorMax = {1, 0};
    track.rect.offsetMax = {0, 14};
    Shape(track, kWhite.WithAlpha(0.25f));
    Object& fill = track.AddChild("Fill");
    // A right anchor of 0 starts the bar empty; raising its x to 0.5 fills half of the track and 1
    // fills it all.
    fill.rect.anchorMax = {0, 1};
    Shape(fill, kGold);
    page.progressFill = fill;

    Object& details = root.AddChild("Details");
    details.rect = split.details;
    Shape(details, kPaper);
    Label& hint = Text(details, "Hint", house_text::kRewardHint, 38, kMuted, false);
    hint.GetObject().Box(900, 100, 0.5f, split.portrait ? 0.17f : 0.26f);
    page.hint = hint;
    Object& chip = details.AddChild("Reward");
    chip.Box(520, 96, 0.5f, split.portrait ? 0.4f : 0.42f);
    Shape(chip, kGold, 48);
    // Rounds only the text on the chip, with halves going away from zero: 1 shows as "+1" and 2.5
    // as "+3". The reward itself is not changed.
    std::string amount = std::to_string(static_cast<long long>(std::llround(reward.amount)));
    Text(chip, "Text", "+" + amount + " " + reward.type, 44, kInk, true).GetObject().Fill(8);
    Button& play = TextButton(details, "Play", house_text::kPlay, promo.color, kWhite, 58, 80);
    play.GetObject().Box(split.portrait ? 840 : 600, 160, 0.5f, split.portrait ? 0.72f : 0.64f);
    page.play = play;

    AdBadge(root, 40, 60);
    Object& pill = root.AddChild("Timer");
    // Keeps the pill clear of the corner button: margin 40, button 112, gap 24 and half the pill's
    // width, 300, put its centre 476 from the right edge. The vertical offset of 116 matches the
    // button's centre.
    pill.Box(600, 84, 1, 0, -(40 + 112 + 24 + 300), 60 + 56);
    page.timerPill = Shape(pill, kShade, 42);
    Label& timer = Text(pill, "Text", "", 36, kWhite, true);
    timer.GetObject().Fill(10);
    page.timerText = timer;

    page.skip = CornerClose(root, "SkipButton", 112, 40, 60, kShade, kWhite.WithAlpha(0.75f));
    // Shares its place with the skip button, which starts visible while this one starts hidden.
    // When the caller reveals this one it should hide the other.
    Button& close = CornerClose(root, "CloseButton", 112, 40, 60, kWhite, kInk);
    close.GetObject().Hide();
    page.close = close;

    Object& confirm = root.AddChild("Confirm");
    confirm.Fill();
    // The dimming layer covers the whole page behind the question, and it is hidden as one with
    // its panel and buttons.
    Shape(confirm, Color{0, 0, 0, 0.62f});
    Object& panel = confirm.AddChild("Panel");
    panel.Box(900, 600, 0.5f, 0.5f);
    auto& card = Shape(panel, kPaper, 40);
    card.borderWidth = 3;
    card.borderColor = kLine;
    Text(panel, "Title", house_text::kConfirmTitle, 58, kInk, true).GetObject().Box(800, 100, 0.5f, 0.2f);
    Text(panel, "Message", house_text::kConfirmBody, 42, kMuted, false).GetObject().Box(780, 180, 0.5f, 0.46f);
    Button& keep = TextButton(panel, "KeepWatching", house_text::kKeepWatching, promo.color, kWhite, 46, 30);
    // With a width of 380 and centres 200 to either side of the middle, the two buttons leave a
    // gap of 20 between them.
    keep.GetObject().Box(380, 130, 0.5f, 0.8f, -200);
    Button& leave = TextButton(panel, "Leave", house_text::kLeave, Color::Rgb(0xd9dde6), kInk, 46, 30);
    leave.GetObject().Box(380, 130, 0.5f, 0.8f, 200);
    confirm.Hide();
    page.confirm = confirm;
    page.keepWatching = keep;
    page.leave = leave;
    return page;
}

BannerStrip BuildBannerStrip(Object& overlay, const HousePromo& promo, BannerSize size, BannerPlace place,
                             float s) {
    BannerStrip strip;
    // A strip of 320 by 50 points at a scale of 3 becomes 960 by 150. The half-height offset below
    // puts its outer edge right on the screen edge.
    const float w = static_cast<float>(size.width) * s, h = static_cast<float>(size.height) * s;
    Object& root = overlay.AddChild("Banner");
    if (place == BannerPlace::Bottom)
        root.Box(w, h, 0.5f, 1, 0, -h / 2);
    else
        root.Box(w, h, 0.5f, 0, 0, h / 2);
    auto& back = Shape(root, kWhite);
    back.borderWidth = 0.6f * s;
    back.borderColor = kLine;
    strip.root = root;
    // The whole strip is a button as well, with the smaller play button inside it, so the caller
    // gets a handle for each.
    strip.body = root.Add<Button>();

    // Points: the icon on the left, the title row (badge and name) over two lines of tagline,
    // the button on the right.
    Object& icon = root.AddChild("Icon");
    icon.Box(38 * s, 38 * s, 0, 0.5f, 6 * s + 19 * s);
    Shape(icon, promo.color, 8 * s);
    Text(icon, "Mark", promo.mark, 15 * s, kWhite, true).GetObject().Fill(3 * s);

    // Text starts 8 points after the icon, which ends at 6 + 38 = 44, and runs to 52 + 192 = 244.
    // On a strip 320 points wide the play button begins at 252. These widths do not follow the
    // size argument, so a narrower strip would make text and button meet.
    const float textX = 52 * s;
    const float textW = 192 * s;
    Object& badge = root.AddChild("AdBadge");
    badge.Box(18 * s, 11 * s, 0, 0, textX + 9 * s, 12.5f * s);
    Shape(badge, kGold, 2 * s);
    Text(badge, "Text", house_text::kBannerBadge, 8 * s, kInk, true).GetObject().Fill(1 * s);
    Label& title = Text(root, "Title", promo.title, 15 * s, kInk, true, HAlign::Left);
    title.style.wrap = false;
    // The title gives up 22 points to the badge: 18 for its width and 4 as a gap. That leaves 170,
    // centred at 52 + 22 + 85 = 159 points.
    title.GetObject().Box(textW - 22 * s, 18 * s, 0, 0, textX + 22 * s + (textW - 22 * s) / 2, 12.5f * s);
    Label& tagline = Text(root, "Tagline", promo.tagline, 10 * s, kMuted, false, HAlign::Left);
    tagline.style.v = VAlign::Top;
    // Replaces the usual lower limit of half the size, which would be 5 points here.
    tagline.style.minSize = 8 * s;
    tagline.style.lineSpacing = 0.95f;
    tagline.GetObject().Box(textW, 24 * s, 0, 0, textX + textW / 2, 22 * s + 12 * s);

    Button& play = TextButton(root, "Play", house_text::kBannerPlay, promo.color, kWhite, 14 * s, 14 * s);
    play.GetObject().Box(62 * s, 28 * s, 1, 0.5f, -(6 * s + 31 * s));
    strip.play = play;
    return strip;
}

}  // namespace platform::ads
