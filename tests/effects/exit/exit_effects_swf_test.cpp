// The exit effects' SWF forms at 12 frames per second with their defaults.
// The item is "ab" in 20-point type (letters 200 twips wide, centres at x 100
// and 300, y 200) with a hold of 1000 ms; the entry places "a" at depth 1 in
// frame 0 and "b" at depth 2 in frame 6, so the sprite has 7 frames when the
// exit pass starts and unit "a" leaves from frame 7 + 12 = 19.
#include "exit_test_support.h"

#include <algorithm>
#include <functional>

#include "effects/exit/directional_exit_effect.h"
#include "effects/exit/fade_out_effect.h"
#include "effects/exit/jump_off_effect.h"
#include "effects/exit/single_tween_exit_effect.h"
#include "effects/exit/spin_exit_effect.h"
#include "effects/exit/stretch_fade_exit_effect.h"

namespace {

using exittest::Lines;

struct ExitCase {
    std::function<text_fx*()> make;
    bool letters; // the entry shows letter clips
    std::uint32_t unit_frames; // UnitFrames at 12 fps
    Lines expected; // lines that must be in the item sprite, in this order
};

text_fx* FadeOutF5()
{
    auto* fx = new FadeOutEffect;
    fx->speed = 400; // 12 × 0.4 + 0.5 → 5 frames
    return fx;
}

const ExitCase kExitCases[] = {
    // Ease-in from y 200 to the stage height 8000 over 11 frames:
    // 200 + 7800 / 121 = 264 first, alpha 1 − 1/121 → 254.
    {[] { return new ExitDownEffect; }, true, 12,
        {"19: remove d1", "19: do [Push \"ltr_0/:dummyletter\", \"a\"] [SetVariable]",
            "19: place d1 c40 'ltr_0' t100,200", "19: move d1 t100,264 a254", "29: move d1 t100,8000 a0",
            "30: remove d1", "32: do [Stop]"}},
    {[] { return new ExitLeftEffect; }, false, 12,
        {"19: move d1 t8,200 a254", "29: move d1 t-11000,200 a0", "30: remove d1"}},
    {[] { return new ExitRightEffect; }, false, 12, {"29: move d1 t11000,200 a0", "30: remove d1"}},
    {[] { return new ExitUpEffect; }, false, 12, {"29: move d1 t100,-8000 a0", "30: remove d1"}},
    // F = 5: four steps of a quarter.
    {FadeOutF5, false, 5,
        {"19: move d1 a192", "20: move d1 a128", "21: move d1 a64", "22: move d1 a0", "23: remove d1",
            "35: do [Stop]"}},
    // Height 1 + 2/11 first (77452), 3.0 last; alpha 1 − 1/11 → 233.
    {[] { return new FadeOutTallEffect; }, true, 12,
        {"19: place d1 c40 'ltr_0' t100,200", "19: move d1 t100,200 s65536,77452 a233",
            "29: move d1 t100,200 s65536,196608 a0", "30: remove d1"}},
    {[] { return new FadeOutWideEffect; }, false, 12, {"29: move d1 t100,200 s196608,65536 a0", "30: remove d1"}},
    {[] { return new BlowOutEffect; }, false, 12, {"29: move d1 t100,200 s196608,196608 a0", "30: remove d1"}},
    // The text's box runs from x 0 to 300 and y 0 to 200: its centre
    // (150, 100) is reached by eleven linear steps, just short of it.
    {[] { return new FallAwayEffect; }, true, 12,
        {"19: remove d1", "19: place d1 c40 'ltr_0' t100,200", "29: move d1 t149,99 s655,655 a0", "30: remove d1"}},
    {[] { return new HelicopterEffect; }, false, 12, {"30: remove d1"}},
    {[] { return new ScaleAwayEffect; }, false, 12, {"29: move d1 t100,200 s655,655 a0", "30: remove d1"}},
    {[] { return new SlideAwayEffect; }, false, 12, {"29: move d1 t100,200 s196608,0 a0", "30: remove d1"}},
    {[] { return new SlideDownEffect; }, false, 12, {"29: move d1 t100,200 s65536,655", "30: remove d1"}},
    // F = 12, h = 5: crouch 5 frames to 4.0 × 0.01, rise 5 to the origin
    // line, fly 11 to −8000; the exit pass spaces units by 24 frames.
    {[] { return new JumpOffEffect; }, false, 24,
        {"23: move d1 t100,200 s262144,655", "28: move d1 t100,0 s65536,65536",
            "39: move d1 t100,-8000 s65536,65536 a0", "40: remove d1", "44: do [Stop]"}},
    // F = 24, 15 degrees a frame: cos 15° × 65536 → 63303, sin → 16962;
    // the last frame is a whole turn, k = 0, without rotate terms.
    {[] { return new SpinOutEffect; }, false, 24,
        {"19: move d1 t100,200 s63303,63303 r16962,-16961 a245", "42: move d1 t100,200 s65536,65536 a0",
            "48: do [Stop]"}},
    // Steps trunc(1900 / 24) = 79 and trunc(−2200 / 24) = −91 twips.
    {[] { return new SpinAwayEffect; }, true, 24,
        {"19: place d1 c40 'ltr_0' t100,200", "42: move d1 t1996,-1984 s0,0 a0"}},
};

TEST(ExitSwf, FamilyAtTwelveFramesPerSecond)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    for (const ExitCase& c : kExitCases) {
        exittest::ItemMovie movie;
        std::unique_ptr<text_fx> entry(c.letters ? new exittest::LetterEntry : new text_fx);
        text_fx* exit = c.make();
        const std::wstring name = exit->name;
        entry->SetOutFx(exit);
        const std::uint16_t id = movie.Build(*entry, exittest::Facts(font, L"ab"));
        ASSERT_NE(id, 0) << fxtest::Narrow(name);
        EXPECT_EQ(exit->UnitFrames(), c.unit_frames) << fxtest::Narrow(name);
        const Lines lines = movie.Finish(id);
        auto at = lines.begin();
        for (const std::string& want : c.expected) {
            const auto found = std::find(at, lines.end(), want);
            EXPECT_NE(found, lines.end()) << fxtest::Narrow(name) << ": " << want;
            if (found != lines.end())
                at = found;
        }
    }
}

// A glyph entry leaves its shapes at their depths: nothing is re-placed and
// no letter is set, the tween drives the glyph itself.
TEST(ExitSwf, GlyphsAreAnimatedInPlace)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    exittest::ItemMovie movie;
    text_fx entry;
    entry.SetOutFx(new ExitDownEffect);
    const Lines lines = exittest::From(movie.Finish(movie.Build(entry, exittest::Facts(font, L"ab"))), "19:");
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("dummyletter"), std::string::npos) << line;
        EXPECT_EQ(line.find("place d1 c"), std::string::npos) << line;
    }
}

// Speeds too short for a tween frame take the unit away in its first exit
// frame; Spin, which never removes, still ends transparent.
TEST(ExitSwf, ExitsWithoutFramesEndGone)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    struct Short {
        text_fx* fx;
        Lines expected;
    };
    auto* down = new ExitDownEffect;
    down->speed = 0;
    auto* fade = new FadeOutEffect;
    fade->speed = 80; // one frame: no step, the loop runs zero times
    auto* jump = new JumpOffEffect;
    jump->speed = 80;
    auto* spin = new SpinOutEffect;
    spin->speed = 0;
    for (const Short& s : {Short{down, {"19: remove d1"}}, Short{fade, {"19: remove d1"}},
             Short{jump, {"19: remove d1"}}, Short{spin, {"19: move d1 t100,200 s65536,65536 a0"}}}) {
        exittest::ItemMovie movie;
        text_fx entry;
        entry.SetOutFx(s.fx);
        Lines unit_a;
        for (const std::string& line : movie.Finish(movie.Build(entry, exittest::Facts(font, L"ab"))))
            if (line.find(" d1") != std::string::npos && line.rfind("0: ", 0) != 0)
                unit_a.push_back(line);
        EXPECT_EQ(unit_a, s.expected) << fxtest::Narrow(s.fx->name);
    }
}

} // namespace
