// "Typewrite" (12 fps): the cursor's shape and clip for each type, the
// effect clip that shows the cursor for the apply delay and then the
// letter, the document's symbols, and its panel row.
#include <string>
#include <vector>

#include "../../animation/fx_panel_support.h"
#include "../bounce/bounce_test_support.h"
#include "effects/graphic_b/typewrite_effect.h"
#include "fla/fla_shape.h"
#include "swf/define_shape_tag.h"
#include "ui/popup_menu.h"

namespace {

using namespace bouncetest;
using V = std::vector<std::string>;

// One item "ab" at 20 points whose "W" is 19 points wide (or has no
// outline), built into a movie: the letter clip takes id 1, the cursor's
// shape 2, its clip 3, the effect clip 4.
struct TypewriteMovie {
    FontFixture fonts;
    Font font;
    ItemMovie movie;
    std::uint16_t item = 0;

    TypewriteMovie(TypewriteEffect& fx, bool outline = true)
    {
        if (outline)
            fonts.fonts.outline_widths[U'W'] = 19;
        font.SetSize(20);
        fx.SetOutFx(new text_fx);
        item = movie.Build(fx, fxtest::ItemFacts(font, L"ab", 1000, 0));
        EXPECT_NE(item, 0) << fxtest::Narrow(fx.build_error);
        movie.Finish(item);
    }
    // xmin, ymin, xmax, ymax of the cursor's shape.
    std::vector<std::int32_t> CursorBounds() const
    {
        for (const auto& tag : movie.tags)
            if (tag->TagCode() == 32) {
                const auto& shape = static_cast<const DefineShapeTag&>(*tag);
                if (shape.GetId() == 2 && shape.bounds)
                    return {shape.bounds->xmin, shape.bounds->ymin, shape.bounds->xmax, shape.bounds->ymax};
            }
        return {};
    }
};

TEST(Typewrite, TheCursorStandsWhereItsTypeSays)
{
    // 20 points: line 20 × 20 × 0.1 = 40 high, 160 below; box 280 high, 20
    // below; both (20 × 19) >> 1 = 190 wide, centred. Blinking takes the
    // cursor away every other frame. Without an outline "W" is as wide as
    // its advance (10): 100.
    const struct {
        std::uint32_t type;
        bool outline;
        std::vector<std::int32_t> bounds;
        V clip;
    } cases[] = {
        {TypewriteEffect::kLine, true, {-95, -20, 95, 20}, {"0: place d1 c2 t0,160"}},
        {TypewriteEffect::kLineBlink, true, {-95, -20, 95, 20}, {"0: place d1 c2 t0,160", "1: remove d1"}},
        {TypewriteEffect::kBox, true, {-95, -140, 95, 140}, {"0: place d1 c2 t0,20"}},
        {TypewriteEffect::kBoxBlink, true, {-95, -140, 95, 140}, {"0: place d1 c2 t0,20", "1: remove d1"}},
        {TypewriteEffect::kLine, false, {-50, -20, 50, 20}, {"0: place d1 c2 t0,160"}},
        // Outside the four types: the box's height and no offset.
        {7, true, {-95, -140, 95, 140}, {"0: place d1 c2 t0,0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.outline ? "" : " without an outline"));
        TypewriteEffect fx;
        fx.cursor_type = c.type;
        TypewriteMovie built(fx, c.outline);
        EXPECT_EQ(built.CursorBounds(), c.bounds);
        EXPECT_EQ(built.movie.Sprite(3), c.clip);
    }
}

TEST(Typewrite, TheLetterComesWhenTheDelayIsOver)
{
    // 500 ms: the cursor in frames 0 to 5, the letter from 6, taking the
    // clip's own letter, then the clip stops and the cursor goes. With no
    // delay all of it stands in frame 0.
    const struct {
        std::uint32_t delay;
        int letter_frame;
    } cases[] = {{500, 6}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        TypewriteEffect fx;
        fx.apply_delay = c.delay;
        EXPECT_EQ(fx.UnitMs(), c.delay);
        TypewriteMovie built(fx);
        const V clip = built.movie.Sprite(4);
        const std::string at = std::to_string(c.letter_frame) + ": ";
        const std::string copy
            = at + "do [Push \"ltr:dummyletter\", \"dummyletter\"] [GetVariable] [SetVariable] [Stop]";
        if (c.letter_frame == 0)
            EXPECT_EQ(clip, (V{"0: place d1 c1 'ltr'", copy, "0: place d2 c3", "0: remove d2"}));
        else
            EXPECT_EQ(clip, (V{"0: place d2 c3", at + "place d1 c1 'ltr'", copy, at + "remove d2"}));
        EXPECT_EQ(fxtest::FindSprite(built.movie.tags, 4)->frame_count(), c.letter_frame + 1);
        const auto* sprite = fxtest::FindSprite(built.movie.tags, 4);
        for (const SwfTag* tag : sprite->Tags())
            if (tag->TagCode() == 12) {
                const auto bytes = fxtest::ActionBytes(static_cast<const DoActionTag&>(*tag));
                // Push "ltr:dummyletter", "dummyletter"; GetVariable;
                // SetVariable; Stop.
                std::vector<std::uint8_t> want = {0x96, 30, 0, 0};
                for (char ch : std::string("ltr:dummyletter"))
                    want.push_back(static_cast<std::uint8_t>(ch));
                want.insert(want.end(), {0, 0});
                for (char ch : std::string("dummyletter"))
                    want.push_back(static_cast<std::uint8_t>(ch));
                want.insert(want.end(), {0, 0x1C, 0x1D, 0x07});
                EXPECT_EQ(bytes, want);
            }
        // The unit sets the clip's own letter.
        const V item = built.movie.Sprite(built.item);
        EXPECT_NE(std::find_if(item.begin(), item.end(),
                      [](const std::string& line) { return line.find("ltr_1:dummyletter") != std::string::npos; }),
            item.end());
    }
}

TEST(Typewrite, TheDocumentHoldsTheCursorAndTheLetter)
{
    FontFixture fonts;
    fonts.fonts.outline_widths[U'W'] = 19;
    Font font;
    font.SetSize(20);
    TypewriteEffect fx;
    fx.cursor_type = TypewriteEffect::kLineBlink;
    fx.SetOutFx(new text_fx);
    fxtest::ItemDocument document;
    ASSERT_NE(document.Build(fx, fxtest::ItemFacts(font, L"ab")), 0) << fxtest::Narrow(fx.build_error);
    const FlaSymbol* shape = document.Symbol(L"Typewrite_CursorShape0");
    ASSERT_NE(shape, nullptr);
    const FlaSymbol* anim = document.Symbol(L"Typewrite_CursorAnim0");
    ASSERT_NE(anim, nullptr);
    const std::string shape_id = std::to_string(shape->Id()), anim_id = std::to_string(anim->Id());
    // The line cursor at twice the movie's scale: 380 × 80 at (−190, −40),
    // drawn from its top left corner round the four sides.
    const FlaShape& cursor = *shape->timeline->layers.at(0)->keyframes.at(0)->shape;
    ASSERT_EQ(cursor.edges.size(), 4u);
    EXPECT_EQ(cursor.edges[0]->move_x, -190);
    EXPECT_EQ(cursor.edges[0]->move_y, -40);
    std::vector<std::pair<std::int32_t, std::int32_t>> sides;
    for (const auto& edge : cursor.edges)
        sides.emplace_back(edge->anchor_x, edge->anchor_y);
    EXPECT_EQ(sides, (std::vector<std::pair<std::int32_t, std::int32_t>>{{380, 0}, {0, 80}, {-380, 0}, {0, -80}}));
    // The cursor 160 below, then an empty frame.
    EXPECT_EQ(document.Layers(L"Typewrite_CursorAnim0"), (std::vector<V>{{"d0 | c" + shape_id + " @0,160", "d0"}}));
    EXPECT_EQ(document.LayerNames(L"Typewrite_FX0"), (std::vector<std::wstring>{L"Letter", L"Cursor"}));
    EXPECT_EQ(document.Layers(L"Typewrite_FX0"),
        (std::vector<V>{
            {"d5", "d0 | c40 'ltr' @0,0 {ltr.dummyletter = dummyletter;} {stop();}"}, {"d5 | c" + anim_id + " @0,0"}}));
}

using TypewritePanelTest = FxPanelTest;

TEST_F(TypewritePanelTest, TheTypeComesBeforeTheColour)
{
    // "Cursor Type:" 70 and its popup 80, a gap apart; "Color:" 35 a gap
    // after, its button right against it.
    TypewriteEffect fx;
    fx.cursor_type = TypewriteEffect::kBox;
    Show(fx);
    EXPECT_EQ(Ids(fx), (std::vector<std::uint32_t>{6005, 6006, 6003, 6004}));
    const std::int16_t lefts[] = {10, 88, 176, 211};
    const std::int16_t widths[] = {70, 80, 35, 32};
    for (std::size_t i = 0; i < 4; ++i) {
        toolbox::Rect r;
        fx.panel->param_controls.at(i)->GetBounds(r);
        EXPECT_EQ(r.left, lefts[i]) << i;
        EXPECT_EQ(r.right - r.left, widths[i]) << i;
        EXPECT_EQ(r.top, 58) << i;
    }
    auto& popup = static_cast<PopupMenu&>(*fx.panel->param_controls.at(1));
    EXPECT_EQ(popup.GetSelected(), 2);
    popup.SetSelected(3);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.cursor_type, TypewriteEffect::kBoxBlink);
    EXPECT_TRUE(fx.DestroyControls());
}

} // namespace
