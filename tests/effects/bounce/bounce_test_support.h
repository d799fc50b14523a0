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

#include "../support/fx_build_support.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_movie_replay.h"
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

using fxtest::DescribeLayer;
using fxtest::ItemMovie;

// Letters 10 points wide at size 20: units at x 100, 300, ... and y 200.
// Glyph shapes 50, 51, ... by letter; the letter clip takes the movie's
// next id and is written by nobody (the item sprite only refers to it).
inline FxItemFacts Facts(const Font& font, const wchar_t* text) { return fxtest::ItemFacts(font, text, 1000, 0); }

inline bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace bouncetest
