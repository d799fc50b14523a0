// The build entries that take a text item: what the builds read of the item
// and the font registry of its document, and the setup both builds share.
#include <algorithm>

#include "animation/font_registry.h"
#include "animation/fx_limits.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/font.h"
#include "fla/fla_document.h"
#include "swf/swf_file_writer.h"

// Turns a text item into the plain facts a build reads, and opens and closes the state around a
// build. The entries that take an item gather its facts first and pass them on; BeginItemBuild
// then stores them with the writer or document and returns a guard whose end drops both again. The
// facts hold pointers into the item's style, so the item must outlive them. The font getters at
// the end read the stored facts, and the stage getters read whichever target is set.
bool text_fx::FactsOf(const text_item* item, FxItemFacts& facts)
{
    facts = FxItemFacts{};
    if (!item)
        return false;
    facts.text = item->text;
    facts.font = &item->style.font;
    facts.leading = item->leading;
    facts.tracking = item->tracking;
    facts.halign = item->halign;
    facts.valign = item->valign;
    facts.duration = item->duration;
    facts.loop = item->loop;
    facts.loop_count = item->loop_count;
    facts.index = item->index;
    facts.colour = item->style.colour;
    ::FontRegistry* registry = item->FontRegistry();
    // An item without a registry still has facts; its callbacks stay empty, so a build must test
    // one before calling it.
    if (!registry)
        return true;
    const TextStyle* style = &item->style;
    facts.char_shape_id = [registry, style](std::uint32_t c, SwfFileWriter* writer, std::uint16_t* ids) {
        return registry->CharShapeId(static_cast<wchar_t>(c), *style, writer, ids);
    };
    facts.glyph_index
        = [registry, style](std::uint32_t c) { return registry->GlyphIndex(static_cast<wchar_t>(c), *style); };
    facts.letter_clip_id = [registry, style](SwfFileWriter* writer, std::uint16_t* ids) {
        return registry->LetterClipId(L'W', *style, writer, ids);
    };
    facts.letter_symbol_id = [registry, style]() { return registry->FontId(L'W', *style); };
    return true;
}

namespace {

// The effect keeps the stage its build was for, as values, and lets go of
// the build's writer and document.
void LetGoOfTarget(text_fx& fx)
{
    // The stage getters read through the writer or document, so these values must be taken before
    // the pointers are cleared.
    fx.item_stage = FxStage{fx.FrameRate(), fx.StageWidth(), fx.StageHeight()};
    fx.swf_writer = nullptr;
    fx.fla_document = nullptr;
}

} // namespace

text_fx::BuildTarget::~BuildTarget()
{
    LetGoOfTarget(fx_);
    if (fx_.out_fx)
        LetGoOfTarget(*fx_.out_fx);
}

text_fx::BuildTarget text_fx::BeginItemBuild(const FxItemFacts& facts, SwfFileWriter* writer, FlaDocument* document)
{
    swf_writer = writer;
    fla_document = document;
    build_error.clear();
    item_sprite_bytes = 0;
    build_item = facts;
    // With 40 text frames and a hold of 24, in_frames is 64; the exit's frames are counted apart,
    // in out_frames.
    in_frames = fxlimits::Add(TextFrames(facts.text, false), MsToFrames(facts.duration));
    if (out_fx) {
        out_fx->swf_writer = writer;
        out_fx->fla_document = document;
        out_fx->uses_letter_clip = uses_letter_clip;
        out_fx->build_error.clear();
        out_fx->build_item = facts;
        out_frames = out_fx->TextFrames(facts.text, false);
    } else {
        out_frames = 0;
    }
    item_extras.clear();
    ClearPlacedUnits();
    // The caller must keep this guard in a named variable, since the target pointers are cleared
    // as soon as it is destroyed.
    return BuildTarget(*this);
}

namespace {

// The registry refuses ids past 65535 without writing; the build then fails.
bool RegistryOk(text_item* item)
{
    const ::FontRegistry* registry = item ? item->FontRegistry() : nullptr;
    return !registry || !registry->IdsExhausted();
}

} // namespace

std::uint16_t text_fx::BuildItemSwf(
    text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter, std::uint16_t* movie_depth_counter)
{
    FxItemFacts facts;
    if (!FactsOf(item, facts)) {
        FailBuild(L"There is no item to build.");
        return 0;
    }
    const std::uint16_t id = BuildItemSwf(facts, item, writer, id_counter, movie_depth_counter);
    // The registry hands out ids while the build runs, so this is asked afterwards; FailBuild
    // keeps an earlier message if there is one.
    if (!RegistryOk(item)) {
        FailBuild(L"The movie needs more than 65535 characters.");
        return 0;
    }
    return id;
}

std::uint16_t text_fx::BuildItemFla(text_item* item, FlaDocument* document)
{
    FxItemFacts facts;
    if (!FactsOf(item, facts)) {
        FailBuild(L"There is no item to build.");
        return 0;
    }
    return BuildItemFla(facts, item, document);
}

double text_fx::PointSize() const { return build_item.font ? build_item.font->GetSize() : 0.0; }

// Twenty twips to the point: a 12 point font gives 240, no font gives 0.
std::int32_t text_fx::Em() const { return static_cast<std::int32_t>(20 * PointSize()); }

// A document wins over a writer; with neither, the size kept from the last build is given.
std::int32_t text_fx::StageWidth() const
{
    if (fla_document)
        return fla_document->Width(FlaDocument::kTwips);
    return swf_writer ? swf_writer->Width() : item_stage.width;
}

std::int32_t text_fx::StageHeight() const
{
    if (fla_document)
        return fla_document->Height(FlaDocument::kTwips);
    return swf_writer ? swf_writer->Height() : item_stage.height;
}

std::int32_t text_fx::WidthOfW() const { return build_item.font ? build_item.font->GetGlyphWidthOutline(L'W') : -1; }

// Falls back from the outline width of W to its advance, then to the font size capped at 32767: an
// outline of -1, an advance of 0 and a size of 48 give 48. The font is tested first because
// WidthOfW also answers -1 without one, which would lead on to the font calls below.
std::int32_t text_fx::WidthOfWOrAdvance() const
{
    if (!build_item.font)
        return 0;
    const std::int32_t outline = WidthOfW();
    if (outline >= 0)
        return outline;
    const std::int32_t advance = build_item.font->GetGlyphWidth(L'W');
    if (advance > 0)
        return advance;
    return static_cast<std::int32_t>(std::min<std::uint32_t>(build_item.font->GetSize(), 32767));
}
