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
#include "../support/fx_clip_builds.h"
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

// Builds what DefineSwfSymbols would hand the writer, at rate and size.
struct SwfBuild {
    std::unique_ptr<SwfFileWriter> writer;
    Font font;
    std::unique_ptr<DefineSpriteTag> clip;

    SwfBuild(ClipTrackEffect& fx, float rate, std::uint32_t size = 20)
    {
        writer = RateOnlyWriter(rate);
        font.SetSize(size);
        clip = std::make_unique<DefineSpriteTag>();
        EXPECT_TRUE(fxtest::BuildClipSwf(fx, *writer, font, kLetterClip, *clip)) << fxtest::Narrow(fx.name);
    }
};

using fxtest::Shown;
using fxtest::ShownAt;
using fxtest::StopFrame;

// The effect's FLA symbol in a fresh document at rate; the document is kept
// in `document`.
struct FlaBuild : fxtest::ClipSymbolBuild {
    FlaBuild(ClipTrackEffect& fx, std::uint8_t rate, std::uint32_t size = 20, std::uint32_t index = 3)
        : ClipSymbolBuild(fx, rate, size, 11000, index, kLetterClip)
    {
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
