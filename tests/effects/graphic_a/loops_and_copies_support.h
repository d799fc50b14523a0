#pragma once
// Fixtures of the tests of the scripted-loop and copy effects: one item
// built into a real movie (read back by our reader) or an FLA document,
// the clips and symbols it defined, and action lists as typed lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../support/fx_build_support.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_movie_replay.h"
#include "animation/text_fx.h"
#include "core/font.h"
#include "swf/actions.h"

namespace loopstest {

using Lines = std::vector<std::string>;
using fxtest::Narrow;

// One item of letters 10 points wide at `size`, built at 12 fps into a
// 550 × 400 movie; the letter clip takes the movie's first id.
struct SwfItem {
    FontFixture fonts;
    Font font;
    fxtest::ItemMovie movie;
    std::uint16_t item = 0;

    explicit SwfItem(text_fx& fx, std::uint32_t size = 24, const wchar_t* text = L"ab")
    {
        font.SetSize(size);
        item = movie.Build(fx, fxtest::ItemFacts(font, text, 1000, 0));
        EXPECT_NE(item, 0) << Narrow(fx.name) << ": " << Narrow(fx.build_error);
        movie.Finish(item);
    }
    const DefineSpriteTag& Clip(std::uint16_t id) const
    {
        const DefineSpriteTag* clip = fxtest::FindSprite(movie.tags, id);
        EXPECT_NE(clip, nullptr) << "sprite " << id;
        static const DefineSpriteTag none;
        return clip ? *clip : none;
    }
    Lines Dump(std::uint16_t id) const { return fxtest::DumpSprite(Clip(id)); }
};

// The same item exported into an FLA document of 550 × 400 at 12 fps.
struct FlaItem {
    FontFixture fonts;
    Font font;
    fxtest::ItemDocument doc;
    std::uint16_t item = 0;

    explicit FlaItem(text_fx& fx, std::uint32_t size = 24, const wchar_t* text = L"ab")
    {
        font.SetSize(size);
        item = doc.Build(fx, fxtest::ItemFacts(font, text, 1000, 0));
        EXPECT_NE(item, 0) << Narrow(fx.name) << ": " << Narrow(fx.build_error);
    }
    const FlaSymbol& Symbol(std::uint16_t id)
    {
        const FlaSymbol* symbol = fxtest::FindSymbol(doc.document, id);
        EXPECT_NE(symbol, nullptr) << "symbol " << id;
        return *symbol;
    }
    // Each layer's keyframes as a viewer sees them.
    std::vector<Lines> Layers(std::uint16_t id)
    {
        std::vector<Lines> out;
        for (const auto& layer : Symbol(id).timeline->layers)
            out.push_back(fxtest::DescribeLayer(*layer));
        return out;
    }
};

// The set of depths shown once frame `at` is drawn.
inline std::vector<std::uint16_t> DepthsAt(const DefineSpriteTag& clip, int at)
{
    std::vector<std::uint16_t> depths;
    for (const auto& [depth, shown] : fxtest::ShownAt(clip, at))
        depths.push_back(depth);
    return depths;
}

using fxtest::BranchOffsets;

// An action list a line per action, every pushed value typed: 'text',
// integer, f float, d double, c constant.
inline Lines Listing(const DoActionTag& tag)
{
    Lines lines;
    for (const auto& a : tag.Actions()) {
        std::ostringstream out;
        switch (a->ActionCode()) {
        case 0x96: {
            out << "Push";
            const char* sep = " ";
            for (const ActionPushValue& v : static_cast<const ActionPush&>(*a).Values()) {
                out << sep;
                sep = ", ";
                switch (v.type) {
                case 0: out << "'" << Narrow(v.text) << "'"; break;
                case 1: out << "f" << v.floatValue; break;
                case 6: out << "d" << v.doubleValue; break;
                case 7: out << v.integer; break;
                case 8: out << "c" << int(v.u8); break;
                default: out << "?" << int(v.type);
                }
            }
            break;
        }
        case 0x88: {
            out << "Pool";
            const char* sep = " ";
            for (const auto& e : static_cast<const ActionConstantPool&>(*a).entries) {
                out << sep << "'" << Narrow(e) << "'";
                sep = ", ";
            }
            break;
        }
        case 0x81: out << "GotoFrame " << static_cast<const ActionGotoFrame&>(*a).frame; break;
        case 0x9D: out << "If " << static_cast<const ActionBranch&>(*a).offset; break;
        case 0x99: out << "Jump " << static_cast<const ActionBranch&>(*a).offset; break;
        default: {
            const wchar_t* name = SwfSimpleActionName(a->ActionCode());
            out << (name ? Narrow(name) : "?");
        }
        }
        lines.push_back(out.str());
    }
    return lines;
}

// The DoActions of a clip, in order, each with the frame it stands in.
inline std::vector<std::pair<int, const DoActionTag*>> ActionsOf(const DefineSpriteTag& clip)
{
    std::vector<std::pair<int, const DoActionTag*>> found;
    int frame = 0;
    for (const SwfTag* tag : clip.Tags()) {
        if (tag->TagCode() == 1)
            ++frame;
        if (tag->TagCode() == 12)
            found.emplace_back(frame, static_cast<const DoActionTag*>(tag));
    }
    return found;
}

// The independent decoder accepts the list (every branch on an action).
inline void ExpectDecodes(const DoActionTag& tag, const std::string& what)
{
    std::string listing;
    EXPECT_EQ(fxtest::DecodeActions(fxtest::ActionBytes(tag), listing), 0) << what << "\n" << listing;
}

} // namespace loopstest
