// "Turning Squares": the square (a shape in a clip of one frame) turning
// over the letter while the letter fades in, in movies and documents; its
// timing, its colour, its size, its files and its panel.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "../support/fx_clip_movie.h"
#include "effects/graphic_b/graphic_b_catalogue.h"
#include "effects/graphic_b/turning_squares_effect.h"
#include "fla/fla_shape.h"
#include "swf/define_shape_tag.h"
#include "swf/swf_styles.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"

namespace {

using Lines = std::vector<std::string>;
using fxtest::ClipMovie;
using fxtest::ClipSymbol;
using fxtest::Shown;

const DefineShapeTag* ShapeOf(const ClipMovie& built, std::uint16_t square)
{
    const DefineSpriteTag* clip = fxtest::FindSprite(built.movie.tags, square);
    if (!clip || clip->frame_count() != 1)
        return nullptr;
    const auto* place = static_cast<const PlaceObject2Tag*>(clip->Tags().at(0));
    for (const auto& tag : built.movie.tags)
        if (tag->TagCode() == 32 && static_cast<const DefineShapeTag&>(*tag).GetId() == place->characterId)
            return static_cast<const DefineShapeTag*>(tag.get());
    return nullptr;
}

struct SquareSpot {
    int frame;
    std::int32_t letter_alpha;
    bool stands; // the square stands
    std::optional<Shown> square = std::nullopt; // its scale x, first turn term and alpha
};

struct SquareCase {
    std::int32_t fade_speed;
    std::uint16_t clip_frames;
    int stop;
    std::vector<SquareSpot> spots;
    int removed; // the square's removal, -1 for none
    bool at_rest_at_once = false; // the letter is placed at rest
};

TEST(TurningSquares, TheSquareTurnsAwayAsTheLetterFadesIn)
{
    // 12 fps, 24 points: the square's side is 480 twips. Five times the
    // size turned by -45 degrees is 5 cos 45 = 3.5355 (231705) each way
    // (-231704.7 + 0.5 truncated toward zero for the negative term);
    // three quarters opaque is 192.
    const Shown kStart{.sx = 231705, .r0 = -231704, .alpha = 192};
    const Shown kUpright{.sx = 131072, .r0 = 0, .alpha = 128};
    const SquareCase cases[] = {
        // n = 12, h1 = h2 = 6: the letter unseen on 0 to 6, fading in over
        // 7 to 12; the square upright at twice the size and half alpha on
        // 6, spun away over 7 to 11, gone on 12.
        {1000, 13, 12,
            {{0, 0, true, kStart}, {6, 0, true, kUpright}, {9, 128, true}, {11, 213, true}, {12, 256, false}}, 12},
        // n = 7: h1 = 3, h2 = 4.
        {583, 8, 7, {{3, 0, true, kUpright}, {5, 128, true}, {6, 192, true}, {7, 256, false}}, 7},
        // n = 1: the square shows its start on frame 0 and goes on 1,
        // where the letter is opaque.
        {83, 2, 1, {{0, 0, true, kStart}, {1, 256, false}}, 1},
        // n = 0: no square at all, the letter at rest at once.
        {0, 1, 0, {{0, 256, false}}, -1, true},
    };
    fxtest::SwfParserBatch parsed;
    for (const SquareCase& c : cases) {
        TurningSquaresEffect fx;
        fx.fade_speed = c.fade_speed;
        const std::string what = std::to_string(c.fade_speed) + " ms";
        ClipMovie built(fx);
        ASSERT_NE(built.clip, nullptr) << what << ": " << fxtest::Narrow(fx.build_error);
        EXPECT_EQ(fx.UnitMs(), static_cast<std::uint32_t>(c.fade_speed)) << what;
        EXPECT_EQ(built.clip->frame_count(), c.clip_frames) << what;
        EXPECT_EQ(fxtest::StopFrame(*built.clip), c.stop) << what;
        for (const SquareSpot& spot : c.spots) {
            const auto shown = fxtest::ShownAt(*built.clip, spot.frame);
            const std::string at = what + ", frame " + std::to_string(spot.frame);
            ASSERT_EQ(shown.count(1), 1u) << at;
            EXPECT_EQ(shown.at(1).alpha, spot.letter_alpha) << at;
            EXPECT_EQ(shown.at(1).sx, 65536) << at;
            ASSERT_EQ(shown.count(2), spot.stands ? 1u : 0u) << at;
            if (!spot.square)
                continue;
            EXPECT_EQ(shown.at(2).sx, spot.square->sx) << at;
            EXPECT_EQ(shown.at(2).r0, spot.square->r0) << at;
            EXPECT_EQ(shown.at(2).alpha, spot.square->alpha) << at;
        }
        const Lines dump = fxtest::DumpSprite(*built.clip);
        const std::string letter = std::to_string(fx.letter_clip_id);
        // No matrix; the alpha always.
        EXPECT_EQ(dump.front(), "0: place d1 c" + letter + " 'ltr'" + (c.at_rest_at_once ? " t0,0 a256" : " a0"))
            << what;
        Lines removals;
        for (const std::string& line : dump)
            if (line.find("remove") != std::string::npos)
                removals.push_back(line);
        EXPECT_EQ(removals, c.removed < 0 ? Lines{} : Lines{std::to_string(c.removed) + ": remove d2"}) << what;
        parsed.Add(built.File(), what);
    }
    parsed.ExpectAllRead();
}

// The square is a rectangle of the font size a side, centred, filled with
// the colour's low three bytes at full opacity; it is defined before the
// letter clip.
TEST(TurningSquares, TheSquaresShapeAndColour)
{
    struct Fill {
        std::uint32_t colour;
        std::uint32_t size;
        std::int32_t half; // twips
        std::uint8_t red, green, blue;
    } const fills[] = {
        {0x000000FF, 24, 240, 255, 0, 0},
        {0xFFFFFFFF, 24, 240, 255, 255, 255},
        // The top byte is never drawn.
        {0xAB336699, 12, 120, 0x99, 0x66, 0x33},
        {0x00FF0000, 1000, 10000, 0, 0, 255},
    };
    for (const Fill& f : fills) {
        TurningSquaresEffect fx;
        fx.square_color = f.colour;
        ClipMovie built(fx, 12, f.size);
        ASSERT_NE(built.clip, nullptr) << fxtest::Narrow(fx.build_error);
        const DefineShapeTag* shape = ShapeOf(built, fx.square_id);
        ASSERT_NE(shape, nullptr) << f.colour;
        EXPECT_LT(fx.square_id, fx.letter_clip_id);
        EXPECT_EQ(shape->bounds->xmin, -f.half);
        EXPECT_EQ(shape->bounds->ymin, -f.half);
        EXPECT_EQ(shape->bounds->xmax, f.half);
        EXPECT_EQ(shape->bounds->ymax, f.half);
        ASSERT_EQ(shape->shape->fillStyles->styles.size(), 1u);
        const SwfFillStyle& fill = *shape->shape->fillStyles->styles[0];
        EXPECT_EQ(fill.type, 0x00);
        ASSERT_NE(fill.colour, nullptr);
        EXPECT_EQ(fill.colour->r, f.red);
        EXPECT_EQ(fill.colour->g, f.green);
        EXPECT_EQ(fill.colour->b, f.blue);
        const auto* rgba = dynamic_cast<const SwfRgba*>(fill.colour.get());
        ASSERT_NE(rgba, nullptr);
        EXPECT_EQ(rgba->a, 255);

        TurningSquaresEffect again;
        again.square_color = f.colour;
        ClipSymbol symbol(again, 12, f.size);
        ASSERT_NE(symbol.symbol, nullptr) << fxtest::Narrow(again.build_error);
        const FlaSymbol* square = fxtest::FindSymbol(symbol.document.document, again.square_id);
        ASSERT_NE(square, nullptr);
        EXPECT_EQ(square->name, L"TurningSquares_Square3");
        EXPECT_EQ(square->kind, 3);
        const FlaShape& drawn = *square->timeline->layers.at(0)->keyframes.at(0)->shape;
        ASSERT_EQ(drawn.fill_styles.size(), 1u);
        EXPECT_EQ(drawn.fill_styles[0]->colour, PackRgba(f.red, f.green, f.blue, 255));
    }
}

// The document: the letter held unseen, then fading in named again, then
// at rest with "stop();"; the square's two tweens of kind 6 and its last
// state, a frame before the letter's last keyframe.
TEST(TurningSquares, LayersOfTheSymbol)
{
    struct LayersCase {
        std::int32_t fade_speed;
        Lines letter, square;
    } const cases[] = {
        {1000, {"d5 | c40 'ltr' @0,0 ct3:0", "d5 tween | c40 'ltr' @0,0 ct3:0", "d0 | c40 @0,0 {stop();}"},
            {"d5 tween kind6 | c1 @0,0 m231705,231705,-231704,231705 ct3:192",
                "d4 tween kind6 | c1 @0,0 m131072,131072,0,0 ct3:128", "d0 | c1 @0,0 m-6553,-6553,0,0 ct3:0"}},
        // n = 7: spans 3, 4 and 1; 3, 3 and 1.
        {583, {"d2 | c40 'ltr' @0,0 ct3:0", "d3 tween | c40 'ltr' @0,0 ct3:0", "d0 | c40 @0,0 {stop();}"},
            {"d2 tween kind6 | c1 @0,0 m231705,231705,-231704,231705 ct3:192",
                "d2 tween kind6 | c1 @0,0 m131072,131072,0,0 ct3:128", "d0 | c1 @0,0 m-6553,-6553,0,0 ct3:0"}},
    };
    for (const LayersCase& c : cases) {
        TurningSquaresEffect fx;
        fx.fade_speed = c.fade_speed;
        ClipSymbol built(fx);
        ASSERT_NE(built.symbol, nullptr) << fxtest::Narrow(fx.build_error);
        EXPECT_EQ(built.symbol->name, L"TurningSquares_FX3");
        const auto& layers = built.symbol->timeline->layers;
        ASSERT_EQ(layers.size(), 2u);
        EXPECT_EQ(layers[0]->name, L"Letter");
        EXPECT_EQ(layers[1]->name, L"Square");
        EXPECT_EQ(fxtest::DumpLayer(*layers[0]), c.letter) << c.fade_speed;
        Lines square = c.square;
        for (std::string& line : square)
            line.replace(line.find("c1 "), 3, "c" + std::to_string(fx.square_id) + " ");
        EXPECT_EQ(fxtest::DumpLayer(*layers[1]), square) << c.fade_speed;
    }
}

using Case = fxtest::XmlCase;
using fxtest::Element;

class TurningSquaresFileTest : public fxtest::FamilyFileTest<RegisterGraphicBEffects> { };

// A fresh effect writes its defaults, the white colour as an unsigned
// number; other values read back as written.
TEST_F(TurningSquaresFileTest, DefaultsAndValuesInFiles)
{
    const Case c = {"Turning Squares",
        "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" fade_speed=\"1000\" "
        "square_color=\"4294967295\"",
        "apply=\"word\" apply_delay=\"100\" display=\"random\" fade_speed=\"583\" square_color=\"255\""};
    text_fx* prototype = fxtest::EntryNamed(registry(), L"Turning Squares");
    ASSERT_NE(prototype, nullptr);
    std::unique_ptr<text_fx> clone(prototype->Clone());
    EXPECT_EQ(clone->uses_letter_clip, 1);
    EXPECT_EQ(Written(*clone), Element(c.name, c.defaults));
    const std::string element = Element(c.name, c.changed);
    std::unique_ptr<text_fx> back(ReadEffectText(scratch, element, false));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Written(*back), element);
    EXPECT_EQ(static_cast<TurningSquaresEffect&>(*back).square_color, 255u);
}

using fxtest::Own;
using fxtest::TimeRow;

class TurningSquaresPanelTest : public FxPanelTest { };

// The speed field takes any key; "Color:" and its button on the next row.
TEST_F(TurningSquaresPanelTest, OwnRowsStandWhereTheyShould)
{
    TurningSquaresEffect fx;
    Show(fx);
    std::vector<Own> want = TimeRow(L"Speed:", L"1.00");
    ASSERT_EQ(fx.panel->param_controls.size(), 5u);
    EXPECT_EQ(Ids(fx), (std::vector<std::uint32_t>{6000, 6001, 6002, 6003, 6004}));
    for (std::size_t i = 0; i < want.size(); ++i) {
        toolbox::Rect r;
        fx.panel->param_controls[i]->GetBounds(r);
        EXPECT_EQ(r.left, want[i].left) << i;
        EXPECT_EQ(r.top, want[i].top) << i;
        if (!want[i].label) {
            auto* field = dynamic_cast<EditText*>(fx.panel->param_controls[i].get());
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->GetFilterMode(), 0);
            EXPECT_EQ(field->GetText(), L"1.00");
        }
    }
    toolbox::Rect label, button;
    fx.panel->param_controls[3]->GetBounds(label);
    fx.panel->param_controls[4]->GetBounds(button);
    EXPECT_EQ((*fx.panel->param_controls[3]->GetControlHandle())->text, L"Color:");
    EXPECT_EQ(label.top, 82);
    EXPECT_EQ(label.left, 10);
    EXPECT_EQ(label.right, 50);
    EXPECT_EQ(button.left, 50);
    EXPECT_EQ(button.right - button.left, 32);
    ASSERT_NE(dynamic_cast<ColorButton*>(fx.panel->param_controls[4].get()), nullptr);
    toolbox::Rect group;
    fx.panel->out_group.GetBounds(group);
    EXPECT_EQ(group.top, 106);
    fx.RemoveControls();
}

} // namespace
