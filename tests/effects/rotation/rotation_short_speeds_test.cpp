// "Diamond Twist", "Flip In Split", "Spin Thru", "Stair Flip" and the two
// "Turn In" effects at speeds that leave phases with 0, 1 or 2 frames: the
// clip ends with the letter alone at rest and the Stop in its last frame,
// no frame moves an instance twice, and the symbol stops on a keyframe that
// starts on that frame, the letter's layer lasting up to it. Speeds past
// what the formats hold fail the item's build before anything is written.
#include <functional>
#include <set>
#include <utility>

#include "../motion/letter_copies_support.h"
#include "effects/rotation/diamond_effect.h"
#include "effects/rotation/flip_in_split_effect.h"
#include "effects/rotation/spin_thru_effect.h"
#include "effects/rotation/stair_flip_effect.h"
#include "effects/rotation/turn_in_effects.h"
#include "swf/control_tags.h"

namespace {

using namespace copiestest;

const std::function<Maker(std::int32_t)> kShortFxs[] = {
    AtSpeed<DiamondEffect>,
    AtSpeed<FlipInSplitEffect>,
    AtSpeed<SpinThruEffect>,
    AtSpeed<StairFlipEffect>,
    AtSpeed<TurnInFromLeftEffect>,
    AtSpeed<TurnInFromRightEffect>,
};

// Where the keyframe carrying "stop();" starts; -1 for none.
int StopKeyStart(const FlaSymbol& symbol)
{
    for (const auto& layer : symbol.timeline->layers) {
        int frame = 0;
        for (const auto& key : layer->keyframes) {
            for (const auto& line : key->script->lines)
                if (line == L"stop();")
                    return frame;
            frame += key->duration + 1;
        }
    }
    return -1;
}

TEST(RotationShortSpeeds, EveryClipEndsWithTheLetterAloneAtRest)
{
    // 12 fps: 0, 83 and 167 ms give 0, 1 and 2 frames; "Stair Flip" at
    // 1 and 2 frames has no frames (H 0) and one frame (H 1) a half-flip,
    // and at 250 ms (F 3) one too.
    std::vector<std::pair<Maker, std::int32_t>> cases;
    for (const auto& at : kShortFxs)
        for (std::int32_t speed : {0, 83, 167})
            cases.emplace_back(at(speed), speed);
    cases.emplace_back(AtSpeed<StairFlipEffect>(250), 250);
    for (const auto& [make, speed] : cases) {
        auto fx = make();
        SCOPED_TRACE(fxtest::Narrow(fx->name) + " at " + std::to_string(speed) + " ms");
        SwfClip build(*fx);
        ASSERT_TRUE(build.ok);
        const int last = build.clip.frame_count() - 1;
        EXPECT_EQ(static_cast<std::uint32_t>(last), fx->UnitFrames());
        EXPECT_EQ(fxtest::StopFrame(build.clip), last);
        const std::uint16_t letter = LetterDepth(build.clip);
        ASSERT_NE(letter, 0);
        const auto shown = fxtest::ShownAt(build.clip, last);
        ASSERT_EQ(shown.size(), 1u) << "a copy is left";
        ASSERT_EQ(shown.count(letter), 1u);
        const fxtest::Shown& rest = shown.at(letter);
        EXPECT_EQ(rest.x, 0);
        EXPECT_EQ(rest.y, 0);
        EXPECT_EQ(rest.sx, 65536);
        EXPECT_EQ(rest.sy, 65536);
        EXPECT_EQ(rest.r0, 0);
        EXPECT_EQ(rest.r1, 0);
        EXPECT_EQ(rest.alpha, 256);
        // No frame moves one instance twice.
        int frame = 0;
        std::set<std::pair<int, int>> moved;
        for (const SwfTag* tag : build.clip.Tags()) {
            if (tag->TagCode() == 1)
                ++frame;
            else if (tag->TagCode() == 26) {
                const int depth = static_cast<const PlaceObject2Tag*>(tag)->depth;
                EXPECT_TRUE(moved.insert({frame, depth}).second) << "frame " << frame << " depth " << depth;
            }
        }

        auto again = make();
        FlaSymbolBuild symbol(*again);
        ASSERT_NE(symbol.symbol, nullptr);
        EXPECT_EQ(StopKeyStart(*symbol.symbol), last);
        const FlaLayer* letter_layer = nullptr;
        for (const auto& layer : symbol.symbol->timeline->layers) {
            int frames = 0;
            for (const auto& key : layer->keyframes)
                frames += key->duration + 1;
            EXPECT_LE(frames, last + 1) << fxtest::Narrow(layer->name);
            if (layer->name == L"Letter")
                letter_layer = layer.get();
        }
        ASSERT_NE(letter_layer, nullptr);
        int frames = 0;
        for (const auto& key : letter_layer->keyframes)
            frames += key->duration + 1;
        EXPECT_EQ(frames, last + 1);
        ASSERT_FALSE(letter_layer->keyframes.front()->instances.empty());
        EXPECT_EQ(letter_layer->keyframes.front()->instances.front()->name, L"ltr");
    }
}

TEST(RotationShortSpeeds, WithoutFramesThereAreNoCopies)
{
    // "Flip In Split" and "Spin Thru" at 0 ms: the letter alone, in both forms.
    for (const Maker& make : {AtSpeed<FlipInSplitEffect>(0), AtSpeed<SpinThruEffect>(0)}) {
        auto fx = make();
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        SwfClip build(*fx);
        ASSERT_TRUE(build.ok);
        for (const std::string& line : fxtest::DumpSprite(build.clip))
            EXPECT_EQ(line.find("split"), std::string::npos) << line;
        FlaSymbolBuild symbol(*fx);
        ASSERT_EQ(symbol.symbol->timeline->layers.size(), 1u);
        EXPECT_EQ(fxtest::DumpLayer(*symbol.symbol->timeline->layers[0]), Lines{"d0 | c40 'ltr' @0,0 {stop();}"});
    }
}

TEST(RotationShortSpeeds, StairFlipKeysOfFlipsWithoutFrames)
{
    // 250 ms: F 3, H 1: the keys of one frame less than H go (4 and 7).
    StairFlipEffect fx;
    fx.speed = 250;
    FlaSymbolBuild one(fx);
    EXPECT_EQ(Spans(*one.symbol->timeline->layers[0]), (std::vector<int>{3, 1, 1, 1, 1, 1}));
    // 83 ms: F 1, H 0: the drop goes straight to the place.
    fx.speed = 83;
    FlaSymbolBuild none(fx);
    EXPECT_EQ(fxtest::DumpLayer(*none.symbol->timeline->layers[0]),
        (Lines{"d0 tween kind6 | c40 'ltr' @1000,-2000 m-16383,16384,0,0 ct3:0", "d0 | c40 @0,0 {stop();}"}));
}

// A speed whose clip would pass 65535 frames fails the item's build before
// any sprite is written, in the movie and in the document alike.
TEST(RotationShortSpeeds, ASpeedPastTheFrameLimitFailsTheBuild)
{
    for (const auto& at : kShortFxs)
        for (std::int32_t speed : {2147483647, 5500000}) {
            auto fx = at(speed)();
            SCOPED_TRACE(fxtest::Narrow(fx->name) + " at " + std::to_string(speed));
            FontFixture fonts;
            Font font;
            font.SetSize(24);
            fxtest::ItemMovie movie;
            fx->SetOutFx(new text_fx);
            EXPECT_EQ(movie.Build(*fx, fxtest::ItemFacts(font, L"ab", 0, 0)), 0);
            EXPECT_FALSE(fx->build_error.empty());
            movie.writer.AddTag(std::make_unique<ShowFrameTag>());
            movie.writer.AddTag(std::make_unique<EndTag>());
            ASSERT_GT(movie.writer.End(), 0u);
            for (const auto& tag : fxtest::ReadMovieTags(movie.dir.path / "item.swf"))
                EXPECT_NE(tag->TagCode(), 39) << "a sprite was written";

            auto again = at(speed)();
            fxtest::ItemDocument document;
            again->SetOutFx(new text_fx);
            EXPECT_EQ(document.Build(*again, fxtest::ItemFacts(font, L"ab")), 0);
            EXPECT_FALSE(again->build_error.empty());
        }
}

} // namespace
