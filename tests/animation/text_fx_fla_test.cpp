// The FLA build of an item through the effect base, and the line sprites
// and line symbols of whole-line effects.
#include <gtest/gtest.h>

#include "../effects/support/fx_build_support.h"
#include "animation/text_fx.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "fla_writers/fla_document5.h"

namespace {

using Lines = std::vector<std::wstring>;

// A minimal effect that hands each unit straight to the base class's PlaceLetterFla, so the tests
// see the base's own layers, names and scripts.
class LetterFx : public text_fx {
public:
    // With 0 frames per unit, the length of the pass comes from the start delays and the item's
    // duration alone.
    std::uint32_t unit = 0;
    LetterFx() { uses_letter_clip = 1; }
    bool DefineFlaSymbols(text_item*, FlaDocument*) override
    {
        // No symbols are created; 30 and 31 are just recognisable numbers. Tests look for 31 as
        // the symbol placed on the layer and for 30 as the character noted for the unit.
        letter_clip_id = 30;
        effect_clip_id = 31;
        return true;
    }
    std::uint32_t UnitFrames() const override { return unit; }
    FlaLayer* PlaceUnitFla(text_item* item, std::uint32_t i, std::uint16_t glyph, std::uint32_t start, std::int32_t x,
        std::int32_t y, FlaTimeline* timeline) override
    {
        return PlaceLetterFla(item, i, glyph, start, x, y, timeline, false);
    }
};

// The exit counterpart, with its own clip number 32 so that exit instances can be told from entry
// ones. At 12 frames a second its 500 ms delay is 6 frames, so two units take 6 + 2 = 8.
class LetterOutFx : public text_fx {
public:
    LetterOutFx() { apply_delay = 500; }
    bool DefineFlaSymbols(text_item*, FlaDocument*) override
    {
        effect_clip_id = 32;
        return true;
    }
    std::uint32_t UnitFrames() const override { return 2; }
    void PlaceOutUnitFla(std::uint32_t i, TextUnit* unit, PlacedUnit* placed) override
    {
        PlaceOutLetterFla(i, unit, placed);
    }
};

// A keyframe's duration is stored as its frames less one, so one is added back and the lists below
// read as plain frame counts.
std::vector<std::uint32_t> Spans(const FlaLayer& layer)
{
    std::vector<std::uint32_t> spans;
    for (const auto& k : layer.keyframes)
        spans.push_back(k->duration + 1u);
    return spans;
}

// facts.font points at this object's own font, so a FlaBuild must stay where it was built and
// outlive the build that uses it.
struct FlaBuild {
    FontFixture fonts;
    Font font;
    FlaDocument5 document;
    FxItemFacts facts;
    FlaBuild(const wchar_t* text, std::uint32_t duration)
    {
        font.SetSize(20);
        // At 12 frames a second the tests' times are whole frames: 500 ms is 6 and 1000 ms is 12.
        document.SetFrameRate(12);
        facts.text = text;
        facts.font = &font;
        facts.duration = duration;
        facts.index = 2;
    }
    // The item's symbol is the last one in the document after a build, so call this only once
    // BuildItemFla has succeeded.
    const FlaSymbol& Item() const { return *document.symbols.back(); }
};

TEST(EffectFlaBuild, UnitLayersScriptsAndTheLoopScript)
{
    using S = std::vector<std::uint32_t>;
    // Three units: a plain letter, and a quote and a backslash that would break the script string
    // if written as they are.
    FlaBuild build(L"a\"\\", 1000);
    LetterFx fx;
    fx.apply_delay = 500; // 6 frames
    const std::uint16_t id = fx.BuildItemFla(build.facts, nullptr, &build.document);
    ASSERT_NE(id, 0);
    const FlaSymbol& symbol = build.Item();
    EXPECT_EQ(symbol.Id(), id);
    EXPECT_EQ(symbol.name, L"FX_2");
    // The third unit starts after two delays of 6 frames, then the duration adds 12.
    EXPECT_EQ(fx.in_frames, 12u + 12u);
    const auto& layers = symbol.timeline->layers;
    ASSERT_EQ(layers.size(), 4u);
    // Start 0: no empty leading keyframe; start 6 and 12: one of 6 and 12 frames.
    EXPECT_EQ(Spans(*layers[0]), (S{25}));
    // Every unit layer reaches one frame past the pass, to the 25th where the script stops the
    // clip: 6 + 19 and 12 + 13.
    EXPECT_EQ(Spans(*layers[1]), (S{6, 19}));
    EXPECT_EQ(Spans(*layers[2]), (S{12, 13}));
    const FlaKeyframe& second = *layers[1]->keyframes[1];
    ASSERT_EQ(second.instances.size(), 1u);
    EXPECT_EQ(second.instances[0]->name, L"ltr_1");
    EXPECT_EQ(second.instances[0]->symbol_id, 31);
    // Letters are 200 twips wide here and are placed by their centre, so the second one stands at
    // 200 + 100.
    EXPECT_EQ(second.instances[0]->x, 300);
    EXPECT_EQ(second.instances[0]->y, 200);
    // Quote and backslash are escaped inside the string.
    EXPECT_EQ(layers[0]->keyframes[0]->script->lines, (Lines{L"ltr_0.ltr.dummyletter = \"a\";"}));
    EXPECT_EQ(second.script->lines, (Lines{L"ltr_1.ltr.dummyletter = \"\\\"\";"}));
    EXPECT_EQ(layers[2]->keyframes[1]->script->lines, (Lines{L"ltr_2.ltr.dummyletter = \"\\\\\";"}));
    EXPECT_EQ(layers[3]->name, L"Actions");
    // The script layer is empty for the 24 frames of the pass, and stop() stands on the one after.
    EXPECT_EQ(Spans(*layers[3]), (S{24, 1}));
    EXPECT_EQ(layers[3]->keyframes[1]->script->lines, (Lines{L"stop();"}));
    // The effect remembers which unit went on which layer. It notes the letter clip, 30, although
    // the instance on the layer is the effect clip, 31.
    ASSERT_NE(fx.FindFlaUnit(layers[1].get()), nullptr);
    EXPECT_EQ(fx.FindFlaUnit(layers[1].get())->character, 30u);
}

TEST(EffectFlaBuild, LoopScripts)
{
    using S = std::vector<std::uint32_t>;
    {
        FlaBuild build(L"ab", 0);
        build.facts.loop = text_fx::kLoopTimes;
        build.facts.loop_count = 3;
        LetterFx fx;
        fx.apply_delay = 500;
        ASSERT_NE(fx.BuildItemFla(build.facts, nullptr, &build.document), 0);
        const FlaLayer& actions = *build.Item().timeline->layers.back();
        // With no duration the pass is the single delay of 6 frames. One frame follows for
        // counting and one for jumping back.
        EXPECT_EQ(Spans(actions), (S{6, 1, 1}));
        // While fxloop is at most 3 the clip runs on into the next frame, which jumps to frame 1.
        // At 4 the stop() holds it here, so the jump is not reached.
        EXPECT_EQ(
            actions.keyframes[1]->script->lines, (Lines{L"fxloop += 1;", L"if (fxloop > 3) {", L"\tstop();", L"}"}));
        EXPECT_EQ(actions.keyframes[2]->script->lines, (Lines{L"\tgotoAndPlay(1);"}));
    }
    {
        FlaBuild build(L"ab", 0);
        build.facts.loop = text_fx::kLoopForever;
        LetterFx fx;
        fx.apply_delay = 500;
        ASSERT_NE(fx.BuildItemFla(build.facts, nullptr, &build.document), 0);
        const FlaLayer& actions = *build.Item().timeline->layers.back();
        EXPECT_EQ(Spans(actions), (S{6, 1, 1}));
        // Looping forever keeps the same three spans, with nothing in the counting frame, so
        // playback runs through it to the last one.
        EXPECT_TRUE(actions.keyframes[1]->script->lines.empty());
    }
    // No frames at all: the script stands at frame 0.
    FlaBuild build(L"", 0);
    LetterFx fx;
    ASSERT_NE(fx.BuildItemFla(build.facts, nullptr, &build.document), 0);
    const FlaLayer& actions = *build.Item().timeline->layers.back();
    // Empty text makes no unit layers and a pass of 0 frames, so the empty leading keyframe is
    // left out too.
    EXPECT_EQ(Spans(actions), (S{1}));
    EXPECT_EQ(actions.keyframes[0]->script->lines, (Lines{L"stop();"}));
}

TEST(EffectFlaBuild, ExitPassExtendsEachUnitLayer)
{
    using S = std::vector<std::uint32_t>;
    FlaBuild build(L"ab", 1000);
    LetterFx fx;
    fx.apply_delay = 500;
    fx.SetOutFx(new LetterOutFx);
    ASSERT_NE(fx.BuildItemFla(build.facts, nullptr, &build.document), 0);
    // One delay of 6 frames for the second letter plus the duration's 12.
    EXPECT_EQ(fx.in_frames, 18u);
    EXPECT_EQ(fx.out_frames, 8u);
    const auto& layers = build.Item().timeline->layers;
    // Unit 0 leaves at once (its entry keyframe gives up its last frame),
    // unit 1 six frames later; each exit keyframe spans the exit's 2 frames.
    EXPECT_EQ(Spans(*layers[0]), (S{18, 2}));
    // Unit 1 enters at frame 6 and leaves at 24, which is the pass of 18 plus the exit's own delay
    // of 6. Its entry keyframe therefore spans 18 frames.
    EXPECT_EQ(Spans(*layers[1]), (S{6, 18, 2}));
    const FlaKeyframe& out = *layers[1]->keyframes[2];
    // The symbol changes to the exit's clip, but the instance name stays ltr_1, so the letter
    // script has to be set again on this keyframe.
    EXPECT_EQ(out.instances[0]->symbol_id, 32);
    EXPECT_EQ(out.instances[0]->name, L"ltr_1");
    EXPECT_EQ(out.instances[0]->x, 300);
    EXPECT_EQ(out.script->lines, (Lines{L"ltr_1.ltr.dummyletter = \"b\";"}));
    // The stop comes after both passes, 18 + 8 = 26 frames.
    EXPECT_EQ(Spans(*layers.back()), (S{26, 1}));
}

TEST(EffectFlaBuild, ScriptLettersEscapeControlCharacters)
{
    FlaDocument5 document;
    FlaLayer* layer = document.Page(0)->timeline->AddLayer();
    // Tab, newline and return have short escapes; the other control characters and 0x7F become \x
    // with two upper-case hex digits. 0xE9 lies above that range and is written as it is.
    const std::pair<std::uint32_t, const wchar_t*> cases[] = {
        {'A', L"A"},
        {0xE9, L"\u00e9"},
        {'\t', L"\\t"},
        {'\n', L"\\n"},
        {'\r', L"\\r"},
        {0x01, L"\\x01"},
        {0x1B, L"\\x1B"},
        {0x7F, L"\\x7F"},
    };
    for (const auto& [c, escaped] : cases) {
        // A new keyframe for each case keeps its script to a single line, so the whole list can be
        // compared.
        FlaKeyframe* keyframe = layer->AddKeyframe();
        text_fx::AddFlaVariableScript(keyframe, L"ltr_0", L"dummyletter", c);
        EXPECT_EQ(keyframe->script->lines, (Lines{L"ltr_0.dummyletter = \"" + std::wstring(escaped) + L"\";"})) << c;
    }
}

TEST(EffectFlaBuild, MatricesCarryTheScaleInTheirRotationTerms)
{
    // sx goes with the first angle into scale_x and skew0, sy with the second into skew1 and
    // scale_y. For 2.0 at 90° skew0 is 2 × 65536 = 131072.
    struct Case {
        double sx, sy, a0, a1;
        std::int32_t scale_x, skew0, skew1, scale_y;
    };
    // 90°: sine 1, cosine a hair below 0; 30°: sine 0.5, cosine 0.8660254.
    const Case cases[] = {
        {1.0, 1.0, 0, 0, 65536, 0, 0, 65536},
        {2.0, 1.0, 90, 30, 0, 131072, -32767, 56756},
        {0.5, 3.0, 30, 90, 28378, 16384, -196607, 0},
    };
    for (const Case& c : cases) {
        // The expected terms fit adding a half and then dropping the fraction: 56755.84 gives
        // 56756, while the negative −32768 gives −32767. A different rounding would shift the
        // negative terms by one.
        const auto m = text_fx::MakeFlaMatrix(100, -40, c.sx, c.sy, c.a0, c.a1);
        EXPECT_EQ(m->scale_x, c.scale_x) << c.a0;
        EXPECT_EQ(m->rotate_skew0, c.skew0) << c.a0;
        EXPECT_EQ(m->rotate_skew1, c.skew1) << c.a0;
        EXPECT_EQ(m->scale_y, c.scale_y) << c.a0;
        // The offsets go through as given, neither scaled nor turned.
        EXPECT_EQ(m->translate_x, 100);
        EXPECT_EQ(m->translate_y, -40);
    }
}

TEST(EffectLineBuilds, CentredAndRightAlignedLinesTurnAboutTheirOwnCentre)
{
    // The units of a centred or right-aligned text stand left of the item's
    // anchor; each line symbol still holds its glyphs about its own centre,
    // exactly as for left alignment.
    for (const std::uint32_t halign : {1u, 2u}) {
        SCOPED_TRACE(halign);
        FontFixture fonts;
        // W is three times as wide as the other letters, so centring it on another line's width
        // would show up as a wrong x.
        fonts.fonts.widths[U'W'] = 30;
        Font font;
        font.SetSize(20);
        FxItemFacts facts;
        facts.text = L"ab\r\rW"; // widths 400, 0 and 600 twips
        facts.font = &font;
        facts.halign = halign;
        // The character code serves as the glyph's symbol id, which is why the expected lists
        // below can name symbols as 'a', 'b' and 'W'.
        facts.glyph_index = [](std::uint32_t c) { return static_cast<std::uint16_t>(c); };
        text_fx fx;
        // The line builder is called without BuildItemFla, so the test sets build_item and splits
        // the units itself.
        fx.build_item = facts;
        TextUnitList units;
        fx.SplitUnits(facts, units);
        FlaDocument5 document;
        std::vector<std::uint16_t> symbols;
        fx.BuildLineSymbolsFla(nullptr, &document, units, symbols);
        // Three lines but two symbols: the empty line between them gets none.
        ASSERT_EQ(symbols.size(), 2u);
        std::vector<std::vector<std::int32_t>> placed;
        // The two line symbols are the last ones in the document, in line order.
        for (std::size_t i = document.symbols.size() - 2; i < document.symbols.size(); ++i) {
            placed.emplace_back();
            for (const auto& layer : document.symbols[i]->timeline->layers) {
                const FlaInstance& glyph = *layer->keyframes[0]->instances[0];
                placed.back().insert(
                    placed.back().end(), {static_cast<std::int32_t>(glyph.symbol_id), glyph.x, glyph.y});
            }
        }
        // The first line is 400 wide with its centre at 200, and its letters are centred on 100
        // and 300, hence −100 and 100. W is alone on its line and lands on 0. Lines are 400 twips
        // apart, so the third is 800 below the first.
        EXPECT_EQ(placed, (std::vector<std::vector<std::int32_t>>{{'a', -100, 0, 'b', 100, 0}, {'W', 0, 800}}));
    }
}

TEST(EffectLineBuilds, EachLineTurnsAboutItsOwnWidth)
{
    FontFixture fonts;
    fonts.fonts.widths[U'W'] = 30;
    Font font;
    font.SetSize(20);
    FxItemFacts facts;
    facts.text = L"ab\r\rW"; // widths 400, 0 and 600 twips
    facts.font = &font;
    // Returning the code as the shape id writes no shape and leaves the counter alone, so the line
    // sprites are the only ones to take ids from it. The dumps show the codes: c97 is 'a', c87 is
    // 'W'.
    facts.char_shape_id = [](std::uint32_t c, SwfFileWriter*, std::uint16_t*) { return static_cast<std::uint16_t>(c); };
    facts.glyph_index = [](std::uint32_t c) { return static_cast<std::uint16_t>(c); };

    // The glyphs stand on their line's y, or as far above or below it as
    // asked: half an em (200 twips) higher for lines placed half an em down.
    const struct {
        std::int32_t glyph_dy;
        std::vector<std::string> first, second;
    } cases[] = {
        {0, {"0: place d1 c97 t-100,200", "0: place d2 c98 t100,200"}, {"0: place d1 c87 t0,1000"}},
        {-200, {"0: place d1 c97 t-100,0", "0: place d2 c98 t100,0"}, {"0: place d1 c87 t0,800"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glyph_dy);
        fxtest::TempDir dir;
        SwfFileWriter writer;
        writer.SetMovie(11000, 8000, 12.0f, 6);
        ASSERT_TRUE(writer.Begin(dir.At("lines.swf"), false));
        text_fx fx;
        fx.swf_writer = &writer;
        fx.build_item = facts;
        TextUnitList units;
        // halign is not set here, so these units are left-aligned; the same list then feeds both
        // the sprites and the document's symbols.
        fx.SplitUnits(facts, units);
        std::vector<std::uint16_t> ids;
        std::uint16_t counter = 0;
        fx.BuildLineSpritesSwf(nullptr, &writer, &counter, units, ids, c.glyph_dy);
        // The counter starts at 0, so the first sprite is 1. The empty line uses up no id, and W's
        // line gets 2.
        ASSERT_EQ(ids, (std::vector<std::uint16_t>{1, 2}));
        writer.AddTag(std::make_unique<ShowFrameTag>());
        // The movie has to be finished before ReadMovieTags can open it.
        ASSERT_GT(writer.End(), 0u);
        const auto tags = fxtest::ReadMovieTags(dir.path / "lines.swf");
        // Left alignment: every line sprite holds its glyphs centred on its
        // origin, the "W" after the empty line too.
        EXPECT_EQ(fxtest::DumpSprite(*fxtest::FindSprite(tags, 1)), c.first);
        EXPECT_EQ(fxtest::DumpSprite(*fxtest::FindSprite(tags, 2)), c.second);

        // The document's line symbols always hold their glyphs half an em higher.
        FlaDocument5 document;
        std::vector<std::uint16_t> symbols;
        fx.BuildLineSymbolsFla(nullptr, &document, units, symbols);
        ASSERT_EQ(symbols.size(), 2u);
        const FlaInstance& w = *document.symbols.back()->timeline->layers[0]->keyframes[0]->instances[0];
        EXPECT_EQ(w.symbol_id, 'W');
        EXPECT_EQ(w.x, 0);
        // The document build takes no glyph_dy: W stands at 800 in both rounds, the same as the
        // sprite in the −200 case.
        EXPECT_EQ(w.y, 1000 - 200);
    }
}

} // namespace
