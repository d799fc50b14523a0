// The font registry's characters in a real player: a letter clip shows the
// letter its variable is set to, in the embedded font and the style's
// colour, and a glyph sprite shows its one character.
#include <algorithm>

#include "animation/font_registry.h"
#include "player_support.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"

using namespace playertest;

namespace {

std::unique_ptr<PlaceObject2Tag> PlaceAt(uint16_t id, uint16_t depth, int32_t x, int32_t y, const wchar_t* name)
{
    auto p = std::make_unique<PlaceObject2Tag>();
    p->SetCharacterId(id);
    p->depth = depth;
    auto m = std::make_unique<SwfMatrix>();
    m->translateX = x;
    m->translateY = y;
    p->SetMatrix(std::move(m));
    if (name != nullptr)
        PlaceObject2::SetName(*p, name);
    return p;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int Width() const { return right < left ? 0 : right - left + 1; }
    int Height() const { return bottom < top ? 0 : bottom - top + 1; }
};

// Where the picture shows the colour between columns x0 and x1.
Box Find(const Picture& pic, int x0, int x1, Rgb colour)
{
    Box b;
    for (int y = 0; y < pic.height; ++y)
        for (int x = x0; x < x1; ++x)
            if (Near(pic.At(x, y), colour, 60)) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

} // namespace

TEST_F(PlayerFixture, LetterClipsShowTheirLetterInTheEmbeddedFont)
{
    // 600 x 200 pixels, blue; red DejaVu Sans of 72 points. Left: a letter
    // clip told to show "I"; middle: a letter clip left with its initial "W";
    // right: the glyph sprite of "I".
    TextStyle style;
    ASSERT_TRUE(style.font.SetFamilyByName(L"DejaVu Sans"));
    style.font.SetSize(72);
    style.colour = 0x0000FF;
    FontRegistry registry;
    registry.Clear();
    registry.Register(style, L"IW", FontRegistry::kSwfBuild);
    registry.ResetEmitted();

    SwfFileWriter w(false);
    w.SetMovie(12000, 4000, 12.0f, 5);
    ASSERT_TRUE(w.Begin(At("letters.swf"), false));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 255));
    uint16_t counter = 0;
    ASSERT_TRUE(registry.BuildSwfFonts(&w, &counter));
    const uint16_t clip = registry.LetterClipId(L'W', style, &w, &counter);
    const uint16_t glyph = registry.CharShapeId(L'I', style, &w, &counter);
    ASSERT_EQ(clip, 3);
    ASSERT_EQ(glyph, 5);
    w.AddTag(PlaceAt(clip, 1, 2000, 2000, L"ltr"));
    w.AddTag(PlaceAt(clip, 2, 6000, 2000, L"plain"));
    w.AddTag(PlaceAt(glyph, 3, 10000, 2000, nullptr));
    auto actions = std::make_unique<DoActionTag>();
    actions->AddAction(std::make_unique<ActionSetTarget>(L"ltr"));
    auto push = std::make_unique<ActionPush>(L"dummyletter");
    push->AddString(L"I", 0xFFFFFFFF);
    actions->AddAction(std::move(push));
    actions->AddAction(std::make_unique<ActionSetVariable>());
    actions->AddAction(std::make_unique<ActionSetTarget>(L""));
    actions->AddAction(std::make_unique<ActionStop>());
    w.AddTag(std::move(actions));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);

    const std::vector<std::string> names = TagNames("letters.swf");
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[1], "DefineFont");
    EXPECT_EQ(names[2], "DefineDynamicText");
    EXPECT_EQ(names[3], "DefineSprite");

    Picture pic;
    int status = 0;
    const std::string log = Play("letters.swf", 1500, 600, 200, pic, status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
    ASSERT_EQ(pic.width, 600);
    const Rgb red{255, 0, 0};
    EXPECT_TRUE(Near(pic.At(5, 5), {0, 0, 255}));
    // "I": one tall, narrow stem; "W": wider than it is tall.
    const Box told = Find(pic, 0, 200, red), initial = Find(pic, 200, 400, red), sprite = Find(pic, 400, 600, red);
    EXPECT_GT(told.Height(), 40);
    EXPECT_LT(told.Width(), 20) << told.left << ".." << told.right;
    EXPECT_GT(initial.Height(), 40);
    EXPECT_GT(initial.Width(), initial.Height());
    EXPECT_GT(sprite.Height(), 40);
    EXPECT_LT(sprite.Width(), 20) << sprite.left << ".." << sprite.right;
    EXPECT_NEAR(sprite.Height(), told.Height(), 3); // one size for both
    // Each sits about its placement: the clip's text field is centred on it.
    EXPECT_NEAR((told.left + told.right) / 2, 100, 12);
    EXPECT_NEAR((initial.left + initial.right) / 2, 300, 12);
}
