// The SWF build of an item through the effect base: placements, the exit
// pass, the loop actions, tweens and matrices.
#include <gtest/gtest.h>

#include "../effects/support/fx_build_support.h"
#include "animation/text_fx.h"
#include "core/app_services.h"
#include "swf/control_tags.h"

namespace {

using fxtest::DumpSprite;
using V = std::vector<std::string>;

// A movie around one item build, read back after End.
class ItemMovie {
public:
    // The stage is 11000 x 8000 twips, which is 550 x 400 pixels. At the default 12 fps, 500 ms
    // comes to 6 frames and 1000 ms to 12, the figures behind the frame numbers expected below.
    explicit ItemMovie(float rate = 12.0f)
    {
        writer.SetMovie(11000, 8000, rate, 6);
        EXPECT_TRUE(writer.Begin(dir.At("item.swf"), false));
    }
    // Finishes the movie and returns the item sprite's tags as lines.
    V Finish(std::uint16_t sprite_id)
    {
        // Call this once, after the item is built: it closes the main timeline, and the file has
        // to be ended before it can be read back from disk.
        writer.AddTag(std::make_unique<ShowFrameTag>());
        writer.AddTag(std::make_unique<EndTag>());
        EXPECT_GT(writer.End(), 0u);
        tags = fxtest::ReadMovieTags(dir.path / "item.swf");
        const DefineSpriteTag* sprite = fxtest::FindSprite(tags, sprite_id);
        EXPECT_NE(sprite, nullptr);
        // A missing sprite yields an empty list, so the caller's comparison fails instead of
        // dereferencing null.
        return sprite ? DumpSprite(*sprite) : V{};
    }
    // Declared before the writer and therefore destroyed after it, so the directory object
    // outlives the writer that has a file in it.
    fxtest::TempDir dir;
    SwfFileWriter writer;
    // Holds the last character id given out, not the next free one: from 0, the first item sprite
    // gets id 1 and leaves the counter at 1.
    std::uint16_t ids = 0;
    std::uint16_t depths = 0;
    // Owns the tags read back. The sprite pointer that FindSprite returns points into this list,
    // so the movie must stay alive while such a pointer is used.
    std::vector<std::unique_ptr<SwfTag>> tags;
};

FxItemFacts Facts(const Font& font, const wchar_t* text)
{
    FxItemFacts facts;
    facts.text = text;
    // Only the address is kept, so the font must outlive the facts and the build that uses them.
    facts.font = &font;
    facts.duration = 1000;
    // Glyph sprites 50, 51, ... by letter, defined nowhere (the item sprite
    // only refers to them).
    facts.char_shape_id
        = [](std::uint32_t c, SwfFileWriter*, std::uint16_t*) { return static_cast<std::uint16_t>(50 + (c - 'a')); };
    return facts;
}

// The default delay of 500 ms starts "b" 6 frames after "a". At 20 points each letter advances 10
// points, or 200 twips, and is placed by its centre: x is 100 and then 300, with y half an em down
// at 200.
TEST(EffectSwfBuild, GlyphPlacementsAndStopWithoutLoop)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    ItemMovie movie;
    text_fx fx;
    const std::uint16_t id = fx.BuildItemSwf(Facts(font, L"ab"), nullptr, &movie.writer, &movie.ids, &movie.depths);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(movie.ids, 1);
    // D = 6 frames; in_frames = 6 + 12 (the duration).
    EXPECT_EQ(fx.in_frames, 18u);
    // The number before the colon is the sprite frame, counted from 0. The units are in place by
    // frame 6, the 12 frames of duration follow, and the Stop lands on frame 18, the last one.
    EXPECT_EQ(movie.Finish(id), (V{"0: place d1 c50 t100,200", "6: place d2 c51 t300,200", "18: do [Stop]"}));
    ASSERT_NE(fx.FindSwfUnit(2), nullptr);
    EXPECT_EQ(fx.FindSwfUnit(2)->character, 51u);
}

TEST(EffectSwfBuild, LoopActions)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    {
        ItemMovie movie;
        text_fx fx;
        FxItemFacts facts = Facts(font, L"ab");
        // An endless loop needs no action: a sprite's playhead returns to frame 0 by itself. Both
        // units are removed on the last frame so that the next pass starts from an empty display
        // list.
        facts.loop = text_fx::kLoopForever;
        const std::uint16_t id = fx.BuildItemSwf(facts, nullptr, &movie.writer, &movie.ids, &movie.depths);
        EXPECT_EQ(movie.Finish(id),
            (V{"0: place d1 c50 t100,200", "6: place d2 c51 t300,200", "18: remove d1", "18: remove d2"}));
    }
    ItemMovie movie;
    text_fx fx;
    FxItemFacts facts = Facts(font, L"ab");
    facts.loop = text_fx::kLoopTimes;
    facts.loop_count = 2;
    const std::uint16_t id = fx.BuildItemSwf(facts, nullptr, &movie.writer, &movie.ids, &movie.depths);
    const V lines = movie.Finish(id);
    // Two placements, the counting action on frame 18, then two removals and the jump on frame 19.
    // The extra frame is reached only when the counting action does not stop the sprite.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "19: remove d1");
    EXPECT_EQ(lines[4], "19: remove d2");
    EXPECT_EQ(lines[5], "19: do [GotoFrame 0] [Play]");

    // fxloop = fxloop + 1; if (!(2 < fxloop)) skip the Stop.
    const auto* sprite = fxtest::FindSprite(movie.tags, id);
    const DoActionTag* count = nullptr;
    int frame = 0;
    // Each ShowFrame (code 1) closes a frame, so 18 of them have passed when the tags of frame 18
    // come up. Code 12 is DoAction, which makes the cast valid.
    for (const SwfTag* tag : sprite->Tags()) {
        if (tag->TagCode() == 1)
            ++frame;
        else if (tag->TagCode() == 12 && frame == 18)
            count = static_cast<const DoActionTag*>(tag);
    }
    ASSERT_NE(count, nullptr);
    // With the limit at 2 and the variable counting from 0, the first two passes set it to 1 and
    // 2; 2 < fxloop is false, Not makes it true, and the branch jumps over the one-byte Stop to
    // reach frame 19. On the third pass 2 < 3 holds, the branch is not taken and the sprite stops.
    const std::vector<std::uint8_t> golden = {
        0x96, 0x08, 0x00, 0x00, 'f', 'x', 'l', 'o', 'o', 'p', 0x00, // Push "fxloop"
        0x96, 0x08, 0x00, 0x00, 'f', 'x', 'l', 'o', 'o', 'p', 0x00, // Push "fxloop"
        0x1C, // GetVariable
        0x96, 0x03, 0x00, 0x00, '1', 0x00, // Push "1"
        0x0A, 0x1D, // Add, SetVariable
        0x96, 0x03, 0x00, 0x00, '2', 0x00, // Push "2"
        0x96, 0x08, 0x00, 0x00, 'f', 'x', 'l', 'o', 'o', 'p', 0x00, // Push "fxloop"
        0x1C, 0x0F, 0x12, // GetVariable, LessThan, Not
        0x9D, 0x02, 0x00, 0x01, 0x00, // If +1
        0x07, // Stop
    };
    EXPECT_EQ(fxtest::ActionBytes(*count), golden);
    std::string listing;
    EXPECT_EQ(fxtest::DecodeActions(golden, listing), 0) << listing;
}

// An entry effect showing letter clips (the clip ids are taken as given)
// with a "Remove"-like exit that takes each unit away when its exit starts.
class ClipFx : public text_fx {
public:
    // Public so that a test can change the length of a unit's entry; the exit clip test below sets
    // it to 0.
    std::uint32_t unit = 2;
    ClipFx() { uses_letter_clip = 1; }
    bool DefineSwfSymbols(text_item*, SwfFileWriter*, std::uint16_t*) override
    {
        // Of these two ids, the placements expected below refer to 41, the effect clip.
        letter_clip_id = 40;
        effect_clip_id = 41;
        return true;
    }
    std::uint32_t UnitFrames() const override { return unit; }
    std::uint16_t PlaceUnitSwf(text_item* item, std::uint32_t i, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, SwfFileWriter* writer) override
    {
        return PlaceLetterSwf(item, i, glyph, start, x, y, writer, false);
    }
};

class TakeAwayFx : public text_fx {
public:
    std::uint32_t UnitFrames() const override { return 1; }
    void PlaceOutUnitSwf(std::uint32_t, TextUnit* unit, PlacedUnit* placed, std::uint16_t*, std::uint16_t*) override
    {
        // By the time of the exit pass, start holds the sprite frame at which this unit's exit
        // begins, so it can serve directly as the frame to add the tag to. The depth is still the
        // one the entry placement used.
        if (unit && placed)
            sprite->AddTag(std::make_unique<RemoveObject2Tag>(unit->depth), static_cast<std::int32_t>(unit->start));
    }
};

TEST(EffectSwfBuild, LetterClipsAndExitPass)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    ItemMovie movie;
    ClipFx fx;
    fx.apply_delay = 250; // 3 frames
    fx.SetOutFx(new TakeAwayFx);
    fx.out_fx->apply_delay = 500; // 6 frames
    fx.out_fx->display = text_fx::kRightToLeft;
    // The quotation mark checks that a letter which is also a string delimiter reaches the clip's
    // variable unchanged.
    FxItemFacts facts = Facts(font, L"a\"");
    bool asked = false;
    facts.char_shape_id = [&](std::uint32_t, SwfFileWriter*, std::uint16_t*) {
        asked = true;
        return std::uint16_t{0};
    };
    const std::uint16_t id = fx.BuildItemSwf(facts, nullptr, &movie.writer, &movie.ids, &movie.depths);
    EXPECT_FALSE(asked) << "letter clips need no glyph shapes";
    // in = 3 + 2 + 12; out = 6 + 1. The sprite had 6 frames (last unit at 3,
    // padded to 3 + 2) when the exit began; right to left puts the second
    // unit first: exits at 6 + 12 + 6 and 6 + 12 + 0.
    EXPECT_EQ(fx.in_frames, 17u);
    EXPECT_EQ(fx.out_frames, 7u);
    // Within a frame the letter variable is set before its clip is placed. The sprite runs 6 + 12
    // + 7 = 25 frames, so the Stop shares frame 24 with the last removal.
    EXPECT_EQ(movie.Finish(id),
        (V{
            "0: do [Push \"ltr_0/ltr:dummyletter\", \"a\"] [SetVariable]",
            "0: place d1 c41 'ltr_0' t100,200",
            "3: do [Push \"ltr_1/ltr:dummyletter\", \"\"\"] [SetVariable]",
            "3: place d2 c41 'ltr_1' t300,200",
            "18: remove d2",
            "24: remove d1",
            "24: do [Stop]",
        }));
}

// Frame counts and character ids are 16-bit in SWF, so both limits are 65535. A build that would
// pass one returns id 0, sets build_error and leaves the id counter as it was.
TEST(EffectSwfBuild, LimitsFailTheBuildInsteadOfWrapping)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    {
        // 2,000,000 ms at 120 fps is 240,000 frames.
        ItemMovie movie(120.0f);
        text_fx fx;
        FxItemFacts facts = Facts(font, L"ab");
        facts.duration = 2000000;
        EXPECT_EQ(fx.BuildItemSwf(facts, nullptr, &movie.writer, &movie.ids, &movie.depths), 0);
        EXPECT_FALSE(fx.build_error.empty());
        EXPECT_EQ(movie.ids, 0) << "nothing is defined once the length is known to be too long";
    }
    ItemMovie movie;
    // The last id is already taken; one more would wrap round to 0.
    movie.ids = 65535;
    text_fx fx;
    EXPECT_EQ(fx.BuildItemSwf(Facts(font, L"ab"), nullptr, &movie.writer, &movie.ids, &movie.depths), 0);
    EXPECT_EQ(movie.ids, 65535);
    EXPECT_FALSE(fx.build_error.empty());
}

// Moves x from 0 to 100 over 4 frames at depth 1 and returns the x of each placement. The counter
// goes up by one per frame, from 1 to 5.
std::vector<std::int32_t> TweenXs(std::int32_t easing)
{
    DefineSpriteTag sprite;
    TweenRecord r;
    r.flags = TweenRecord::kMove;
    r.end_x = 100;
    std::uint32_t counter = 1;
    text_fx::TweenFrames(&sprite, r, 1, &counter, 4, easing);
    EXPECT_EQ(counter, 5u);
    std::vector<std::int32_t> xs;
    // Code 26 is PlaceObject2, the one tag kind the cast below is valid for.
    for (const SwfTag* tag : sprite.Tags())
        if (tag->TagCode() == 26)
            xs.push_back(static_cast<const PlaceObject2Tag*>(tag)->matrix->translateX);
    return xs;
}

TEST(EffectTweens, LinearAndEasedValues)
{
    using X = std::vector<std::int32_t>;
    EXPECT_EQ(TweenXs(0), (X{25, 50, 75, 100}));
    // Negative easing follows the square of the time: a quarter of the way gives 6.25, cut to 6,
    // and three quarters gives 56.25, cut to 56. The next check shows that -1 gives the same curve
    // as -80.
    EXPECT_EQ(TweenXs(-80), (X{6, 25, 56, 100}));
    EXPECT_EQ(TweenXs(-1), TweenXs(-80));
    // Positive easing is the mirrored curve, 1 - (1 - t)²: at a quarter, 1 - 0.5625 gives 43.75,
    // cut to 43.
    EXPECT_EQ(TweenXs(40), (X{43, 75, 93, 100}));

    // No frames, no tags, the counter stays.
    DefineSpriteTag sprite;
    std::uint32_t counter = 3;
    text_fx::TweenFrames(&sprite, TweenRecord{}, 1, &counter, 0, 0);
    EXPECT_EQ(counter, 3u);
    EXPECT_EQ(sprite.frame_count(), 0);

    // Scale and alpha: a half-way frame of 1.0 → 2.0 and 0 → 1.
    TweenRecord r;
    r.flags = TweenRecord::kScale | TweenRecord::kAlpha;
    // Without kMove the x stays at its start value in both frames, whatever the end value is.
    r.start_x = 7;
    r.end_scale_x = 2.0;
    r.start_mult[3] = 0.0;
    counter = 0;
    text_fx::TweenFrames(&sprite, r, 2, &counter, 2, 0);
    // Scales are 16.16 fixed point, so 1.5 is 98304 and 2.0 is 131072; alpha counts 256 as full.
    // The first frame is already one step along, and the last one lands exactly on the end values.
    EXPECT_EQ(DumpSprite(sprite), (V{"0: move d2 t7,0 s98304,65536 a128", "1: move d2 t7,0 s131072,65536 a256"}));
}

TEST(EffectTweens, Matrices)
{
    // A scale of 1 with no angle leaves both optional parts of the SWF matrix out, and only the
    // translation counts.
    auto plain = text_fx::MakeSwfMatrix(30, -40, 1.0, 1.0, 0, 0);
    EXPECT_FALSE(plain->hasScale);
    EXPECT_FALSE(plain->hasRotate);
    EXPECT_EQ(plain->translateX, 30);
    EXPECT_EQ(plain->translateY, -40);
    auto doubled = text_fx::MakeSwfMatrix(0, 0, 2.0, 2.0, 0, 0);
    EXPECT_TRUE(doubled->hasScale);
    EXPECT_EQ(doubled->scaleX, 131072);
    EXPECT_EQ(doubled->scaleY, 131072);
    // A quarter turn: sin 1, cos about −4.4e-8 in single precision.
    auto turned = text_fx::MakeSwfMatrix(0, 0, 1.0, 1.0, 90, 90);
    // These exact values pin the rounding: the tiny cosine is cut to a scale of 0, yet the scale
    // part must still be present, since leaving it out would mean 1.0.
    EXPECT_EQ(turned->rotateSkew0, 65536);
    EXPECT_EQ(turned->rotateSkew1, -65535);
    EXPECT_TRUE(turned->hasScale);
    EXPECT_EQ(turned->scaleX, 0);

    // The FLA matrix, in contrast, spells out a scale of 1.0 as 65536.
    auto fla = text_fx::MakeFlaMatrix(5, 6, 1.0, 1.0, 0, 0);
    EXPECT_EQ(fla->scale_x, 65536);
    EXPECT_EQ(fla->scale_y, 65536);
    EXPECT_EQ(fla->rotate_skew0, 0);
    EXPECT_EQ(fla->translate_x, 5);
}

} // namespace

namespace {

// An exit that shows its own clip for each unit.
class OwnClipOutFx : public text_fx {
public:
    bool DefineSwfSymbols(text_item*, SwfFileWriter*, std::uint16_t*) override
    {
        effect_clip_id = 42;
        return true;
    }
    std::uint32_t UnitFrames() const override { return 3; }
    void PlaceOutUnitSwf(std::uint32_t i, TextUnit* unit, PlacedUnit* placed, std::uint16_t*, std::uint16_t*) override
    {
        // Takes the entry clip off and puts clip 42 at the same depth under the same name, then
        // removes that clip on the last of the unit's 3 frames.
        PlaceOutLetterSwf(i, unit, placed);
    }
};

TEST(EffectSwfBuild, ExitClipsReplaceTheUnitAndLeaveWithTheirLastFrame)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    ItemMovie movie;
    ClipFx fx;
    fx.apply_delay = 0;
    // With no delay and no unit length the entry takes no frames of its own, but placing the
    // letter still gives the sprite its first frame.
    fx.unit = 0;
    fx.SetOutFx(new OwnClipOutFx);
    fx.out_fx->apply_delay = 0;
    FxItemFacts facts = Facts(font, L"Z");
    facts.duration = 500; // 6 frames
    const std::uint16_t id = fx.BuildItemSwf(facts, nullptr, &movie.writer, &movie.ids, &movie.depths);
    // The sprite has 1 frame when the exit begins: exit at 1 + 0 + 6.
    EXPECT_EQ(movie.Finish(id),
        (V{
            "0: do [Push \"ltr_0/ltr:dummyletter\", \"Z\"] [SetVariable]",
            "0: place d1 c41 'ltr_0' t100,200",
            "7: do [Push \"ltr_0/ltr:dummyletter\", \"Z\"] [SetVariable]",
            "7: remove d1",
            "7: place d1 c42 'ltr_0' t100,200",
            "9: remove d1",
            "9: do [Stop]",
        }));
}

// ContinueFrom copies the end values of its source into the start values, so that a following
// tween picks up where the last one stopped. Source and target are the same record here, so the
// end values and flags must come through unchanged.
TEST(EffectTweens, ContinueFromTheRecordItself)
{
    TweenRecord r;
    r.end_x = 40;
    r.end_scale_y = 0.5;
    r.end_angle0 = 30;
    r.end_mult[3] = 0.25;
    r.end_add[0] = 9;
    r.flags = TweenRecord::kMove;
    r.ContinueFrom(r);
    EXPECT_EQ(r.start_x, 40);
    EXPECT_EQ(r.start_scale_y, 0.5);
    EXPECT_EQ(r.start_angle0, 30);
    EXPECT_EQ(r.start_mult[3], 0.25);
    EXPECT_EQ(r.start_add[0], 9);
    EXPECT_EQ(r.end_x, 40);
    EXPECT_EQ(r.flags, TweenRecord::kMove);
}

} // namespace
