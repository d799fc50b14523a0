#pragma once
// An item's FLA document and its layers described one keyframe a line, for
// the effect tests of every family. Two descriptions: DescribeLayer says
// what a viewer sees (spans in frames, positions from the matrix, scale,
// turn, alpha), DumpLayer what the document stores (the stored span, the
// symbol, the instance's own position and colour-transform kind).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "animation/text_fx.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_script.h"
#include "fla/fla_timeline.h"
#include "fla_writers/fla_document5.h"
#include "fx_movie_replay.h"

namespace fxtest {

// "span tween<kind> ease<e> ['name' x,y s<sx>,<sy> r<r0>,<r1> a<alpha>]
// {script}" for each keyframe.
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
                out << "'" << Narrow(i->name) << "' ";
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
                out << " {" << Narrow(line) << "}";
        lines.push_back(out.str());
    }
    return lines;
}

// "dN" (the stored duration), tween settings, then the instance (its mode
// field as "wN" where it is set) and the script lines of each keyframe.
inline std::string DumpKeyframe(const FlaKeyframe& k)
{
    std::ostringstream out;
    out << "d" << k.duration;
    if (k.tween_option)
        out << " tween";
    if (k.tween_kind != FlaKeyframe::kDefaultTweenKind)
        out << " kind" << int(k.tween_kind);
    if (k.ease)
        out << " ease" << k.ease;
    if (k.rotation)
        out << " rot" << int(k.rotation) << "x" << k.rotation_count;
    for (const auto& i : k.instances) {
        out << " | c" << i->symbol_id;
        if (!i->name.empty())
            out << " '" << Narrow(i->name) << "'";
        out << " @" << i->x << "," << i->y;
        const FlaMatrix& m = *i->matrix;
        if (m.scale_x != 65536 || m.scale_y != 65536 || m.rotate_skew0 || m.rotate_skew1)
            out << " m" << m.scale_x << "," << m.scale_y << "," << m.rotate_skew0 << "," << m.rotate_skew1;
        if (i->color_transform_kind)
            out << " ct" << i->color_transform_kind << ":" << i->color_transform->alpha_multiplier;
        if (i->extra_word)
            out << " w" << i->extra_word;
    }
    for (const auto& line : k.script->lines)
        out << " {" << Narrow(line) << "}";
    return out.str();
}

inline std::vector<std::string> DumpLayer(const FlaLayer& layer)
{
    std::vector<std::string> lines;
    for (const auto& k : layer.keyframes)
        lines.push_back(DumpKeyframe(*k));
    return lines;
}

inline FlaSymbol* FindSymbol(FlaDocument& document, std::uint16_t id)
{
    for (auto& symbol : document.symbols)
        if (symbol->Id() == id)
            return symbol.get();
    return nullptr;
}

// One item built into an FLA document of 550 x 400 pixels at 12 fps.
class ItemDocument {
public:
    ItemDocument()
    {
        document.SetSize(11000, 8000, FlaDocument::kTwips);
        document.SetFrameRate(12);
    }
    std::uint16_t Build(text_fx& entry, const FxItemFacts& facts)
    {
        return entry.BuildItemFla(facts, nullptr, &document);
    }
    // The layers of the symbol, each dumped.
    std::vector<std::vector<std::string>> Layers(std::uint16_t id)
    {
        std::vector<std::vector<std::string>> out;
        FlaSymbol* symbol = FindSymbol(document, id);
        EXPECT_NE(symbol, nullptr) << "symbol " << id;
        if (symbol)
            for (const auto& layer : symbol->timeline->layers)
                out.push_back(DumpLayer(*layer));
        return out;
    }
    // The symbol of that name; a failure where there is none.
    const FlaSymbol* Symbol(const std::wstring& name) const
    {
        for (const auto& symbol : document.symbols)
            if (symbol->name == name)
                return symbol.get();
        ADD_FAILURE() << "no symbol " << Narrow(name);
        return nullptr;
    }
    // The layers of the symbol of that name, each dumped.
    std::vector<std::vector<std::string>> Layers(const std::wstring& name) const
    {
        std::vector<std::vector<std::string>> out;
        if (const FlaSymbol* symbol = Symbol(name))
            for (const auto& layer : symbol->timeline->layers)
                out.push_back(DumpLayer(*layer));
        return out;
    }
    std::vector<std::wstring> LayerNames(const std::wstring& name) const
    {
        std::vector<std::wstring> out;
        if (const FlaSymbol* symbol = Symbol(name))
            for (const auto& layer : symbol->timeline->layers)
                out.push_back(layer->name);
        return out;
    }
    FlaDocument5 document;
};

} // namespace fxtest
