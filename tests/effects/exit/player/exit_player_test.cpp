// Every exit effect and the "Drop Shadow" style played in Ruffle: one item
// per effect, each in its own cell of the stage, the entry "[None]" before
// each exit. While the items hold, every cell shows its text; once the exits
// are over every cell is empty but the style's, which shows the text over
// its grey shadow.
#include <functional>
#include <vector>

#include "../../support/fx_player_support.h"
#include "animation/font_registry.h"
#include "animation/none_effect.h"
#include "effects/exit/blur_out_effect.h"
#include "effects/exit/directional_exit_effect.h"
#include "effects/exit/drop_shadow_effect.h"
#include "effects/exit/explode2_effect.h"
#include "effects/exit/explode_effect.h"
#include "effects/exit/fade_out_effect.h"
#include "effects/exit/flow_out_effect.h"
#include "effects/exit/jump_off_effect.h"
#include "effects/exit/single_tween_exit_effect.h"
#include "effects/exit/skew_off_effect.h"
#include "effects/exit/spin_exit_effect.h"
#include "effects/exit/stretch_fade_exit_effect.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"

using namespace playertest;
using fxtest::EffectPlayerTest;

namespace {

// Sizes are in pixels. The 21 exits plus the style fill 22 cells, which at four columns need six
// rows, so kHeight has to grow once kExits holds more than 23 entries.
constexpr int kColumns = 4, kCellWidth = 160, kCellHeight = 80;
constexpr int kWidth = kColumns * kCellWidth, kHeight = 6 * kCellHeight;
const Rgb kRed{255, 0, 0};
const Rgb kGrey{128, 128, 128};

// Factories rather than instances, because Write runs twice in the test and each movie needs fresh
// effects to hand to SetOutFx. An effect's position here is also its cell number.
const std::vector<std::function<text_fx*()>> kExits = {
    [] { return new ExitDownEffect; },
    [] { return new ExitLeftEffect; },
    [] { return new ExitRightEffect; },
    [] { return new ExitUpEffect; },
    [] { return new FadeOutEffect; },
    [] { return new FadeOutTallEffect; },
    [] { return new FadeOutWideEffect; },
    [] { return new BlowOutEffect; },
    [] { return new BlurOutEffect; },
    [] { return new ExplodeEffect; },
    [] { return new Explode2Effect; },
    [] { return new FallAwayEffect; },
    [] { return new HelicopterEffect; },
    [] { return new ScaleAwayEffect; },
    [] { return new SlideAwayEffect; },
    [] { return new SlideDownEffect; },
    [] { return new JumpOffEffect; },
    [] { return new SkewOffEffect; },
    [] { return new FlowOutEffect; },
    [] { return new SpinAwayEffect; },
    [] { return new SpinOutEffect; },
};
// The style is appended after the exits, so its cell is the list's size: 21, which is column 1 of
// row 5.
const int kShadowCell = static_cast<int>(kExits.size());

// Each movie is written by Write, played to a picture by the base class and judged by Count, cell
// by cell. The cell number ties the three together: it is the item's index, its place on the stage
// and the area counted.
class ExitPlayer : public EffectPlayerTest {
protected:
    void SetUp() override
    {
        EffectPlayerTest::SetUp();
        ASSERT_TRUE(style.font.SetFamilyByName(L"DejaVu Sans"));
        style.font.SetSize(24);
        style.colour = 0x0000FF; // red
    }

    // A movie of `frames` frames: every item "Hi" held `hold` ms in its
    // cell, the last frame stopping.
    void Write(const std::string& name, std::uint32_t hold, int frames)
    {
        std::vector<std::unique_ptr<text_fx>> effects;
        std::wstring characters = L"Hi";
        for (const auto& make : kExits) {
            auto entry = std::make_unique<NoneEffect>();
            entry->SetOutFx(make());
            effects.push_back(std::move(entry));
        }
        effects.push_back(std::make_unique<DropShadowEffect>());
        FontRegistry registry;
        registry.Clear();
        // Every character has to be registered before BuildSwfFonts writes the fonts, including
        // the extra ones an effect asks for beyond the item's own text.
        for (const auto& fx : effects)
            registry.Register(style, characters + fx->ExtraChars(), FontRegistry::kSwfBuild);
        registry.ResetEmitted();

        SwfFileWriter w(false);
        w.SetMovie(kWidth * 20, kHeight * 20, 12.0f, 6);
        ASSERT_TRUE(w.Begin(At(name), false));
        // Blue is far from both counted colours, so bare background adds to neither count.
        w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 255));
        // One pair of counters runs through the fonts and all items, so that character ids stay
        // unique within the movie.
        std::uint16_t ids = 0, depths = 0;
        ASSERT_TRUE(registry.BuildSwfFonts(&w, &ids));
        // Collects one assignment per item, setting fxloop to 0 in each named clip, and is added
        // after the placements so it belongs to the same first frame as the clips it addresses.
        auto reset = std::make_unique<DoActionTag>();
        for (std::size_t i = 0; i < effects.size(); ++i) {
            FxItemFacts facts;
            facts.text = characters;
            facts.font = &style.font;
            facts.duration = hold;
            facts.index = static_cast<std::uint32_t>(i);
            facts.letter_clip_id = [&](SwfFileWriter* writer, std::uint16_t* counter) {
                return registry.LetterClipId(L'W', style, writer, counter);
            };
            facts.char_shape_id = [&](std::uint32_t c, SwfFileWriter* writer, std::uint16_t* counter) {
                return registry.CharShapeId(static_cast<wchar_t>(c), style, writer, counter);
            };
            const std::uint16_t item = effects[i]->BuildItemSwf(facts, nullptr, &w, &ids, &depths);
            ASSERT_NE(item, 0) << std::string(effects[i]->build_error.begin(), effects[i]->build_error.end());
            auto place = std::make_unique<PlaceObject2Tag>();
            place->SetCharacterId(item);
            place->depth = static_cast<std::uint16_t>(i + 1);
            auto matrix = std::make_unique<SwfMatrix>();
            // Offsets the item 40 by 25 pixels into its cell, at 20 twips a pixel. Item 5 is in
            // column 1, row 1: (160 + 40) × 20 = 4000 and (80 + 25) × 20 = 2100.
            matrix->translateX = (static_cast<int>(i) % kColumns * kCellWidth + 40) * 20;
            matrix->translateY = (static_cast<int>(i) / kColumns * kCellHeight + 25) * 20;
            place->SetMatrix(std::move(matrix));
            const std::wstring instance = L"FX_" + std::to_wstring(i);
            PlaceObject2::SetName(*place, instance);
            w.AddTag(std::move(place));
            auto zero = std::make_unique<ActionPush>(instance + L":fxloop");
            zero->AddInteger(0, 0xFFFFFFFF);
            reset->AddAction(std::move(zero));
            reset->AddAction(std::make_unique<ActionSetVariable>());
        }
        w.AddTag(std::move(reset));
        // Writes frames − 1 frames; the last one follows separately with the stop action, without
        // which the main timeline would start over.
        for (int f = 0; f + 1 < frames; ++f)
            w.AddTag(std::make_unique<ShowFrameTag>());
        auto stop = std::make_unique<DoActionTag>();
        stop->AddAction(std::make_unique<ActionStop>());
        w.AddTag(std::move(stop));
        w.AddTag(std::make_unique<ShowFrameTag>());
        w.AddTag(std::make_unique<EndTag>());
        EXPECT_GT(w.End(), 0u);
    }

    // Pixels of a colour in a cell.
    static int Count(const Picture& pic, int cell, Rgb colour)
    {
        const int left = cell % kColumns * kCellWidth, top = cell / kColumns * kCellHeight;
        int n = 0;
        // The picture's own size also bounds the loops, so a smaller picture is never read outside
        // its edges.
        for (int y = top; y < top + kCellHeight && y < pic.height; ++y)
            for (int x = left; x < left + kCellWidth && x < pic.width; ++x)
                if (Near(pic.At(x, y), colour, 60))
                    ++n;
        return n;
    }

    TextStyle style;
};

TEST_F(ExitPlayer, TextShowsWhileHeldAndIsGoneAfterTheExits)
{
    // Held for 8 s: at 2.5 s every cell shows its text.
    Write("held.swf", 8000, 40);
    Picture held;
    // At 12 frames per second 2.5 s is about frame 30 of 40, well inside the 8 s hold.
    PlayAtMovieTime("held.swf", 2500, kWidth, kHeight, held);
    for (int cell = 0; cell <= kShadowCell; ++cell)
        EXPECT_GT(Count(held, cell, kRed), 40) << "cell " << cell;
    EXPECT_GT(Count(held, kShadowCell, kGrey), 40);

    // No hold: after the longest exit (about 2.5 s) only the style shows.
    Write("gone.swf", 0, 80);
    Picture gone;
    // The 80 frames last about 6.7 s, so by 8 s the main timeline has stopped on its last frame.
    PlayAtMovieTime("gone.swf", 8000, kWidth, kHeight, gone);
    // The style's cell is left out here, since its text has to stay; fewer than 3 pixels allows
    // for stray matches.
    for (int cell = 0; cell < kShadowCell; ++cell)
        EXPECT_LT(Count(gone, cell, kRed), 3) << "cell " << cell;
    EXPECT_GT(Count(gone, kShadowCell, kRed), 40);
    EXPECT_GT(Count(gone, kShadowCell, kGrey), 40);
}

} // namespace
