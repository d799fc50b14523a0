// "Scramble": its play-time actions, checked by an independent AVM1 decoder,
// its two clips and symbols, and its unit placements.
#include "bounce_test_support.h"
#include "effects/bounce/scramble_effect.h"

namespace {

using namespace bouncetest;
using Lines = std::vector<std::string>;

std::vector<std::int16_t> BranchOffsets(const DoActionTag& tag)
{
    std::vector<std::int16_t> offsets;
    for (const auto& a : tag.Actions())
        if (a->ActionCode() == 0x9D || a->ActionCode() == 0x99)
            offsets.push_back(static_cast<const ActionBranch&>(*a).offset);
    return offsets;
}

TEST(Scramble, BranchOffsetsFollowTheUnitNamesLength)
{
    struct Case {
        std::uint32_t index;
        std::vector<std::int16_t> offsets;
    } const cases[] = {
        {7, {165, 132, 41}},
        {12, {166, 133, 42}},
        {1234, {168, 135, 44}},
        // Longer names than the original offsets allowed for still branch
        // over whole actions.
        {12345, {169, 136, 45}},
        {4000000000u, {174, 141, 50}},
    };
    for (const auto& c : cases) {
        const auto tag = ScrambleEffect::UnitEnterFrameActions(L"ltr_" + std::to_wstring(c.index));
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(BranchOffsets(*tag), c.offsets) << c.index;
        std::string listing;
        EXPECT_EQ(fxtest::DecodeActions(fxtest::ActionBytes(*tag), listing), 0) << c.index << "\n" << listing;
    }
}

// The clips of one build, read back from a movie.
struct ScrambleMovie {
    FontFixture fonts;
    Font font;
    ItemMovie movie;
    ScrambleEffect fx;
    std::uint16_t item = 0;
    Lines lines;

    ScrambleMovie()
    {
        font.SetSize(20);
        FxItemFacts facts = Facts(font, L"ab");
        facts.index = 4;
        item = fx.BuildItemSwf(facts, nullptr, &movie.writer, &movie.ids, &movie.depths);
        EXPECT_NE(item, 0) << fxtest::Narrow(fx.build_error);
        lines = movie.Finish(item);
    }
    const PlaceObject2Tag& FirstPlacement(std::uint16_t sprite) const
    {
        const DefineSpriteTag* clip = fxtest::FindSprite(movie.tags, sprite);
        EXPECT_NE(clip, nullptr);
        for (const SwfTag* tag : clip->Tags())
            if (tag->TagCode() == 26)
                return *static_cast<const PlaceObject2Tag*>(tag);
        static PlaceObject2Tag none;
        return none;
    }
};

TEST(Scramble, FaderDefinedFirstThenTheScrambleClip)
{
    ScrambleMovie m;
    // The letter clip 1 (from the registry), the fader 2, the scramble clip 3.
    EXPECT_EQ(m.fx.fader_clip_id, 2);
    EXPECT_EQ(m.fx.scramble_clip_id, 3);
    EXPECT_EQ(fxtest::DumpSprite(*fxtest::FindSprite(m.movie.tags, 3)),
              (Lines{"0: place d1 c1 'ltr' t0,0", "0: place d2 c2 'ltrfade' t0,0"}));
    const PlaceObject2Tag& letter = m.FirstPlacement(2);
    EXPECT_EQ(letter.name, L"ltr");
    EXPECT_EQ(letter.matrix, nullptr);
    ASSERT_EQ(letter.clipActions.size(), 2u);
    EXPECT_EQ(letter.clipActions[0]->eventFlags, 1u);
    EXPECT_EQ(letter.clipActions[1]->eventFlags, 2u);
    // While alpha is above 0 it skips the stop and remove calls; otherwise
    // it skips the three property settings.
    EXPECT_EQ(BranchOffsets(*letter.clipActions[1]->actions), (std::vector<std::int16_t>{49, 42}));
    for (const auto& action : letter.clipActions) {
        std::string listing;
        EXPECT_EQ(fxtest::DecodeActions(fxtest::ActionBytes(*action->actions), listing), 0) << listing;
    }
}

TEST(Scramble, UnitsStartHalfSeenWithARandomLetter)
{
    ScrambleMovie m;
    EXPECT_EQ(m.fx.UnitFrames(), 24u);
    EXPECT_EQ(m.fx.apply_delay, 500u);
    // "b" starts 6 frames after "a"; both keep their letter as "final".
    EXPECT_TRUE(Has(m.lines, "0: do [Push \"ltr_0/ltr:final\", \"a\"] [SetVariable] "
                             "[Push \"ltr_0/ltr:dummyletter\", 48, 74] [RandomNumber] [Add2] [ASCIIToChar] "
                             "[SetVariable] [Push \"ltr_0\"] [GetVariable] [Push 6.0000, 50] [SetProperty]"))
        << ::testing::PrintToString(m.lines);
    EXPECT_TRUE(Has(m.lines, "0: place d1 c3 'ltr_0' t100,200"));
    EXPECT_TRUE(Has(m.lines, "6: place d2 c3 'ltr_1' t300,200"));
    const DefineSpriteTag* item = fxtest::FindSprite(m.movie.tags, m.item);
    EXPECT_GE(item->frame_count(), 6 + 24);
}

TEST(Scramble, SymbolsAndUnitLayers)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    FxItemFacts facts = Facts(font, L"\"b");
    facts.index = 4;
    FlaDocument5 document;
    document.SetFrameRate(12);
    ScrambleEffect fx;
    ASSERT_NE(fx.BuildItemFla(facts, nullptr, &document), 0);
    ASSERT_GE(document.symbols.size(), 3u);
    const FlaSymbol& fader = *document.symbols[document.symbols.size() - 3];
    const FlaSymbol& clip = *document.symbols[document.symbols.size() - 2];
    EXPECT_EQ(fader.name, L"Scramble_FXFader4");
    EXPECT_EQ(clip.name, L"Scramble_FX4");
    const FlaInstance& faded = *fader.timeline->layers.at(0)->keyframes.at(0)->instances.at(0);
    EXPECT_EQ(faded.name, L"ltr");
    EXPECT_EQ(faded.script->lines.size(), 21u);
    EXPECT_EQ(faded.script->lines[4], L"_parent.ltr.dummyletter = _parent._parent.ltr.dummyletter;");
    ASSERT_EQ(clip.timeline->layers.size(), 2u);
    EXPECT_EQ(clip.timeline->layers[1]->keyframes.at(0)->instances.at(0)->name, L"ltrfade");
    EXPECT_EQ(clip.timeline->layers[1]->keyframes.at(0)->instances.at(0)->symbol_id, fx.fader_clip_id);

    const FlaTimeline& item = *document.symbols.back()->timeline;
    // in_frames = 6 + 24 + 12; the second unit waits 6 frames.
    const FlaLayer& second = *item.layers.at(1);
    ASSERT_EQ(second.keyframes.size(), 2u);
    EXPECT_EQ(second.keyframes[0]->duration, 5);
    EXPECT_EQ(second.keyframes[1]->duration, 42 - 6);
    const FlaKeyframe& first = *item.layers.at(0)->keyframes.at(0);
    EXPECT_EQ(first.script->lines,
              (std::vector<std::wstring>{L"ltr_0.ltr.final = \"\\\"\";", L"ltr_0.ltr.dummyletter = chr(48 + random(74));",
                                         L"setProperty(ltr_0, _alpha, 50);"}));
    const FlaInstance& unit = *first.instances.at(0);
    EXPECT_EQ(unit.name, L"ltr_0");
    EXPECT_EQ(unit.symbol_id, fx.scramble_clip_id);
    EXPECT_EQ(unit.script->lines.at(11), L"\t\t\t\tltr.dummyletter = _parent.ltr_0.ltr.final;");
    EXPECT_EQ(unit.script->lines.at(12), L"\t\t\t\ttellTarget(\"../ltr_0\") {");
}

} // namespace
