// The shared mechanisms, proven by test-only effects: action lists with
// labels, clip tracks (several depths, a copy of the letter, removal, the
// rest rule at speeds where runs have no frames) and their FLA keyframe
// table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "../effects/support/fx_build_support.h"
#include "../effects/support/fx_fla_layers.h"
#include "animation/clip_track_effect.h"
#include "animation/fx_action_list.h"
#include "animation/fx_symbols.h"
#include "animation/fx_table.h"
#include "animation/text_fx.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "fla_writers/fla_document5.h"
#include "swf/control_tags.h"

namespace {

using fxtest::DumpSprite;
using V = std::vector<std::string>;

TEST(FxActionLists, LabelsBecomeOffsetsFromEncodedSizes)
{
    // n = 0; while (n < 3) n++; stop
    FxActionList list;
    list.Push({FxPushValue::Constant(L"n"), FxPushValue::Integer(0)})
        .Do<ActionSetVariable>()
        .Label("top")
        .Push({FxPushValue::Constant(L"n")})
        .Do<ActionGetVariable>()
        .Push({FxPushValue::Integer(3)})
        .Do<ActionLess2>()
        .Do<ActionNOT>()
        .If("done")
        .Push({FxPushValue::Constant(L"n"), FxPushValue::Constant(L"n")})
        .Do<ActionGetVariable>()
        .Do<ActionIncrement>()
        .Do<ActionSetVariable>()
        .Jump("top")
        .Label("done")
        .Do<ActionStop>();
    auto tag = list.Finish();
    ASSERT_NE(tag, nullptr) << list.error();
    const std::vector<std::uint8_t> golden = {
        0x88, 0x04, 0x00, 0x01, 0x00, 'n', 0x00, //  0 ConstantPool "n"
        0x96, 0x07, 0x00, 0x08, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, //  7 Push c0, 0
        0x1D, // 17 SetVariable
        0x96, 0x02, 0x00, 0x08, 0x00, // 18 top: Push c0
        0x1C, // 23 GetVariable
        0x96, 0x05, 0x00, 0x07, 0x03, 0x00, 0x00, 0x00, // 24 Push 3
        0x48, 0x12, // 32 Less2, Not
        0x9D, 0x02, 0x00, 0x0F, 0x00, // 34 If → 54
        0x96, 0x04, 0x00, 0x08, 0x00, 0x08, 0x00, // 39 Push c0, c0
        0x1C, 0x50, 0x1D, // 46 GetVariable, Increment, SetVariable
        0x99, 0x02, 0x00, 0xDC, 0xFF, // 49 Jump → 18
        0x07, // 54 done: Stop
    };
    EXPECT_EQ(fxtest::ActionBytes(*tag), golden);
    std::string listing;
    EXPECT_EQ(fxtest::DecodeActions(golden, listing), 0) << listing;

    // The same program written the way the Parts list actions.
    auto text = FxActionList()
                    .Assemble(LR"(Push(@"n", 0) SetVariable
                      top:  Push(@"n") GetVariable Push(3) Less2 NOT If done   // n < 3
                            Push(@"n", @"n") GetVariable Increment SetVariable Jump top
                      done: Stop)")
                    .Finish();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(fxtest::ActionBytes(*text), golden);

    // Every kind of value, and what cannot be read.
    auto values = FxActionList().Assemble(LR"(Push("a b", 1.5, 2.0f, -7, null, undefined, true))").Finish();
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(fxtest::ActionBytes(*values),
        (std::vector<std::uint8_t>{0x96, 0x1C, 0x00, 0x00, 'a', ' ', 'b', 0x00, 0x06, 0x00, 0x00, 0xF8, 0x3F, 0x00,
            0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x40, 0x07, 0xF9, 0xFF, 0xFF, 0xFF, 0x02, 0x03, 0x05, 0x01}));
    for (const wchar_t* wrong : {L"Push(1 2)", L"Push(1", L"Stopp", L"Push(\"open)", L"If", L"GotoFrame2 x"}) {
        FxActionList list;
        EXPECT_EQ(list.Assemble(wrong).Finish(), nullptr) << fxtest::Narrow(wrong);
        EXPECT_FALSE(list.error().empty()) << fxtest::Narrow(wrong);
    }

    FxActionList missing;
    missing.Jump("nowhere");
    EXPECT_EQ(missing.Finish(), nullptr);
    EXPECT_NE(missing.error().find("nowhere"), std::string::npos);
    FxActionList twice;
    twice.Label("a").Do<ActionPlay>().Label("a");
    EXPECT_EQ(twice.Finish(), nullptr);
}

// ---- a test-only effect with two tracks and a copy of the letter

FxState At(std::int32_t x, std::int32_t y, double sx = 1.0, double sy = 1.0, double alpha = 1.0)
{
    FxState s;
    s.x = x;
    s.y = y;
    s.scale_x = sx;
    s.scale_y = sy;
    s.alpha = alpha;
    return s;
}

FxStep Run(std::int64_t frames, std::int32_t easing, std::uint32_t flags, FxState end)
{
    return {.frames = frames, .easing = easing, .flags = flags, .to = end};
}

// The letter drops in fading, squashes and springs back; a copy of the
// letter, larger and half transparent, fades away behind it and is removed.
class TwoTrackFx : public text_fx {
public:
    std::uint32_t speed = 2000;
    bool copy_from_start = false;
    TwoTrackFx() { uses_letter_clip = 1; }

    FxTable Tracks() const
    {
        const std::int64_t f = MsToFrames(speed);
        const std::int64_t g = static_cast<std::int64_t>(f * 0.2);
        const std::int64_t h = static_cast<std::int64_t>(f * 0.1);
        constexpr std::uint32_t kMove = TweenRecord::kMove, kScale = TweenRecord::kScale, kAlpha = TweenRecord::kAlpha;
        FxTable t;
        FxTrack letter;
        letter.depth = 1;
        letter.character = letter_clip_id;
        letter.name = L"ltr";
        letter.layer_name = L"Letter";
        letter.start = At(0, -400, 1.0, 1.0, 0.0);
        letter.steps = {Run(f, -80, kMove | kAlpha, At(0, 0)), Run(g, 40, kMove | kScale, At(0, 100, 2.0, 0.5)),
            Run(h, 0, kMove | kScale, At(0, 0))};
        t.tracks.push_back(letter);
        FxTrack copy;
        copy.depth = 2;
        copy.character = letter_clip_id;
        copy.name = L"ltr2";
        copy.letter = FxTrack::Letter::kCopy;
        copy.layer_name = L"Copy";
        copy.start_frame = copy_from_start ? 0 : f;
        copy.start = At(0, 0, 1.5, 1.5, 0.5);
        copy.steps = {Run(g, 0, kScale | kAlpha, At(0, 0, 1.0, 1.0, 0.0))};
        copy.remove_frame = copy.start_frame + g;
        t.tracks.push_back(copy);
        return t;
    }
    std::uint32_t UnitFrames() const override
    {
        const std::uint32_t f = MsToFrames(speed);
        return f + static_cast<std::uint32_t>(f * 0.2) + static_cast<std::uint32_t>(f * 0.1);
    }
    bool DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* ids) override
    {
        letter_clip_id = 40;
        return fxsymbols::DefineSwf(
            *this, {{.id = &effect_clip_id, .table = [this](FxForm) { return Tracks(); }}}, writer, ids);
    }
    bool DefineFlaSymbols(text_item*, FlaDocument* document) override
    {
        letter_clip_id = 40;
        return fxsymbols::DefineFla(*this,
            {{.id = &effect_clip_id, .fla_name = L"TwoTrack_FX%u", .table = [this](FxForm) { return Tracks(); }}},
            document);
    }
    std::uint16_t PlaceUnitSwf(text_item* item, std::uint32_t i, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, SwfFileWriter* writer) override
    {
        return PlaceLetterSwf(item, i, glyph, start, x, y, writer, false);
    }
    FlaLayer* PlaceUnitFla(text_item* item, std::uint32_t i, std::uint16_t glyph, std::uint32_t start, std::int32_t x,
        std::int32_t y, FlaTimeline* timeline) override
    {
        return PlaceLetterFla(item, i, glyph, start, x, y, timeline, false);
    }
};

using fxtest::ShownAt;
using fxtest::StopFrame;

std::unique_ptr<DefineSpriteTag> Clip(TwoTrackFx& fx, std::uint32_t speed)
{
    fx.speed = speed;
    fx.letter_clip_id = 40;
    auto clip = std::make_unique<DefineSpriteTag>();
    EXPECT_TRUE(fx.Tracks().BuildSwf(*clip));
    return clip;
}

TEST(FxTable, EveryRunWithFramesKeepsTheSegmentsBytes)
{
    TwoTrackFx fx;
    auto writer = RateOnlyWriter(12.0f);
    fx.swf_writer = writer.get();
    auto clip = Clip(fx, 2000); // F 24, G 4, H 2
    const int stop = StopFrame(*clip);
    EXPECT_EQ(stop, 30);
    int letter_moves = 0;
    for (const SwfTag* tag : clip->Tags())
        if (tag->TagCode() == 26 && static_cast<const PlaceObject2Tag*>(tag)->depth == 1)
            ++letter_moves;
    EXPECT_EQ(letter_moves, 1 + 24 + 4 + 2) << "one placement and one move per frame, nothing more";
    const V lines = DumpSprite(*clip);
    EXPECT_EQ(lines.front(), "0: place d1 c40 'ltr' t0,-400 a0");
    // The copy takes the letter from "ltr" where it is placed, and goes
    // when its fade ends.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                  "24: do [Push \"ltr2:dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]"),
        lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "28: remove d2"), lines.end());
    const auto shown = ShownAt(*clip, stop);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.at(1).x, 0);
    EXPECT_EQ(shown.at(1).y, 0);
    EXPECT_EQ(shown.at(1).sx, 65536);
    EXPECT_EQ(shown.at(1).alpha, 256);
}

TEST(FxTable, RunsWithoutFramesStillEndAtRest)
{
    auto writer = RateOnlyWriter(12.0f);
    // 500 ms: F 6, G 1, H 0 (the spring back has no frames); 300 ms: F 4,
    // G 0, H 0; 0 ms: nothing but the placements.
    for (std::uint32_t speed : {500u, 300u, 0u}) {
        TwoTrackFx fx;
        fx.swf_writer = writer.get();
        auto clip = Clip(fx, speed);
        const int stop = StopFrame(*clip);
        EXPECT_EQ(stop, static_cast<int>(fx.UnitFrames())) << speed << " ms";
        const auto shown = ShownAt(*clip, stop);
        ASSERT_EQ(shown.count(1), 1u) << speed << " ms";
        EXPECT_EQ(shown.at(1).x, 0) << speed << " ms";
        EXPECT_EQ(shown.at(1).y, 0) << speed << " ms";
        EXPECT_EQ(shown.at(1).sx, 65536) << speed << " ms";
        EXPECT_EQ(shown.at(1).sy, 65536) << speed << " ms";
        EXPECT_EQ(shown.at(1).alpha, 256) << speed << " ms";
        EXPECT_EQ(shown.count(2), 0u) << "the copy is gone at " << speed << " ms";
    }
}

// Where a run with frames is followed only by runs without frames, its
// last frame shows where they leave the letter: one move there, never the
// run's own followed by a second. 500 ms: F 6, G 1, H 0, the squash's one
// frame (13) is the rest; 300 ms: F 4, G 0, H 0, the drop already ends at
// rest. The bare tables show the same for a jump and for a tween of one
// frame.
TEST(FxTable, TheRestAfterRunsWithoutFramesIsTheLastFramesOneMove)
{
    auto writer = RateOnlyWriter(12.0f);
    const auto moves_per_frame = [](const DefineSpriteTag& clip) {
        std::map<std::pair<int, int>, int> count;
        int frame = 0;
        for (const SwfTag* tag : clip.Tags()) {
            if (tag->TagCode() == 1)
                ++frame;
            else if (tag->TagCode() == 26)
                ++count[{frame, static_cast<const PlaceObject2Tag*>(tag)->depth}];
        }
        return count;
    };
    for (std::uint32_t speed : {500u, 300u}) {
        TwoTrackFx fx;
        fx.swf_writer = writer.get();
        auto clip = Clip(fx, speed);
        for (const auto& [at, n] : moves_per_frame(*clip))
            EXPECT_EQ(n, 1) << speed << " ms: depth " << at.second << " in frame " << at.first;
        const int stop = StopFrame(*clip);
        const auto shown = ShownAt(*clip, stop);
        EXPECT_EQ(shown.at(1).y, 0) << speed << " ms";
        EXPECT_EQ(shown.at(1).sx, 65536) << speed << " ms";
    }
    // A tween of one frame, a jump: each followed by a run of no frames back to rest.
    const FxState away = At(200, 0, 2.0, 2.0);
    for (const FxStep& framed : {FxStep{.frames = 1, .flags = TweenRecord::kMove | TweenRecord::kScale, .to = away},
             FxStep{.kind = FxStep::Kind::kJump, .to = away}}) {
        const FxStep back{.frames = 0, .flags = TweenRecord::kMove | TweenRecord::kScale, .to = At(0, 0)};
        FxTable table{.tracks = {{.character = 40, .steps = {framed, back}}}};
        DefineSpriteTag clip;
        ASSERT_TRUE(table.BuildSwf(clip));
        for (const auto& [at, n] : moves_per_frame(clip))
            EXPECT_EQ(n, 1) << "depth " << at.second << " in frame " << at.first;
        EXPECT_EQ(ShownAt(clip, 1).at(1).x, 0);
        EXPECT_EQ(ShownAt(clip, 1).at(1).sx, 65536);
    }
}

std::vector<std::uint32_t> Spans(const FlaLayer& layer)
{
    std::vector<std::uint32_t> spans;
    for (const auto& k : layer.keyframes)
        spans.push_back(k->duration + 1u);
    return spans;
}

TEST(FxTable, KeyframeTableLeavesOutRunsWithoutFrames)
{
    using S = std::vector<std::uint32_t>;
    struct Case {
        std::uint32_t speed;
        S letter; // frames of each keyframe of the letter's layer
        S copy;
    } const cases[] = {
        // Every run has frames: one keyframe per run and the final one.
        {2000, {24, 4, 2, 1}, {24, 4, 3}},
        // The spring back has none: its keyframe is left out.
        {500, {6, 1, 1}, {6, 1, 1}},
        {0, {1}, {1}},
    };
    for (const auto& c : cases) {
        FlaDocument5 document;
        document.SetFrameRate(12);
        TwoTrackFx fx;
        fx.fla_document = &document;
        fx.speed = c.speed;
        ASSERT_TRUE(fx.DefineFlaSymbols(nullptr, &document));
        const FlaSymbol& symbol = *document.symbols.back();
        EXPECT_EQ(symbol.name, L"TwoTrack_FX0");
        ASSERT_EQ(symbol.timeline->layers.size(), 2u);
        const FlaLayer& letter = *symbol.timeline->layers[0];
        const FlaLayer& copy = *symbol.timeline->layers[1];
        EXPECT_EQ(letter.name, L"Letter");
        EXPECT_EQ(Spans(letter), c.letter) << c.speed << " ms";
        EXPECT_EQ(Spans(copy), c.copy) << c.speed << " ms";
        // Both layers end on the stop frame, which holds "stop();".
        std::uint32_t total = 0;
        for (auto n : Spans(letter))
            total += n;
        EXPECT_EQ(total, fx.UnitFrames() + 1) << c.speed << " ms";
        ASSERT_FALSE(letter.keyframes.back()->script->lines.empty());
        EXPECT_EQ(letter.keyframes.back()->script->lines.back(), L"stop();");
        // The name "ltr" sits on the first keyframe kept; the final state is rest.
        ASSERT_FALSE(letter.keyframes.front()->instances.empty());
        EXPECT_EQ(letter.keyframes.front()->instances[0]->name, L"ltr");
        const FlaInstance& rest = *letter.keyframes.back()->instances.at(0);
        EXPECT_EQ(rest.x, 0);
        EXPECT_EQ(rest.y, 0);
        EXPECT_EQ(rest.matrix ? rest.matrix->scale_x : 65536, 65536);
        EXPECT_EQ(rest.color_transform ? rest.color_transform->alpha_multiplier : 256, 256);
        // The copy's name and its letter line move with the keyframe kept.
        const FlaKeyframe* named = nullptr;
        for (const auto& k : copy.keyframes)
            if (!k->instances.empty() && k->instances[0]->name == L"ltr2")
                named = k.get();
        if (c.speed != 0) {
            ASSERT_NE(named, nullptr) << c.speed << " ms";
            ASSERT_FALSE(named->script->lines.empty());
            EXPECT_EQ(named->script->lines[0], L"ltr2.dummyletter = ltr.dummyletter;");
        }
    }
}

TEST(FxTable, ItemPlacementsSetTheLettersOfFirstFrameCopies)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    fxtest::TempDir dir;
    SwfFileWriter writer;
    writer.SetMovie(11000, 8000, 12.0f, 6);
    ASSERT_TRUE(writer.Begin(dir.At("copy.swf"), false));
    TwoTrackFx fx;
    fx.copy_from_start = true;
    fx.SetOutFx(new text_fx);
    FxItemFacts facts;
    facts.text = L"Q";
    facts.font = &font;
    std::uint16_t ids = 0, depths = 0;
    const std::uint16_t item = fx.BuildItemSwf(facts, nullptr, &writer, &ids, &depths);
    ASSERT_NE(item, 0) << fxtest::Narrow(fx.build_error);
    EXPECT_EQ(fx.effect_clip_id, 1);
    EXPECT_EQ(fx.letter_copies, std::vector<std::wstring>{L"ltr2"});
    writer.AddTag(std::make_unique<ShowFrameTag>());
    writer.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(writer.End(), 0u);
    const auto tags = fxtest::ReadMovieTags(dir.path / "copy.swf");
    const V lines = DumpSprite(*fxtest::FindSprite(tags, item));
    EXPECT_EQ(lines.front(),
        "0: do [Push \"ltr_0/ltr:dummyletter\", \"Q\"] [SetVariable] [Push \"ltr_0/ltr2:dummyletter\", \"Q\"] "
        "[SetVariable]");

    FlaDocument5 document;
    document.SetFrameRate(12);
    TwoTrackFx fla;
    fla.copy_from_start = true;
    ASSERT_NE(fla.BuildItemFla(facts, nullptr, &document), 0);
    const FlaSymbol& symbol = *document.symbols.back();
    EXPECT_EQ(symbol.name, L"FX_0");
    const FlaKeyframe& first = *symbol.timeline->layers[0]->keyframes[0];
    EXPECT_EQ(first.script->lines,
        (std::vector<std::wstring>{L"ltr_0.ltr.dummyletter = \"Q\";", L"ltr_0.ltr2.dummyletter = \"Q\";"}));
}

// A clip that reads a value the item hands each unit, and whose instances
// stand at x 0 because the clip moves itself sideways.
class UnitValueFx : public ClipTrackEffect {
public:
    UnitValueFx() { uses_letter_clip = 1; }
    std::uint32_t UnitFrames() const override { return 2; }
    FxTable Tracks(Form) const override
    {
        return {.tracks = {{.character = letter_clip_id, .name = L"ltr", .steps = {{.frames = 2}}}}};
    }
    FxUnitExtras UnitExtras(Form, std::uint32_t index, std::int32_t x) const override
    {
        return {.variables = {{L"side", static_cast<std::int32_t>(index % 2)}, {L"dist", x / -20}}, .x = 0};
    }
};

TEST(FxTable, UnitPlacementsCarryVariablesAndAnXOfTheirOwn)
{
    FontFixture fonts; // letters 10 points wide at size 20: units at x 100 and 300
    Font font;
    font.SetSize(20);
    UnitValueFx fx;
    fx.SetOutFx(new text_fx);
    fxtest::ItemMovie movie;
    const std::uint16_t item = movie.Build(fx, fxtest::ItemFacts(font, L"ab", 1000, 0));
    ASSERT_NE(item, 0) << fxtest::Narrow(fx.build_error);
    const V lines = movie.Finish(item);
    // The letter first, then the values, in one action ahead of the placement.
    EXPECT_EQ(lines[0],
        "0: do [Push \"ltr_0/ltr:dummyletter\", \"a\"] [SetVariable] [Push \"ltr_0:side\", 0] [SetVariable] "
        "[Push \"ltr_0:dist\", -5] [SetVariable]");
    EXPECT_EQ(lines[1], "0: place d1 c2 'ltr_0' t0,200");
    const auto unit1 = std::find(lines.begin(), lines.end(), "6: place d2 c2 'ltr_1' t0,200");
    ASSERT_NE(unit1, lines.end());
    EXPECT_EQ(*(unit1 - 1),
        "6: do [Push \"ltr_1/ltr:dummyletter\", \"b\"] [SetVariable] [Push \"ltr_1:side\", 1] [SetVariable] "
        "[Push \"ltr_1:dist\", -15] [SetVariable]");
    ASSERT_NE(fx.FindSwfUnit(2), nullptr);
    EXPECT_EQ(fx.FindSwfUnit(2)->x, 300) << "the unit keeps its real x";

    fxtest::ItemDocument document;
    UnitValueFx fla;
    fla.SetOutFx(new text_fx);
    const std::uint16_t symbol = document.Build(fla, fxtest::ItemFacts(font, L"ab"));
    ASSERT_NE(symbol, 0) << fxtest::Narrow(fla.build_error);
    const FlaSymbol* built = fxtest::FindSymbol(document.document, symbol);
    const FlaLayer& second = *built->timeline->layers[1];
    ASSERT_EQ(second.keyframes.size(), 2u);
    const FlaKeyframe& key = *second.keyframes[1];
    EXPECT_EQ(key.instances[0]->x, 0);
    EXPECT_EQ(key.script->lines,
        (std::vector<std::wstring>{L"ltr_1.ltr.dummyletter = \"b\";", L"ltr_1.side = 1;", L"ltr_1.dist = -15;"}));
    EXPECT_EQ(fla.FindFlaUnit(built->timeline->layers[1].get())->x, 300);
}

// A clip that comes to rest 1.25 times as wide with its x axis turned
// back by 45 degrees.
class SlantedRestFx : public UnitValueFx {
public:
    FxUnitExtras UnitExtras(Form, std::uint32_t, std::int32_t) const override
    {
        return {.scale_x = 1.25, .angle0 = -45};
    }
};

// What a placement recorded: character, place, scales and angles.
std::string Recorded(const PlacedUnit* unit)
{
    if (!unit)
        return "none";
    return std::to_string(unit->character) + " @" + std::to_string(unit->x) + "," + std::to_string(unit->y) + " s"
        + std::to_string(unit->scale_x) + "," + std::to_string(unit->scale_y) + " r" + std::to_string(unit->angle0)
        + "," + std::to_string(unit->angle1);
}

TEST(FxTable, UnitPlacementsRecordTheStateTheClipRestsIn)
{
    FontFixture fonts; // letters 10 points wide at size 20: units at x 100 and 300, y 200
    Font font;
    font.SetSize(20);
    struct Case {
        std::function<std::unique_ptr<ClipTrackEffect>()> make;
        std::string swf, fla; // unit 1 as the movie and the document record it
    } const cases[] = {
        // The upright letter at its size, as every standard placement records it.
        {[] { return std::make_unique<UnitValueFx>(); }, "1 @300,200 s1.000000,1.000000 r0,0",
            "40 @300,200 s1.000000,1.000000 r0,0"},
        {[] { return std::make_unique<SlantedRestFx>(); }, "1 @300,200 s1.250000,1.000000 r-45,0",
            "40 @300,200 s1.250000,1.000000 r-45,0"},
    };
    for (const Case& c : cases) {
        auto fx = c.make();
        fx->SetOutFx(new text_fx);
        fxtest::ItemMovie movie;
        ASSERT_NE(movie.Build(*fx, fxtest::ItemFacts(font, L"ab", 1000, 0)), 0) << fxtest::Narrow(fx->build_error);
        EXPECT_EQ(Recorded(fx->FindSwfUnit(2)), c.swf);

        auto fla = c.make();
        fla->SetOutFx(new text_fx);
        fxtest::ItemDocument document;
        const std::uint16_t symbol = document.Build(*fla, fxtest::ItemFacts(font, L"ab"));
        ASSERT_NE(symbol, 0) << fxtest::Narrow(fla->build_error);
        const FlaSymbol* built = fxtest::FindSymbol(document.document, symbol);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(Recorded(fla->FindFlaUnit(built->timeline->layers.at(1).get())), c.fla);
    }
}

TEST(FxTable, APlacementCarriesItsRatio)
{
    const FxTable table{.tracks = {{.depth = 2, .character = 40, .start_frame = 13, .place_ratio = 13},
                            {.depth = 3, .character = 40, .start_frame = 13}},
        .stop = FxTable::Stop::kNone};
    DefineSpriteTag clip;
    ASSERT_TRUE(table.BuildSwf(clip));
    std::vector<std::pair<bool, int>> ratios;
    for (const SwfTag* tag : clip.Tags())
        if (tag->TagCode() == 26) {
            const auto* place = static_cast<const PlaceObject2Tag*>(tag);
            ratios.emplace_back(place->hasRatio, place->ratio);
        }
    EXPECT_EQ(ratios, (std::vector<std::pair<bool, int>>{{true, 13}, {false, 0}}));
}

// A letter and a decoration that goes in the letter's last frame: the Stop
// follows the letter's tags, before the removal. Where the decoration
// outlasts the letter, the Stop waits for it and comes last.
TEST(FxTable, TheStopCanStandWithTheFirstTrack)
{
    struct Case {
        std::int64_t letter_frames;
        std::int64_t removal;
        V last_frame;
    } const cases[] = {
        {2, 2, {"2: move d1 a256", "2: do [Stop]", "2: remove d2"}},
        {1, 2, {"2: remove d2", "2: do [Stop]"}},
    };
    for (const Case& c : cases) {
        const FxTable table{.tracks = {{.depth = 1,
                                           .character = 40,
                                           .start = {.alpha = 0.0},
                                           .steps = {{.frames = c.letter_frames, .flags = TweenRecord::kAlpha}}},
                                {.depth = 2, .character = 41, .remove_frame = c.removal, .rest_rule = false}},
            .stop = FxTable::Stop::kWithFirstTrack};
        DefineSpriteTag clip;
        ASSERT_TRUE(table.BuildSwf(clip));
        V last;
        for (const std::string& line : DumpSprite(clip))
            if (line.rfind("2: ", 0) == 0)
                last.push_back(line);
        EXPECT_EQ(last, c.last_frame) << c.letter_frames;
    }
}

// A state with a solid colour of its own paints it, in the movie and in the
// document; a state without one paints the track's colour (movie) or
// nothing (document). 0x00BBGGRR; each byte c becomes c / 255 × 256 + 0.5.
TEST(FxTable, EachStateMayPaintItsOwnSolidColour)
{
    FxTrack track{
        .character = 40,
        .name = L"ltr",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        .solid_colour = 0x0000FF,
        .fla_colour = FxFlaColour::kStateSolid,
    };
    const std::uint32_t colours[] = {0x336699, 0xFF0000};
    for (const std::uint32_t colour : colours)
        track.steps.push_back({.kind = FxStep::Kind::kJump,
            .to = {.solid = colour},
            .matrix = FxMatrix::kNone,
            .colour = FxColour::kSolid});
    track.steps.push_back(
        {.kind = FxStep::Kind::kJump, .to = {}, .matrix = FxMatrix::kNone, .colour = FxColour::kSolid});
    const FxTable table{.tracks = {track}};

    DefineSpriteTag clip;
    ASSERT_TRUE(table.BuildSwf(clip));
    struct Paint {
        int r, g, b, mult;
        bool operator==(const Paint&) const = default;
    };
    std::vector<Paint> painted;
    for (const SwfTag* tag : clip.Tags())
        if (tag->TagCode() == 26) {
            const auto* cx = static_cast<const PlaceObject2Tag*>(tag)->cxformWithAlpha.get();
            if (cx)
                painted.push_back({cx->redAdd, cx->greenAdd, cx->blueAdd, cx->redMult});
        }
    EXPECT_EQ(painted, (std::vector<Paint>{{154, 102, 51, 0}, {0, 0, 256, 0}, {256, 0, 0, 0}}));

    FlaDocument5 document;
    FlaSymbol* symbol = document.AddSymbol();
    ASSERT_TRUE(table.BuildFla(*symbol->timeline));
    std::vector<std::string> tints;
    for (const auto& key : symbol->timeline->layers.at(0)->keyframes) {
        const FlaInstance& instance = *key->instances.at(0);
        const FlaColorTransform* t = instance.color_transform.get();
        tints.push_back(instance.color_transform_kind == 0
                ? "none"
                : std::to_string(t->red_add) + "," + std::to_string(t->green_add) + "," + std::to_string(t->blue_add));
    }
    // Each keyframe shows the state its step starts from.
    EXPECT_EQ(tints, (V{"none", "154,102,51", "0,0,256", "none"}));
}

// The width cursors and bars are drawn to: the outline's, else the
// letter's advance, else the font size; never negative.
TEST(FxMeasures, TheWidthOfWFallsBackToTheAdvanceThenTheSize)
{
    const struct {
        bool font;
        std::int32_t outline; // -1: none
        double advance;
        std::int32_t width;
    } cases[] = {
        {true, 19, 12, 19},
        {true, 0, 12, 0},
        {true, -1, 12, 12},
        {true, -1, 0, 20},
        {false, -1, 12, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.outline) + " " + std::to_string(c.advance));
        FontFixture fonts;
        if (c.outline >= 0)
            fonts.fonts.outline_widths[U'W'] = c.outline;
        fonts.fonts.widths[U'W'] = c.advance;
        Font font;
        font.SetSize(20);
        text_fx fx;
        fx.build_item.font = c.font ? &font : nullptr;
        EXPECT_EQ(fx.WidthOfW(), c.font ? c.outline : -1);
        EXPECT_EQ(fx.WidthOfWOrAdvance(), c.width);
    }
}

} // namespace

namespace {

TEST(FxTable, NamedKeysCarryATransformAndTheOthersTheirAlpha)
{
    // Three one-frame jumps; the second names the instance again. The
    // named keys take a colour transform (kind 3), the others their alpha
    // setting (kind 4), at 1.0 too.
    FxTrack track{
        .character = 40,
        .name = L"ltr",
        .start = {.alpha = 0.0},
        .fla_colour = FxFlaColour::kTransformNamed,
    };
    track.steps.push_back({.kind = FxStep::Kind::kJump, .to = {.alpha = 0.5}, .colour = FxColour::kAlpha});
    track.steps.push_back({.kind = FxStep::Kind::kJump, .to = {.alpha = 0.0}, .colour = FxColour::kAlpha});
    track.steps.push_back({.kind = FxStep::Kind::kJump, .to = {}, .colour = FxColour::kAlpha, .named = true});
    const FxTable table{.tracks = {track}};
    FlaDocument5 document;
    FlaTimeline& timeline = *document.AddSymbol()->timeline;
    ASSERT_TRUE(table.BuildFla(timeline));
    EXPECT_EQ(fxtest::DumpLayer(*timeline.layers.at(0)),
        (std::vector<std::string>{"d0 | c40 'ltr' @0,0 ct3:0", "d0 | c40 @0,0 ct4:128", "d0 | c40 'ltr' @0,0 ct3:0",
            "d0 | c40 @0,0 ct4:256 {stop();}"}));
}

} // namespace

namespace {

// Hidden copies: a solid colour whose alpha multiplier is then 0 (the
// colour multipliers stay 0), and a transform with every multiplier 0; the
// document's instances carry the same and, where the track says, the mode
// field. 0x336699: add terms 154, 102, 51.
TEST(FxTable, HiddenCopiesKeepTheirColourBehindAnAlphaOfZero)
{
    const struct {
        FxColour swf;
        FxFlaColour fla;
        std::uint16_t word;
        // SWF: has add, the four multipliers, the three add terms.
        std::vector<int> movie;
        // FLA: the four multipliers, the three add terms.
        std::vector<int> document;
    } cases[] = {
        {FxColour::kSolidHidden, FxFlaColour::kSolidHidden, 2, {1, 0, 0, 0, 0, 154, 102, 51},
            {0, 0, 0, 0, 154, 102, 51}},
        {FxColour::kHidden, FxFlaColour::kHidden, 0, {0, 0, 0, 0, 0, 0, 0, 0}, {256, 256, 256, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const FxTable table{.tracks = {{
                                .character = 40,
                                .name = L"ltr1",
                                .place_matrix = FxMatrix::kNone,
                                .place_colour = c.swf,
                                .solid_colour = 0x336699,
                                .fla_colour = c.fla,
                                .fla_extra_word = c.word,
                            }},
            .stop = FxTable::Stop::kNone};
        DefineSpriteTag clip;
        ASSERT_TRUE(table.BuildSwf(clip));
        const PlaceObject2Tag* place = nullptr;
        for (const SwfTag* tag : clip.Tags())
            if (tag->TagCode() == 26)
                place = static_cast<const PlaceObject2Tag*>(tag);
        ASSERT_NE(place, nullptr);
        ASSERT_NE(place->cxformWithAlpha, nullptr);
        const SwfCxformWithAlpha& cx = *place->cxformWithAlpha;
        EXPECT_EQ((std::vector<int>{cx.hasAdd ? 1 : 0, cx.redMult, cx.greenMult, cx.blueMult, cx.alphaMult,
                      cx.hasAdd ? cx.redAdd : 0, cx.hasAdd ? cx.greenAdd : 0, cx.hasAdd ? cx.blueAdd : 0}),
            c.movie);
        EXPECT_TRUE(cx.hasMult);

        FlaDocument5 document;
        FlaTimeline& timeline = *document.AddSymbol()->timeline;
        ASSERT_TRUE(table.BuildFla(timeline));
        const FlaInstance& instance = *timeline.layers.at(0)->keyframes.at(0)->instances.at(0);
        ASSERT_NE(instance.color_transform, nullptr);
        const FlaColorTransform& t = *instance.color_transform;
        EXPECT_EQ(instance.color_transform_kind, 3);
        EXPECT_EQ((std::vector<int>{t.red_multiplier, t.green_multiplier, t.blue_multiplier, t.alpha_multiplier,
                      t.red_add, t.green_add, t.blue_add}),
            c.document);
        EXPECT_EQ(instance.extra_word, c.word);
    }
}

// Tracks sharing one layer: a keyframe that starts within one of the
// layer's splits it (the instances standing there go on), one past its end
// lengthens it; only a tweened keyframe cannot be split.
TEST(FxTable, ASharedLayerTakesInstancesThatComeAndGo)
{
    auto bar = [](std::int64_t frame, std::int32_t y, bool shares) {
        return FxTrack{.character = 50,
            .start_frame = frame,
            .start = {.y = y},
            .place_colour = FxColour::kNone,
            .fla_shares_layer = shares};
    };
    // Three bars, one more on each frame, standing to the table's end.
    FxTable growing{.stop = FxTable::Stop::kNone, .end_frame = 2};
    growing.tracks = {bar(0, 200, false), bar(1, 120, true), bar(2, 40, true)};
    // Dots of one frame each, taken away as the next come, with a frame
    // between the second and the third.
    FxTable changing{.stop = FxTable::Stop::kNone};
    changing.tracks = {bar(0, 0, false), bar(1, 60, true), bar(3, 120, true)};
    changing.tracks[0].remove_frame = 1;
    changing.tracks[1].remove_frame = 2;
    for (FxTrack& track : changing.tracks)
        track.fla_hold = false;
    // A bar that moves over the frames the next one would split.
    FxTable tweened{.stop = FxTable::Stop::kNone, .end_frame = 2};
    tweened.tracks = {bar(0, 200, false), bar(1, 120, true)};
    tweened.tracks[0].steps = {{.frames = 2, .flags = TweenRecord::kMove, .to = {.y = 0}}};

    const struct {
        const char* what;
        const FxTable& table;
        bool builds;
        V keys;
    } cases[] = {
        {"growing", growing, true,
            {"d0 | c50 @0,200", "d0 | c50 @0,200 | c50 @0,120", "d0 | c50 @0,200 | c50 @0,120 | c50 @0,40"}},
        {"changing", changing, true, {"d0 | c50 @0,0", "d0 | c50 @0,60", "d0", "d0 | c50 @0,120"}},
        {"tweened", tweened, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FlaDocument5 document;
        FlaTimeline& timeline = *document.AddSymbol()->timeline;
        ASSERT_EQ(c.table.BuildFla(timeline), c.builds);
        if (!c.builds)
            continue;
        ASSERT_EQ(timeline.layers.size(), 1u);
        EXPECT_EQ(fxtest::DumpLayer(*timeline.layers[0]), c.keys);
    }
}

} // namespace
