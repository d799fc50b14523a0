#include "animation/fla_export.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "animation/build_capacity.h"
#include "animation/build_refusals.h"
#include "animation/movie_actions.h"
#include "animation/movie_background.h"
#include "animation/popup_data.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/path.h"
#include "core/percent_encoding.h"
#include "core/run_notes.h"
#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "fla/fla_class_tags.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_media.h"
#include "fla/fla_shape.h"
#include "fla/fla_timeline.h"
#include "fla/fla_value_records.h"
#include "fla_writers/fla_document5.h"
#include "fla_writers/fla_document8.h"
#include "fla_writers/fla_entry_records.h"
#include "fla_writers/fla_writer_status.h"
#include "platform/media/qt_movie.h"
#include "swf/swf_units.h"

namespace {

constexpr std::int64_t kMaxFrame = 65535;

std::uint16_t Span(std::int64_t frames)
{
    return static_cast<std::uint16_t>(std::min<std::int64_t>(std::max<std::int64_t>(frames, 0), kMaxFrame));
}

// An ActionScript string literal: quotes, backslashes and control
// characters escaped, so a URL or a name cannot change the script.
std::wstring Quoted(const std::wstring& text)
{
    static const wchar_t kHex[] = L"0123456789abcdef";
    std::wstring out = L"\"";
    for (wchar_t c : text) {
        const auto u = static_cast<std::uint32_t>(c);
        if (c == L'"' || c == L'\\') {
            out += L'\\';
            out += c;
        } else if (c == L'\n') {
            out += L"\\n";
        } else if (c == L'\r') {
            out += L"\\r";
        } else if (c == L'\t') {
            out += L"\\t";
        } else if (u < 0x20) {
            out += L"\\x";
            out += kHex[(u >> 4) & 0xF];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out + L"\"";
}

// A typed address as the script's string: beyond ASCII percent-encoded as
// UTF-8, as the movie carries it, so no script encoding can lose a letter.
std::wstring QuotedAddress(const std::wstring& url) { return Quoted(PercentEncodeBeyondAscii(url)); }

// Whether a variable's name can stand bare in a script: a name, or a path
// of names joined by dots, that is no word of the language.
bool IsPlainVariableName(const std::wstring& name)
{
    static const wchar_t* const kWords[] = {L"break", L"case", L"continue", L"default", L"delete", L"do", L"else",
        L"false", L"for", L"function", L"if", L"in", L"instanceof", L"new", L"newline", L"null", L"return", L"switch",
        L"this", L"true", L"typeof", L"undefined", L"var", L"void", L"while", L"with"};
    auto letter
        = [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c == L'$'; };
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(name.find(L'.', start), name.size());
        const std::wstring part = name.substr(start, end - start);
        if (part.empty() || !letter(part[0]))
            return false;
        for (wchar_t c : part)
            if (!letter(c) && !(c >= L'0' && c <= L'9'))
                return false;
        for (const wchar_t* word : kWords)
            if (part == word)
                return false;
        if (end == name.size())
            return true;
        start = end + 1;
    }
}

// A variable read in a script, by the name the movie reads it by: bare
// where it is a plain name or path, else through eval() of the name as a
// string, so that no name can change the script around it.
std::wstring VariableRead(const std::wstring& typed)
{
    const std::wstring name = MovieVariableName(typed);
    return IsPlainVariableName(name) ? name : L"eval(" + Quoted(name) + L")";
}

// The arguments of a getURL that opens what the movie's link opens: the
// popup call with its window's settings, or the address and the window,
// each as text or, where it names a variable, read from that variable.
std::wstring LinkArguments(std::uint32_t targetType, const std::wstring& url, const std::wstring& target,
    bool urlExpression, bool targetExpression, const popup_data& popup)
{
    if (targetType == kTargetPopup)
        return Quoted(popup_data::MakeLink(popup, PercentEncodeBeyondAscii(url))) + L", \"\"";
    return (urlExpression ? VariableRead(url) : QuotedAddress(url)) + L", "
        + (targetExpression && !IsWindowName(targetType) ? VariableRead(target) : Quoted(target));
}

std::wstring ItemName(std::int32_t index) { return L"FX_" + IntToWideString(index); }

struct TwipsPoint {
    std::int64_t x = 0, y = 0;
};

// Where the background symbol's instance places the picture, in twips. The
// picture's rectangle is drawn at its own corner, in half twips; a corner
// beyond the 16 bits of an edge record is drawn at the symbol's origin
// instead, and the instance carries the picture to its place.
TwipsPoint BackgroundPlacement(const text_data& doc)
{
    const std::int64_t x = std::int64_t{doc.bgimage_x} * 40, y = std::int64_t{doc.bgimage_y} * 40;
    if (x >= INT16_MIN && x <= INT16_MAX && y >= INT16_MIN && y <= INT16_MAX)
        return {};
    return {std::int64_t{doc.bgimage_x} * 20, std::int64_t{doc.bgimage_y} * 20};
}

} // namespace

std::int32_t BuildFlaStartActions(text_data& doc, FlaTimeline* page)
{
    if (!page)
        return 0;
    const ::swf_data& d = doc.swf_data;
    if (d.movie_start_action == kStartPlayAfterPause && d.pause_time > 0) {
        FlaLayer* layer = page->AddLayer();
        layer->SetName(L"Start Actions");
        layer->AddKeyframe();
        FlaKeyframe* k = layer->AddKeyframe();
        k->UseScriptText();
        k->AppendScript(L"if (getTimer() < " + IntToWideString(d.pause_time) + L") {");
        k->AppendScript(L"prevFrame();");
        k->AppendScript(L"play();");
        k->AppendScript(L"}");
        return 2;
    }
    if (d.movie_start_action == kStartStopOnFirstFrame) {
        FlaLayer* layer = page->AddLayer();
        layer->SetName(L"Start Actions");
        FlaKeyframe* k = layer->AddKeyframe();
        k->UseScriptText();
        k->AppendScript(L"stop();");
        return 1;
    }
    return 0;
}

std::uint16_t BuildFlaBackground(text_data& doc, FlaDocument* fla)
{
    // The picture must be a file the movie could show, checked before the
    // library gets anything: a picture left out leaves no bitmap naming its
    // file, no symbol and no layer, as if none had been asked for, and the
    // export says what was left out and why. With no picture chosen there is
    // nothing to name.
    const Path source(doc.bgimage_src.GetFullPath());
    std::string native;
    if (source.IsEmpty() || !source.GetNativePath(native))
        return 0;
    const std::wstring problem = BackgroundPictureProblem(doc);
    QtMovie movie;
    std::int32_t w0 = 0, h0 = 0;
    if (problem.empty() && movie.OpenFile(native))
        movie.GetSize(w0, h0);
    if (w0 <= 0 || h0 <= 0) {
        RunNotes::Tell(BackgroundLeftOutNote(doc, L"the FLA document",
            problem.empty() ? L"It is not a picture that can be read: it may be damaged or cut short." : problem));
        return 0;
    }

    FlaBitmap* bitmap = fla->AddBitmap();
    bitmap->SetPath(doc.bgimage_src.GetFullPath());
    bitmap->SetQuality(static_cast<std::uint8_t>(std::clamp(doc.bgimage_quality, 0, 100)));
    const std::uint16_t bitmapId = bitmap->id;
    FlaSymbol* symbol = fla->AddSymbol();
    const std::uint16_t id = symbol->Id();
    FlaLayer* layer = symbol->timeline->AddLayer();

    FlaKeyframe* k = layer->AddKeyframe();
    auto* shape = new FlaShape();
    auto* fill = new FlaFillStyle(FlaFillStyle::kBitmap);
    fill->bitmap_id = bitmapId;
    auto* matrix = new FlaMatrix();
    matrix->scale_x = swfunits::ToFixed16(static_cast<double>(doc.bgimage_width) / w0 * 20.0);
    matrix->scale_y = swfunits::ToFixed16(static_cast<double>(doc.bgimage_height) / h0 * 20.0);
    // The bitmap starts at the rectangle's corner, wherever the instance puts
    // the symbol.
    const TwipsPoint at = BackgroundPlacement(doc);
    const std::int64_t x = std::int64_t{doc.bgimage_x} * 20 - at.x, y = std::int64_t{doc.bgimage_y} * 20 - at.y;
    matrix->translate_x = static_cast<std::int32_t>(x);
    matrix->translate_y = static_cast<std::int32_t>(y);
    fill->SetMatrix(matrix);
    // Shape coordinates are in half twips.
    std::int32_t W = doc.bgimage_width * 40, H = doc.bgimage_height * 40;
    if (doc.bgimage_tile) {
        W = doc.width * 40;
        H = doc.height * 40;
    }
    shape->AddRectangle(static_cast<std::int32_t>(2 * x), static_cast<std::int32_t>(2 * y), W, H, fill, nullptr);
    k->SetShape(shape);
    return id;
}

std::uint16_t BuildFlaButtonSymbol(text_data& doc, FlaDocument* fla)
{
    if (!doc.swf_data.HasMouseAction())
        return 0;
    FlaSymbol* symbol = fla->AddSymbol();
    symbol->SetType(1);
    FlaLayer* layer = symbol->timeline->AddLayer();
    // Up, over and down show nothing; the hit state is the whole stage.
    layer->AddKeyframe()->SetDuration(2);
    FlaKeyframe* hit = layer->AddKeyframe();
    auto* shape = new FlaShape();
    shape->AddSolidRectangle(0, 0, 2 * doc.width * 20, 2 * doc.height * 20, 0);
    hit->SetShape(shape);
    doc.button_id = symbol->Id();
    return doc.button_id;
}

bool BuildFlaButtonScript(text_data& doc, FlaKeyframe* keyframe)
{
    const ::swf_data& d = doc.swf_data;
    if (!d.HasMouseAction() || !keyframe)
        return false;
    FlaButtonInstance* button = keyframe->AddButtonInstance();
    button->symbol_id = doc.button_id;
    button->UseScriptText();
    struct Mouse {
        std::uint32_t action;
        const wchar_t* event;
        std::uint32_t targetType;
        const std::wstring& url;
        const std::wstring& target;
        bool urlExpression, targetExpression;
        const popup_data& popup;
        bool knowsClickTag;
    };
    const Mouse actions[] = {
        {d.click_action, L"on (press) {", d.click_target_type, d.click_url, d.click_target, d.click_url_expression,
            d.click_target_expression, d.click_popup, true},
        {d.release_action, L"on (release) {", d.release_target_type, d.release_url, d.release_target,
            d.release_url_expression, d.release_target_expression, d.release_popup, true},
        {d.over_action, L"on (rollOver) {", d.over_target_type, d.over_url, d.over_target, d.over_url_expression,
            d.over_target_expression, d.over_popup, false},
        {d.out_action, L"on (rollOut) {", d.out_target_type, d.out_url, d.out_target, d.out_url_expression,
            d.out_target_expression, d.out_popup, false},
    };
    for (const Mouse& m : actions) {
        if (m.action == kUrlActionNone)
            continue;
        button->AppendScript(m.event);
        // The window the movie's button opens, whatever the target's text
        // held before a window name was chosen.
        const std::wstring target = UrlActionTarget(m.targetType, m.target);
        if (m.action == kUrlActionGetUrl || (m.action == kUrlActionLoadMovie && m.targetType == kTargetPopup)) {
            button->AppendScript(L"getURL ("
                + LinkArguments(m.targetType, m.url, target, m.urlExpression, m.targetExpression, m.popup) + L");");
        } else if (m.action == kUrlActionLoadMovie) {
            button->AppendScript(
                L"loadMovieNum (" + (m.urlExpression ? VariableRead(m.url) : QuotedAddress(m.url)) + L", 0);");
        } else if (m.action == kUrlActionClickTag && m.knowsClickTag) {
            // The same guarded handler the SWF movie compiles.
            button->AppendScript(
                L"if (_root.clickTAG.substr(0,5) == \"http:\" || _root.clickTAG.substr(0,6) == \"https:\") {");
            button->AppendScript(L"getURL (_root.clickTAG, \"_blank\");");
            button->AppendScript(L"}");
        }
        button->AppendScript(L"}");
    }
    return true;
}

std::int32_t BuildFlaEndActions(text_data& doc, std::int32_t E, FlaSymbol* mainSymbol)
{
    const ::swf_data& d = doc.swf_data;
    FlaLayer* layer = mainSymbol->timeline->AddLayer();
    layer->SetName(L"End Actions");
    FlaKeyframe* k = layer->AddKeyframe();
    if (E > 0) {
        k->SetDuration(Span(E - 1));
        k = layer->AddKeyframe();
    }
    k->UseScriptText();
    FlaLayer* extra = layer;
    if (d.end_action != kUrlActionNone) {
        extra = mainSymbol->timeline->AddLayer();
        // The link the movie's end opens: a popup of its own size, an
        // address or window read from a variable, else the stored texts.
        const bool popup = d.end_target_type == kTargetPopup;
        switch (d.end_action) {
        case kUrlActionGetUrl:
            if (popup || d.end_url_expression || d.end_target_expression)
                k->AppendScript(L"getURL( "
                    + LinkArguments(d.end_target_type, d.end_url, UrlActionTarget(d.end_target_type, d.end_target),
                        d.end_url_expression, d.end_target_expression, d.end_popup)
                    + L");");
            else
                k->AppendScript(L"getURL( " + QuotedAddress(d.end_url) + L", " + Quoted(d.end_target) + L");");
            break;
        case kUrlActionLoadMovie:
            if (popup)
                k->AppendScript(
                    L"getURL( " + LinkArguments(d.end_target_type, d.end_url, L"", false, false, d.end_popup) + L");");
            else
                k->AppendScript(L"loadMovie( "
                    + (d.end_url_expression ? VariableRead(d.end_url) : QuotedAddress(d.end_url)) + L");");
            break;
        case kUrlActionUnloadMovie: k->AppendScript(L"unloadMovie( _level0);"); break;
        default: break;
        }
    }
    if (d.loop == kMovieLoopNone) {
        k->AppendScript(L"stop();");
        return 0;
    }
    if (d.loop == kMovieLoopTimes) {
        // As many passes as the SWF movie plays: the count of repeats plus the
        // first pass.
        k->AppendScript(L"fxloop = fxloop + 1;");
        k->AppendScript(L"if (fxloop <= " + IntToWideString(d.loop_count) + L") {");
        k->AppendScript(L"gotoAndPlay(1);");
        k->AppendScript(L"} else {");
        k->AppendScript(L"stop();");
        k->AppendScript(L"}");
        return 0;
    }
    extra->AddKeyframe();
    return 1;
}

std::int32_t PlaceItemFla(text_data& doc, FlaDocument* fla, std::int32_t index, FlaTimeline* timeline,
    std::int64_t start, std::wstring* error)
{
    auto refuse = [error](const std::wstring& why) -> std::int32_t {
        if (error)
            *error = why;
        return -1;
    };
    text_item* item = doc.ItemAt(index);
    if (!item)
        return 0;
    item->index = static_cast<std::uint32_t>(index);
    if (!item->effect)
        return 0;
    // The same refusals as the movie's: a chain past the latest start, an
    // item the timeline's 16-bit spans cannot hold.
    if (std::wstring why = ChainRefusal(doc, index); !why.empty())
        return refuse(why);
    // Counted at the document's whole-number rate, as the item's symbol is.
    const FxStage stage{.frame_rate = static_cast<double>(fla->frame_rate),
        .width = fla->Width(FlaDocument::kTwips),
        .height = fla->Height(FlaDocument::kTwips)};
    const std::uint16_t symbolId = item->effect->BuildItemFla(item, fla);
    // An item whose effect could not be built would be missing from the
    // document while the export reported success; the SWF build fails too.
    if (item->effect->BuildFailed())
        return refuse(ItemBuildRefusal(doc, index, stage, MeasureItem(*item, stage, start)));
    if (symbolId == 0 || !timeline)
        return 0;
    const ItemSpan span = MeasureItem(*item, stage, start);
    if (std::wstring why = ItemLengthRefusal(doc, index, stage, span); !why.empty())
        return refuse(why);
    FlaLayer* layer = timeline->AddLayer();
    const std::wstring name = ItemName(index);
    layer->SetName(name);
    FlaKeyframe* k = layer->AddKeyframe();
    if (start > 0) {
        k->SetDuration(Span(start - 1));
        k = layer->AddKeyframe();
    }
    FlaInstance* instance = k->AddInstance();
    instance->symbol_id = symbolId;
    instance->SetName(name);
    instance->SetX(swfunits::PixelsToTwips(item->x));
    instance->SetY(swfunits::PixelsToTwips(item->y));
    const text_item::PlacementAngles angles = item->Angles();
    // The same matrix as the SWF placement: the rotation terms carry the scale.
    instance->SetMatrix(text_fx::MakeFlaMatrix(swfunits::PixelsToTwips(item->x), swfunits::PixelsToTwips(item->y),
                            item->scale_x / 100.0, item->scale_y / 100.0, angles.angle0, angles.angle1)
                            .release(),
        1);
    if (item->alpha <= 254) {
        auto* cx = new FlaColorTransform();
        cx->SetAlpha(item->alpha / 255.0);
        instance->SetColorTransform(cx);
    }
    k->UseScriptText();
    k->AppendScript(L"tellTarget( \"" + name + L"\") {");
    k->AppendScript(L"\tfxloop = 0;");
    k->AppendScript(L"\tgotoAndPlay(1);");
    k->AppendScript(L"}");
    if (span.once > 0)
        k->SetDuration(Span(span.total));
    if (!item->FadesOut())
        doc.item_end_frames[k] = static_cast<int>(span.end);
    return static_cast<std::int32_t>(span.end);
}

namespace {

// What the writers noted the document cannot hold, as a sentence.
std::wstring WriterReason()
{
    const std::string& reason = FlaWriterError();
    if (reason.empty())
        return L"The document holds more than an FLA document can.";
    return L"The document cannot be written: " + Utf8ToWide(reason) + L".";
}

// Every item with an effect adds at least one library symbol of its own to
// those the document holds (the main symbol, the button, the background
// picture, the letters of every font, the items built so far). When those
// alone number more classes than a class reference can name, the
// document cannot be written: the last guard, should a text add more than
// it was counted at, stops the export there, with the writer's own reason.
bool FitsClassReferences(const FlaDocument& fla, std::size_t items_to_come)
{
    const std::uint32_t index
        = FlaColorDefIndex(fla.symbols.size() + items_to_come, fla.bitmaps.size(), fla.sounds.size());
    if (index <= kFlaMaxClassIndex)
        return true;
    ResetFlaWriterStatus();
    return CheckFlaClassIndex(index);
}

std::size_t ItemsWithEffect(const text_data& doc)
{
    std::size_t count = 0;
    for (std::int32_t i = 0; i < doc.ItemCount(); ++i)
        if (const text_item* item = doc.ItemAt(i); item && item->effect)
            ++count;
    return count;
}

} // namespace

std::unique_ptr<FlaDocument> BuildFlaDocument(text_data& doc, std::int32_t version, std::wstring* why)
{
    auto refuse = [why](const std::wstring& reason) -> std::unique_ptr<FlaDocument> {
        if (why)
            *why = reason;
        return nullptr;
    };
    doc.current_registry = &doc.font_registry;
    doc.item_end_frames.clear();
    doc.RefillFonts(kRegistryFla);
    // What each text will add to the library, learnt before the counters
    // start again for this document.
    const FlaItemNeeds needs = CountFlaItemNeeds(doc, version);
    ResetFlaCounters();

    std::unique_ptr<FlaDocument> fla;
    if (version == 7)
        fla = std::make_unique<FlaDocument8>();
    else
        fla = std::make_unique<FlaDocument5>();
    fla->SetBackground(PackRgba(doc.bgcolor & 0xFF, (doc.bgcolor >> 8) & 0xFF, (doc.bgcolor >> 16) & 0xFF, 255));
    fla->SetSize(doc.width, doc.height, 0);
    fla->SetFrameRate(static_cast<std::uint8_t>(std::clamp(static_cast<int>(doc.fps), 1, 255)));

    FlaSymbol* main = fla->AddSymbol();
    main->SetName(L" Quillet FX");
    FlaPage* page = fla->Page(0);
    if (!page)
        return refuse(L"The document has no page to hold the movie.");
    const std::int32_t S = BuildFlaStartActions(doc, page->timeline.get());
    std::uint16_t backgroundId = 0;
    FlaLayer* backgroundLayer = nullptr;
    if (doc.bgimage_use) {
        // The instance's place is a 32-bit twip count.
        if (const std::wstring fault = BackgroundPositionRefusal(doc, INT32_MAX / 20, L"an FLA document");
            !fault.empty())
            return refuse(fault);
        backgroundId = BuildFlaBackground(doc, fla.get());
        if (backgroundId != 0) {
            backgroundLayer = main->timeline->AddLayer();
            backgroundLayer->SetName(L"Background Image");
        }
    }
    BuildFlaButtonSymbol(doc, fla.get());
    // Glyph symbols are found by adding a character's position to the first
    // glyph's id; when the library ids run past 16 bits that sum would point at
    // the wrong symbols, so the document cannot be exported.
    if (!doc.CurrentFontRegistry()->BuildFlaSymbols(fla.get()))
        return refuse(L"The letters need more than the 65535 symbols a document's library can hold.");
    // The texts' symbols and pictures, counted, must leave every class a
    // reference can name; no text is built otherwise.
    if (const std::wstring fault = FlaClassRefusal(doc, *fla, needs); !fault.empty())
        return refuse(fault);
    std::size_t to_come = ItemsWithEffect(doc);

    // The document's rate is a whole number here: a chained item starts on
    // the frame after the previous one's last as counted at that rate, so
    // that the items follow each other as closely as in the movie.
    const std::vector<std::int64_t> starts = doc.StartFrames({.frame_rate = static_cast<double>(fla->frame_rate),
        .width = fla->Width(FlaDocument::kTwips),
        .height = fla->Height(FlaDocument::kTwips)});
    std::int32_t E = 0;
    for (std::int32_t i = 0; i < doc.ItemCount(); ++i) {
        std::wstring error;
        const std::int32_t end
            = PlaceItemFla(doc, fla.get(), i, main->timeline.get(), starts[static_cast<std::size_t>(i)], &error);
        if (end < 0)
            return refuse(error);
        E = std::max(E, end);
        const text_item* item = doc.ItemAt(i);
        if (item && item->effect && !FitsClassReferences(*fla, --to_come))
            return refuse(WriterReason());
    }
    // Items that end before the longest one stay on stage up to its end.
    for (auto& [keyframe, end] : doc.item_end_frames) {
        const std::int64_t d = std::int64_t{E} - end;
        if (d > 0)
            keyframe->SetDuration(Span(d + keyframe->duration));
    }
    FlaLayer* onClick = main->timeline->AddLayer();
    onClick->SetName(L"OnClick");
    FlaKeyframe* clickKey = onClick->AddKeyframe();
    clickKey->SetDuration(Span(E));
    BuildFlaButtonScript(doc, clickKey);
    BuildFlaEndActions(doc, E, main);
    if (backgroundLayer) {
        FlaKeyframe* k = backgroundLayer->AddKeyframe();
        FlaInstance* picture = k->AddInstance();
        picture->symbol_id = backgroundId;
        const TwipsPoint at = BackgroundPlacement(doc);
        picture->SetX(static_cast<std::int32_t>(at.x));
        picture->SetY(static_cast<std::int32_t>(at.y));
        k->SetDuration(Span(E));
    }

    FlaLayer* layer = page->timeline->AddLayer();
    FlaKeyframe* k = layer->AddKeyframe();
    if (S > 0) {
        k->SetDuration(Span(S - 1));
        k = layer->AddKeyframe();
    }
    k->AddInstance()->symbol_id = main->Id();
    k->UseScriptText();
    k->AppendScript(L"stop();");
    // The keyframes live only as long as the FLA document.
    doc.item_end_frames.clear();
    return fla;
}

namespace {

template <class Writer> bool WriteFla(FlaDocument& fla, const Path& path)
{
    Writer writer;
    return writer.Open(path, true) && writer.Write(fla) && writer.Close();
}

} // namespace

bool ExportFla(text_data& doc, const Path& path, std::int32_t version, std::wstring* why)
{
    std::unique_ptr<FlaDocument> fla = BuildFlaDocument(doc, version, why);
    if (!fla)
        return false;
    const bool written = version == 7 ? WriteFla<FlaWriter8>(*fla, path) : WriteFla<FlaWriter5>(*fla, path);
    // A value the file format cannot hold stops the writer before the disk
    // sees it; the disk's own refusals are the system's to explain.
    if (!written && why && FlaWriterFailed())
        *why = WriterReason();
    return written;
}
