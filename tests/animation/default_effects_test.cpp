#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/none_effect.h"
#include "animation/none_out_effect.h"
#include "animation/remove_effect.h"
#include "fla/fla_elements.h"
#include "fla/fla_script.h"
#include "fla/fla_timeline.h"
#include "fla_writers/fla_document8.h"
#include "fx_file_support.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_file_writer.h"

namespace {

TEST(DefaultEffects, NewEffectsCarryTheirDefaults)
{
    NoneEffect entry;
    NoneOutEffect none_out;
    RemoveEffect remove;
    struct Case {
        text_fx* effect;
        const wchar_t* name;
        uint32_t apply_delay;
        uint8_t letter_clip;
        bool has_exit;
    } cases[] = {
        {&entry, L"[None]", 200, 1, true},
        {&none_out, L"[None]", 0, 0, false},
        {&remove, L"Remove", 500, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(c.effect->name, c.name);
        EXPECT_EQ(c.effect->alias, c.name);
        EXPECT_EQ(c.effect->apply, text_fx::kLetter);
        EXPECT_EQ(c.effect->apply_delay, c.apply_delay);
        EXPECT_EQ(c.effect->display, text_fx::kLeftToRight);
        EXPECT_EQ(c.effect->control_base, 0u);
        EXPECT_EQ(c.effect->uses_letter_clip, c.letter_clip);
        EXPECT_EQ(c.effect->version_major, 1);
        EXPECT_EQ(c.effect->version_minor, 0);
        EXPECT_EQ(c.effect->is_preset, 0);
        EXPECT_EQ(c.effect->out_fx != nullptr, c.has_exit);
    }
    ASSERT_NE(entry.out_fx, nullptr);
    EXPECT_EQ(typeid(*entry.out_fx), typeid(NoneOutEffect));
    EXPECT_EQ(entry.out_fx->apply_delay, 0u);
}

TEST(DefaultEffects, ClonesOwnTheirOwnExitEffect)
{
    auto prototype = std::make_unique<NoneEffect>();
    prototype->apply = text_fx::kWord;
    prototype->apply_delay = 350;
    prototype->display = text_fx::kMiddleOut;
    auto* remove = new RemoveEffect;
    remove->apply_delay = 80;
    prototype->SetOutFx(remove);

    std::unique_ptr<text_fx> clone(prototype->Clone());
    ASSERT_EQ(typeid(*clone), typeid(NoneEffect));
    EXPECT_EQ(clone->apply, text_fx::kWord);
    EXPECT_EQ(clone->apply_delay, 350u);
    EXPECT_EQ(clone->display, text_fx::kMiddleOut);
    EXPECT_EQ(clone->uses_letter_clip, 1);
    ASSERT_NE(clone->out_fx, nullptr);
    EXPECT_NE(clone->out_fx.get(), remove);
    EXPECT_EQ(typeid(*clone->out_fx), typeid(RemoveEffect));
    EXPECT_EQ(clone->out_fx->apply_delay, 80u);
    clone.reset();
    EXPECT_EQ(prototype->out_fx.get(), remove);
    EXPECT_EQ(remove->apply_delay, 80u);

    std::unique_ptr<text_fx> exit_clone(remove->Clone());
    EXPECT_EQ(typeid(*exit_clone), typeid(RemoveEffect));
    EXPECT_EQ(exit_clone->out_fx, nullptr);
    std::unique_ptr<text_fx> none_clone(NoneOutEffect().Clone());
    EXPECT_EQ(typeid(*none_clone), typeid(NoneOutEffect));
}

TEST(DefaultEffects, TimingOfTheWholeText)
{
    auto writer = std::make_unique<SwfFileWriter>();
    writer->SetMovie(11000, 8000, 12, 6);
    NoneEffect entry;
    RemoveEffect remove;
    entry.swf_writer = writer.get();
    remove.swf_writer = writer.get();
    // "[None]": 200 ms is 2 frames at 12 fps; the text stands a second after
    // its last letter in milliseconds, with no frames of its own.
    EXPECT_EQ(entry.TextFrames(L"Hello", false), 8u);
    EXPECT_EQ(entry.TextMs(L"Hello", false), 1800u);
    // "Remove": one letter every 6 frames, then one frame.
    EXPECT_EQ(remove.TextFrames(L"Hello", false), 25u);
    EXPECT_EQ(remove.TextMs(L"Hello", false), 2001u);
    remove.apply = text_fx::kAll;
    EXPECT_EQ(remove.TextFrames(L"Hello", false), 1u);
    // The exit "[None]" adds nothing.
    EXPECT_EQ(entry.TextFrames(L"Hello", true), 8u);
}

TEST(DefaultEffects, RemoveTakesEachUnitOffAtItsStartFrame)
{
    RemoveEffect remove;
    DefineSpriteTag sprite(9);
    remove.sprite = &sprite;
    TextUnit unit;
    unit.depth = 3;
    unit.start = 4;
    PlacedUnit placed;
    remove.PlaceOutUnitSwf(0, nullptr, &placed, nullptr, nullptr);
    remove.PlaceOutUnitSwf(0, &unit, nullptr, nullptr, nullptr);
    EXPECT_TRUE(sprite.Tags().empty());

    remove.PlaceOutUnitSwf(0, &unit, &placed, nullptr, nullptr);
    std::vector<uint16_t> codes;
    for (const SwfTag* tag : sprite.Tags())
        codes.push_back(tag->TagCode());
    EXPECT_EQ(codes, (std::vector<uint16_t>{1, 1, 1, 1, 28, 1}));
    const auto* removal = dynamic_cast<const RemoveObject2Tag*>(sprite.Tags()[4]);
    ASSERT_NE(removal, nullptr);
    EXPECT_EQ(removal->depth, 3);
    EXPECT_TRUE(remove.build_error.empty());

    // A frame a 16-bit count cannot reach fails the build.
    unit.start = 70000;
    remove.PlaceOutUnitSwf(0, &unit, &placed, nullptr, nullptr);
    EXPECT_FALSE(remove.build_error.empty());
}

TEST(DefaultEffects, RemoveEndsEachUnitsLayerInTheFla)
{
    FlaDocument8 document;
    FlaSymbol* symbol = document.AddSymbol();
    RemoveEffect remove;
    PlacedUnit placed;

    struct Case {
        bool keyframe_before;
        uint16_t duration_before;
        uint32_t start;
        uint16_t duration_after; // of the keyframe that holds the unit
    } cases[] = {
        {true, 3, 6, 8}, // held until the frame before the exit starts
        {true, 3, 1, 3}, // starting at once adds no frame
        {true, 3, 0, 3}, // and never goes below
        {false, 0, 5, 4}, // a layer without keyframes gets one
        {false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        FlaLayer* layer = symbol->timeline->AddLayer();
        if (c.keyframe_before)
            layer->AddKeyframe()->SetDuration(c.duration_before);
        TextUnit unit;
        unit.layer = layer;
        unit.start = c.start;
        remove.PlaceOutUnitFla(0, &unit, &placed);
        ASSERT_EQ(layer->keyframes.size(), 2u);
        EXPECT_EQ(layer->keyframes[0]->duration, c.duration_after) << c.start;
        // The unit's layer shows nothing from the new keyframe on.
        EXPECT_EQ(layer->keyframes[1]->duration, 0);
        EXPECT_TRUE(layer->keyframes[1]->instances.empty());
    }
    EXPECT_TRUE(remove.build_error.empty());

    // A span past 16 bits fails the build and leaves the layer as it was.
    FlaLayer* layer = symbol->timeline->AddLayer();
    layer->AddKeyframe()->SetDuration(65000);
    TextUnit unit;
    unit.layer = layer;
    unit.start = 1000;
    remove.PlaceOutUnitFla(0, &unit, &placed);
    EXPECT_FALSE(remove.build_error.empty());
    EXPECT_EQ(layer->keyframes.size(), 1u);
    EXPECT_EQ(layer->keyframes[0]->duration, 65000);

    // Without a unit or its placement nothing happens.
    FlaLayer* untouched = symbol->timeline->AddLayer();
    unit.layer = untouched;
    remove.PlaceOutUnitFla(0, &unit, nullptr);
    remove.PlaceOutUnitFla(0, nullptr, &placed);
    EXPECT_TRUE(untouched->keyframes.empty());
}

TEST(DefaultEffects, TheNoneClipHoldsTheLetterClipAndStops)
{
    FxScratch scratch;
    const std::string file = scratch.File("clip.swf");
    SwfFileWriter writer;
    writer.SetMovie(11000, 8000, 12, 6);
    ASSERT_TRUE(writer.Begin(FxScratch::AsPath(file), true));
    NoneEffect effect;
    effect.swf_writer = &writer;
    effect.build_item.letter_clip_id = [](SwfFileWriter*, uint16_t*) -> uint16_t { return 3; };
    uint16_t ids = 4;
    ASSERT_TRUE(effect.DefineSwfSymbols(nullptr, &writer, &ids));
    EXPECT_EQ(ids, 5);
    EXPECT_EQ(effect.letter_clip_id, 3);
    EXPECT_EQ(effect.effect_clip_id, 5);
    writer.End();

    // DefineSprite 5, one frame: PlaceObject2 of character 3 at depth 1 named
    // "ltr", DoAction [Stop] (whose header is always the long form),
    // ShowFrame, End.
    const std::string clip = {
        '\xDB', '\x09', 0x05, 0x00, 0x01, 0x00, // tag 39, 27 bytes; id, frames
        '\x89', 0x06, 0x22, 0x01, 0x00, 0x03, 0x00, 'l', 't', 'r', 0x00, // tag 26, 9 bytes
        0x3F, 0x03, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00, // tag 12, 2 bytes
        0x40, 0x00, 0x00, 0x00, // ShowFrame, End
    };
    EXPECT_NE(ReadWhole(file).find(clip), std::string::npos);

    // Without a letter clip for the style the build fails instead of placing
    // character 0.
    NoneEffect lost;
    lost.swf_writer = &writer;
    EXPECT_FALSE(lost.DefineSwfSymbols(nullptr, &writer, &ids));
    EXPECT_FALSE(lost.build_error.empty());
    EXPECT_EQ(ids, 5);
}

TEST(DefaultEffects, TheNoneSymbolHoldsTheDummyLetter)
{
    FlaDocument8 document;
    NoneEffect effect;
    effect.fla_document = &document;
    effect.build_item.index = 3;
    effect.build_item.letter_symbol_id = []() -> uint16_t { return 7; };
    ASSERT_TRUE(effect.DefineFlaSymbols(nullptr, &document));
    ASSERT_EQ(document.symbols.size(), 1u);
    FlaSymbol& symbol = *document.symbols[0];
    EXPECT_EQ(symbol.name, L"None_FX3");
    EXPECT_EQ(effect.effect_clip_id, symbol.Id());
    EXPECT_EQ(effect.letter_clip_id, 7);
    ASSERT_EQ(symbol.timeline->layers.size(), 1u);
    FlaLayer& layer = *symbol.timeline->layers[0];
    EXPECT_EQ(layer.name, L"Letter");
    ASSERT_EQ(layer.keyframes.size(), 1u);
    FlaKeyframe& keyframe = *layer.keyframes[0];
    ASSERT_EQ(keyframe.instances.size(), 1u);
    EXPECT_EQ(keyframe.instances[0]->symbol_id, 7);
    EXPECT_EQ(keyframe.instances[0]->name, L"ltr");
    EXPECT_EQ(keyframe.script->mode, FlaScript::kTextMode);
    EXPECT_EQ(keyframe.script->lines, (std::vector<std::wstring>{L"stop();"}));

    NoneEffect lost;
    lost.build_item.letter_symbol_id = []() -> uint16_t { return 65535; };
    EXPECT_FALSE(lost.DefineFlaSymbols(nullptr, &document));
    EXPECT_EQ(document.symbols.size(), 1u);
}

} // namespace
