// The catalogue as the application fills it: the one table of families
// handed over once, then every RegisterAll holds each effect built so far,
// by name, in the order of the effect palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "effects/catalogue/effect_families.h"

namespace {

// The palette shows its effects by character code (capitals before "["),
// whatever order a list here names them in.
std::vector<std::wstring> PaletteOrder(std::vector<std::wstring> names)
{
    // std::wstring compares by character value, so digits come before capitals, capitals before
    // "[" and a name before any longer name that begins with it: "360" ends up first, "Blow In"
    // ahead of "Blow In Bounce", and "[None]" last, after "Zoom In". The vector is a copy, so
    // sorting it leaves the caller's list alone. A name listed twice stays twice and would make
    // the comparison with the registry fail.
    std::sort(names.begin(), names.end());
    return names;
}

// The palette's entries among those built so far.
const std::vector<std::wstring> kEntries = PaletteOrder({
    L"360",
    L"Airport",
    L"Alternate",
    L"Alternate Random",
    L"Alpha Wave",
    L"Bang",
    L"Big Hop In",
    L"Bitmap",
    L"Ball",
    L"Blast",
    L"Blaster",
    L"Blaster 2",
    L"Blow In",
    L"Blow In Bounce",
    L"Blow In Out",
    L"Blur",
    L"Boggle",
    L"Bounce",
    L"Bounce Split",
    L"Bounce Stretch",
    L"Bouncy",
    L"Bump",
    L"Collision",
    L"Come In",
    L"Come Together",
    L"Come Together Step",
    L"Creatures",
    L"Cyber Boxes",
    L"Cyber Columns",
    L"Cyber Talk",
    L"Criss Cross",
    L"Cyber Type",
    L"Cross",
    L"Dance Beat",
    L"Diffuse Light",
    L"Diffuse Light 2",
    L"Equalizer",
    L"Diagonal Stretch",
    L"Diamond Twist",
    L"Dimension",
    L"Dot Poof",
    L"Dot Trail",
    L"Dots",
    L"Double Bounce",
    L"Double Dip",
    L"Flip In Split",
    L"Double Quarter Turn",
    L"Drop",
    L"Drop Flip",
    L"Drop Shadow",
    L"Earthquake",
    L"Elastic",
    L"Elevator",
    L"Explode In",
    L"Fade In",
    L"Fall Split Off",
    L"Fall Split Thru",
    L"Flag",
    L"Floater",
    L"Fence",
    L"Fire",
    L"Flow In",
    L"Flying Roll",
    L"Fly In Wave",
    L"Frequency",
    L"From Anywhere",
    L"From Bottom",
    L"From Left",
    L"From Right",
    L"From Top",
    L"Funnel Down",
    L"Funnel Left",
    L"Funnel Right",
    L"Funnel Up",
    L"Glow Circle",
    L"Hard Bounce",
    L"Heart Beat",
    L"Hickup",
    L"Hickup Rotate",
    L"Hyper Stretch",
    L"Jiggle",
    L"Jump Fall In",
    L"Kick In",
    L"Lazer Beam",
    L"Leapfrog",
    L"Letter Field",
    L"Letter Field Spin",
    L"Line Group",
    L"Lift Shadow",
    L"Line Drop",
    L"Low Scale",
    L"Mini Drop",
    L"Matrix",
    L"Mirror",
    L"Multi Fly In",
    L"Multi Skew",
    L"Ping",
    L"Nova",
    L"Pop Out",
    L"Pull Back",
    L"Pulled Left",
    L"Pulled Right",
    L"Pulse",
    L"Pulse Out",
    L"Psychedelic 1",
    L"Psychedelic 2",
    L"Pump Stretch",
    L"Quarter Turn",
    L"Rainbow",
    L"Rainbow Random",
    L"Revert",
    L"Revert 2",
    L"Ripple",
    L"Scan",
    L"Scan 2",
    L"Rubber",
    L"Scale In",
    L"Scramble",
    L"Shadow Trail",
    L"Shadow Trail Scaled",
    L"Shocked Left",
    L"Shocked Right",
    L"Side Split Left",
    L"Side Split Right",
    L"Silent",
    L"Skew",
    L"Small Roll",
    L"Spinner",
    L"Spinner Horizontal",
    L"Spiral",
    L"Spin Thru",
    L"Splash In",
    L"Slide Up",
    L"Split",
    L"Split Tall",
    L"Split Wide",
    L"Spooky",
    L"Sprint From Left",
    L"Sprint From Right",
    L"Sprint To Middle",
    L"Sprint To Middle Hang",
    L"Strobe",
    L"Strobe 2",
    L"Square Zig Zag",
    L"Stair Flip",
    L"Squeeze",
    L"Stitch",
    L"Stretch Step",
    L"Stretch Step 2",
    L"Surfin",
    L"Sway",
    L"Ticker From Left",
    L"Ticker From Right",
    L"Tilted Stretch",
    L"Triangle Bounce",
    L"Triple Char",
    L"Triple Mirror",
    L"Triple Zoom",
    L"Turn Up",
    L"Twist",
    L"Twist 2",
    L"Turn In From Left",
    L"Turn In From Right",
    L"Turning Squares",
    L"Twitch",
    L"Typewrite",
    L"U Turn",
    L"Uncompress",
    L"Unravel",
    L"Up Down",
    L"Vibe",
    L"Vibrations",
    L"Wave",
    L"Wall Bang",
    L"Whirlpool",
    L"Whirlpool Alternate",
    L"White Streak",
    L"Wide Turn",
    L"Wide Turn Big",
    L"X Fade In",
    L"X Line",
    L"Zipper",
    L"Zoom Flash",
    L"Zoom In",
    L"[None]",
});

// All 23 exit effects.
const std::vector<std::wstring> kExits = PaletteOrder({
    L"Blow Out",
    L"Blur Out",
    L"Exit Down",
    L"Exit Left",
    L"Exit Right",
    L"Exit Up",
    L"Explode",
    L"Explode 2",
    L"Fade Out",
    L"Fade Out Tall",
    L"Fade Out Wide",
    L"Fall Away",
    L"Flow Out",
    L"Helicopter",
    L"Jump Off",
    L"Remove",
    L"Scale Away",
    L"Skew Off",
    L"Slide Away",
    L"Slide Down",
    L"Spin Away",
    L"Spin Out",
    L"[None]",
});

// Keeps the list's own order and does not sort, so that comparing the result with a sorted list
// checks the registry's order as well as its members. Each pointer is read without a null check.
std::vector<std::wstring> Names(const std::vector<text_fx*>& list)
{
    std::vector<std::wstring> names;
    for (const text_fx* fx : list)
        names.push_back(fx->name);
    return names;
}

// The registry is one object shared by the whole test program, so what a test registers would
// still be there for the next one. The fixture empties it on both sides of each test.
class EffectFamiliesTest : public ::testing::Test {
protected:
    // Clears effects left by tests that ran earlier in the same process. It does not take away a
    // table of families, so the check on the bare defaults relies on earlier users having handed
    // back an empty one.
    void SetUp() override { EffectRegistry::Get().Reset(); }
    void TearDown() override
    {
        // Two steps, because a reset drops the effects but keeps the table. Without the second, a
        // later test's RegisterAll would fill in the whole catalogue where it expects the
        // defaults.
        EffectRegistry::Get().Reset();
        EffectRegistry::Get().UseFamilies({});
    }
};

// Runs the registry through three states in order: no table, table handed over, and table kept
// across a reset. The first has to come before UseEffectFamilies, since nothing within the test
// removes the table again.
TEST_F(EffectFamiliesTest, RegisterAllHoldsEveryBuiltEffectInPaletteOrder)
{
    EffectRegistry& registry = EffectRegistry::Get();
    // Without the table only the three defaults are made.
    ASSERT_TRUE(registry.RegisterAll());
    EXPECT_EQ(Names(registry.Entries()), std::vector<std::wstring>{L"[None]"});
    // The parentheses around the vector are needed: the preprocessor does not group by braces, so
    // the comma between the two names would otherwise split the macro's arguments. "Remove" comes
    // first because "R" sorts before "[".
    EXPECT_EQ(Names(registry.Exits()), (std::vector<std::wstring>{L"Remove", L"[None]"}));

    // Empties the lists of the defaults, so that what is compared next comes from a single
    // registration with the table in place.
    registry.Reset();
    UseEffectFamilies(registry);
    ASSERT_TRUE(registry.RegisterAll());
    // Whole vectors are compared, so a missing, extra or misplaced name fails. A new effect needs
    // its name in the list above, at any position.
    EXPECT_EQ(Names(registry.Entries()), kEntries);
    EXPECT_EQ(Names(registry.Exits()), kExits);
    // Loops over the addresses of the two lists, which avoids copying them.
    for (const auto* list : {&registry.Entries(), &registry.Exits()})
        for (const text_fx* fx : *list)
            EXPECT_EQ(fx->alias, fx->name);

    // A test fixture's reset keeps the table: the next registration fills
    // the same lists, and a second one adds nothing.
    registry.Reset();
    // UseEffectFamilies is not called again here, so a full list can only come from the table kept
    // through the reset.
    ASSERT_TRUE(registry.RegisterAll());
    // Called on lists already filled: if it appended again, the exits would hold 46 names instead
    // of 23 and the comparisons below would fail.
    ASSERT_TRUE(registry.RegisterAll());
    EXPECT_EQ(Names(registry.Entries()), kEntries);
    EXPECT_EQ(Names(registry.Exits()), kExits);
}

} // namespace
