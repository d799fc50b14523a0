/*
 * Declares the picture characters of an effect as a list of symbols whose closures do the writing
 * later, when fxsymbols runs through the list. Resources are tested while the list is being made,
 * so a missing picture is known before its shape is declared. Ids exist only once a closure has
 * run; later closures therefore hold pointers to the id fields and read them at their own turn.
 * That makes the order of the list binding: a shape or bitmap must stand before the symbol that
 * shows it. The closures also point into the effect, which must outlive the list.
 */
#include "animation/picture_clip_effect.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "animation/swf_image.h"
#include "core/app_services.h"
#include "core/file_ops.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_shape.h"
#include "fla/fla_timeline.h"
#include "fla/fla_value_records.h"
#include "swf/bitmap_tags.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/resource_movies.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_styles.h"
#include "swf/swf_values.h"

namespace {

// 16.16 of a scale, rounded.
std::int32_t Fixed16(double scale) { return static_cast<std::int32_t>(std::trunc(scale * 65536.0 + 0.5)); }

// True when the document resource of that id can be read.
bool HasDocumentResource(std::int16_t resource)
{
    AppResourceHandle handle = nullptr;
    if (!GetAppResource(FourCC("xDAF"), resource, &handle) || !handle)
        return false;
    // The handle was needed only to learn that the resource exists, so it is given back at once.
    ReleaseAppResource(handle);
    return true;
}

// A loaded tag waits in the declaration until its id is taken.
template <class T> using Pending = std::shared_ptr<std::unique_ptr<T>>;

template <class T> Pending<T> Hold(std::unique_ptr<T> value)
{
    // A closure that captures a unique_ptr cannot be copied. The shared holder makes it copyable,
    // and all copies see the same inner pointer, so once one of them moves the tag out the others
    // find null.
    return std::make_shared<std::unique_ptr<T>>(std::move(value));
}

void Write(SwfFileWriter* writer, std::unique_ptr<SwfTag> tag)
{
    // Without a writer the tag is destroyed here, yet the caller has already drawn its id, so the
    // numbering advances just as in a real write.
    if (writer)
        writer->AddTag(std::move(tag));
}

// A new library symbol of one layer and one keyframe.
FlaSymbol* NewSymbol(FlaDocument* document, const std::wstring& name, FlaKeyframe** keyframe)
{
    FlaSymbol* symbol = document->AddSymbol();
    symbol->SetName(name);
    *keyframe = symbol->timeline->AddLayer()->AddKeyframe();
    return symbol;
}

// A new character id, 0 when the counter is used up.
std::uint16_t NewId(text_fx& fx, std::uint16_t* ids)
{
    // Zero serves as the failure value, which the closures below test before they build a tag.
    std::uint16_t id = 0;
    return fx.NextId(ids, &id) ? id : 0;
}

} // namespace

bool PictureClipEffect::DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    // The ids must be zeroed before FormSymbols runs: a picture it leaves out then keeps 0 instead
    // of an id from the build before.
    ForgetPictures();
    return fxsymbols::DefineSwf(*this, FormSymbols(Form::kSwf), writer, id_counter);
}

bool PictureClipEffect::DefineFlaSymbols(text_item*, FlaDocument* document)
{
    ForgetPictures();
    return fxsymbols::DefineFla(*this, FormSymbols(Form::kFla), document);
}

bool PictureClipEffect::AddScaledShape(std::vector<FxSymbol>& symbols, Form form, std::int16_t resource, double scale,
    std::uint16_t* shape_id, std::uint16_t* scaled_id, const wchar_t* shape_name, const wchar_t* scaled_name)
{
    // A scale of 0.5 becomes 32768 and 0.5125 becomes 33587 (33587.2 before rounding). The
    // closures capture this number, so later font changes do not reach a list already made.
    const std::int32_t fixed = Fixed16(scale);
    if (form == Form::kSwf) {
        // Loaded now and not in the closure, so that a missing shape returns false while the list
        // is still untouched.
        Pending<DefineShapeTag> shape = Hold(LoadShapeFromResource(resource));
        if (!*shape)
            return false;
        symbols.push_back({.kind = FxSymbol::Kind::kOwn,
            .id = shape_id,
            .own_swf = [this, shape](SwfFileWriter* writer, std::uint16_t* ids) -> std::uint16_t {
                const std::uint16_t id = NewId(*this, ids);
                // The inner pointer is null when the closure has run before, because the tag can
                // be moved out only once; the symbol then yields 0.
                if (!*shape || id == 0)
                    return 0;
                (*shape)->SetId(id);
                Write(writer, std::move(*shape));
                return id;
            }});
        symbols.push_back({.kind = FxSymbol::Kind::kOwn,
            .id = scaled_id,
            .own_swf = [this, shape_id, fixed](SwfFileWriter* writer, std::uint16_t* ids) -> std::uint16_t {
                const std::uint16_t id = NewId(*this, ids);
                if (id == 0)
                    return 0;
                auto sprite = std::make_unique<DefineSpriteTag>(id, 0);
                auto place = std::make_unique<PlaceObject2Tag>();
                place->depth = 1;
                place->SetCharacterId(*shape_id);
                auto matrix = std::make_unique<SwfMatrix>();
                matrix->hasScale = true;
                matrix->scaleX = matrix->scaleY = fixed;
                place->SetMatrix(std::move(matrix));
                sprite->AppendTag(std::move(place));
                // The sprite's single frame must be closed by a ShowFrame tag, after the placement
                // that belongs to it.
                sprite->AppendTag(std::make_unique<ShowFrameTag>());
                Write(writer, std::move(sprite));
                return id;
            }});
        return true;
    }
    Pending<FlaShape> shape = Hold(std::make_unique<FlaShape>());
    if (!(*shape)->LoadResource(resource))
        return false;
    symbols.push_back({.kind = FxSymbol::Kind::kOwn,
        .id = shape_id,
        .fla_name = shape_name,
        .own_fla = [shape](FlaDocument* document, const std::wstring& name) -> std::uint16_t {
            // release() below hands the shape to the keyframe and leaves null behind, so a second
            // run of this closure stops here.
            if (!*shape)
                return 0;
            FlaKeyframe* keyframe = nullptr;
            FlaSymbol* symbol = NewSymbol(document, name, &keyframe);
            symbol->SetType(3); // a graphic: the shape itself
            keyframe->SetShape(shape->release());
            return symbol->Id();
        }});
    if (!scaled_name) {
        // No symbol is created here; the entry only repeats the shape's id, so code that places
        // scaled_id works in both cases.
        symbols.push_back({.kind = FxSymbol::Kind::kOwn,
            .id = scaled_id,
            .own_fla = [shape_id](FlaDocument*, const std::wstring&) -> std::uint16_t { return *shape_id; }});
        return true;
    }
    symbols.push_back({.kind = FxSymbol::Kind::kOwn,
        .id = scaled_id,
        .fla_name = scaled_name,
        .own_fla = [shape_id, fixed](FlaDocument* document, const std::wstring& name) -> std::uint16_t {
            FlaKeyframe* keyframe = nullptr;
            const std::uint16_t id = NewSymbol(document, name, &keyframe)->Id();
            FlaInstance* instance = keyframe->AddInstance();
            instance->symbol_id = *shape_id;
            auto* matrix = new FlaMatrix;
            matrix->scale_x = matrix->scale_y = fixed;
            instance->SetMatrix(matrix, 1);
            return id;
        }});
    return true;
}

bool PictureClipEffect::AddBitmapRectangle(std::vector<FxSymbol>& symbols, Form form, std::int16_t resource,
    BitmapKind kind, Box swf, Box fla, std::uint16_t* bitmap_id, std::uint16_t* shape_id, const wchar_t* fla_name)
{
    if (form == Form::kSwf) {
        Pending<SwfCharacterTag> bitmap = Hold<SwfCharacterTag>(kind == BitmapKind::kLossless
                ? std::unique_ptr<SwfCharacterTag>(LoadLosslessFromResource(resource))
                : std::unique_ptr<SwfCharacterTag>(LoadJpeg3FromResource(resource)));
        const bool loaded = *bitmap != nullptr;
        // The bitmap's id is taken whether or not it could be read.
        symbols.push_back({.kind = FxSymbol::Kind::kOwn,
            .id = bitmap_id,
            .own_swf = [this, bitmap](SwfFileWriter* writer, std::uint16_t* ids) -> std::uint16_t {
                const std::uint16_t id = NewId(*this, ids);
                if (id != 0 && *bitmap) {
                    (*bitmap)->SetId(id);
                    Write(writer, std::move(*bitmap));
                }
                return id;
            }});
        // Unlike AddScaledShape, a false result here still leaves one entry in the list, the one
        // that uses up the bitmap's id.
        if (!loaded)
            return false;
        symbols.push_back({.kind = FxSymbol::Kind::kOwn,
            .id = shape_id,
            .own_swf = [this, bitmap_id, swf](SwfFileWriter* writer, std::uint16_t* ids) -> std::uint16_t {
                const std::uint16_t id = NewId(*this, ids);
                if (id == 0)
                    return 0;
                // One pixel is 20 twips; the picture starts at the box's corner.
                auto matrix = std::make_unique<SwfMatrix>();
                matrix->hasScale = true;
                // In 16.16 this is a factor of 20, stored as 1310720: a bitmap 100 pixels wide
                // covers 2000 twips. The box does not stretch the picture, so its size has to suit
                // the bitmap's.
                matrix->scaleX = matrix->scaleY = 20 * 65536;
                matrix->translateX = swf.x;
                matrix->translateY = swf.y;
                auto fill = std::make_unique<SwfFillStyle>(true);
                SetBitmapFillStyle(*fill, 0x41, *bitmap_id, std::move(matrix));
                auto shape = std::make_unique<DefineShape3Tag>();
                shape->SetId(id);
                shape->MakeRectangle(swf.x, swf.y, swf.width, swf.height, std::move(fill), nullptr);
                Write(writer, std::move(shape));
                return id;
            }});
        return true;
    }
    // Tested before either entry is added, so the document gets both the bitmap and its symbol or
    // neither.
    if (!HasDocumentResource(resource))
        return false;
    symbols.push_back({.kind = FxSymbol::Kind::kOwn,
        .id = bitmap_id,
        .own_fla = [resource](FlaDocument* document, const std::wstring&) -> std::uint16_t {
            FlaBitmap* bitmap = document->AddBitmap();
            return bitmap->LoadResource(resource) ? bitmap->id : 0;
        }});
    symbols.push_back({.kind = FxSymbol::Kind::kOwn,
        .id = shape_id,
        .fla_name = fla_name,
        .own_fla = [bitmap_id, fla](FlaDocument* document, const std::wstring& name) -> std::uint16_t {
            FlaKeyframe* keyframe = nullptr;
            FlaSymbol* symbol = NewSymbol(document, name, &keyframe);
            auto shape = std::make_unique<FlaShape>();
            // The document has a box of its own, since its rectangle may need another position or
            // size than the movie's.
            shape->AddBitmapRectangle(fla.x, fla.y, fla.width, fla.height, *bitmap_id);
            keyframe->SetShape(shape.release());
            return symbol->Id();
        }});
    return true;
}

FxSymbol PictureClipEffect::TableSymbol(std::uint16_t* id, const wchar_t* fla_name, std::function<FxTable(Form)> table)
{
    return {.id = id, .fla_name = fla_name, .table = std::move(table)};
}

FxSymbol PictureClipEffect::EffectClip()
{
    // SymbolPrefix() is read when the list is made, but Tracks runs only when the table is asked
    // for, and so sees the ids that earlier entries have stored.
    return {.id = &effect_clip_id, .fla_name = std::wstring(SymbolPrefix()) + L"%u", .table = [this](Form form) {
                return Tracks(form);
            }};
}

double PictureClipEffect::FontScale(double points) const
{
    // The cast drops any fraction of a twip: 12.33 points give 246.6, cut to 246, and a picture
    // drawn for 24 points (480 twips) is scaled by 246 / 480 = 0.5125. points must not be zero.
    return static_cast<double>(static_cast<std::int32_t>(PointSize() * 20)) / (points * 20);
}

// Frame 0 becomes 1, while 7 stays 7.
std::int64_t PictureClipEffect::RemovalFrame(std::int64_t frame) { return std::max<std::int64_t>(frame, 1); }
