// "360" places each unit's glyph itself: one placement at the unit's start,
// then a move every frame of its four quarters (the movie), or five
// keyframes tweened between (the document); what it records for the exit
// effect; short and absurd speeds. 12 fps, letters 10 points wide at size
// 20: units at x 100 and 300, y 200, glyphs 50 and 51.
#include <gtest/gtest.h>

#include "../support/fx_build_support.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_movie_replay.h"
#include "effects/rotation/rotate360_effect.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "swf/control_tags.h"

namespace {

using V = std::vector<std::string>;
using fxtest::Narrow;

// What a placement recorded: character, place, scales and angles.
std::string Recorded(const PlacedUnit* unit)
{
    if (!unit)
        return "none";
    return std::to_string(unit->character) + " @" + std::to_string(unit->x) + "," + std::to_string(unit->y) + " s"
        + std::to_string(unit->scale_x) + "," + std::to_string(unit->scale_y) + " r" + std::to_string(unit->angle0)
        + "," + std::to_string(unit->angle1);
}

// The item "ab" built into a movie; its sprite read back.
struct Movie {
    FontFixture fonts;
    Font font;
    fxtest::ItemMovie movie;
    std::uint16_t item = 0;
    const DefineSpriteTag* sprite = nullptr;

    explicit Movie(Rotate360Effect& fx, const wchar_t* text = L"ab")
    {
        font.SetSize(20);
        fx.SetOutFx(new text_fx);
        item = movie.Build(fx, fxtest::ItemFacts(font, text, 1000, 0));
        EXPECT_NE(item, 0) << Narrow(fx.build_error);
        if (item == 0)
            return;
        movie.Finish(item);
        sprite = fxtest::FindSprite(movie.tags, item);
    }
    // The placements of a depth, frame by frame: "frame: description".
    std::vector<std::pair<int, const PlaceObject2Tag*>> Placements(std::uint16_t depth) const
    {
        std::vector<std::pair<int, const PlaceObject2Tag*>> out;
        int frame = 0;
        for (const SwfTag* tag : sprite->Tags()) {
            if (tag->TagCode() == 1)
                ++frame;
            else if (tag->TagCode() == 26 && static_cast<const PlaceObject2Tag*>(tag)->depth == depth)
                out.emplace_back(frame, static_cast<const PlaceObject2Tag*>(tag));
        }
        return out;
    }
};

// "s<a>,<d> r<b>,<c> rgb<r>,<g>,<b> a<alpha>" of a move.
std::string Terms(const PlaceObject2Tag& p)
{
    std::string out;
    if (p.matrix) {
        const SwfMatrix& m = *p.matrix;
        out += "t" + std::to_string(m.translateX) + "," + std::to_string(m.translateY);
        if (m.hasScale)
            out += " s" + std::to_string(m.scaleX) + "," + std::to_string(m.scaleY);
        if (m.hasRotate)
            out += " r" + std::to_string(m.rotateSkew0) + "," + std::to_string(m.rotateSkew1);
    }
    if (p.cxformWithAlpha) {
        const SwfCxformWithAlpha& c = *p.cxformWithAlpha;
        out += " rgb" + std::to_string(c.redMult) + "," + std::to_string(c.greenMult) + "," + std::to_string(c.blueMult)
            + " a" + std::to_string(c.alphaMult) + (c.hasAdd ? " add" : "");
    }
    return out;
}

TEST(Rotate360, TimingAndDefaults)
{
    Rotate360Effect fx;
    EXPECT_EQ(fx.uses_letter_clip, 0);
    EXPECT_EQ(fx.speed, 3000);
    EXPECT_EQ(fx.apply_delay, 1000u);
    EXPECT_EQ(fx.UnitMs(), 3000u);
    fx.speed = 1100;
    EXPECT_EQ(fx.UnitMs(), 1100u);
    fx.speed = -20;
    EXPECT_EQ(fx.UnitMs(), 0u);
}

TEST(Rotate360, TheMovieMovesTheGlyphEveryFrameOfItsQuarters)
{
    Rotate360Effect fx;
    Movie m(fx);
    ASSERT_NE(m.sprite, nullptr);
    EXPECT_EQ(fx.UnitFrames(), 36u);
    // Unit "b" starts a second (12 frames) after "a".
    for (const auto& [depth, s, glyph, x] : {std::tuple{1, 0, 50, 100}, std::tuple{2, 12, 51, 300}}) {
        SCOPED_TRACE(depth);
        const auto placements = m.Placements(static_cast<std::uint16_t>(depth));
        ASSERT_EQ(placements.size(), 37u);
        // The glyph placed at its start, translated only, no name, no colour.
        const PlaceObject2Tag& first = *placements[0].second;
        EXPECT_EQ(placements[0].first, s);
        EXPECT_FALSE(first.move);
        EXPECT_EQ(first.characterId, glyph);
        EXPECT_FALSE(first.hasName);
        EXPECT_EQ(Terms(first), "t" + std::to_string(x) + ",200");
        // Then one move a frame from s + 1 to s + 36.
        for (int i = 1; i <= 36; ++i) {
            EXPECT_EQ(placements[i].first, s + i);
            EXPECT_TRUE(placements[i].second->move);
            EXPECT_FALSE(placements[i].second->hasCharacter);
        }
        // The end of each quarter, by hand: −2.5 × 65536 + 0.5 truncates to
        // −163839; four times over, −262143; a quarter brightness is 64.
        const std::string t = "t" + std::to_string(x) + ",200";
        EXPECT_EQ(Terms(*placements[9].second), t + " s0,0 r-163839,-163839 rgb64,64,64 a256");
        EXPECT_EQ(Terms(*placements[18].second), t + " s-262143,-262143 r0,0 rgb256,256,256 a256");
        EXPECT_EQ(Terms(*placements[27].second), t + " s0,0 r163840,163840 rgb64,64,64 a256");
        EXPECT_EQ(Terms(*placements[36].second), t + " s65536,65536 r0,0 rgb256,256,256 a256");
    }
    EXPECT_EQ(Recorded(fx.FindSwfUnit(1)), "50 @100,200 s1.000000,1.000000 r0,0");
    EXPECT_EQ(Recorded(fx.FindSwfUnit(2)), "51 @300,200 s1.000000,1.000000 r0,0");
}

TEST(Rotate360, WhatFourQuartersLeaveOverIsSpentAtRest)
{
    // 1100 ms: M = 13, N = 3: the moves end at s + 12, a frame early.
    Rotate360Effect fx;
    fx.speed = 1100;
    Movie m(fx, L"a");
    ASSERT_NE(m.sprite, nullptr);
    EXPECT_EQ(fx.UnitFrames(), 13u);
    const auto placements = m.Placements(1);
    ASSERT_EQ(placements.size(), 13u);
    EXPECT_EQ(placements.back().first, 12);
    EXPECT_EQ(Terms(*placements[3].second), "t100,200 s0,0 r-163839,-163839 rgb64,64,64 a256");
    EXPECT_EQ(Terms(*placements.back().second), "t100,200 s65536,65536 r0,0 rgb256,256,256 a256");

    // Under four frames no quarter has a frame: the glyph is placed at rest.
    for (std::int32_t speed : {0, 83, 250}) {
        Rotate360Effect still;
        still.speed = speed;
        Movie s(still, L"a");
        ASSERT_NE(s.sprite, nullptr) << speed;
        const auto only = s.Placements(1);
        ASSERT_EQ(only.size(), 1u) << speed;
        EXPECT_EQ(Terms(*only[0].second), "t100,200") << speed;
    }
}

TEST(Rotate360, TheDocumentTweensFiveKeyframesToTheEndOfTheHold)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    Rotate360Effect fx;
    fx.SetOutFx(new text_fx);
    fxtest::ItemDocument document;
    const std::uint16_t id = document.Build(fx, fxtest::ItemFacts(font, L"ab"));
    ASSERT_NE(id, 0) << Narrow(fx.build_error);
    // No symbol of its own: the glyphs stand in the item's symbol, one
    // layer each, the layers keeping their default names, before the
    // item's actions.
    ASSERT_EQ(document.document.symbols.size(), 1u);
    const FlaSymbol* item = fxtest::FindSymbol(document.document, id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(document.LayerNames(item->name), (std::vector<std::wstring>{L"Layer 1", L"Layer 2", L"Actions"}));
    // The text ends at frame 48 and holds a second: the last keyframe lasts
    // to frame 60.
    const auto layers = document.Layers(id);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0],
        (V{"d8 tween kind6 | c50 @100,200", "d8 tween kind6 | c50 @100,200 m0,0,-163839,-163839 ct1:256",
            "d8 tween kind6 | c50 @100,200 m-262143,-262143,0,0 ct1:256",
            "d8 tween kind6 | c50 @100,200 m0,0,163840,163840 ct1:256", "d24 | c50 @100,200 ct1:256"}));
    EXPECT_EQ(layers[1],
        (V{"d11", "d8 tween kind6 | c51 @300,200", "d8 tween kind6 | c51 @300,200 m0,0,-163839,-163839 ct1:256",
            "d8 tween kind6 | c51 @300,200 m-262143,-262143,0,0 ct1:256",
            "d8 tween kind6 | c51 @300,200 m0,0,163840,163840 ct1:256", "d12 | c51 @300,200 ct1:256"}));
    // The brightness: none, a quarter, full, a quarter, full.
    std::vector<int> multipliers;
    for (const auto& key : item->timeline->layers[0]->keyframes) {
        const FlaInstance& instance = *key->instances.at(0);
        const FlaColorTransform& c = *instance.color_transform;
        EXPECT_EQ(c.red_multiplier, c.green_multiplier);
        EXPECT_EQ(c.red_multiplier, c.blue_multiplier);
        EXPECT_EQ(c.alpha_multiplier, 256);
        multipliers.push_back(instance.color_transform_kind == 0 ? 0 : c.red_multiplier);
    }
    EXPECT_EQ(multipliers, (std::vector<int>{0, 64, 256, 64, 256}));
    EXPECT_EQ(Recorded(fx.FindFlaUnit(item->timeline->layers[1].get())), "51 @300,200 s1.000000,1.000000 r0,0");
}

TEST(Rotate360, ASpeedPastTheFrameLimitFailsTheBuild)
{
    for (std::int32_t speed : {2147483647, 5500000}) {
        SCOPED_TRACE(speed);
        FontFixture fonts;
        Font font;
        font.SetSize(20);
        Rotate360Effect fx;
        fx.speed = speed;
        fx.SetOutFx(new text_fx);
        fxtest::ItemMovie movie;
        EXPECT_EQ(movie.Build(fx, fxtest::ItemFacts(font, L"ab", 0, 0)), 0);
        EXPECT_FALSE(fx.build_error.empty());
        movie.writer.AddTag(std::make_unique<ShowFrameTag>());
        movie.writer.AddTag(std::make_unique<EndTag>());
        ASSERT_GT(movie.writer.End(), 0u);
        for (const auto& tag : fxtest::ReadMovieTags(movie.dir.path / "item.swf"))
            EXPECT_NE(tag->TagCode(), 39) << "a sprite was written";

        Rotate360Effect fla;
        fla.speed = speed;
        fla.SetOutFx(new text_fx);
        fxtest::ItemDocument document;
        EXPECT_EQ(document.Build(fla, fxtest::ItemFacts(font, L"ab")), 0);
        EXPECT_FALSE(fla.build_error.empty());

        // Asked alone, the unit's table is one pause of that length, which
        // the table refuses, rather than millions of moves.
        Rotate360Effect alone;
        alone.speed = speed;
        const auto writer = RateOnlyWriter(12);
        alone.swf_writer = writer.get();
        const FxTable table = alone.UnitTable(ClipTrackEffect::Form::kSwf, 0, 50, 0, 100, 200);
        ASSERT_EQ(table.tracks.size(), 1u);
        EXPECT_EQ(table.tracks[0].steps.size(), 1u);
        DefineSpriteTag target;
        EXPECT_FALSE(table.BuildSwf(target));
    }
}

} // namespace
