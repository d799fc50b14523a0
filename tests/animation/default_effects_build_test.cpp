// Items with the default effects built through the effect base, as SWF
// sprites and as FLA symbols.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../effects/support/fx_build_support.h"
#include "animation/none_effect.h"
#include "animation/none_out_effect.h"
#include "animation/remove_effect.h"
#include "fla/fla_elements.h"
#include "fla/fla_script.h"
#include "fla/fla_timeline.h"
#include "fla_writers/fla_document8.h"
#include "swf/control_tags.h"

namespace {

using V = std::vector<std::string>;

// "ab" in a font whose letters are 10 pixels wide, 20 points high, shown for
// a second after its entry; the letter clip is character 7 (SWF) or symbol 7
// (FLA), made elsewhere.
FxItemFacts Facts(const Font& font, std::uint32_t loop = text_fx::kLoopNone)
{
    FxItemFacts facts;
    facts.text = L"ab";
    facts.font = &font;
    facts.duration = 1000;
    facts.loop = loop;
    facts.loop_count = 2;
    facts.letter_clip_id = [](SwfFileWriter*, std::uint16_t*) -> std::uint16_t { return 7; };
    facts.letter_symbol_id = []() -> std::uint16_t { return 7; };
    return facts;
}

V BuildSwf(text_fx& effect, const FxItemFacts& facts)
{
    fxtest::TempDir dir;
    SwfFileWriter writer;
    writer.SetMovie(11000, 8000, 12.0f, 6);
    EXPECT_TRUE(writer.Begin(dir.At("item.swf"), false));
    std::uint16_t ids = 0, depths = 0;
    const std::uint16_t id = effect.BuildItemSwf(facts, nullptr, &writer, &ids, &depths);
    EXPECT_EQ(id, 2) << "the effect clip is 1, the item sprite 2";
    writer.AddTag(std::make_unique<ShowFrameTag>());
    writer.AddTag(std::make_unique<EndTag>());
    EXPECT_GT(writer.End(), 0u);
    const auto tags = fxtest::ReadMovieTags(dir.path / "item.swf");
    const DefineSpriteTag* clip = fxtest::FindSprite(tags, 1);
    EXPECT_NE(clip, nullptr);
    if (clip)
        EXPECT_EQ(fxtest::DumpSprite(*clip), (V{"0: place d1 c7 'ltr'", "0: do [Stop]"}));
    const DefineSpriteTag* sprite = fxtest::FindSprite(tags, id);
    return sprite ? fxtest::DumpSprite(*sprite) : V{};
}

// Each layer of a symbol as "name: keyframe | keyframe ...", a keyframe as
// its stored duration followed by its instances and script lines.
V DumpSymbol(const FlaSymbol& symbol)
{
    V lines;
    for (const auto& layer : symbol.timeline->layers) {
        // Layers the effect does not name are numbered by the export; "L" here.
        const std::string name = fxtest::Narrow(layer->name);
        std::string line = (name.rfind("Layer ", 0) == 0 ? std::string("L") : name) + ":";
        for (const auto& keyframe : layer->keyframes) {
            line += " [" + std::to_string(keyframe->duration);
            for (const auto& instance : keyframe->instances)
                line += " " + fxtest::Narrow(instance->name) + "@" + std::to_string(instance->symbol_id);
            for (const auto& script : keyframe->script->lines)
                line += " " + fxtest::Narrow(script);
            line += "]";
        }
        lines.push_back(line);
    }
    return lines;
}

class DefaultEffectsBuild : public ::testing::Test {
protected:
    void SetUp() override { font.SetSize(20); }
    FontFixture fonts;
    Font font;
};

TEST_F(DefaultEffectsBuild, SwfItems)
{
    // "[None]": 200 ms are 2 frames at 12 fps, then the text stays 12 frames;
    // with the exit "[None]" the letters stay until the Stop.
    NoneEffect none;
    EXPECT_EQ(BuildSwf(none, Facts(font)),
        (V{
            "0: do [Push \"ltr_0/ltr:dummyletter\", \"a\"] [SetVariable]",
            "0: place d1 c1 'ltr_0' t100,200",
            "2: do [Push \"ltr_1/ltr:dummyletter\", \"b\"] [SetVariable]",
            "2: place d2 c1 'ltr_1' t300,200",
            "14: do [Stop]",
        }));
    EXPECT_EQ(none.in_frames, 14u);
    EXPECT_EQ(none.out_frames, 0u);

    // "Remove" takes a letter every 500 ms (6 frames), from the frame after
    // the hold; the item stops with the last removal.
    none.SetOutFx(new RemoveEffect);
    EXPECT_EQ(BuildSwf(none, Facts(font)),
        (V{
            "0: do [Push \"ltr_0/ltr:dummyletter\", \"a\"] [SetVariable]",
            "0: place d1 c1 'ltr_0' t100,200",
            "2: do [Push \"ltr_1/ltr:dummyletter\", \"b\"] [SetVariable]",
            "2: place d2 c1 'ltr_1' t300,200",
            "15: remove d1",
            "21: remove d2",
            "21: do [Stop]",
        }));
    EXPECT_EQ(none.out_frames, 7u);

    // Applied to all, both go at once.
    none.out_fx->apply = text_fx::kAll;
    const V all = BuildSwf(none, Facts(font));
    EXPECT_EQ(V(all.end() - 3, all.end()), (V{"15: remove d1", "15: remove d2", "15: do [Stop]"}));
}

TEST_F(DefaultEffectsBuild, FlaItems)
{
    FlaDocument8 document;
    NoneEffect none;
    none.SetOutFx(new RemoveEffect);
    const std::uint16_t id = none.BuildItemFla(Facts(font), nullptr, &document);
    ASSERT_TRUE(none.build_error.empty()) << fxtest::Narrow(none.build_error);
    ASSERT_EQ(document.symbols.size(), 2u);
    const FlaSymbol& clip = *document.symbols[0];
    const FlaSymbol& item = *document.symbols[1];
    EXPECT_EQ(clip.name, L"None_FX0");
    EXPECT_EQ(item.name, L"FX_0");
    EXPECT_EQ(id, item.Id());
    const std::string c = std::to_string(clip.Id());
    EXPECT_EQ(DumpSymbol(clip), (V{"Letter: [0 ltr@7 stop();]"}));
    // Each letter holds its keyframe until its exit; "Remove" ends the layer
    // with an empty keyframe. The actions stop after entry, hold and exit.
    EXPECT_EQ(DumpSymbol(item),
        (V{
            "L: [14 ltr_0@" + c + " ltr_0.ltr.dummyletter = \"a\";] [0]",
            "L: [1] [17 ltr_1@" + c + " ltr_1.ltr.dummyletter = \"b\";] [0]",
            "Actions: [20] [0 stop();]",
        }));
}

} // namespace
