// Timing, units and start orders of the effect base.
#include <gtest/gtest.h>

#include "../effects/support/fx_build_support.h"
#include "animation/text_fx.h"
#include "core/app_services.h"
#include "fla_writers/fla_document5.h"

namespace {

class FixedUnitFx : public text_fx {
public:
    std::uint32_t unit_frames = 0;
    std::uint32_t UnitFrames() const override { return unit_frames; }
};

TEST(EffectTiming, MsToFramesFollowsTheBuildUnderWay)
{
    struct Case {
        float rate;
        std::int64_t ms;
        std::uint32_t frames;
    } const cases[] = {
        {12.0f, 500, 6},
        {24.0f, 500, 12},
        {12.5f, 1000, 13},
        {12.0f, 0, 0},
        {12.0f, -500, 0},
        {12.0f, 40, 0},
        {12.0f, 42, 1},
        {30.0f, 2000000, 60000},
    };
    for (const auto& c : cases) {
        text_fx fx;
        auto writer = RateOnlyWriter(c.rate);
        fx.swf_writer = writer.get();
        EXPECT_EQ(fx.MsToFrames(c.ms), c.frames) << c.rate << " fps, " << c.ms << " ms";
    }

    text_fx idle;
    EXPECT_EQ(idle.MsToFrames(500), 0u);
    EXPECT_EQ(idle.DelayFrames(), 0u);

    FlaDocument5 document;
    document.SetFrameRate(24);
    text_fx fla;
    fla.fla_document = &document;
    EXPECT_EQ(fla.MsToFrames(500), 12u);
    // A wrapped negative (a u32 field holding 2^32 − 1) stays a sane value
    // only through the saturating sums that follow; the conversion itself
    // never wraps.
    EXPECT_EQ(text_fx::MsToFramesAt(1e9, 1000000000000), 4294967295u);
}

// Outline bounds for "W" alone, 19 points wide at any size.
class OutlinedW : public FixedAdvanceFonts {
public:
    bool OutlineMetrics(
        int16_t, uint16_t, uint32_t, char32_t c, int32_t* advance, int32_t* lsb, int32_t* left, int32_t* right) override
    {
        if (c != U'W')
            return false;
        *advance = 20;
        *lsb = 1;
        *left = 1;
        *right = 20;
        return true;
    }
};

TEST(EffectMeasures, StageAndLetterWidthsFollowTheBuildUnderWay)
{
    text_fx swf;
    auto writer = RateOnlyWriter(12.0f); // 550 x 400 pixels
    swf.swf_writer = writer.get();
    EXPECT_EQ(swf.StageWidth(), 11000);
    EXPECT_EQ(swf.StageHeight(), 8000);
    FlaDocument5 document;
    document.SetSize(12800, 9600, FlaDocument::kTwips);
    text_fx fla;
    fla.fla_document = &document;
    EXPECT_EQ(fla.StageWidth(), 12800);
    EXPECT_EQ(fla.StageHeight(), 9600);

    // The "W" is measured by its outline; without outlines (or a font) it is -1.
    EXPECT_EQ(swf.WidthOfW(), -1);
    OutlinedW outlined;
    SetFontBackend(&outlined);
    Font font;
    font.SetSize(20);
    swf.build_item.font = &font;
    EXPECT_EQ(swf.WidthOfW(), 19);
    FixedAdvanceFonts plain;
    SetFontBackend(&plain);
    EXPECT_EQ(swf.WidthOfW(), -1);
    SetFontBackend(nullptr);
}

struct SplitCase {
    const wchar_t* text;
    std::uint32_t apply;
    std::uint32_t groups;
    std::vector<std::uint32_t> delays; // in units of D, one per unit
    std::vector<std::int32_t> lines; // line index of each unit
};

TEST(EffectUnits, GroupsAndDelaysByApplyMode)
{
    FontFixture fonts;
    auto writer = RateOnlyWriter(12.0f);
    const SplitCase cases[] = {
        // The CR LF pair is two breaks: B stands on the third line.
        {L"A\r\nB", text_fx::kLine, 3, {0, 2}, {0, 2}},
        // The first letter of a new paragraph starts with the paragraph before it.
        {L"Hi\r\rYo", text_fx::kParagraph, 2, {0, 0, 0, 1}, {0, 0, 2, 2}},
        {L"ab cd", text_fx::kWord, 2, {0, 0, 0, 1, 1}, {0, 0, 0, 0, 0}},
        // A line break makes no unit but adds one step.
        {L"a\rb", text_fx::kLetter, 3, {0, 2}, {0, 1}},
        {L"ab\rcd", text_fx::kAll, 1, {0, 0, 0, 0}, {0, 0, 1, 1}},
        {L"", text_fx::kWord, 0, {}, {}},
    };
    for (const auto& c : cases) {
        FixedUnitFx fx;
        fx.swf_writer = writer.get();
        fx.apply = c.apply;
        fx.apply_delay = 500; // D = 6 frames at 12 fps
        fx.unit_frames = 4;
        const std::uint32_t d = fx.DelayFrames();
        ASSERT_EQ(d, 6u);

        Font font;
        font.SetSize(20);
        FxItemFacts facts;
        facts.text = c.text;
        facts.font = &font;
        facts.leading = 5;
        TextUnitList units;
        ASSERT_TRUE(fx.SplitUnits(facts, units));
        ASSERT_EQ(units.size(), c.delays.size()) << "text " << testing::PrintToString(std::wstring(c.text));
        for (std::size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ(units[i]->delay, c.delays[i] * d) << "unit " << i;
            // Half an em down, then one em plus the leading per line, in twips.
            EXPECT_EQ(units[i]->y, 200 + c.lines[i] * (400 + 100)) << "unit " << i;
        }
        EXPECT_EQ(text_fx::CountGroups(c.text, c.apply), c.groups);
        const std::uint32_t expected = d * (c.groups > 0 ? c.groups - 1 : 0) + 4;
        EXPECT_EQ(fx.TextFrames(c.text, false), expected);
    }
}

TEST(EffectUnits, EmptyTextHasOneLineOfWidthZero)
{
    FontFixture fonts;
    Font font;
    FxItemFacts facts;
    facts.font = &font;
    text_fx fx;
    TextUnitList units;
    fx.SplitUnits(facts, units);
    EXPECT_TRUE(units.empty());
    EXPECT_EQ(fx.line_widths, std::vector<std::int32_t>{0});
}

TEST(EffectUnits, LinePositionsFollowTheAlignment)
{
    FontFixture fonts;
    fonts.fonts.widths[U'W'] = 30;
    Font font;
    font.SetSize(20);
    // "ab" is 2 × 10 points with a tracking of 2 between; "W" alone 30 points;
    // the empty line in between has width 0.
    FxItemFacts facts;
    facts.text = L"ab\r\rW";
    facts.font = &font;
    facts.tracking = 2;
    struct Case {
        std::uint32_t halign;
        std::int32_t a_x, w_x;
    } const cases[] = {
        {0, 100, 300},
        {1, -220 + 100, -300 + 300},
        {2, -440 + 100, -600 + 300},
    };
    for (const auto& c : cases) {
        facts.halign = c.halign;
        text_fx fx;
        TextUnitList units;
        fx.SplitUnits(facts, units);
        ASSERT_EQ(units.size(), 3u);
        EXPECT_EQ(fx.line_widths, (std::vector<std::int32_t>{440, 0, 600}));
        EXPECT_EQ(units[0]->x, c.a_x) << "halign " << c.halign;
        EXPECT_EQ(units[1]->x, c.a_x + 240) << "halign " << c.halign;
        // The third line turns about its own width, not the empty line's.
        EXPECT_EQ(units[2]->x, c.w_x) << "halign " << c.halign;
        EXPECT_EQ(units[2]->y, 200 + 2 * 400);
    }
    // Bottom alignment lifts the text by its full height.
    facts.valign = 2;
    text_fx fx;
    TextUnitList units;
    fx.SplitUnits(facts, units);
    EXPECT_EQ(units[0]->y, 200 - 3 * 400);
}

std::vector<std::uint32_t> Starts(std::uint32_t display, std::uint32_t groups)
{
    FontFixture fonts;
    auto writer = RateOnlyWriter(12.0f);
    text_fx fx;
    fx.swf_writer = writer.get();
    fx.apply_delay = 1000; // 12 frames, so group i has delay 12·i
    fx.display = display;
    Font font;
    FxItemFacts facts;
    facts.text.assign(groups, L'x');
    facts.font = &font;
    TextUnitList units;
    fx.SplitUnits(facts, units);
    fx.OrderUnits(units);
    std::vector<std::uint32_t> starts;
    for (const auto& unit : units)
        starts.push_back(unit->start / 12);
    return starts;
}

TEST(EffectUnits, NineDisplayOrders)
{
    using V = std::vector<std::uint32_t>;
    EXPECT_EQ(Starts(text_fx::kLeftToRight, 4), (V{0, 1, 2, 3}));
    EXPECT_EQ(Starts(text_fx::kRightToLeft, 4), (V{3, 2, 1, 0}));
    EXPECT_EQ(Starts(text_fx::kMiddleIn, 4), (V{0, 1, 1, 0}));
    EXPECT_EQ(Starts(text_fx::kMiddleIn, 5), (V{0, 1, 2, 1, 0}));
    EXPECT_EQ(Starts(text_fx::kMiddleOut, 4), (V{1, 0, 0, 1}));
    EXPECT_EQ(Starts(text_fx::kMiddleOut, 5), (V{2, 1, 0, 1, 2}));
    EXPECT_EQ(Starts(text_fx::kMiddleInLR, 4), (V{0, 2, 3, 1}));
    EXPECT_EQ(Starts(text_fx::kMiddleInRL, 4), (V{1, 3, 2, 0}));
    EXPECT_EQ(Starts(text_fx::kMiddleOutLR, 4), (V{3, 1, 0, 2}));
    EXPECT_EQ(Starts(text_fx::kMiddleOutLR, 5), (V{3, 1, 0, 2, 4}));
    EXPECT_EQ(Starts(text_fx::kMiddleOutRL, 4), (V{2, 0, 1, 3}));
    EXPECT_EQ(Starts(text_fx::kRandom, 1), (V{0}));

    // Random draws every delay exactly once, from the seedable source.
    SeedRandom(7);
    V first = Starts(text_fx::kRandom, 6);
    SeedRandom(7);
    EXPECT_EQ(Starts(text_fx::kRandom, 6), first);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (V{0, 1, 2, 3, 4, 5}));
}

class ExitFx : public text_fx {
public:
    ExitFx() { SetName(L"Out", true); }
    text_fx* Clone() const override
    {
        auto* copy = new ExitFx;
        copy->CopyFrom(this);
        return copy;
    }
    std::uint32_t UnitMs() const override { return 1000; }
};

class EntryFx : public text_fx {
public:
    int level = 3;
    EntryFx()
    {
        SetName(L"Entry", true);
        InitDefaults();
    }
    void SetDefaults() override
    {
        apply_delay = 200;
        level = 3;
        SetOutFx(new ExitFx);
    }
    text_fx* Clone() const override
    {
        auto* copy = new EntryFx;
        copy->CopyFrom(this);
        return copy;
    }
    void CopyParams(const text_fx* source) override { level = static_cast<const EntryFx*>(source)->level; }
    std::uint32_t UnitMs() const override { return 500; }
};

TEST(EffectLifecycle, FreshBaseObject)
{
    text_fx fx;
    EXPECT_EQ(fx.name, L"None");
    EXPECT_EQ(fx.apply, text_fx::kLetter);
    EXPECT_EQ(fx.display, text_fx::kLeftToRight);
    EXPECT_EQ(fx.apply_delay, 500u);
    EXPECT_EQ(fx.version_major, 1);
    EXPECT_EQ(fx.version_minor, 0);
    EXPECT_EQ(fx.out_fx, nullptr);
    EXPECT_FALSE(fx.FadesOut());
}

TEST(EffectLifecycle, CloneCopiesValuesAndOwnsItsOwnExit)
{
    auto prototype = std::make_unique<EntryFx>();
    prototype->level = 9;
    prototype->apply = text_fx::kWord;
    prototype->display = text_fx::kRandom;
    prototype->out_fx->apply_delay = 77;
    std::unique_ptr<text_fx> clone(prototype->Clone());
    auto* entry = static_cast<EntryFx*>(clone.get());
    EXPECT_EQ(entry->level, 9);
    EXPECT_EQ(entry->apply, text_fx::kWord);
    EXPECT_EQ(entry->display, text_fx::kRandom);
    EXPECT_EQ(entry->apply_delay, 200u);
    ASSERT_NE(entry->out_fx, nullptr);
    EXPECT_NE(entry->out_fx.get(), prototype->out_fx.get());
    EXPECT_EQ(entry->out_fx->apply_delay, 77u);
    clone.reset();
    EXPECT_EQ(prototype->out_fx->apply_delay, 77u);

    // A source without exit effect leaves the target's own.
    EntryFx bare;
    bare.SetOutFx(nullptr);
    bare.SetName(L"Bare", true);
    bare.apply_delay = 500;
    EntryFx target;
    text_fx* before = target.out_fx.get();
    target.CopyFrom(&bare);
    EXPECT_EQ(target.out_fx.get(), before);
    target.CopyFrom(nullptr);
    EXPECT_EQ(target.name, L"Bare");

    // The exit effect decides FadesOut; TextMs adds its length on request.
    target.out_fx->fades_out = 1;
    EXPECT_TRUE(target.FadesOut());
    EXPECT_EQ(target.TextMs(L"ab", false), 500u + 500u);
    EXPECT_EQ(target.TextMs(L"ab", true), 500u + 500u + (500u + 1000u));
}

} // namespace
