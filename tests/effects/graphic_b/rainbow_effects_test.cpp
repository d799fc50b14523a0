// "Rainbow" and "Rainbow Random" (12 fps): every frame's solid colour in
// the movie, the sections of the random one with their Stops and the jump
// into them, and the tinted keyframes of the documents.
#include <string>
#include <vector>

#include "../bounce/bounce_test_support.h"
#include "effects/graphic_b/rainbow_effects.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_values.h"

namespace {

using namespace bouncetest;
using V = std::vector<std::string>;

// What a frame's move paints: "r,g,b" add terms over multipliers 0, "bare"
// for a move that changes nothing, "-" where the frame has no move.
std::string PaintIn(const DefineSpriteTag& clip, int at)
{
    int frame = 0;
    for (const SwfTag* tag : clip.Tags()) {
        if (tag->TagCode() == 1 && ++frame > at)
            break;
        if (frame != at || tag->TagCode() != 26)
            continue;
        const auto* place = static_cast<const PlaceObject2Tag*>(tag);
        if (place->matrix)
            return "matrix";
        const SwfCxformWithAlpha* cx = place->cxformWithAlpha.get();
        if (!cx)
            return place->move ? "bare" : "placed";
        if (cx->redMult != 0 || cx->greenMult != 0 || cx->blueMult != 0 || cx->alphaMult != 256)
            return "not solid";
        return std::to_string(cx->redAdd) + "," + std::to_string(cx->greenAdd) + "," + std::to_string(cx->blueAdd);
    }
    return "-";
}

std::vector<int> StopFrames(const DefineSpriteTag& clip)
{
    std::vector<int> stops;
    int frame = 0;
    for (const SwfTag* tag : clip.Tags()) {
        if (tag->TagCode() == 1)
            ++frame;
        if (tag->TagCode() == 12)
            for (const auto& a : static_cast<const DoActionTag*>(tag)->Actions())
                if (a->ActionCode() == 0x07)
                    stops.push_back(frame);
    }
    return stops;
}

template <class E> std::unique_ptr<E> At(std::int32_t speed, std::uint32_t colour = 0)
{
    auto fx = std::make_unique<E>();
    fx->speed = speed;
    fx->build_item.colour = colour;
    return fx;
}

TEST(RainbowEffects, TimingAndFrames)
{
    const struct {
        std::unique_ptr<ClipTrackEffect> fx;
        std::uint32_t unit_frames, unit_ms;
        std::uint16_t frames;
        std::vector<int> stops;
    } cases[] = {
        {At<RainbowEffect>(1000), 60, 5000, 61, {60}},
        {At<RainbowEffect>(0), 0, 0, 1, {0}},
        // Six sections of U + 1 frames, each stopping on its last.
        {At<RainbowRandomEffect>(1000), 12, 1000, 78, {12, 25, 38, 51, 64, 77}},
        {At<RainbowRandomEffect>(1083), 13, 1083, 84, {13, 27, 41, 55, 69, 83}},
        {At<RainbowRandomEffect>(0), 0, 0, 6, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fxtest::Narrow(c.fx->name) + " at " + std::to_string(static_cast<SpeedClipEffect&>(*c.fx).speed));
        SwfBuild build(*c.fx, 12, 24);
        EXPECT_EQ(c.fx->UnitFrames(), c.unit_frames);
        EXPECT_EQ(c.fx->UnitMs(), c.unit_ms);
        EXPECT_EQ(build.clip->frame_count(), c.frames);
        EXPECT_EQ(StopFrames(*build.clip), c.stops);
        // The letter clip itself first: no matrix, no colour.
        EXPECT_EQ(fxtest::FrameLines(fxtest::DumpSprite(*build.clip), 0).front(), "place d1 c40 'ltr'");
    }
}

TEST(RainbowEffects, RainbowBlendsEveryFrame)
{
    // A black item: the red component runs 21.25 a frame to 255 (21, 42,
    // 63, 85, 106, 127, 148, 170, 191, 212, 233, 255), each byte c added as
    // c / 255 × 256 + 0.5; then red to yellow, ..., blue back to black.
    auto fx = At<RainbowEffect>(1000);
    SwfBuild build(*fx, 12, 24);
    const V reds = {"21,0,0", "42,0,0", "63,0,0", "85,0,0", "106,0,0", "127,0,0", "149,0,0", "171,0,0", "192,0,0",
        "213,0,0", "234,0,0", "256,0,0"};
    for (int frame = 1; frame <= 12; ++frame)
        EXPECT_EQ(PaintIn(*build.clip, frame), reds[frame - 1]) << frame;
    EXPECT_EQ(PaintIn(*build.clip, 18), "256,127,0"); // 127.5 green, truncated
    EXPECT_EQ(PaintIn(*build.clip, 24), "256,256,0");
    EXPECT_EQ(PaintIn(*build.clip, 36), "0,256,0");
    EXPECT_EQ(PaintIn(*build.clip, 48), "0,0,256");
    EXPECT_EQ(PaintIn(*build.clip, 60), "0,0,0");
}

TEST(RainbowEffects, AnItemInATableColourStaysInItDuringThatBlend)
{
    // Red items: the first blend has nothing to change; the last one comes
    // back to red.
    auto fx = At<RainbowEffect>(1000, 0x0000FF);
    SwfBuild build(*fx, 12, 24);
    for (int frame = 1; frame <= 12; ++frame)
        EXPECT_EQ(PaintIn(*build.clip, frame), "256,0,0") << frame;
    EXPECT_EQ(PaintIn(*build.clip, 60), "256,0,0");
}

TEST(RainbowEffects, RainbowRandomBlendsOutAndBackInEachSection)
{
    // U 12: out in 6 frames, back in 6; a bare move opens each section.
    auto fx = At<RainbowRandomEffect>(1000, 0x336699);
    SwfBuild build(*fx, 12, 24);
    const V peaks = {"256,0,0", "0,256,0", "0,0,256", "256,256,0", "256,0,256", "0,256,256"};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const int first = 13 * k;
        EXPECT_EQ(PaintIn(*build.clip, first), k == 0 ? "placed" : "bare");
        EXPECT_EQ(PaintIn(*build.clip, first + 6), peaks[k]);
        // Back to the item's colour: 0x99, 0x66, 0x33.
        EXPECT_EQ(PaintIn(*build.clip, first + 12), "154,102,51");
    }
    // Frame 0, after the placement: random(6) × 13 + 1 as a frame number,
    // played: Push 6, RandomNumber, Push 13, Multiply, Push 1, Add2,
    // GotoFrame2 with the play flag.
    std::vector<std::uint8_t> jump;
    int frame = 0;
    for (const SwfTag* tag : build.clip->Tags()) {
        if (tag->TagCode() == 1 && ++frame > 0)
            break;
        if (tag->TagCode() == 12)
            jump = fxtest::ActionBytes(*static_cast<const DoActionTag*>(tag));
    }
    const std::vector<std::uint8_t> want = {0x96, 0x05, 0x00, 0x07, 6, 0, 0, 0, 0x30, 0x96, 0x05, 0x00, 0x07, 13, 0, 0,
        0, 0x0C, 0x96, 0x05, 0x00, 0x07, 1, 0, 0, 0, 0x47, 0x9F, 0x01, 0x00, 0x01};
    EXPECT_EQ(jump, want);
}

TEST(RainbowEffects, RainbowRandomWithOneFrameShowsTheItemsColour)
{
    // No frame to go out in: the section's one frame after its opening
    // move is the item's own colour, not a step past it.
    auto fx = At<RainbowRandomEffect>(83, 0x336699);
    SwfBuild build(*fx, 12, 24);
    EXPECT_EQ(build.clip->frame_count(), 12);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(PaintIn(*build.clip, 2 * k + 1), "154,102,51") << k;
}

TEST(RainbowEffects, ASpeedPastTheFrameLimitFailsTheClip)
{
    // 1100000 ms: five blends of 13200 frames; 5500000 ms: six sections of
    // 66001.
    std::vector<std::unique_ptr<ClipTrackEffect>> effects;
    effects.push_back(At<RainbowEffect>(2147483647));
    effects.push_back(At<RainbowEffect>(1100000));
    effects.push_back(At<RainbowRandomEffect>(2147483647));
    effects.push_back(At<RainbowRandomEffect>(5500000));
    for (const auto& fx : effects) {
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        auto writer = RateOnlyWriter(12);
        Font font;
        font.SetSize(24);
        DefineSpriteTag clip;
        EXPECT_FALSE(fxtest::BuildClipSwf(*fx, *writer, font, kLetterClip, clip));
    }
}

// Each keyframe's span, tween flag and kind, name, tint ("-" for none) and
// script.
V Keys(const FlaLayer& layer)
{
    V lines;
    for (const auto& k : layer.keyframes) {
        std::string line = "d" + std::to_string(k->duration) + (k->tween_option ? " tween" : "");
        if (k->tween_kind != FlaKeyframe::kDefaultTweenKind)
            line += " kind" + std::to_string(k->tween_kind);
        for (const auto& i : k->instances) {
            line += " | c" + std::to_string(i->symbol_id);
            if (!i->name.empty())
                line += " '" + fxtest::Narrow(i->name) + "'";
            const FlaColorTransform* t = i->color_transform.get();
            if (i->color_transform_kind == 0)
                line += " -";
            else
                line += " ct" + std::to_string(i->color_transform_kind) + ":" + std::to_string(t->red_add) + ","
                    + std::to_string(t->green_add) + "," + std::to_string(t->blue_add);
        }
        for (const auto& script : k->script->lines)
            line += " {" + fxtest::Narrow(script) + "}";
        lines.push_back(line);
    }
    return lines;
}

TEST(RainbowEffects, TheSymbolsHoldOneTintedKeyframePerColour)
{
    auto rainbow = At<RainbowEffect>(1000, 0x336699);
    FlaBuild first(*rainbow, 12, 24);
    ASSERT_NE(first.symbol, nullptr);
    EXPECT_EQ(first.symbol->name, L"Rainbow_FX3");
    ASSERT_EQ(first.symbol->timeline->layers.size(), 1u);
    EXPECT_EQ(first.symbol->timeline->layers[0]->name, L"Letter");
    EXPECT_EQ(Keys(*first.symbol->timeline->layers[0]),
        (V{"d11 tween | c40 'ltr' -", "d11 tween | c40 ct3:256,0,0", "d11 tween | c40 ct3:256,256,0",
            "d11 tween | c40 ct3:0,256,0", "d11 tween | c40 ct3:0,0,256", "d0 | c40 - {stop();}"}));

    // Six sections of a named start, a tinted middle and a stopping frame;
    // a second layer of the document's own name jumps into one of them.
    auto random = At<RainbowRandomEffect>(1000);
    FlaBuild second(*random, 12, 24);
    ASSERT_NE(second.symbol, nullptr);
    EXPECT_EQ(second.symbol->name, L"RainbowRandom_FX3");
    const auto& layers = second.symbol->timeline->layers;
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->name, L"Letter");
    V want;
    for (const char* tint : {"256,0,0", "0,256,0", "0,0,256", "256,256,0", "256,0,256", "0,256,256"}) {
        want.push_back("d5 tween | c40 'ltr' -");
        want.push_back(std::string("d5 tween | c40 ct3:") + tint);
        want.push_back("d0 | c40 - {stop();}");
    }
    EXPECT_EQ(Keys(*layers[0]), want);
    EXPECT_EQ(layers[1]->name, L"Layer 2");
    EXPECT_EQ(Keys(*layers[1]), V{"d0 {gotoAndPlay((random(6)*13)+1);}"});
}

} // namespace
