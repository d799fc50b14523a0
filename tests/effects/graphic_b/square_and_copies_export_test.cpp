// "Turning Squares", "Mirror" and "Twitch" in whole projects exported by both
// generations of writers, and "Turning Squares" at 1000 points, whose drawn
// square spans 20000 twips.
#include <string>
#include <vector>

#include "../support/fx_fla_export.h"
#include "fla/fla_elements.h"
#include "fla/fla_shape.h"
#include "fla/fla_timeline.h"

namespace {

using SquareAndCopiesExport = fxtest::FlaExportTest;

// All three in one project: each symbol carries its item's index, the
// square is a drawn shape (kind 3), each effect symbol has its two layers,
// and olefile lists the file.
TEST_F(SquareAndCopiesExport, ProjectsExportInBothGenerations)
{
    const std::vector<fxtest::PlayedItem> items = {
        {.text = "Hip", .x = 10, .y = 10, .fx = fxtest::NamedFx("Turning Squares")},
        {.text = "Hip", .x = 10, .y = 50, .fx = fxtest::NamedFx("Mirror")},
        {.text = "Hip", .x = 10, .y = 110, .fx = fxtest::NamedFx("Twitch")},
    };
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadProject("copies", 400, 160, 20, items, doc));
    ExpectBothGenerations(doc, "copies", [](const FlaDocument& fla) {
        const FlaSymbol* square = fxtest::SymbolNamed(fla, L"TurningSquares_Square0");
        ASSERT_NE(square, nullptr);
        EXPECT_EQ(square->kind, 3);
        for (const wchar_t* name : {L"TurningSquares_FX0", L"Mirror_FX1", L"Twitch_FX2"}) {
            const FlaSymbol* clip = fxtest::SymbolNamed(fla, name);
            ASSERT_NE(clip, nullptr) << fxtest::Narrow(name);
            EXPECT_EQ(clip->timeline->layers.size(), 2u) << fxtest::Narrow(name);
        }
    });
}

// At 1000 points the square is 20000 twips a side, drawn from (-10000,
// -10000): its outline fits the 16 bits of the document's edges, and both
// generations write the file.
TEST_F(SquareAndCopiesExport, AThousandPointSquareExports)
{
    const std::vector<fxtest::PlayedItem> items = {
        {.text = "W", .x = 10, .y = 10, .fx = fxtest::NamedFx("Turning Squares")},
    };
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadProject("square", 1200, 1200, 1000, items, doc));
    ExpectBothGenerations(doc, "square", [](const FlaDocument& fla) {
        const FlaSymbol* square = fxtest::SymbolNamed(fla, L"TurningSquares_Square0");
        ASSERT_NE(square, nullptr);
        const FlaShape& drawn = *square->timeline->layers.at(0)->keyframes.at(0)->shape;
        ASSERT_EQ(drawn.edges.size(), 4u);
        EXPECT_EQ(drawn.edges[0]->move_x, -10000);
        EXPECT_EQ(drawn.edges[0]->move_y, -10000);
        const std::int32_t anchors[4][2] = {{20000, 0}, {0, 20000}, {-20000, 0}, {0, -20000}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(drawn.edges[i]->anchor_x, anchors[i][0]) << i;
            EXPECT_EQ(drawn.edges[i]->anchor_y, anchors[i][1]) << i;
            EXPECT_TRUE(drawn.edges[i]->Fits()) << i;
        }
    });
}

} // namespace
