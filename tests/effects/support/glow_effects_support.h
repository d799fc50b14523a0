#pragma once
// The checks that every glow effect's tests run over their own tables: the
// glow as the movie and the document draw it, the letter at rest at the
// Stop of the shortest speeds, and the panel's own rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "../../animation/fx_panel_support.h"
#include "gradient_discs_support.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"

namespace disctest {

// A glow in the movie and in the document, where it takes id 1: the
// effect's symbol name for it and both descriptions, at a font size.
struct DiscCase {
    const char* name;
    text_fx* (*make)();
    const wchar_t* symbol;
    const char* swf;
    const char* fla;
    double size = 24;
};

inline void ExpectGlowsOfTheMovieAndTheDocument(std::span<const DiscCase> cases)
{
    for (const DiscCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<text_fx> fx(c.make());
        const ItemBuild b(*fx, c.size);
        ASSERT_NE(b.Shape(1), nullptr);
        EXPECT_EQ(DescribeDisc(*b.Shape(1)), c.swf);
        const FlaSymbol* symbol = b.Symbol(c.symbol);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(DescribeDisc(*symbol), c.fla);
    }
}

// The clip ends on its Stop with the letter alone, at rest; no keyframe of
// the document spans 0 frames.
inline void ExpectShortSpeedsEndAtRest(std::span<const ShortCase> cases)
{
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<text_fx> fx(c.make(c.speed));
        const ItemBuild b(*fx);
        const DefineSpriteTag* clip = b.SpriteTag(c.clip);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(fxtest::StopFrame(*clip), c.stop);
        EXPECT_EQ(clip->frame_count(), c.stop + 1);
        const auto shown = fxtest::ShownAt(*clip, c.stop);
        ASSERT_EQ(shown.count(1), 1u);
        const auto letter = shown.at(1);
        EXPECT_EQ((std::vector<int>{letter.x, letter.y, letter.sx, letter.sy, letter.r0, letter.r1, letter.alpha}),
            (std::vector<int>{0, 0, 65536, 65536, 0, 0, 256}));
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_TRUE(b.NoEmptySpans());
    }
}

class GlowPanelTest : public FxPanelTest {
protected:
    // Shows the panel: the own controls stand as `own` says, the speed
    // field (the second) filters keys as `filter` says, the fifth is the
    // colour button and the exit rows start at 106. The panel stays shown
    // for the caller's own checks.
    void ExpectOwnRows(text_fx& fx, const std::vector<PanelControl>& own, std::int32_t filter)
    {
        Show(fx);
        ASSERT_EQ(fx.panel->param_controls.size(), own.size());
        for (std::size_t i = 0; i < own.size(); ++i) {
            toolbox::Rect r;
            fx.panel->param_controls[i]->GetBounds(r);
            EXPECT_EQ(fx.panel->param_controls[i]->GetCommandID(), own[i].id);
            EXPECT_EQ((std::vector<int>{r.left, r.top, r.right - r.left, r.bottom - r.top}),
                (std::vector<int>{own[i].left, own[i].top, own[i].width, 16}))
                << own[i].id;
        }
        auto* speed = dynamic_cast<EditText*>(fx.panel->param_controls[1].get());
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->GetFilterMode(), filter);
        EXPECT_NE(dynamic_cast<ColorButton*>(fx.panel->param_controls[4].get()), nullptr);
        toolbox::Rect group;
        fx.panel->out_group.GetBounds(group);
        EXPECT_EQ(group.top, 106);
    }
};

} // namespace disctest
