// The documents of "Ball", "Blast", "Fence" and "Fire": their library
// symbols in order and the keyframes of each layer (stored spans, tweens,
// instances, colour transforms and scripts). 12 fps, a 24-point font, the
// item's number 3 and the letter symbol 40; expected values are worked out
// by hand from the effects' descriptions.
#include "effects/graphic_a/ball_effect.h"
#include "effects/graphic_a/blast_effect.h"
#include "effects/graphic_a/fence_effect.h"
#include "effects/graphic_a/fire_effect.h"
#include "fla/fla_shape.h"
#include "ready_pictures_support.h"

namespace {

using namespace picturetest;

// The seven script lines that tint the named instance white.
std::string WhiteTint(const std::string& target)
{
    return " {bclr = new Color( " + target
        + ");} {cx = new Object();} {cx = { ra: '0', rb: '0', ga: '0', gb: '0', ba: '0', bb: '0', aa: '100', ab: "
          "'0'};} {cx.ra = 100;} {cx.ga = 100;} {cx.ba = 100;} {bclr.setTransform( cx);}";
}

// "c<id>" of the named symbol: library ids count on over the documents of
// one run, so tests name them by symbol.
std::string C(const PictureDocument& d, const std::wstring& name)
{
    const FlaSymbol* symbol = d.Symbol(name);
    return symbol ? "c" + std::to_string(symbol->Id()) : "c?";
}

// The shape a symbol's only keyframe holds.
const FlaShape* ShapeOf(const FlaSymbol* symbol)
{
    if (!symbol || symbol->timeline->layers.size() != 1 || symbol->timeline->layers[0]->keyframes.size() != 1)
        return nullptr;
    return symbol->timeline->layers[0]->keyframes[0]->shape.get();
}

TEST(ReadyPictureDocuments, BallSymbols)
{
    BallEffect fx;
    PictureDocument d(fx);
    // F 10, H = R = 5.
    const std::vector<std::wstring> names = d.SymbolNames();
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::wstring>(names.begin(), names.begin() + 4),
        (std::vector<std::wstring>{L"BallShape3", L"BallShapeScaled3", L"BallAnim3", L"Ball_FX3"}));
    const FlaSymbol* shape = d.Symbol(L"BallShape3");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->kind, 3);
    ASSERT_NE(ShapeOf(shape), nullptr);
    EXPECT_NE(ShapeOf(shape)->predefined, nullptr) << "the stored shape record";
    const std::string shape_id = C(d, L"BallShape3"), scaled = C(d, L"BallShapeScaled3");
    EXPECT_EQ(d.Layers(L"BallShapeScaled3"),
        (std::vector<Lines>{{"Layer 1", "d0 | " + shape_id + " @0,0 m62915,62915,0,0"}}));
    EXPECT_EQ(d.Layers(L"BallAnim3"),
        (std::vector<Lines>{{"Layer 1", "d4 tween kind2 | " + scaled + " 'ball' @0,0 m16384,16384,0,0",
            "d4 tween kind2 | " + scaled + " @0,0", "d0 | " + scaled + " @0,0 m0,0,0,0 {stop();}"}}));
    EXPECT_EQ(d.Layers(L"Ball_FX3"),
        (std::vector<Lines>{{"Letter", "d9 | c40 'ltr' @0,0 ct3:0", "d4 tween kind2 | c40 @0,0 m16384,16384,0,0",
                                "d4 tween kind2 | c40 @0,0 m98304,98304,0,0", "d0 | c40 @0,0 {stop();}"},
            {"Ball", "d10 | " + C(d, L"BallAnim3") + " 'ball' @0,0" + WhiteTint("ball"), "d0"}}));
}

TEST(ReadyPictureDocuments, BlastSymbols)
{
    BlastEffect fx;
    PictureDocument d(fx);
    // F 10, H 5, P 4: spans P and F - P - 1.
    ASSERT_EQ(d.doc.document.bitmaps.size(), 1u);
    EXPECT_EQ(d.doc.document.bitmaps[0]->id, 1);
    EXPECT_TRUE(d.doc.document.bitmaps[0]->has_image_bytes);
    const std::vector<std::wstring> names = d.SymbolNames();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::wstring>(names.begin(), names.begin() + 3),
        (std::vector<std::wstring>{L"Blast_Explosion3", L"BlastAnim3", L"Blast_FX3"}));
    const FlaShape* square = ShapeOf(d.Symbol(L"Blast_Explosion3"));
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(square->fill_styles.size(), 1u);
    EXPECT_EQ(square->edges.size(), 4u);
    const std::vector<Lines> blast = d.Layers(L"BlastAnim3");
    ASSERT_EQ(blast.size(), 2u);
    // Copy 1 turned a quarter, copy 2 upright; spans 4, 5 and the last state.
    EXPECT_EQ(blast[0][0], "Layer 1");
    const std::string square_id = C(d, L"Blast_Explosion3");
    // sin and cos of 90, 80, -15 and -20 degrees, to the unit.
    EXPECT_EQ(blast[0],
        (Lines{"Layer 1", "d3 tween kind6 | " + square_id + " 'blast' @0,0 m0,0,16384,-16383",
            "d4 tween kind6 | " + square_id + " @0,0 m0,0,52429,-52428",
            "d0 | " + square_id + " @0,0 m13656,13656,77448,-77447 ct3:0"}));
    EXPECT_EQ(blast[1],
        (Lines{"Layer 2", "d3 tween kind6 | " + square_id + " 'blast' @0,0 m16384,16384,0,0",
            "d4 tween kind6 | " + square_id + " @0,0 m63303,63303,-16961,16962",
            "d0 | " + square_id + " @0,0 m184751,184751,-67243,67244 ct3:0 {stop();}"}));
    EXPECT_EQ(d.Layers(L"Blast_FX3"),
        (std::vector<Lines>{{"Letter", "d5 tween kind2 | c40 'ltr' @0,0 m6554,6554,0,0 ct4:0", "d4 | c40 @0,0"},
            {"Blast", "d9 | " + C(d, L"BlastAnim3") + " 'blast' @0,0" + WhiteTint("blast"), "d0 {stop();}"}}));
}

TEST(ReadyPictureDocuments, FenceSymbols)
{
    FenceEffect fx;
    PictureDocument d(fx);
    // F 24, a = b = 12.
    const std::vector<std::wstring> names = d.SymbolNames();
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::wstring>(names.begin(), names.begin() + 4),
        (std::vector<std::wstring>{L"FenceShape3", L"FenceShapeScaled3", L"FenceAnim3", L"Fence_FX3"}));
    EXPECT_EQ(d.Symbol(L"FenceShape3")->kind, 3);
    const std::string scaled = C(d, L"FenceShapeScaled3");
    EXPECT_EQ(d.Layers(L"FenceShapeScaled3"),
        (std::vector<Lines>{{"Layer 1", "d0 | " + C(d, L"FenceShape3") + " @0,0 m62915,62915,0,0"}}));
    // The document's fence collapses to a line of its full width.
    EXPECT_EQ(d.Layers(L"FenceAnim3"),
        (std::vector<Lines>{{"Layer 1", "d11 tween kind2 | " + scaled + " 'fence' @0,0 m65536,16384,0,0 ct3:0",
            "d10 tween kind2 | " + scaled + " @0,0", "d0 | " + scaled + " @0,0 m65536,0,0,0 ct3:0 {stop();}"}}));
    EXPECT_EQ(d.Layers(L"Fence_FX3"),
        (std::vector<Lines>{{"Fence", "d22 | " + C(d, L"FenceAnim3") + " 'fence' @0,0" + WhiteTint("fence"), "d0"},
            {"Letter", "d11 tween kind2 | c40 'ltr' @0,0 m655,655,0,0 ct3:0", "d11 | c40 @0,0"},
            {"Layer 3", "d22", "d0 {stop();}"}}));
}

TEST(ReadyPictureDocuments, FireSymbols)
{
    FireEffect fx;
    PictureDocument d(fx);
    // F 4, Z 480, k 0.75.
    ASSERT_EQ(d.doc.document.bitmaps.size(), 2u);
    const std::vector<std::wstring> names = d.SymbolNames();
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::wstring>(names.begin(), names.begin() + 4),
        (std::vector<std::wstring>{L"Fire_Flame3", L"Fire_Smoke3", L"FireFlame_Anim3", L"Fire_FX3"}));
    EXPECT_NE(ShapeOf(d.Symbol(L"Fire_Flame3")), nullptr);
    EXPECT_NE(ShapeOf(d.Symbol(L"Fire_Smoke3")), nullptr);
    const std::string flame = C(d, L"Fire_Flame3"), smoke = C(d, L"Fire_Smoke3");
    EXPECT_EQ(d.Layers(L"FireFlame_Anim3"),
        (std::vector<Lines>{
            {"Layer 1", "d3", "d5 tween kind2 | " + smoke + " @0,-1060",
                "d0 | " + smoke + " @0,-2020 m19661,19661,0,0 ct3:0"},
            {"Layer 2", "d3", "d7 tween kind2 | " + smoke + " @96,-480", "d0 | " + smoke + " @96,-1440 ct3:0"},
            {"Layer 3", "d3", "d9 tween kind2 | " + smoke + " @-48,-480",
                "d0 | " + smoke + " @-48,-1440 m32768,98304,0,0 ct3:0"},
            {"Flame", "d3 tween kind2 | " + flame + " @0,0 m6554,22938,0,0",
                "d3 tween kind2 | " + flame + " @0,200 m98304,131072,0,0",
                "d3 tween kind2 | " + flame + " @0,0 m39322,32768,0,0",
                "d3 tween kind2 | " + flame + " @0,200 m13107,196608,0,0",
                "d3 tween kind2 | " + flame + " @0,0 m19661,65536,0,0",
                "d2 tween kind2 | " + flame + " @0,0 m65536,19661,0,0",
                "d0 | " + flame + " @0,0 m655,6554,0,0 ct3:0 {stop();}"},
        }));
    // The letter is full size at 2F = 8, one frame later than in the movie.
    EXPECT_EQ(d.Layers(L"Fire_FX3"),
        (std::vector<Lines>{
            {"Letter", "d3 | c40 'ltr' @0,0 ct3:0", "d3 tween kind2 | c40 @0,0 m16384,655,0,0 ct3:0", "d16 | c40 @0,0"},
            {"Fire", "d23 | " + C(d, L"FireFlame_Anim3") + " @0,240 m49152,49152,0,0", "d0"},
            {"Actions", "d23", "d0 {stop();}"}}));
}

TEST(ReadyPictureDocuments, FireSmokeSpansRoundDown)
{
    FireEffect fx;
    fx.speed = 420; // F 5: puffs of 7, 10 and 12 frames
    PictureDocument d(fx);
    const std::vector<Lines> layers = d.Layers(L"FireFlame_Anim3");
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[0][2].substr(0, 9), "d6 tween ");
    EXPECT_EQ(layers[1][2].substr(0, 9), "d9 tween ");
    EXPECT_EQ(layers[2][2].substr(0, 10), "d11 tween ");
}

// At the shortest speeds no keyframe spans 0 frames of a wrapped 16-bit
// count, and each effect symbol still ends with "stop();" where the letter
// stands at its own size.
TEST(ReadyPictureDocuments, ShortestSpeedsKeepEveryKeyframe)
{
    const std::int32_t speeds[] = {0, 100, 170};
    for (std::int32_t speed : speeds) {
        BallEffect ball;
        BlastEffect blast;
        FenceEffect fence;
        FireEffect fire;
        text_fx* effects[] = {&ball, &blast, &fence, &fire};
        ball.speed = blast.speed = fence.speed = fire.speed = speed;
        for (text_fx* fx : effects) {
            SCOPED_TRACE(fxtest::Narrow(fx->name) + " at " + std::to_string(speed) + " ms");
            PictureDocument d(*fx);
            bool stops = false;
            for (const auto& symbol : d.doc.document.symbols)
                for (const auto& layer : symbol->timeline->layers)
                    for (const auto& k : layer->keyframes) {
                        EXPECT_LT(k->duration, 1000) << fxtest::Narrow(symbol->name);
                        if (symbol->name == std::wstring(fx->name) + L"_FX3")
                            for (const auto& line : k->script->lines)
                                stops = stops || line == L"stop();";
                    }
            EXPECT_TRUE(stops);
            // The letter's last keyframe shows it at its own size, opaque.
            const FlaSymbol* clip = d.Symbol(std::wstring(fx->name) + L"_FX3");
            ASSERT_NE(clip, nullptr);
            for (const auto& layer : clip->timeline->layers)
                if (layer->name == L"Letter") {
                    const auto& last = layer->keyframes.back();
                    ASSERT_EQ(last->instances.size(), 1u);
                    EXPECT_EQ(last->instances[0]->matrix->scale_x, 65536);
                    EXPECT_EQ(last->instances[0]->matrix->scale_y, 65536);
                    EXPECT_EQ(last->instances[0]->color_transform_kind, 0);
                }
        }
    }
}

} // namespace
