#pragma once
// Fixtures of the tests of the effects that show a letter more than once:
// an effect's clip or symbol built at a frame rate, a style size and a
// stage width, and the lines of a clip that stand in one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/fx_build_support.h"
#include "../support/fx_clip_builds.h"
#include "../support/fx_clip_makers.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_movie_replay.h"
#include "animation/clip_track_effect.h"
#include "animation/speed_clip_effect.h"
#include "core/font.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "fla_writers/fla_document5.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"

namespace copiestest {

constexpr std::uint16_t kLetterClip = 40;
using Lines = std::vector<std::string>;
using fxtest::clips::Make;
using fxtest::clips::Maker;
using fxtest::clips::MakeWith;

template <class E> Maker AtSpeed(std::int32_t ms)
{
    return MakeWith<E>([ms](E& e) { e.speed = ms; });
}

// The clip DefineSwfSymbols would hand the writer (24-point style on a
// 550-pixel stage unless told); ok is false when the table failed.
struct SwfClip {
    std::unique_ptr<SwfFileWriter> writer = std::make_unique<SwfFileWriter>();
    Font font;
    DefineSpriteTag clip;
    bool ok = false;

    SwfClip(ClipTrackEffect& fx, float rate = 12, std::uint32_t size = 24, std::int32_t width = 11000)
    {
        writer->SetMovie(width, 8000, rate, 6);
        font.SetSize(size);
        ok = fxtest::BuildClipSwf(fx, *writer, font, kLetterClip, clip);
    }
    // The clip's tag lines standing in one frame, in order.
    Lines Frame(int frame) const { return fxtest::FrameLines(fxtest::DumpSprite(clip), frame); }
    // The last frame that holds a tag.
    int LastFrame() const { return fxtest::LastFrame(fxtest::DumpSprite(clip)); }
};

// The effect's FLA symbol in a fresh document (item 3, 24-point style).
struct FlaSymbolBuild : fxtest::ClipSymbolBuild {
    FlaSymbolBuild(ClipTrackEffect& fx, std::uint8_t rate = 12, std::uint32_t size = 24, std::int32_t width = 11000)
        : ClipSymbolBuild(fx, rate, size, width, 3, kLetterClip)
    {
    }
    std::vector<Lines> Layers() const
    {
        std::vector<Lines> layers;
        for (const auto& layer : symbol->timeline->layers)
            layers.push_back(fxtest::DescribeLayer(*layer));
        return layers;
    }
    std::vector<std::wstring> LayerNames() const
    {
        std::vector<std::wstring> names;
        for (const auto& layer : symbol->timeline->layers)
            names.push_back(layer->name);
        return names;
    }
};

// The depth of the clip's instance named "ltr"; 0 when none.
inline std::uint16_t LetterDepth(const DefineSpriteTag& clip)
{
    for (const SwfTag* tag : clip.Tags())
        if (tag->TagCode() == 26) {
            const auto* p = static_cast<const PlaceObject2Tag*>(tag);
            if (p->hasName && p->name == L"ltr")
                return p->depth;
        }
    return 0;
}

// The spans of a layer's keyframes, in frames.
inline std::vector<int> Spans(const FlaLayer& layer)
{
    std::vector<int> spans;
    for (const auto& k : layer.keyframes)
        spans.push_back(k->duration + 1);
    return spans;
}

// The alpha multiplier of each keyframe's first instance; -1 for none and
// 256 for an instance without a colour transform.
inline std::vector<int> Alphas(const FlaLayer& layer)
{
    std::vector<int> alphas;
    for (const auto& k : layer.keyframes) {
        if (k->instances.empty())
            alphas.push_back(-1);
        else if (const auto& i = k->instances.front(); i->color_transform)
            alphas.push_back(i->color_transform->alpha_multiplier);
        else
            alphas.push_back(256);
    }
    return alphas;
}

// Whether lines holds line.
inline bool Has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// What depth shows after frame; fails the test where nothing stands there.
inline fxtest::Shown At(const SwfClip& build, int frame, std::uint16_t depth)
{
    const auto shown = fxtest::ShownAt(build.clip, frame);
    const auto it = shown.find(depth);
    EXPECT_NE(it, shown.end()) << "nothing at depth " << depth << " after frame " << frame;
    return it == shown.end() ? fxtest::Shown{} : it->second;
}

} // namespace copiestest
