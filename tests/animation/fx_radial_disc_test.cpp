// The soft disc of every glow: a circle with a radial gradient, written
// into a movie as a DefineShape3 and read back by our reader and by
// swf-parser, and drawn into a document as a kind-3 symbol.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "../effects/support/fx_build_support.h"
#include "animation/fx_radial_disc.h"
#include "fla/fla_elements.h"
#include "fla/fla_shape.h"
#include "fla/fla_timeline.h"
#include "fla_writers/fla_document5.h"
#include "project_test_support.h"
#include "swf/define_shape_tag.h"
#include "swf/swf_styles.h"

namespace {

// A glow of radius 720 in orange, clear at both ends of its gradient.
FxRadialDisc Glow()
{
    // FxRgb::Of() takes red from the low byte, so 0xFF0080FF is red 255, green 128, blue 0. The
    // gradient size equals the diameter, 2 * 720, which lets the last stop fall on the rim.
    return {.radius = 720,
        .gradient_size = 1440,
        .stops = {{.ratio = 50, .colour = {255, 255, 255}, .alpha = 0},
            {.ratio = 200, .colour = FxRgb::Of(0xFF0080FF), .alpha = 255},
            {.ratio = 255, .colour = {255, 255, 255}, .alpha = 0}}};
}

TEST(FxRadialDisc, ColoursSplitRedFromTheLowByteAndIgnoreTheTopOne)
{
    // Four different bytes, so that swapped channels or a leaked top byte would show.
    const FxRgb c = FxRgb::Of(0xAA123456);
    EXPECT_EQ(c.red, 0x56);
    EXPECT_EQ(c.green, 0x34);
    EXPECT_EQ(c.blue, 0x12);
}

TEST(FxRadialDisc, GradientFillReadsBackFromAMovie)
{
    fxtest::TempDir dir;
    SwfFileWriter writer;
    writer.SetMovie(11000, 8000, 12.0f, 6);
    ASSERT_TRUE(writer.Begin(dir.At("disc.swf"), false));
    writer.AddTag(Glow().MakeSwf(7).release(), false);
    writer.AddTag(std::make_unique<ShowFrameTag>());
    writer.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(writer.End(), 0u);

    const auto tags = fxtest::ReadMovieTags(dir.path / "disc.swf");
    ASSERT_FALSE(tags.empty());
    // Tag 32 is DefineShape3, whose colours carry alpha; the older shape tags store plain RGB and
    // would lose the clear ends of the glow. The check also has to pass before the unchecked cast
    // below.
    ASSERT_EQ(tags[0]->TagCode(), 32);
    const auto& shape = static_cast<const DefineShapeTag&>(*tags[0]);
    EXPECT_EQ(shape.GetId(), 7);
    EXPECT_EQ(shape.bounds->xmin, -720);
    EXPECT_EQ(shape.bounds->xmax, 720);
    ASSERT_TRUE(shape.shape && shape.shape->fillStyles);
    ASSERT_EQ(shape.shape->fillStyles->styles.size(), 1u);
    // Accepts either no line style list or an empty one, since both mean that the disc has no
    // outline.
    EXPECT_FALSE(shape.shape->lineStyles && !shape.shape->lineStyles->styles.empty());
    const SwfFillStyle& fill = *shape.shape->fillStyles->styles[0];
    EXPECT_EQ(fill.type, 0x12);
    ASSERT_TRUE(fill.matrix && fill.gradient);
    EXPECT_TRUE(fill.matrix->hasScale);
    // A SWF gradient is defined on a square 32768 units wide and scales are 16.16 fixed point, so
    // a size of 1440 gives 1440 / 32768 * 65536 = 2880.
    EXPECT_EQ(fill.matrix->scaleX, 2880);
    EXPECT_EQ(fill.matrix->scaleY, 2880);
    EXPECT_FALSE(fill.matrix->hasRotate);
    EXPECT_EQ(fill.matrix->translateX, 0);
    ASSERT_EQ(fill.gradient->records.size(), 3u);
    // Ratio, red, green, blue and alpha of each stop. They are compared as int vectors so that a
    // failure prints the whole record as numbers.
    const std::uint8_t want[3][5] = {{50, 255, 255, 255, 0}, {200, 255, 128, 0, 255}, {255, 255, 255, 255, 0}};
    for (int i = 0; i < 3; ++i) {
        const SwfGradRecord& r = *fill.gradient->records[i];
        const auto* rgba = dynamic_cast<const SwfRgba*>(r.colour.get());
        ASSERT_NE(rgba, nullptr) << "record " << i << " was read without its alpha";
        EXPECT_EQ((std::vector<int>{r.ratio, rgba->r, rgba->g, rgba->b, rgba->a}),
            (std::vector<int>{want[i][0], want[i][1], want[i][2], want[i][3], want[i][4]}))
            << "record " << i;
    }

    // Everything above has already run by now; without the parser only the second opinion below is
    // left out.
    if (!qltest::HaveSwfParser())
        GTEST_SKIP() << "run scripts/install-deps for swf-parser";
    std::string json = qltest::ParserJson(qltest::Scratch(), dir.path / "disc.swf");
    // With all white space gone, the searches below don't depend on how the JSON is laid out. The
    // lambda takes an unsigned char because isspace() is undefined for negative values.
    json.erase(std::remove_if(json.begin(), json.end(), [](unsigned char c) { return std::isspace(c); }), json.end());
    // Fill type 3 is swf-parser's radial gradient.
    EXPECT_NE(json.find("\"fill\":[{\"type\":3,\"matrix\":{\"scaleX\":{\"epsilons\":2880},\"scaleY\":{"
                        "\"epsilons\":2880},\"rotateSkew0\":{\"epsilons\":0}"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find("{\"ratio\":200,\"color\":{\"r\":255,\"g\":128,\"b\":0,\"a\":255}}"), std::string::npos)
        << json;
    EXPECT_NE(json.find("{\"ratio\":255,\"color\":{\"r\":255,\"g\":255,\"b\":255,\"a\":0}}"), std::string::npos)
        << json;
}

TEST(FxRadialDisc, DocumentDiscIsACircleFromItsTopPoint)
{
    FxRadialDisc disc = Glow();
    // Twice the radius with the same gradient size: the scale expected below is still 2880, so it
    // follows gradient_size and not the radius.
    disc.radius = 1440;
    disc.gradient_size = 1440;
    const auto shape = disc.MakeFla();
    ASSERT_EQ(shape->fill_styles.size(), 1u);
    const FlaFillStyle& fill = *shape->fill_styles[0];
    EXPECT_EQ(fill.fill_type, 0x12);
    ASSERT_TRUE(fill.matrix && fill.gradient);
    EXPECT_EQ(fill.matrix->scale_x, 2880);
    EXPECT_EQ(fill.matrix->scale_y, 2880);
    ASSERT_EQ(fill.gradient->Entries().size(), 3u);
    EXPECT_EQ(fill.gradient->Entries()[1]->ratio, 200);
    EXPECT_EQ(fill.gradient->Entries()[1]->colour, PackRgba(255, 128, 0, 255));
    EXPECT_EQ(fill.gradient->Entries()[2]->colour, PackRgba(255, 255, 255, 0));
    ASSERT_FALSE(shape->edges.empty());
    // The outline starts at the top of the circle, straight above the centre by one radius; y
    // grows downwards, hence -1440.
    EXPECT_EQ(shape->edges[0]->move_x, 0);
    EXPECT_EQ(shape->edges[0]->move_y, -1440);
}

} // namespace
