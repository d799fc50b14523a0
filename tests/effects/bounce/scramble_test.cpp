// "Scramble": its play-time actions, checked by an independent AVM1 decoder,
// its two clips and symbols, and its unit placements.
#include "bounce_test_support.h"
#include "effects/bounce/scramble_effect.h"

namespace {

using namespace bouncetest;
using Lines = std::vector<std::string>;

using fxtest::BranchOffsets;

// Each offset counts bytes from the end of its own branch action. All three branches jump across
// the SetTarget that holds the unit's name, so every extra digit lengthens each of them by one
// byte: "ltr_7" gives 165, 132 and 41, "ltr_1234" three more on each. The constant pool also holds
// the name, but it comes before the first branch and so adds nothing.
TEST(Scramble, BranchOffsetsFollowTheUnitNamesLength)
{
    struct Case {
        std::uint32_t index;
        std::vector<std::int16_t> offsets;
    } const cases[] = {
        {7, {165, 132, 41}},
        {12, {166, 133, 42}},
        {1234, {168, 135, 44}},
        // Names longer than fixed offsets would allow for still branch over
        // whole actions.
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

    // Builds the whole item and then reads it back, so the tests look at parsed tags rather than
    // at the builder's own objects. The check is an EXPECT because a fatal ASSERT returns from its
    // function and cannot be used in a constructor.
    ScrambleMovie()
    {
        font.SetSize(20);
        FxItemFacts facts = Facts(font, L"ab");
        facts.index = 4;
        item = fx.BuildItemSwf(facts, nullptr, &movie.writer, &movie.ids, &movie.depths);
        EXPECT_NE(item, 0) << fxtest::Narrow(fx.build_error);
        lines = movie.Finish(item);
    }
    // Takes the first PlaceObject2 (tag code 26) in stream order. For the fader, sprite 2, that is
    // its letter. The reference points into movie.tags, so it must not outlive this object.
    const PlaceObject2Tag& FirstPlacement(std::uint16_t sprite) const
    {
        const DefineSpriteTag* clip = fxtest::FindSprite(movie.tags, sprite);
        EXPECT_NE(clip, nullptr);
        for (const SwfTag* tag : clip->Tags())
            if (tag->TagCode() == 26)
                return *static_cast<const PlaceObject2Tag*>(tag);
        // A sprite without a placement yields this empty one, which keeps the reference valid and
        // leaves the caller's checks on name and clip actions to fail.
        static PlaceObject2Tag none;
        return none;
    }
};

// The scramble clip places the fader by its character id, and a SWF character must be defined
// before it is placed, hence 2 for the fader and 3 for the clip.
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
    // Event flag 1 is the load event and flag 2 is enter frame. The order matters here, as the
    // tests pick the handlers by index.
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

// An action list as lines, the type of every pushed value shown: 'text',
// integer, f float, d double, c constant.
Lines Listing(const DoActionTag& tag)
{
    Lines lines;
    // The type prefix keeps apart values that would print alike but are stored differently: a zero
    // pushed as a double takes 9 bytes, as an integer 5, and a pool reference takes 2. A change of
    // type would also shift the branch offsets.
    for (const auto& a : tag.Actions()) {
        std::ostringstream out;
        switch (a->ActionCode()) {
        case 0x96: {
            out << "Push";
            const char* sep = " ";
            for (const ActionPushValue& v : static_cast<const ActionPush&>(*a).Values()) {
                out << sep;
                sep = ", ";
                switch (v.type) {
                case 0: out << "'" << fxtest::Narrow(v.text) << "'"; break;
                case 1: out << "f" << v.floatValue; break;
                case 6: out << "d" << v.doubleValue; break;
                case 7: out << v.integer; break;
                case 8: out << "c" << int(v.u8); break;
                // A push type not handled above shows as "?" with its number, so it fails the
                // comparison instead of vanishing from the listing.
                default: out << "?" << int(v.type);
                }
            }
            break;
        }
        case 0x88: {
            out << "Pool";
            const char* sep = " ";
            for (const auto& e : static_cast<const ActionConstantPool&>(*a).entries) {
                out << sep << "'" << fxtest::Narrow(e) << "'";
                sep = ", ";
            }
            break;
        }
        case 0x8B: out << "SetTarget '" << fxtest::Narrow(static_cast<const ActionSetTarget&>(*a).target) << "'"; break;
        // If and Jump both carry a byte offset and share one class. The plus sign is fixed text,
        // so a backward branch would read "+-5".
        case 0x9D: out << "If +" << static_cast<const ActionBranch&>(*a).offset; break;
        case 0x99: out << "Jump +" << static_cast<const ActionBranch&>(*a).offset; break;
        default: {
            const wchar_t* name = SwfSimpleActionName(a->ActionCode());
            out << (name ? fxtest::Narrow(name) : "?");
        }
        }
        lines.push_back(out.str());
    }
    return lines;
}

// The unit draws steps from 0 to 19 on load. Its enter frame does nothing until more than 50 ms
// have passed since checkTimer, then shows a random letter, clones the fader and lowers steps. At
// steps 0 the final letter replaces the random one and _alpha becomes 100, so a draw of 3 gives
// three random letters and then the real one. Below 0 only checkTimer is renewed. Clone k sits at
// depth 16384 + 14000 - k, so newer copies lie beneath older ones.
TEST(Scramble, ClipActionsAsWritten)
{
    ScrambleMovie m;
    const PlaceObject2Tag& letter = m.FirstPlacement(2);
    const PlaceObject2Tag* unit = nullptr;
    // The search does not stop at the first match, so if several placements bear this name the
    // last one counts.
    for (const SwfTag* tag : fxtest::FindSprite(m.movie.tags, m.item)->Tags())
        if (tag->TagCode() == 26 && static_cast<const PlaceObject2Tag*>(tag)->name == L"ltr_0")
            unit = static_cast<const PlaceObject2Tag*>(tag);
    ASSERT_NE(unit, nullptr);
    // These size checks must be fatal, because the case table below dereferences the handlers as
    // it is built.
    ASSERT_EQ(letter.clipActions.size(), 2u);
    ASSERT_EQ(unit->clipActions.size(), 2u);
    EXPECT_EQ(unit->clipActions[0]->eventFlags, 1u);
    EXPECT_EQ(unit->clipActions[1]->eventFlags, 2u);
    // A fader copies the letter its unit shows at the moment it loads and keeps it while the unit
    // moves on. Each frame adds 6 to both scales and takes 8 from alpha: after 12 frames it stands
    // at 172 percent and alpha 4, and the 13th brings alpha to -4, which takes the stop and remove
    // path.
    struct Case {
        const char* what;
        const DoActionTag& actions;
        Lines lines;
    } const cases[] = {
        {"fader load", *letter.clipActions[0]->actions,
            {"Push 'sx', 100", "SetVariable", "Push 'sy', 100", "SetVariable", "Push 'alpha', 100", "SetVariable",
                "Push '../ltr:dummyletter', '../../ltr:dummyletter'", "GetVariable", "SetVariable", "Push 'step', 1",
                "SetVariable"}},
        {"fader enter frame", *letter.clipActions[1]->actions,
            {"Pool 'sx', 'sy', 'alpha', '_parent', 'stop', 'removeMovieClip', '..'", "Push c0, c0", "GetVariable",
                "Push 6", "Add2", "SetVariable", "Push c1, c1", "GetVariable", "Push 6", "Add2", "SetVariable",
                "Push c2, c2", "GetVariable", "Push 8", "Subtract", "SetVariable", "Push d0, c2", "GetVariable",
                "Less2", "NOT", "NOT", "If +49", "Push d0, c3", "GetVariable", "Push c4", "CallMethod", "Pop",
                "Push d0, c3", "GetVariable", "Push c5", "CallMethod", "Pop", "Jump +42", "Push c6, f2, c0",
                "GetVariable", "SetProperty", "Push c6, f3, c1", "GetVariable", "SetProperty", "Push c6, f6, c2",
                "GetVariable", "SetProperty"}},
        {"unit load", *unit->clipActions[0]->actions,
            {"Pool 'steps', 'startTimer', 'checkTimer', 'waitFor'", "Push c0, 20", "RandomNumber", "SetVariable",
                "Push c1", "GetTime", "SetVariable", "Push c2, c1", "GetVariable", "SetVariable", "Push c3, 50",
                "SetVariable"}},
        {"unit enter frame", *unit->clipActions[1]->actions,
            {"Pool 'waitFor', 'checkTimer', 'steps', 'ltr:dummyletter', '../ltr_0/ltr:final', '', 'k', 'ltrfade'",
                "Push c0", "GetVariable", "GetTime", "Push c1", "GetVariable", "Subtract", "Less2", "NOT", "If +165",
                "Push c2", "GetVariable", "Push d0", "Less2", "NOT", "NOT", "If +132", "Push c3, 48, 74",
                "RandomNumber", "Add2", "ASCIIToChar", "SetVariable", "Push d0, c2", "GetVariable", "Equals2", "NOT",
                "If +41", "Push c3, c4", "GetVariable", "SetVariable", "SetTarget '../ltr_0'", "Push c5, f6, 100",
                "SetProperty", "SetTarget ''", "Push c6, c6", "GetVariable", "Increment", "SetVariable",
                "Push c7, c7, c6", "GetVariable", "Add2", "Push 16384, 14000, c6", "GetVariable", "Subtract", "Add2",
                "CloneSprite", "Push c2, c2", "GetVariable", "Decrement", "SetVariable", "Push c1", "GetTime",
                "SetVariable"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Listing(c.actions), c.lines) << c.what;
        std::string listing;
        EXPECT_EQ(fxtest::DecodeActions(fxtest::ActionBytes(c.actions), listing), 0) << c.what << "\n" << listing;
    }
}

// The letter drawn is chr(48 + random(74)), so codes 48 to 121, "0" to "y". Property 6 is _alpha,
// set to 50 until the unit's own script reaches its last step.
TEST(Scramble, UnitsStartHalfSeenWithARandomLetter)
{
    ScrambleMovie m;
    EXPECT_EQ(m.fx.UnitFrames(), 24u);
    EXPECT_EQ(m.fx.apply_delay, 500u);
    // "b" starts 6 frames after "a"; both keep their letter as "final".
    EXPECT_TRUE(Has(m.lines,
        "0: do [Push \"ltr_0/ltr:final\", \"a\"] [SetVariable] "
        "[Push \"ltr_0/ltr:dummyletter\", 48, 74] [RandomNumber] [Add2] [ASCIIToChar] "
        "[SetVariable] [Push \"ltr_0\"] [GetVariable] [Push 6.0000, 50] [SetProperty]"))
        << ::testing::PrintToString(m.lines);
    EXPECT_TRUE(Has(m.lines, "0: place d1 c3 'ltr_0' t100,200"));
    EXPECT_TRUE(Has(m.lines, "6: place d2 c3 'ltr_1' t300,200"));
    const DefineSpriteTag* item = fxtest::FindSprite(m.movie.tags, m.item);
    // The second unit enters at frame 6 and needs its full 24 frames, so the item cannot be
    // shorter than 30.
    EXPECT_GE(item->frame_count(), 6 + 24);
}

// The frame count follows the writer's rate, 2 × 12 = 24 or 2 × 24 = 48, while the duration stays
// fixed. The letters change by the clock, so a higher rate must not shorten the time they have.
TEST(Scramble, TwoSecondsWhateverTheRate)
{
    struct Case {
        float rate;
        std::uint32_t unit_frames;
    } const cases[] = {{12, 24}, {24, 48}};
    for (const auto& c : cases) {
        ScrambleEffect fx;
        const auto writer = RateOnlyWriter(c.rate);
        fx.swf_writer = writer.get();
        EXPECT_EQ(fx.UnitFrames(), c.unit_frames) << c.rate;
        EXPECT_EQ(fx.UnitMs(), 2000u) << c.rate;
    }
}

TEST(Scramble, SymbolsAndUnitLayers)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    // The first letter is a quotation mark, so the script that stores it as "final" has to escape
    // it to remain a valid string.
    FxItemFacts facts = Facts(font, L"\"b");
    facts.index = 4;
    FlaDocument5 document;
    document.SetFrameRate(12);
    ScrambleEffect fx;
    ASSERT_NE(fx.BuildItemFla(facts, nullptr, &document), 0);
    // The symbols are found by counting back from the end: fader, scramble clip, item. Fewer than
    // three would make the unsigned index wrap around.
    ASSERT_GE(document.symbols.size(), 3u);
    const FlaSymbol& fader = *document.symbols[document.symbols.size() - 3];
    const FlaSymbol& clip = *document.symbols[document.symbols.size() - 2];
    EXPECT_EQ(fader.name, L"Scramble_FXFader4");
    EXPECT_EQ(clip.name, L"Scramble_FX4");
    // The at() calls throw on a missing layer, keyframe or instance, which the test framework
    // reports as a failure instead of reading past the end.
    const FlaInstance& faded = *fader.timeline->layers.at(0)->keyframes.at(0)->instances.at(0);
    EXPECT_EQ(faded.name, L"ltr");
    EXPECT_EQ(faded.script->lines.size(), 21u);
    // The same copy as in the SWF load handler, in dot syntax: the fader's letter takes the text
    // of the letter beside the fader in the scramble clip.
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
    // These lines match the actions the SWF build puts in the frame that places the unit: the real
    // letter kept aside, a random one shown, and half opacity.
    EXPECT_EQ(first.script->lines,
        (std::vector<std::wstring>{L"ltr_0.ltr.final = \"\\\"\";", L"ltr_0.ltr.dummyletter = chr(48 + random(74));",
            L"setProperty(ltr_0, _alpha, 50);"}));
    const FlaInstance& unit = *first.instances.at(0);
    EXPECT_EQ(unit.name, L"ltr_0");
    EXPECT_EQ(unit.symbol_id, fx.scramble_clip_id);
    // The final step addresses the unit by its own instance name, so that name has to agree with
    // the one given to the instance above.
    EXPECT_EQ(unit.script->lines.at(11), L"\t\t\t\tltr.dummyletter = _parent.ltr_0.ltr.final;");
    EXPECT_EQ(unit.script->lines.at(12), L"\t\t\t\ttellTarget(\"../ltr_0\") {");
}

} // namespace
