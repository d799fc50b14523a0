#pragma once
// Fixtures of the bounce family's tests: an effect's clip or symbol built
// at a frame rate for a style of a given size, and short descriptions of
// what they hold.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../animation/fx_test_support.h"
#include "animation/clip_track_effect.h"
#include "animation/effect_registry.h"
#include "core/font.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "fla_writers/fla_document5.h"

namespace bouncetest {

constexpr std::uint16_t kLetterClip = 40;
constexpr std::int32_t kStageHeight = 8000; // twips, as RateOnlyWriter makes it

// Builds what DefineSwfSymbols would hand the writer, at rate and size.
struct SwfBuild {
    std::unique_ptr<SwfFileWriter> writer;
    Font font;
    std::unique_ptr<DefineSpriteTag> clip;

    SwfBuild(ClipTrackEffect& fx, float rate, std::uint32_t size = 20)
    {
        writer = RateOnlyWriter(rate);
        font.SetSize(size);
        fx.fla_document = nullptr;
        fx.swf_writer = writer.get();
        fx.build_item.font = &font;
        fx.letter_clip_id = kLetterClip;
        clip = std::make_unique<DefineSpriteTag>();
        EXPECT_TRUE(fx.Tracks(ClipTrackEffect::Form::kSwf).BuildSwf(*clip)) << fxtest::Narrow(fx.name);
    }
};

using fxtest::Shown;
using fxtest::ShownAt;
using fxtest::StopFrame;

// The effect's FLA symbol in a fresh document at rate; the document is kept
// in `document`.
struct FlaBuild {
    FlaDocument5 document;
    Font font;
    const FlaSymbol* symbol = nullptr;

    FlaBuild(ClipTrackEffect& fx, std::uint8_t rate, std::uint32_t size = 20, std::uint32_t index = 3)
    {
        document.SetFrameRate(rate);
        document.SetSize(11000, kStageHeight, FlaDocument::kTwips);
        font.SetSize(size);
        fx.swf_writer = nullptr;
        fx.fla_document = &document;
        fx.build_item.font = &font;
        fx.build_item.index = index;
        fx.build_item.letter_symbol_id = [] { return kLetterClip; };
        EXPECT_TRUE(fx.DefineFlaSymbols(nullptr, &document)) << fxtest::Narrow(fx.name);
        symbol = document.symbols.back().get();
    }
};

// "span kind ease 'name' x,y sx,sy alpha [script]" for each keyframe.
inline std::vector<std::string> DescribeLayer(const FlaLayer& layer)
{
    std::vector<std::string> lines;
    for (const auto& k : layer.keyframes) {
        std::ostringstream out;
        out << (k->duration + 1);
        if (k->tween_option)
            out << " tween" << int(k->tween_kind);
        if (k->ease)
            out << " ease" << -k->ease;
        for (const auto& i : k->instances) {
            out << " [";
            if (!i->name.empty())
                out << "'" << fxtest::Narrow(i->name) << "' ";
            out << i->matrix->translate_x << "," << i->matrix->translate_y;
            if (i->matrix->scale_x != 65536 || i->matrix->scale_y != 65536)
                out << " s" << i->matrix->scale_x << "," << i->matrix->scale_y;
            if (i->matrix->rotate_skew0 || i->matrix->rotate_skew1)
                out << " r" << i->matrix->rotate_skew0 << "," << i->matrix->rotate_skew1;
            if (i->color_transform && i->color_transform->alpha_multiplier != 256)
                out << " a" << i->color_transform->alpha_multiplier;
            out << "]";
        }
        if (k->script)
            for (const auto& line : k->script->lines)
                out << " {" << fxtest::Narrow(line) << "}";
        lines.push_back(out.str());
    }
    return lines;
}

} // namespace bouncetest

#include "swf/control_tags.h"

namespace bouncetest {

// A movie around one item build, read back after End.
class ItemMovie {
public:
    explicit ItemMovie(float rate = 12.0f)
    {
        writer.SetMovie(11000, 8000, rate, 6);
        EXPECT_TRUE(writer.Begin(dir.At("item.swf"), false));
    }
    // Finishes the movie and returns the item sprite's tags as lines.
    std::vector<std::string> Finish(std::uint16_t sprite_id)
    {
        writer.AddTag(std::make_unique<ShowFrameTag>());
        writer.AddTag(std::make_unique<EndTag>());
        EXPECT_GT(writer.End(), 0u);
        tags = fxtest::ReadMovieTags(dir.path / "item.swf");
        const DefineSpriteTag* sprite = fxtest::FindSprite(tags, sprite_id);
        EXPECT_NE(sprite, nullptr);
        return sprite ? fxtest::DumpSprite(*sprite) : std::vector<std::string>{};
    }
    fxtest::TempDir dir;
    SwfFileWriter writer;
    std::uint16_t ids = 0;
    std::uint16_t depths = 0;
    std::vector<std::unique_ptr<SwfTag>> tags;
};

// Letters 10 points wide at size 20: units at x 100, 300, ... and y 200.
// Glyph shapes 50, 51, ... by letter; the letter clip is id 1, written by
// nobody (the item sprite only refers to it).
inline FxItemFacts Facts(const Font& font, const wchar_t* text)
{
    FxItemFacts facts;
    facts.text = text;
    facts.font = &font;
    facts.duration = 1000;
    facts.char_shape_id
        = [](std::uint32_t c, SwfFileWriter*, std::uint16_t*) { return static_cast<std::uint16_t>(50 + (c - 'a')); };
    facts.glyph_index = [](std::uint32_t c) { return static_cast<std::uint16_t>(50 + (c - 'a')); };
    facts.letter_clip_id = [](SwfFileWriter*, std::uint16_t* ids) { return ++*ids; };
    facts.letter_symbol_id = [] { return kLetterClip; };
    return facts;
}

inline bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace bouncetest
