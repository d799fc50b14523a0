// The rotation effects that show the letter more than once: "Diamond
// Twist" (a half-transparent copy stands still), "Flip In Split" (two
// copies split off) and "Spin Thru" (a copy spins out behind). Their clips
// and symbols at the worked examples (12 fps), the order of the tags in the
// frames that place, copy, take away and stop, and the copy actions read
// by the independent decoder.
#include "../motion/letter_copies_support.h"
#include "effects/rotation/diamond_effect.h"
#include "effects/rotation/flip_in_split_effect.h"
#include "effects/rotation/spin_thru_effect.h"

namespace {

using namespace copiestest;
using fxtest::Shown;

std::string CopyLetter(const std::string& name)
{
    return "do [Push \"" + name + ":dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]";
}

// The depths a frame's tags name, in order.
std::vector<std::string> Depths(const Lines& lines)
{
    std::vector<std::string> depths;
    for (const std::string& line : lines)
        if (line.rfind("move d", 0) == 0 || line.rfind("place d", 0) == 0)
            depths.push_back(line.substr(line.find(" d") + 1, 2));
    return depths;
}

// 24 points: the corners lie 480 twips from the letter's place; each leg
// takes 12 frames.
TEST(RotationCopies, DiamondTwistRunsRoundWhileItsCopyStands)
{
    DiamondEffect fx;
    SwfClip build(fx);
    ASSERT_TRUE(build.ok);
    EXPECT_EQ(fx.UnitFrames(), 61u);
    EXPECT_EQ(fx.UnitMs(), 5000u);
    EXPECT_EQ(build.clip.frame_count(), 62);
    // The letter at the top corner, the copy's letter, the copy.
    EXPECT_EQ(build.Frame(0),
        (Lines{"place d1 c40 'ltr' t0,-480", CopyLetter("shadowltr"), "place d2 c40 'shadowltr' a128"}));
    // Mirrored at the right corner: −1.0 × 65536 + 0.5 truncates to −65535;
    // the sine of the half turn is near nothing but the turn terms stand.
    EXPECT_EQ(build.Frame(12), Lines{"move d1 t480,0 s-65535,65536 r0,0"});
    EXPECT_EQ(build.Frame(24), Lines{"move d1 t0,480 s-65535,-65535 r0,0"});
    EXPECT_EQ(build.Frame(36), Lines{"move d1 t-480,0 s65536,-65535 r0,0"});
    // The drop: a plain translation, 40 twips a frame.
    EXPECT_EQ(build.Frame(49), Lines{"move d1 t0,-440"});
    EXPECT_EQ(build.Frame(60), Lines{"move d1 t0,0"});
    // The Stop, then the copy goes.
    EXPECT_EQ(build.Frame(61), (Lines{"do [Stop]", "remove d2"}));
    EXPECT_EQ(build.LastFrame(), 61);
    // The copy never moves and stays half transparent until it goes.
    for (const std::string& line : fxtest::DumpSprite(build.clip))
        if (line.find(" d2") != std::string::npos)
            EXPECT_TRUE(line == "0: place d2 c40 'shadowltr' a128" || line == "61: remove d2") << line;
    const Shown copy = At(build, 60, 2);
    EXPECT_EQ(copy.x, 0);
    EXPECT_EQ(copy.y, 0);
    EXPECT_EQ(copy.alpha, 128);
    // It shows from the first frame: the placements of the item set its
    // letter along with the letter's.
    EXPECT_EQ(fx.Tracks(FxForm::kSwf).FirstFrameCopies(), std::vector<std::wstring>{L"shadowltr"});
}

// The copy shows from the clip's first frame, before its own action has
// run: the item's placement sets its letter along with the letter's.
TEST(RotationCopies, DiamondTwistPlacementsSetTheCopysLetterToo)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    DiamondEffect fx;
    fx.SetOutFx(new text_fx);
    fxtest::ItemMovie movie;
    const std::uint16_t item = movie.Build(fx, fxtest::ItemFacts(font, L"ab", 1000, 0));
    ASSERT_NE(item, 0) << fxtest::Narrow(fx.build_error);
    const Lines lines = movie.Finish(item);
    EXPECT_TRUE(Has(lines,
        "2: do [Push \"ltr_1/ltr:dummyletter\", \"b\"] [SetVariable] [Push \"ltr_1/shadowltr:dummyletter\", \"b\"] "
        "[SetVariable]"));

    DiamondEffect fla;
    fla.SetOutFx(new text_fx);
    fxtest::ItemDocument document;
    const std::uint16_t symbol = document.Build(fla, fxtest::ItemFacts(font, L"ab"));
    ASSERT_NE(symbol, 0) << fxtest::Narrow(fla.build_error);
    const FlaSymbol* built = fxtest::FindSymbol(document.document, symbol);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->timeline->layers.at(1)->keyframes.at(1)->script->lines,
        (std::vector<std::wstring>{L"ltr_1.ltr.dummyletter = \"b\";", L"ltr_1.shadowltr.dummyletter = \"b\";"}));
}

TEST(RotationCopies, DiamondTwistSymbol)
{
    DiamondEffect fx;
    FlaSymbolBuild build(fx);
    EXPECT_EQ(build.symbol->name, L"Diamond_FX3");
    EXPECT_EQ(fx.effect_clip_id, build.symbol->Id());
    EXPECT_EQ(build.LayerNames(), (std::vector<std::wstring>{L"Letter", L"Layer 2"}));
    const auto& layers = build.symbol->timeline->layers;
    EXPECT_EQ(fxtest::DumpLayer(*layers[0]),
        (Lines{"d11 tween | c40 'ltr' @0,-480", "d11 tween | c40 @480,0 m-65535,65536,0,0",
            "d11 tween | c40 @0,480 m-65535,-65535,0,0", "d11 tween | c40 @-480,0 m65536,-65535,0,0",
            "d11 tween | c40 @0,-480", "d0 | c40 @0,0", "d0 | c40 @0,0 {stop();}"}));
    // The copy's layer ends a frame before the letter's.
    EXPECT_EQ(fxtest::DumpLayer(*layers[1]),
        Lines{"d60 | c40 'shadowltr' @0,0 ct3:128 {shadowltr.dummyletter = ltr.dummyletter;}"});
}

// 12 points: h 240, P −360, Q 360; 2000 ms: F 24, F1 = F2 = 12.
TEST(RotationCopies, FlipInSplitSplitsTwoNamedCopiesOff)
{
    FlipInSplitEffect fx;
    SwfClip build(fx, 12, 12);
    ASSERT_TRUE(build.ok);
    EXPECT_EQ(fx.UnitFrames(), 24u);
    EXPECT_EQ(fx.UnitMs(), 2000u);
    EXPECT_EQ(build.clip.frame_count(), 25);
    // cos 1° and sin 1° as 16.16 terms: 65526, 1144 and −1143 (one nearer zero).
    EXPECT_EQ(build.Frame(0), Lines{"place d1 c40 'ltr' t-360,360 s65526,65526 r1144,-1143 a0"});
    // The letter lands; each copy comes with its letter.
    EXPECT_EQ(build.Frame(12),
        (Lines{"move d1 t0,0 s65536,65536 r0,0 a256", "place d2 c40 'split1ltr' a205", CopyLetter("split1ltr"),
            "place d3 c40 'split2ltr' a205", CopyLetter("split2ltr")}));
    for (int frame = 13; frame <= 23; ++frame)
        EXPECT_EQ(Depths(build.Frame(frame)), (std::vector<std::string>{"d2", "d3"})) << frame;
    EXPECT_EQ(build.Frame(24), (Lines{"remove d2", "remove d3", "do [Stop]"}));
    // Up and right, four times as large; up and left, half as large. The
    // running position grows by a fraction each frame and is truncated
    // toward zero, so eleven steps of −240 / 11 may end a twip short.
    const Shown right = At(build, 23, 2), left = At(build, 23, 3);
    EXPECT_EQ(right.x, 360);
    EXPECT_EQ(right.y, -360);
    EXPECT_EQ(right.sx, 262144);
    EXPECT_EQ(right.alpha, 0);
    EXPECT_NEAR(left.x, -240, 1);
    EXPECT_NEAR(left.y, -240, 1);
    EXPECT_EQ(left.sx, 32768);
    EXPECT_EQ(left.alpha, 0);
    // Placed after the first frame, the copies take their letter themselves.
    EXPECT_TRUE(fx.Tracks(FxForm::kSwf).FirstFrameCopies().empty());

    // F 25: F1 12, F2 13; the copies move one frame longer.
    fx.speed = 2083;
    SwfClip odd(fx, 12, 12);
    EXPECT_EQ(fx.UnitFrames(), 25u);
    EXPECT_EQ(Depths(odd.Frame(12)), (std::vector<std::string>{"d1", "d2", "d3"}));
    EXPECT_EQ(Depths(odd.Frame(24)), (std::vector<std::string>{"d2", "d3"}));
    EXPECT_EQ(odd.Frame(25), (Lines{"remove d2", "remove d3", "do [Stop]"}));
}

TEST(RotationCopies, FlipInSplitSymbol)
{
    FlipInSplitEffect fx;
    FlaSymbolBuild build(fx, 12, 12);
    EXPECT_EQ(build.symbol->name, L"FlipInSplit_FX3");
    EXPECT_EQ(build.LayerNames(), (std::vector<std::wstring>{L"Letter", L"Layer 2", L"Layer 3"}));
    const auto& layers = build.symbol->timeline->layers;
    // The document turns the letter by one clockwise turn of its tween.
    EXPECT_EQ(
        fxtest::DumpLayer(*layers[0]), (Lines{"d11 tween kind6 rot1x1 | c40 'ltr' @-360,360 ct4:0", "d12 | c40 @0,0"}));
    EXPECT_EQ(fxtest::DumpLayer(*layers[1]),
        (Lines{"d11", "d10 tween kind2 | c40 'split1ltr' @0,0 ct4:205 {split1ltr.dummyletter = ltr.dummyletter;}",
            "d0 | c40 @360,-360 m262144,262144,0,0 ct4:0"}));
    EXPECT_EQ(fxtest::DumpLayer(*layers[2]),
        (Lines{"d11", "d10 tween kind2 | c40 'split2ltr' @0,0 ct4:205 {split2ltr.dummyletter = ltr.dummyletter;}",
            "d0 | c40 @-240,-240 m32768,32768,0,0 ct4:0", "d0 {stop();}"}));
}

// 1000 ms: f 12. The letter grows in at depth 2; its copy spins out behind
// it at depth 1.
TEST(RotationCopies, SpinThruSpinsACopyOutBehind)
{
    SpinThruEffect fx;
    SwfClip build(fx);
    ASSERT_TRUE(build.ok);
    EXPECT_EQ(fx.UnitFrames(), 24u);
    EXPECT_EQ(fx.UnitMs(), 2000u);
    EXPECT_EQ(build.clip.frame_count(), 25);
    // A tenth: 0.1 × 65536 + 0.5 = 6554.1.
    EXPECT_EQ(build.Frame(0), Lines{"place d2 c40 'ltr' t0,0 s6554,6554 a0"});
    for (int frame = 1; frame <= 11; ++frame)
        EXPECT_EQ(Depths(build.Frame(frame)), std::vector<std::string>{"d2"}) << frame;
    // The letter's last grow frame, the copy's letter, then the copy,
    // placed anew with neither matrix nor colour.
    const Lines arrive = build.Frame(12);
    ASSERT_EQ(arrive.size(), 3u);
    EXPECT_EQ(arrive[0].rfind("move d2 t0,0", 0), 0u) << arrive[0];
    EXPECT_NE(arrive[0].find("a256"), std::string::npos) << arrive[0];
    EXPECT_EQ(arrive[1], CopyLetter("splitltr"));
    EXPECT_EQ(arrive[2], "place d1 c40 'splitltr'");
    for (int frame = 13; frame <= 23; ++frame)
        EXPECT_EQ(Depths(build.Frame(frame)), std::vector<std::string>{"d1"}) << frame;
    EXPECT_EQ(build.Frame(24), (Lines{"remove d1", "do [Stop]"}));
    // The copy ends five times as large, turned 355°, transparent:
    // 5 cos 355° × 65536 ≈ 326432, 5 sin 355° × 65536 ≈ −28559.
    const Shown spun = At(build, 23, 1);
    EXPECT_NEAR(spun.sx, 326432, 2);
    EXPECT_NEAR(spun.sy, 326432, 2);
    EXPECT_NEAR(spun.r0, -28558, 2);
    EXPECT_NEAR(spun.r1, 28559, 2);
    EXPECT_EQ(spun.alpha, 0);
    const Shown letter = At(build, 23, 2);
    EXPECT_EQ(letter.sx, 65536);
    EXPECT_EQ(letter.alpha, 256);

    // The end scale as a float, widened: 0.5 and −2 build too.
    for (float scale : {0.5f, -2.0f}) {
        fx.end_scale = scale;
        SwfClip other(fx);
        ASSERT_TRUE(other.ok);
        EXPECT_EQ(At(other, 12, 1).sx, 65536);
        EXPECT_EQ(At(other, 23, 1).sx > 0, scale > 0) << scale;
    }
}

TEST(RotationCopies, SpinThruSymbol)
{
    SpinThruEffect fx;
    FlaSymbolBuild build(fx);
    EXPECT_EQ(build.symbol->name, L"SpinThru_FX3");
    EXPECT_EQ(build.LayerNames(), (std::vector<std::wstring>{L"Split", L"Letter"}));
    const auto& layers = build.symbol->timeline->layers;
    // The copy's tween turns once clockwise; its first key holds a colour
    // transform at alpha 1.0.
    EXPECT_EQ(fxtest::DumpLayer(*layers[0]),
        (Lines{"d11", "d10 tween kind6 rot1x1 | c40 'splitltr' @0,0 ct3:256 {splitltr.dummyletter = ltr.dummyletter;}",
            "d0 | c40 @0,0 m327680,327680,0,0 ct3:0", "d0 {stop();}"}));
    EXPECT_EQ(fxtest::DumpLayer(*layers[1]),
        (Lines{"d11 tween kind2 | c40 'ltr' @0,0 m6554,6554,0,0 ct3:0", "d12 | c40 @0,0"}));
}

// Every action of each clip decodes with the independent decoder as our
// reader reads it: one copy of the letter per copy, one Stop.
TEST(RotationCopies, EveryCopyActionDecodes)
{
    const struct {
        Maker make;
        std::size_t copies;
    } cases[] = {{Make<DiamondEffect>, 1}, {Make<FlipInSplitEffect>, 2}, {Make<SpinThruEffect>, 1}};
    for (const auto& c : cases) {
        auto fx = c.make();
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        SwfClip build(*fx);
        ASSERT_TRUE(build.ok);
        std::vector<std::uint8_t> bytes;
        for (const SwfTag* tag : build.clip.Tags())
            if (tag->TagCode() == 12) {
                const auto more = fxtest::ActionBytes(static_cast<const DoActionTag&>(*tag));
                bytes.insert(bytes.end(), more.begin(), more.end());
            }
        std::string listing;
        ASSERT_EQ(fxtest::DecodeActions(bytes, listing), 0) << listing;
        const auto count = [&listing](const std::string& name) {
            std::size_t n = 0;
            for (std::size_t at = listing.find(name); at != std::string::npos; at = listing.find(name, at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(count("GetVariable"), c.copies) << listing;
        EXPECT_EQ(count("SetVariable"), c.copies) << listing;
        EXPECT_EQ(count("Stop"), 1u) << listing;
    }
}

} // namespace
