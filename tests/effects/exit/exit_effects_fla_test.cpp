// The exit effects' FLA forms: the hold on the unit's layer, the exit
// keyframes and the end state, at 12 frames per second with the defaults.
#include "exit_test_support.h"

#include <functional>

#include "effects/exit/directional_exit_effect.h"
#include "effects/exit/fade_out_effect.h"
#include "effects/exit/jump_off_effect.h"
#include "effects/exit/single_tween_exit_effect.h"
#include "effects/exit/spin_exit_effect.h"
#include "effects/exit/stretch_fade_exit_effect.h"

namespace {

using exittest::Lines;

struct FlaCase {
    std::function<text_fx*()> make;
    bool letters;
    Lines layer; // the layer of unit "a" (entry keyframe, then the exit's)
};

// Unit "a" starts at 0 and its entry keyframe spans to in_frames = 18 (the
// stored value 18); its exit offset is 0, so the exit takes the entry's
// last frame (17 stored). A stored ease is the negated ease.
const FlaCase kFlaCases[] = {
    {[] { return new ExitDownEffect; }, true,
        {"d17 | c40 'ltr_0' @100,200 {ltr_0.dummyletter = \"a\";}",
            "d10 tween ease80 | c40 'ltr_0' @100,200 {ltr_0.dummyletter = \"a\";}", "d0 | c40 @100,8000 ct4:0", "d0"}},
    {[] { return new ExitRightEffect; }, false,
        {"d17 | c50 @100,200", "d10 tween ease80 | c50 'ltr_0' @100,200", "d0 | c50 @11000,200 ct4:0", "d0"}},
    {[] { return new FadeOutEffect; }, false,
        {"d17 | c50 @100,200", "d10 tween | c50 'ltr_0' @100,200", "d0 | c50 @100,200 ct3:0"}},
    {[] { return new FadeOutTallEffect; }, false,
        {"d17 | c50 @100,200", "d10 tween kind2 | c50 'ltr_0' @100,200", "d0 | c50 @100,200 m65536,196608,0,0 ct3:0",
            "d0"}},
    {[] { return new BlowOutEffect; }, false,
        {"d17 | c50 @100,200", "d10 tween kind2 | c50 'ltr_0' @100,200", "d0 | c50 @100,200 m196608,196608,0,0 ct3:0",
            "d0"}},
    {[] { return new HelicopterEffect; }, true,
        {"d17 | c40 'ltr_0' @100,200 {ltr_0.dummyletter = \"a\";}",
            "d10 tween kind6 rot1x1 | c40 'ltr_0' @100,200 {ltr_0.dummyletter = \"a\";}",
            "d0 | c40 @150,100 m655360,655360,0,0 ct3:0", "d0"}},
    {[] { return new SlideDownEffect; }, false,
        {"d17 | c50 @100,200", "d10 tween kind2 | c50 'ltr_0' @100,200", "d0 | c50 @100,200 m65536,655,0,0", "d0"}},
    // F = 12, h = 5: crouch h frames (stored 4), rise and flight F − 1 − h
    // frames each (stored 5); the FLA squash is 0.1 high.
    {[] { return new JumpOffEffect; }, false,
        {"d17 | c50 @100,200", "d4 tween kind2 ease-40 | c50 'ltr_0' @100,200",
            "d5 tween kind2 | c50 @100,200 m262144,6554,0,0", "d5 tween kind2 ease-80 | c50 @100,0",
            "d0 | c50 @100,-8000 ct4:0", "d0"}},
    {[] { return new SpinAwayEffect; }, true,
        {"d17 | c40 'ltr_0' @100,200 {ltr_0.dummyletter = \"a\";}",
            "d23 tween kind6 rot1x1 | c40 'ltr_0' @100,200 {ltr_0.dummyletter = \"a\";}",
            "d0 | c40 @2000,-2000 m6554,6554,0,0 ct4:0"}},
    {[] {
         auto* spin = new SpinOutEffect;
         spin->rotate_cw = 0;
         spin->rotate_count = 3;
         return spin;
     },
        false, {"d17 | c50 @100,200", "d23 tween kind6 rot2x3 | c50 'ltr_0' @100,200", "d0 | c50 @100,200 ct3:0"}},
};

TEST(ExitFla, FamilyAtTwelveFramesPerSecond)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    for (const FlaCase& c : kFlaCases) {
        exittest::ItemDocument doc;
        std::unique_ptr<text_fx> entry(
            c.letters ? static_cast<text_fx*>(new exittest::LetterFlaEntry) : new exittest::GlyphEntry);
        text_fx* exit = c.make();
        const std::wstring name = exit->name;
        entry->SetOutFx(exit);
        const std::uint16_t id = doc.Build(*entry, exittest::Facts(font, L"ab"));
        ASSERT_NE(id, 0) << fxtest::Narrow(name);
        const std::vector<Lines> layers = doc.Layers(id);
        ASSERT_EQ(layers.size(), 3u) << fxtest::Narrow(name);
        EXPECT_EQ(layers[0], c.layer) << fxtest::Narrow(name);
    }
}

// Unit "b" starts at 6 and leaves 2 frames after "a": its entry span 12 is
// lengthened by 2 − 1.
TEST(ExitFla, HoldFollowsTheExitOffset)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    exittest::ItemDocument doc;
    exittest::GlyphEntry entry;
    entry.SetOutFx(new ScaleAwayEffect);
    const std::vector<Lines> layers = doc.Layers(doc.Build(entry, exittest::Facts(font, L"ab")));
    ASSERT_EQ(layers.size(), 3u);
    ASSERT_GE(layers[1].size(), 3u);
    EXPECT_EQ(layers[1][0], "d5");
    EXPECT_EQ(layers[1][1], "d13 | c51 @300,200");
    EXPECT_EQ(layers[1][2], "d10 tween kind2 | c51 'ltr_1' @300,200");
}

// One frame of exit: the tween keyframe has no frames and is left out; the
// end keyframe takes the unit's name and letter.
TEST(ExitFla, ExitOfOneFrameKeepsNoEmptySpan)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    exittest::ItemDocument doc;
    exittest::LetterFlaEntry entry;
    auto* fall = new FallAwayEffect;
    fall->speed = 80;
    entry.SetOutFx(fall);
    const std::vector<Lines> layers = doc.Layers(doc.Build(entry, exittest::Facts(font, L"ab")));
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0],
        (Lines{"d17 | c40 'ltr_0' @100,200 {ltr_0.dummyletter = \"a\";}",
            "d0 | c40 'ltr_0' @150,100 m655,655,0,0 ct3:0 {ltr_0.dummyletter = \"a\";}", "d0"}));
}

} // namespace

// ---- the clip effects' symbols

#include "effects/exit/blur_out_effect.h"
#include "effects/exit/explode2_effect.h"
#include "effects/exit/explode_effect.h"
#include "effects/exit/skew_off_effect.h"

namespace {

// Builds "ab" through letter clips; the unit layer of "a". The entry owns
// the exit effect and deletes it on return, so its clip id is handed out.
Lines BuildFla(exittest::ItemDocument& doc, text_fx* exit, std::uint16_t* exit_clip_id = nullptr)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    exittest::LetterFlaEntry entry;
    entry.SetOutFx(exit);
    const std::vector<Lines> layers = doc.Layers(doc.Build(entry, exittest::Facts(font, L"ab")));
    if (exit_clip_id)
        *exit_clip_id = exit->effect_clip_id;
    return layers.empty() ? Lines{} : layers[0];
}

TEST(ExitFlaClips, BlurOutLayers)
{
    exittest::ItemDocument doc;
    std::uint16_t clip_id = 0;
    const Lines unit = BuildFla(doc, new BlurOutEffect, &clip_id);
    ASSERT_EQ(unit.size(), 2u);
    EXPECT_EQ(unit[1], "d11 | c" + std::to_string(clip_id) + " 'ltr_0' @100,200 {ltr_0.ltr.dummyletter = \"a\";}");
    // n = 12: b − 2 = 3 and a − 1 = 6 stored; the centre copy n − 2 = 10.
    EXPECT_EQ(doc.Layers(L"BlurOut_0"),
        (std::vector<Lines>{
            {"d3 tween | c40 'ltr' @0,0", "d6 tween | c40 @40,0 ct4:128", "d0 | c40 @40,0 ct4:0", "d0"},
            {"d3 tween | c40 'ltr2' @0,0 {ltr2.dummyletter = ltr.dummyletter;}", "d6 tween | c40 @-40,0 ct4:128",
                "d0 | c40 @-40,0 ct4:0", "d0"},
            {"d10 tween | c40 'ltr3' @0,0 {ltr3.dummyletter = ltr.dummyletter;}", "d0 | c40 @0,0 ct4:0", "d0"},
        }));
}

TEST(ExitFlaClips, ExplodeSymbols)
{
    exittest::ItemDocument doc;
    BuildFla(doc, new ExplodeEffect);
    // n = 24; half a turn at 0.4: cos π × 0.4 → −26213, no rotate terms.
    EXPECT_EQ(doc.Layers(L"Explode_Tween0"),
        (std::vector<Lines>{{"d23 tween kind6 | c40 'ltr' @0,0", "d0 | c40 @2000,2000 m-26213,-26213,0,0 ct3:0"}}));
    const std::vector<Lines> anim = doc.Layers(L"Explode_Anim0");
    ASSERT_EQ(anim.size(), 1u);
    ASSERT_EQ(anim[0].size(), 1u);
    const std::string& k = anim[0][0];
    for (const char* part : {"'ltr' @0,0", "{i = 2;}", "{ran = random(360);}", "{while(Number(i)<10) {}",
             "{duplicateMovieClip(\"ltr\", \"isk\" add i, i);}",
             "{set(\"isk\" add i add \".ltr.dummyletter\", ltr.dummyletter);}",
             "{setProperty(\"isk\" add i, _yscale, scalefactor);}", "{i = Number(i)+1;} {}}"})
        EXPECT_NE(k.find(part), std::string::npos) << part << " in " << k;
}

TEST(ExitFlaClips, Explode2AndSkewOff)
{
    exittest::ItemDocument doc;
    BuildFla(doc, new Explode2Effect);
    const std::vector<Lines> paths = doc.Layers(L"Explode2_Tween0");
    ASSERT_EQ(paths.size(), 2u);
    ASSERT_EQ(paths[0].size(), 12u);
    EXPECT_EQ(paths[0][0], "d23 tween kind6 | c40 'ltr' @0,0");
    EXPECT_EQ(paths[0][1].rfind("d0 | c40 @5500,-4000 m", 0), 0u) << paths[0][1];
    EXPECT_NE(paths[0][1].find("ct4:0 {stop();}"), std::string::npos) << paths[0][1];
    EXPECT_EQ(paths[0][9].rfind("d0 | c40 @6600,6000 m", 0), 0u) << paths[0][9];
    EXPECT_EQ(paths[1], Lines{"d0 {gotoAndPlay((random(5)*25)+1);}"});

    exittest::ItemDocument skew_doc;
    BuildFla(skew_doc, new SkewOffEffect);
    EXPECT_EQ(skew_doc.Layers(L"SkewOff_0"),
        (std::vector<Lines>{
            {"d22 tween kind6 rot2x0 | c40 'ltr' @0,0", "d0 | c40 @0,0 m52429,-5242879,0,0 ct4:0", "d0"}}));
}

} // namespace
