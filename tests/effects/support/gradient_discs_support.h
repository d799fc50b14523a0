#pragma once
// Fixtures of the gradient-disc effects' tests (both families): an item
// built into a real movie and into a document at 12 fps with a 24-point
// font, so one font size is 480 twips, and short descriptions of the discs,
// frames and actions they hold, and the tables of their short speeds and
// panel rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "animation/text_fx.h"
#include "core/font.h"
#include "fla/fla_elements.h"
#include "fla/fla_shape.h"
#include "fla/fla_timeline.h"
#include "fx_build_support.h"
#include "fx_fla_layers.h"
#include "fx_movie_replay.h"
#include "swf/define_shape_tag.h"
#include "swf/swf_styles.h"

namespace disctest {

using V = std::vector<std::string>;

// The lines of one frame of a sprite's dump, and the last frame it names.
inline V Frame(const V& lines, int frame) { return fxtest::FrameLines(lines, frame); }
using fxtest::LastFrame;

// The frame of the first DoAction that holds a Stop alone (a frame
// action's own Stop in a branch does not count).
inline int PlainStopFrame(const V& lines)
{
    for (const auto& line : lines)
        if (line.size() > 11 && line.compare(line.size() - 11, 11, ": do [Stop]") == 0)
            return std::stoi(line);
    return -1;
}

// "r<radius> g<gradient scale> [ratio:r,g,b,a ...]" of a shape's one fill.
inline std::string DescribeDisc(const DefineShapeTag& shape)
{
    std::ostringstream out;
    out << "c" << shape.TagCode() << " r" << shape.bounds->xmax;
    if (!shape.shape || !shape.shape->fillStyles || shape.shape->fillStyles->styles.size() != 1)
        return out.str() + " no single fill";
    if (shape.shape->lineStyles && !shape.shape->lineStyles->styles.empty())
        out << " lined";
    const SwfFillStyle& fill = *shape.shape->fillStyles->styles[0];
    out << " t" << int(fill.type);
    if (fill.matrix)
        out << " g" << fill.matrix->scaleX << "," << fill.matrix->scaleY;
    if (fill.gradient)
        for (const auto& r : fill.gradient->records) {
            const auto* rgba = dynamic_cast<const SwfRgba*>(r->colour.get());
            out << " " << int(r->ratio) << ":" << int(r->colour->r) << "," << int(r->colour->g) << ","
                << int(r->colour->b) << "," << (rgba ? int(rgba->a) : -1);
        }
    return out.str();
}

// The same of a document symbol's drawn disc, with its kind.
inline std::string DescribeDisc(const FlaSymbol& symbol)
{
    std::ostringstream out;
    out << "k" << int(symbol.kind);
    if (symbol.timeline->layers.size() != 1 || symbol.timeline->layers[0]->keyframes.size() != 1)
        return out.str() + " not one keyframe";
    const FlaShape* shape = symbol.timeline->layers[0]->keyframes[0]->shape.get();
    if (!shape || shape->fill_styles.size() != 1 || shape->edges.empty())
        return out.str() + " no single fill";
    out << " r" << -shape->edges[0]->move_y;
    const FlaFillStyle& fill = *shape->fill_styles[0];
    out << " t" << fill.fill_type;
    if (fill.matrix)
        out << " g" << fill.matrix->scale_x << "," << fill.matrix->scale_y;
    if (fill.gradient)
        for (const FlaGradientEntry* e : fill.gradient->Entries())
            out << " " << int(e->ratio) << ":" << (e->colour & 0xFF) << "," << ((e->colour >> 8) & 0xFF) << ","
                << ((e->colour >> 16) & 0xFF) << "," << (e->colour >> 24);
    return out.str();
}

// One item "a" built into a movie (every id from the movie's counter, the
// letter clip's included) and into a document.
class ItemBuild {
public:
    explicit ItemBuild(text_fx& fx, double size = 24)
    {
        font.SetSize(size);
        item = movie.Build(fx, fxtest::ItemFacts(font, L"a", 1000, 0));
        EXPECT_NE(item, 0) << fxtest::Narrow(fx.build_error);
        if (item)
            movie.Finish(item);
        symbol = document.Build(fx, fxtest::ItemFacts(font, L"a", 1000, 0));
        EXPECT_NE(symbol, 0) << fxtest::Narrow(fx.build_error);
    }
    V Sprite(std::uint16_t id) const { return movie.Sprite(id); }
    const DefineSpriteTag* SpriteTag(std::uint16_t id) const { return fxtest::FindSprite(movie.tags, id); }
    const DefineShapeTag* Shape(std::uint16_t id) const
    {
        for (const auto& tag : movie.tags)
            if (auto* shape = dynamic_cast<const DefineShapeTag*>(tag.get()); shape && shape->GetId() == id)
                return shape;
        return nullptr;
    }
    // The document's symbol of that name, and its layers.
    const FlaSymbol* Symbol(const std::wstring& name) const { return document.Symbol(name); }
    std::vector<V> Layers(const std::wstring& name) const { return document.Layers(name); }
    std::vector<std::wstring> LayerNames(const std::wstring& name) const { return document.LayerNames(name); }
    // No keyframe of the document is stored with a span of 0 frames.
    bool NoEmptySpans() const
    {
        for (const auto& s : document.document.symbols)
            for (const auto& layer : s->timeline->layers)
                for (const auto& k : layer->keyframes)
                    if (k->duration == 65535)
                        return false;
        return true;
    }

    FontFixture fonts;
    Font font;
    fxtest::ItemMovie movie;
    fxtest::ItemDocument document;
    std::uint16_t item = 0;
    std::uint16_t symbol = 0;
};

// The DoActions of a sprite's frame, in order.
inline std::vector<const DoActionTag*> ActionsIn(const DefineSpriteTag& sprite, int at)
{
    std::vector<const DoActionTag*> out;
    int frame = 0;
    for (const SwfTag* tag : sprite.Tags()) {
        if (tag->TagCode() == 1)
            ++frame;
        else if (tag->TagCode() == 12 && frame == at)
            out.push_back(static_cast<const DoActionTag*>(tag));
    }
    return out;
}

// The action names the independent decoder reads, one a line.
inline V DecodedNames(const DoActionTag& tag)
{
    std::string listing;
    EXPECT_EQ(fxtest::DecodeActions(fxtest::ActionBytes(tag), listing), 0) << listing;
    V names;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

// A list repeated n times, for runs of records.
inline V Times(int n, const V& part)
{
    V out;
    for (int i = 0; i < n; ++i)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline V Join(std::initializer_list<V> parts)
{
    V out;
    for (const V& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// An effect at a short speed, built: its effect clip and the frame of the
// clip's Stop.
struct ShortCase {
    const char* name;
    text_fx* (*make)(std::int32_t speed);
    std::int32_t speed;
    std::uint16_t clip; // the effect clip's id
    int stop; // its Stop frame
};

template <class Fx> text_fx* WithSpeed(std::int32_t speed)
{
    auto* fx = new Fx;
    fx->speed = speed;
    return fx;
}

// One own control of the panel: its command and where it stands.
struct PanelControl {
    std::uint32_t id;
    std::int16_t left, top, width;
};

} // namespace disctest
