/*
 * Turns the text styles a movie uses into SWF fonts, letter clips and glyph sprites, or into FLA
 * library symbols. Register gathers characters per style in entries_. BuildSwfFonts then merges
 * entries that differ in size or colour alone into one font and parks it in pending_, and EmitFont
 * moves a font to the writer when a clip, sprite or font id is first asked for, so its definition
 * precedes its use. BuildFlaSymbols instead makes the symbols at once, and FontId and GlyphIndex
 * look up their ids. Glyph positions come from the sorted character string, so registration has to
 * be finished before either build.
 */
#include "animation/font_registry.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "animation/glyph_outliner.h"
#include "core/wide_string.h"
#include "fla/fla_document.h"
#include "swf/control_tags.h"
#include "swf/define_edit_text_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/font_tags.h"
#include "swf/swf_file_writer.h"
#include "swf/text_tags.h"

namespace {

// A 16-bit record field from a size-derived value; huge sizes stop at the
// field's limit instead of wrapping.
uint16_t U16(int64_t v) { return uint16_t(std::clamp<int64_t>(v, 0, 65535)); }
// Signed counterpart for the text record's vertical offset: an ascent of 1639 gives 32780 twips
// and is stored as 32767 instead of turning negative.
int16_t S16(int64_t v) { return int16_t(std::clamp<int64_t>(v, -32768, 32767)); }

// A twip is a twentieth of a point. The product is 64-bit because a large 32-bit size times 20
// would wrap.
int64_t Twips(uint32_t points) { return int64_t(points) * 20; }

// A width in 1/1024 of the size, in twips at the size.
int32_t WidthTwips(int32_t width1024, uint32_t size)
{
    // A zero size would make the divisor below divide by zero.
    if (size == 0)
        return 0;
    // At size 12 the em is 240 twips, so a width of 512 (half an em) gives 120. The cast drops the
    // fraction.
    return int32_t(double(width1024) / (1024.0 / double(Twips(size))));
}

// Takes the first component from the low byte: 0x00332211 gives 0x11, 0x22, 0x33 and alpha 255.
// The top byte of the colour is ignored.
std::unique_ptr<SwfRgba> Opaque(uint32_t colour)
{
    return std::make_unique<SwfRgba>(
        uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t((colour >> 16) & 0xFF), 255);
}

// Same byte order as Opaque, packed into one integer for the FLA classes.
uint32_t OpaqueFla(uint32_t colour)
{
    return PackRgba(uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t((colour >> 16) & 0xFF), 255);
}

// A one-frame sprite showing one character at depth 1, moved by (x, y).
std::unique_ptr<DefineSpriteTag> OneFrameSprite(uint16_t id, uint16_t shown, int32_t x, int32_t y)
{
    auto sprite = std::make_unique<DefineSpriteTag>(1, 0);
    sprite->SetId(id);
    auto place = std::make_unique<PlaceObject2Tag>();
    place->SetCharacterId(shown);
    place->depth = 1;
    auto matrix = std::make_unique<SwfMatrix>();
    matrix->translateX = x;
    matrix->translateY = y;
    place->SetMatrix(std::move(matrix));
    sprite->AppendTag(std::move(place));
    // A placement shows up when its frame is completed, so the sprite needs this tag after the
    // placement.
    sprite->AppendTag(std::make_unique<ShowFrameTag>());
    return sprite;
}

// With a null writer the tag is destroyed on return, but the caller has already advanced its id
// counter, so ids come out the same with or without output.
void Write(SwfFileWriter* writer, std::unique_ptr<SwfTag> tag)
{
    if (writer != nullptr)
        writer->AddTag(tag.release(), false);
}

// A new keyframe of a new layer of the symbol's timeline, holding one text.
FlaText* AddSymbolText(FlaSymbol* symbol) { return symbol->timeline->AddLayer()->AddKeyframe()->AddText(); }

} // namespace

std::wstring SortUniqueCharacters(const std::wstring& characters)
{
    std::wstring sorted = characters;
    // Ties on the low 16 bits are broken by the whole value, so equal characters end up adjacent,
    // which std::unique needs. "banana" becomes "abn".
    std::sort(sorted.begin(), sorted.end(), [](wchar_t a, wchar_t b) {
        const uint32_t la = uint32_t(a) & 0xFFFF, lb = uint32_t(b) & 0xFFFF;
        return la != lb ? la < lb : uint32_t(a) < uint32_t(b);
    });
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

// The constructor and destructor are defined here because the header merely forward-declares
// DefineFont2Tag, and destroying pending_ needs the full class.
FontRegistry::FontRegistry() = default;

FontRegistry::~FontRegistry() = default;

// mode_ keeps its value; the next Register sets it.
void FontRegistry::Clear()
{
    entries_.clear();
    emitted_.clear();
    pending_.clear();
    idsExhausted_ = false;
}

// Stores the mode before the lookup, because FindEntry reads it to decide whether size counts. The
// last mode given also governs later lookups. With merged sizes the entry keeps the size it was
// first registered with, so later code takes the size from the caller's style.
bool FontRegistry::Register(const TextStyle& style, const wchar_t* characters, uint32_t mode)
{
    mode_ = mode;
    if (Entry* entry = FindEntry(style)) {
        // Appended as they come, repeats included; the builds sort them and drop the repeats.
        if (characters != nullptr)
            entry->characters += characters;
        return true;
    }
    auto entry = std::make_unique<Entry>();
    entry->style = style;
    if (characters != nullptr)
        entry->characters = characters;
    entries_.push_back(std::move(entry));
    return true;
}

// Forgets which entries have had their font written. It does not refill pending_, so a font
// already handed to a writer is not produced again until BuildSwfFonts runs.
void FontRegistry::ResetEmitted()
{
    emitted_.clear();
    for (const auto& entry : entries_)
        emitted_[entry.get()] = false;
}

// Colour counts in both modes, so two colours of one font are two entries. The first match in
// registration order wins.
FontRegistry::Entry* FontRegistry::FindEntry(const TextStyle& style) const
{
    const bool compareSize = (mode_ & kMergeSizes) == 0;
    for (const auto& entry : entries_)
        if (entry->style.Matches(style, compareSize, true))
            return entry.get();
    return nullptr;
}

// Looks at name and style bits but not at size or colour. Entries that share a font hold the same
// characters after BuildSwfFonts, so whichever of them is found gives the same position.
const FontRegistry::Entry* FontRegistry::FindEntryByName(const Font& font) const
{
    for (const auto& entry : entries_) {
        const Font& f = entry->style.font;
        if (f.GetStyle() == font.GetStyle() && CompareNoCase(f.GetName().c_str(), font.GetName().c_str()) == 0)
            return entry.get();
    }
    return nullptr;
}

// Checks for room without advancing the counter; callers increment it themselves. Asking for the
// full count up front prevents a half-written pair: at 65533 a request for two passes and uses
// 65534 and 65535, at 65534 it fails. A null counter counts as exhausted.
bool FontRegistry::TakeIds(uint16_t* counter, int count)
{
    if (counter == nullptr || uint32_t(*counter) + uint32_t(count) > 65535) {
        idsExhausted_ = true;
        return false;
    }
    return true;
}

// Takes the first entry not yet grouped, gathers the later ones that match it without size and
// colour, and gives the group one id and one merged string. Red "ab" and blue "bc" both end up
// with "abc" and the same font. Fonts wait in pending_ for EmitFont.
bool FontRegistry::BuildSwfFonts(SwfFileWriter* /*writer*/, uint16_t* counter)
{
    pending_.clear();
    idsExhausted_ = false;
    std::set<const Entry*> done;
    ShapeRecordList records;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (done.count(&e) != 0)
            continue;
        e.glyphSprites.clear();
        std::wstring combined = e.characters;
        std::vector<Entry*> group;
        for (size_t j = i + 1; j < entries_.size(); ++j) {
            Entry& f = *entries_[j];
            if (done.count(&f) != 0 || !f.style.Matches(e.style, false, false))
                continue;
            combined += f.characters;
            done.insert(&f);
            group.push_back(&f);
        }
        combined = SortUniqueCharacters(combined);
        if (!TakeIds(counter, 1))
            return false;
        const uint16_t id = ++*counter;
        e.swfFontId = id;
        e.characters = combined;
        // The whole group takes the merged string, because a character's position in it serves as
        // its glyph index in the shared font.
        for (Entry* f : group) {
            f->swfFontId = id;
            f->characters = combined;
        }
        pending_.push_back(OutlineToShape(records, e.style, combined, id));
        done.insert(&e);
    }
    return true;
}

uint32_t FontRegistry::SwfFontCount() const
{
    // The grouping BuildSwfFonts makes: the entries whose styles match
    // without regard to size and colour share one font.
    std::set<SwfFontKey> fonts;
    for (const auto& entry : entries_)
        fonts.insert(SwfFontOf(entry->style));
    return static_cast<uint32_t>(fonts.size());
}

// Has to cover the same fields as Matches with size and colour switched off; otherwise
// SwfFontCount no longer predicts the ids BuildSwfFonts takes.
FontRegistry::SwfFontKey FontRegistry::SwfFontOf(const TextStyle& s)
{
    return {s.font.GetFamily(), s.font.GetStyle(), s.reserved1, s.reserved2, s.reserved3};
}

// Marks are kept per entry while a font may serve several. For the second entry of a group the
// search finds nothing pending and merely sets the mark, so the font is written once.
void FontRegistry::EmitFont(Entry* entry, SwfFileWriter* writer)
{
    bool& emitted = emitted_[entry];
    if (emitted)
        return;
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if ((*it)->GetId() != entry->swfFontId)
            continue;
        // Moved out before the erase, which destroys the slot and would take the tag with it.
        std::unique_ptr<SwfTag> font = std::move(*it);
        pending_.erase(it);
        Write(writer, std::move(font));
        break;
    }
    emitted = true;
}

uint16_t FontRegistry::LetterClipId(wchar_t /*c*/, const TextStyle& style, SwfFileWriter* writer, uint16_t* counter)
{
    Entry* entry = FindEntry(style);
    if (entry == nullptr)
        return kNoClip;
    EmitFont(entry, writer);
    const uint32_t size = style.font.GetSize();
    auto cached = entry->letterClips.find(size);
    if (cached != entry->letterClips.end())
        return cached->second;
    // One id for the text field and one for the sprite that shows it.
    if (!TakeIds(counter, 2))
        return kNoClip;

    // The field is centred on the origin with room to spare: at size 20 the em is 400, and a W of
    // 1000/1024 is 390 twips wide, giving bounds of -780 to 780 by -400 to 400.
    const int32_t w = WidthTwips(style.font.GetGlyphWidth1024(L'W'), size);
    const int64_t em = Twips(size);
    auto field = std::make_unique<DefineEditTextTag>();
    field->Set(++*counter, Opaque(style.colour), L"dummyletter");
    field->bounds = std::make_unique<SwfRect>(-2 * w, int32_t(-em), 2 * w, int32_t(em));
    field->SetReadOnly(true);
    field->SetNoSelect(true);
    field->SetUseOutlines(true);
    field->SetFontId(entry->swfFontId);
    field->SetFontHeight(U16(em));
    field->align = 2;
    field->leftMargin = field->rightMargin = field->indent = field->leading = 0;
    field->SetInitialText(L"W");
    // Read before the field is moved to the writer.
    const uint16_t fieldId = field->GetId();
    Write(writer, std::move(field));

    const uint16_t clipId = ++*counter;
    Write(writer, OneFrameSprite(clipId, fieldId, 0, 0));
    entry->letterClips[size] = clipId;
    return clipId;
}

// Cached by character and size, since one entry can serve several sizes. A failed build is not
// cached, and its 0 is turned into kNoSymbol.
uint16_t FontRegistry::CharShapeId(wchar_t c, const TextStyle& style, SwfFileWriter* writer, uint16_t* counter)
{
    const uint32_t size = style.font.GetSize();
    Entry* entry = FindEntry(style);
    if (entry == nullptr)
        return kNoSymbol;
    EmitFont(entry, writer);
    const auto key = std::make_pair(c, size);
    auto cached = entry->glyphSprites.find(key);
    if (cached != entry->glyphSprites.end())
        return cached->second;
    const uint16_t id = BuildGlyphSprite(c, size, *entry, writer, counter);
    if (id == 0)
        return kNoSymbol;
    entry->glyphSprites[key] = id;
    return id;
}

uint16_t FontRegistry::BuildGlyphSprite(
    wchar_t c, uint32_t size, const Entry& entry, SwfFileWriter* writer, uint16_t* counter)
{
    if (!TakeIds(counter, 2))
        return 0;
    // The entry's font may carry another size from its first registration, so the measurements
    // come from a copy set to the requested one.
    Font f = entry.style.font;
    f.SetSize(size);
    const int32_t gw = WidthTwips(f.GetGlyphWidth1024(c), size);
    const int32_t ascent = f.GetAscent();
    const int64_t em = Twips(size);

    auto text = std::make_unique<DefineText2Tag>();
    auto matrix = std::make_unique<SwfMatrix>();
    text->Set(++*counter, std::make_unique<SwfRect>(-2 * gw, int32_t(-2 * em), 2 * gw, int32_t(2 * em)),
        std::move(matrix), 0, 0);
    auto style = std::make_unique<TextStyleRecord>();
    style->SetFontId(entry.swfFontId);
    style->SetColor(Opaque(entry.style.colour));
    style->SetXOffset(0);
    style->SetYOffset(S16(int64_t(ascent) * 20));
    style->SetTextHeight(U16(em));
    text->records.push_back(std::move(style));
    // A character the font holds no glyph for shows nothing rather than a
    // glyph index past the font's table.
    const int32_t position = GlyphPosition(c, f);
    if (position >= 0) {
        auto glyphs = std::make_unique<GlyphEntryRecord>(1);
        glyphs->entries.push_back(GlyphEntry{uint32_t(position), gw});
        text->records.push_back(std::move(glyphs));
    }
    const uint16_t textId = text->GetId();
    Write(writer, std::move(text));

    const uint16_t spriteId = ++*counter;
    // Shifts the text by half its width and half an em, so the sprite's origin lies in the middle
    // of the glyph cell and scaling or turning acts about that point. A width of 300 and an em of
    // 480 give (-150, -240).
    Write(writer, OneFrameSprite(spriteId, textId, -(gw >> 1), int32_t(-(em >> 1))));
    return spriteId;
}

uint16_t FontRegistry::SwfFontId(const TextStyle& style, SwfFileWriter* writer)
{
    Entry* entry = FindEntry(style);
    if (entry == nullptr)
        return 0;
    EmitFont(entry, writer);
    return entry->swfFontId;
}

// Matches the glyph order of the embedded font once BuildSwfFonts has sorted the characters: in
// "abn", n is at 2.
int32_t FontRegistry::GlyphPosition(wchar_t c, const Font& font) const
{
    const Entry* entry = FindEntryByName(font);
    if (entry == nullptr)
        return -1;
    const size_t at = entry->characters.find(c);
    return at == std::wstring::npos ? -1 : int32_t(at);
}

uint16_t FontRegistry::FontId(wchar_t /*c*/, const TextStyle& style) const
{
    const Entry* entry = FindEntry(style);
    return entry == nullptr ? kNoSymbol : entry->letterSymbolId;
}

// Returns a symbol id, computed from the first glyph's id plus the character's position: 500 and
// position 3 give 503. This relies on the consecutive ids that BuildFlaSymbols checks.
uint16_t FontRegistry::GlyphIndex(wchar_t c, const TextStyle& style) const
{
    const Entry* entry = FindEntry(style);
    if (entry == nullptr)
        return kNoSymbol;
    const size_t at = entry->characters.find(c);
    if (at == std::wstring::npos)
        return kNoSymbol;
    if (entry->firstGlyphSymbolId == 0)
        return 0;
    return uint16_t((uint32_t(entry->firstGlyphSymbolId) + uint32_t(at)) & 0xFFFF);
}

// Makes a letter symbol per entry, followed by its glyph symbols in character order. No other
// symbol may be added between the glyphs, or the id arithmetic in GlyphIndex breaks. On failure
// the symbols made so far stay in the document.
bool FontRegistry::BuildFlaSymbols(FlaDocument* document)
{
    if (document == nullptr)
        return false;
    for (const auto& owned : entries_) {
        Entry& e = *owned;
        e.characters = SortUniqueCharacters(e.characters);
        const Font& font = e.style.font;
        const uint32_t size = font.GetSize();
        const uint16_t height = U16(Twips(size));
        const uint32_t colour = OpaqueFla(e.style.colour);

        FlaSymbol* letter = document->AddSymbol();
        std::wstring suffix;
        if (font.IsBold())
            suffix += L'B';
        if (font.IsItalic())
            suffix += L'I';
        // Size 12, font "Sans", bold, colour 255 gives "DmLtr_12SansB_255". Size and colour are
        // part of the name because entries can differ in them alone.
        std::wstring name = L"DmLtr_" + std::to_wstring(size) + font.GetName() + suffix + L"_"
            + std::to_wstring(int32_t(e.style.colour));
        letter->SetName(name.substr(0, 255));
        FlaText* field = AddSymbolText(letter);
        const int32_t w = font.GetGlyphWidth(L'W');
        const int64_t lineHeight = font.GetLineHeight();
        field->SetFont(font.GetName());
        field->SetBold(font.IsBold() ? 1 : 0);
        field->SetItalic(font.IsItalic() ? 1 : 0);
        field->SetAlignment(2);
        field->SetSize(height);
        field->SetText(L"W");
        field->SetTextKind(3);
        field->SetTextOptions(128);
        field->SetVariableName(L"dummyletter");
        field->SetColor(colour);
        field->SetHeightToSize();
        field->SetWidth(20 * w);
        // Half the width to the left, and up by a quarter of line height plus em, which is half
        // their average: size 12 with line height 14 gives (280 + 240) / 4 = 130 twips.
        field->SetPosition(-((20 * w) >> 1), int32_t(-((20 * lineHeight + Twips(size)) >> 2)));
        field->SetCharacterSet(e.characters);
        e.letterSymbolId = letter->Id();

        // Stays 0 for an entry without characters.
        e.firstGlyphSymbolId = 0;
        uint32_t expected = 0;
        for (size_t p = 0; p < e.characters.size(); ++p) {
            const wchar_t c = e.characters[p];
            FlaSymbol* glyph = document->AddSymbol();
            if (p == 0) {
                e.firstGlyphSymbolId = glyph->Id();
                expected = glyph->Id();
            }
            // Glyph symbols are found by adding the position to the first id: a
            // library whose ids wrapped past 16 bits cannot be built.
            if (glyph->Id() == 0 || glyph->Id() != expected + p) {
                idsExhausted_ = true;
                return false;
            }
            FlaText* text = AddSymbolText(glyph);
            text->SetText(std::wstring(1, c));
            text->SetFont(font.GetName());
            text->SetBold(font.IsBold() ? 1 : 0);
            text->SetItalic(font.IsItalic() ? 1 : 0);
            text->SetSize(height);
            text->SetColor(colour);
            text->SetPosition(-((20 * font.GetGlyphWidth(c)) >> 1), -(height >> 1));
        }
        // The loop above compares glyph ids with the first glyph alone: after a letter with id 0,
        // glyphs numbered from 1 would pass it.
        if (e.letterSymbolId == 0) {
            idsExhausted_ = true;
            return false;
        }
    }
    return true;
}
