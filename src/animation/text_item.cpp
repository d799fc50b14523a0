/*
 * Keeps one text with its font, position, alignment, timing, rotation, scale and loop, together
 * with the effect it owns, and carries all of it to and from XML. Setters refuse numbers outside
 * their range, while reading a file skips or clamps bad values and carries on. To count its
 * length, the item gathers its facts and its document's stage and passes both to the effect, which
 * does the arithmetic. The default font is shared by all items and is picked up whenever an item
 * is reset.
 */
#include "animation/text_item.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "animation/effect_registry.h"
#include "animation/none_effect.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "core/font.h"
#include "core/wide_string.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"

namespace {

// Bounds start time and duration in the setters and in the reader alike; FormatTime shows it as
// 33:20.00.
constexpr std::int64_t kMaxTimeMs = 2000000;

// The largest scale, in percent, whose 16.16 matrix term fits the 31 signed
// bits a placement's matrix field can hold.
constexpr double kMaxScale = 1638399.0;
// Angles far beyond any turn a user enters, where the single-precision sine
// of the placement still has a meaning.
constexpr double kMaxAngle = 1000000.0;

// Built on first use, so an item created during static initialisation still finds it. Changing it
// through SetDefaultFont reaches an item only at its next Reset.
Font& DefaultFontStorage()
{
    static Font font;
    return font;
}

// Both limits are allowed. The comparison is made in 64 bits before the cast, so a huge value is
// refused instead of wrapping into range, and a refused value leaves the field as it was.
template <typename T> bool InRange(std::int64_t value, std::int64_t low, std::int64_t high, T& field)
{
    if (value < low || value > high)
        return false;
    field = static_cast<T>(value);
    return true;
}

std::int64_t Clamp(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return std::min(std::max(value, low), high);
}

// Pulls a size into range where SetFontSize refuses it, for sizes that arrive with a font or from
// a file.
std::uint32_t ClampFontSize(std::int64_t points)
{
    return static_cast<std::uint32_t>(Clamp(points, text_item::MinFontSize(), text_item::MaxFontSize()));
}

// A word's position in its table is the code kept in the field, and the words themselves are
// stored in files, so reordering or respelling them changes how saved items read.
const wchar_t* const kHAlignWords[] = {L"left", L"center", L"right"};
const wchar_t* const kVAlignWords[] = {L"top", L"center", L"bottom"};
const wchar_t* const kRotateWords[] = {L"normal", L"skew"};
const wchar_t* const kLoopWords[] = {L"none", L"times", L"forever"};

template <std::size_t N> const wchar_t* WordOf(const wchar_t* const (&words)[N], std::uint32_t code)
{
    return code < N ? words[code] : L"";
}

// Exact match for the alignment and rotation words, as they have always
// been read; the loop word alone is compared ignoring case.
template <std::size_t N>
bool CodeOf(const wchar_t* const (&words)[N], const std::wstring& word, bool ignoreCase, std::uint32_t& code)
{
    // Without a match code is left alone, which lets ReadXml ignore the result and keep the
    // field's earlier value.
    for (std::size_t i = 0; i < N; ++i) {
        const bool same = ignoreCase ? CompareNoCase(words[i], word.c_str()) == 0 : word == words[i];
        if (same) {
            code = static_cast<std::uint32_t>(i);
            return true;
        }
    }
    return false;
}

// Line breaks are kept as carriage returns in the file: the reader drops
// line feeds from attribute values, so a text typed with line feeds would
// otherwise lose its lines.
std::wstring WithCarriageReturns(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A pair counts as one break, so CR LF does not turn into two lines: "a", CR LF, "b", LF,
        // "c" becomes three lines parted by single carriage returns.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
            out += L'\r';
            ++i;
        } else if (text[i] == L'\n') {
            out += L'\r';
        } else {
            out += text[i];
        }
    }
    return out;
}

// Copies the bytes because the address need not be aligned for a 32-bit read; the result follows
// the machine's byte order.
std::uint32_t ReadWord32(const std::uint8_t* bytes)
{
    std::uint32_t v = 0;
    std::memcpy(&v, bytes, 4);
    return v;
}

std::uint32_t Swap32(std::uint32_t v) { return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24); }

} // namespace

// Minutes, seconds and hundredths, cut and not rounded: 61239 ms gives 01:01.23. Two digits are a
// minimum, so 6000000 ms gives 100:00.00.
std::wstring FormatTime(std::uint32_t ms)
{
    auto two = [](std::uint32_t v) {
        std::wstring s = UnsignedToWideString(v);
        return s.size() < 2 ? L"0" + s : s;
    };
    if (ms == 0)
        return L"00:00.00";
    if (ms <= 999)
        return L"00:00." + two(ms / 10);
    if (ms <= 59999)
        return L"00:" + two(ms / 1000) + L"." + two((ms % 1000) / 10);
    return two(ms / 60000) + L":" + two((ms / 1000) % 60) + L"." + two((ms % 1000) / 10);
}

text_item::text_item() { Reset(); }

text_item::~text_item() = default;

// Also serves as the constructor's body. Colour, document and index are not touched, so an item
// that is reset stays attached to its document.
void text_item::Reset()
{
    text.clear();
    x = 0;
    y = 0;
    // The colour stays: a new style is white.
    style.font = DefaultFontStorage();
    // SetDefaultFont stores a font with whatever size it has, so the size is brought into range
    // here.
    style.font.SetSize(ClampFontSize(style.font.GetSize()));
    leading = 0;
    tracking = 0;
    alpha = 255;
    halign = kAlignLeft;
    valign = kAlignTop;
    align_to_doc = true;
    start_after_previous = false;
    start_time = 0;
    duration = 0;
    rotate_type = kRotateNormal;
    skew0 = 0.0;
    skew1 = 0.0;
    scale_x = 100.0;
    scale_y = 100.0;
    loop = kItemLoopNone;
    loop_count = 1;
    effect.reset(new NoneEffect());
}

// Lists the fields one by one, so a new field has to be added here as well as in Reset, WriteXml
// and ReadXml.
std::unique_ptr<text_item> text_item::Copy() const
{
    auto copy = std::make_unique<text_item>();
    copy->text = text;
    copy->x = x;
    copy->y = y;
    copy->style = style;
    copy->leading = leading;
    copy->tracking = tracking;
    copy->alpha = alpha;
    copy->halign = halign;
    copy->valign = valign;
    copy->align_to_doc = align_to_doc;
    copy->start_after_previous = start_after_previous;
    copy->start_time = start_time;
    copy->duration = duration;
    copy->rotate_type = rotate_type;
    copy->skew0 = skew0;
    copy->skew1 = skew1;
    copy->scale_x = scale_x;
    copy->scale_y = scale_y;
    copy->loop = loop;
    copy->loop_count = loop_count;
    // Each item owns its effect and deletes it, so the copy needs a clone; an item without an
    // effect yields a copy without one.
    copy->effect.reset(effect ? effect->Clone() : nullptr);
    copy->document = document;
    copy->index = index;
    return copy;
}

bool text_item::SetAlpha(std::int64_t value) { return InRange(value, MinAlpha(), MaxAlpha(), alpha); }
bool text_item::SetX(std::int64_t value) { return InRange(value, MinX(), MaxX(), x); }
bool text_item::SetY(std::int64_t value) { return InRange(value, MinY(), MaxY(), y); }
bool text_item::SetLeading(std::int64_t value) { return InRange(value, MinLeading(), MaxLeading(), leading); }
bool text_item::SetTracking(std::int64_t value) { return InRange(value, MinTracking(), MaxTracking(), tracking); }
bool text_item::SetStartTime(std::int64_t ms) { return InRange(ms, 0, kMaxTimeMs, start_time); }
bool text_item::SetDuration(std::int64_t ms) { return InRange(ms, 0, kMaxTimeMs, duration); }

bool text_item::SetFontSize(std::int64_t points)
{
    if (points < MinFontSize() || points > MaxFontSize())
        return false;
    style.font.SetSize(static_cast<std::uint32_t>(points));
    return true;
}

void text_item::SetFont(const Font& font)
{
    style.font = font;
    style.font.SetSize(ClampFontSize(font.GetSize()));
}

// Takes ownership, so fx must be an effect that nothing else owns, this item included. Null is
// ignored and the present effect stays.
void text_item::SetFx(text_fx* fx)
{
    if (fx)
        effect.reset(fx);
}

void text_item::SetDefaultFont(const Font& font) { DefaultFontStorage() = font; }

const Font& text_item::DefaultFont() { return DefaultFontStorage(); }

::FontRegistry* text_item::FontRegistry() const { return document ? document->CurrentFontRegistry() : nullptr; }

// Moves the anchor to the document's edge or middle that matches the alignment: a centred item in
// a document 550 wide gets x = 275. An item with align_to_doc off keeps its position.
void text_item::AlignToDocument(const text_data& doc)
{
    if (!align_to_doc)
        return;
    switch (halign) {
    case kAlignLeft: x = 0; break;
    case kAlignCenter: x = doc.width >> 1; break;
    case kAlignRight: x = doc.width; break;
    default: break;
    }
    switch (valign) {
    case kAlignTop: y = 0; break;
    case kAlignMiddle: y = doc.height >> 1; break;
    case kAlignBottom: y = doc.height; break;
    default: break;
    }
}

// Sizes are scaled by 20, as the effects' text layout is, so a width of 550 becomes 11000. Without
// a document the stage is a default one.
FxStage text_item::Stage() const
{
    if (!document)
        return {};
    return {.frame_rate = document->fps, .width = document->width * 20, .height = document->height * 20};
}

std::uint32_t text_item::Frames(bool includeExit) const { return Frames(includeExit, Stage()); }

// ItemFrames puts these facts and this stage into the effect while it counts and restores the
// former ones after. Though const, the call therefore changes the effect for a moment, and two
// threads must not count one item at once.
std::uint32_t text_item::Frames(bool includeExit, const FxStage& stage) const
{
    FxItemFacts facts;
    if (!effect || !text_fx::FactsOf(this, facts))
        return 0;
    return effect->ItemFrames(facts, stage, includeExit);
}

std::uint32_t text_item::Ms(bool includeExit) const
{
    FxItemFacts facts;
    if (!effect || !text_fx::FactsOf(this, facts))
        return 0;
    return effect->ItemMs(facts, Stage(), includeExit);
}

// Normal rotation uses skew0 for both angles and ignores skew1: 30 and 10 give 30, 30, but 30, 10
// in skew mode.
text_item::PlacementAngles text_item::Angles() const
{
    if (rotate_type == kRotateNormal && skew0 != 0)
        return {skew0, skew0};
    if (rotate_type == kRotateSkew && (skew0 != 0 || skew1 != 0))
        return {skew0, skew1};
    return {};
}

bool text_item::FadesOut() const { return effect && effect->FadesOut(); }

std::wstring text_item::FormatStartTime() const { return FormatTime(start_time); }

bool text_item::WriteXml(XmlWriter& writer) const
{
    writer << L"<text_item txt=\"";
    writer.WriteEscaped(WithCarriageReturns(text));
    writer << L"\" fnt_name=\"";
    writer.WriteEscaped(style.font.GetName());
    writer << L"\" font_size=\"" << static_cast<unsigned>(style.font.GetSize()) << L"\"";
    writer << L" font_italic=\"" << style.font.IsItalic() << L"\"";
    writer << L" font_bold=\"" << style.font.IsBold() << L"\"";
    writer << L" color=\"" << static_cast<unsigned>(style.colour) << L"\"";
    writer << L" alpha=\"" << static_cast<unsigned>(alpha) << L"\"";
    writer << L" x=\"" << x << L"\"";
    writer << L" y=\"" << y << L"\"";
    writer << L" halign=\"" << WordOf(kHAlignWords, halign) << L"\"";
    writer << L" valign=\"" << WordOf(kVAlignWords, valign) << L"\"";
    writer << L" align_to_doc=\"" << align_to_doc << L"\"";
    writer << L" leading=\"" << leading << L"\"";
    writer << L" tracking=\"" << tracking << L"\"";
    writer << L" rotate_type=\"" << WordOf(kRotateWords, rotate_type) << L"\"";
    writer << L" skew0=\"" << skew0 << L"\"";
    writer << L" skew1=\"" << skew1 << L"\"";
    writer << L" scale_x=\"" << scale_x << L"\"";
    writer << L" scale_y=\"" << scale_y << L"\"";
    writer << L" start_after_previous=\"" << start_after_previous << L"\"";
    writer << L" start_time=\"" << static_cast<unsigned>(start_time) << L"\"";
    writer << L" duration=\"" << static_cast<unsigned>(duration) << L"\"";
    writer << L" loop=\"" << WordOf(kLoopWords, loop) << L"\"";
    writer << L" loop_count=\"" << static_cast<unsigned>(loop_count) << L"\"";
    writer << L" >\n";
    // The effect is written as a child element, which ReadXml finds again by its name, text_fx.
    if (effect)
        effect->WriteXml(writer);
    writer << L"</text_item>\n";
    return true;
}

// An attribute that is absent leaves its field alone, so the outcome depends on what the item held
// before; a freshly reset item supplies the defaults. The result is true even if nothing could be
// read.
bool text_item::ReadXml(const XmlElement& element)
{
    XmlAttributes attributes;
    if (!element.GetAttributes(attributes))
        return true;
    auto get = [&attributes](const char* name, XmlElement& value) { return attributes.GetAttribute(name, value); };
    // A number of the file outside its field's range is ignored: the field
    // keeps what it held, as the setters do.
    auto readInt = [&get](const char* name, std::int64_t low, std::int64_t high, auto& field) {
        XmlElement v;
        if (!get(name, v))
            return;
        WString digits;
        v.GetText(digits);
        const long value = WideToLong(digits.Get(), 10);
        if (value >= low && value <= high)
            field = static_cast<std::remove_reference_t<decltype(field)>>(value);
    };

    XmlElement v;
    // "txt" wins when both are present; "text" holds an encoded form that has to be decoded first.
    if (get("txt", v)) {
        text = v.GetString();
    } else if (XmlElement e; get("text", e)) {
        WString decoded;
        e.GetEncodedText(decoded);
        text = decoded.Get() ? decoded.Get() : L"";
    }

    if (XmlElement e; get("fnt_name", e)) {
        style.font.SetFamilyByNameOrKeep(e.GetString());
    } else if (XmlElement b; get("font_name", b)) {
        WString decoded;
        b.GetEncodedText(decoded);
        if (decoded.Get())
            style.font.SetFamilyByNameOrKeep(decoded.Get());
    }
    if (XmlElement e; get("font_size", e))
        style.font.SetSize(ClampFontSize(WideToLong(e.GetString().c_str(), 10)));
    if (XmlElement e; get("font_italic", e))
        style.font.SetItalic(e.GetBool());
    if (XmlElement e; get("font_bold", e))
        style.font.SetBold(e.GetBool());
    // Has to come after the name, size and style attributes: Set is given the family name read
    // above, and the record's size and style then replace those read one by one.
    if (XmlElement e; get("font", e)) {
        std::uint8_t record[28] = {};
        std::int32_t length = 0;
        // At least 20 bytes are needed because the style word occupies bytes 16 to 19.
        if (e.GetBytes(record, sizeof record, &length) && length >= 20) {
            std::uint32_t size = ReadWord32(record);
            std::uint32_t styleBits = ReadWord32(record + 16);
            // Records written on big-endian machines read as huge sizes here.
            if ((size == 0 || size > 1000) && Swap32(size) >= 1 && Swap32(size) <= 1000) {
                // A size of 12 in the other byte order reads as 201326592, beyond 1000, and swaps
                // back to 12. The style word comes from the same record and has to be swapped
                // along with it.
                size = Swap32(size);
                styleBits = Swap32(styleBits);
            }
            FontSettingsRecord settings;
            settings.words[0] = ClampFontSize(size);
            settings.words[4] = styleBits & 0xFFFF;
            style.font.Set(style.font.GetName(), settings);
        }
    }
    if (XmlElement e; get("color", e))
        style.colour = static_cast<std::uint32_t>(WideToLong(e.GetString().c_str(), 10));
    readInt("alpha", MinAlpha(), MaxAlpha(), alpha);
    readInt("x", MinX(), MaxX(), x);
    readInt("y", MinY(), MaxY(), y);
    // The comparison is exact, so "Center" matches nothing and the item keeps the alignment it
    // had.
    if (XmlElement e; get("halign", e))
        CodeOf(kHAlignWords, e.GetString(), false, halign);
    if (XmlElement e; get("valign", e))
        CodeOf(kVAlignWords, e.GetString(), false, valign);
    if (XmlElement e; get("align_to_doc", e))
        align_to_doc = e.GetBool();
    readInt("tracking", MinTracking(), MaxTracking(), tracking);
    readInt("leading", MinLeading(), MaxLeading(), leading);
    if (XmlElement e; get("rotate_type", e))
        CodeOf(kRotateWords, e.GetString(), false, rotate_type);
    // An angle or scale that is no number takes the field's reset value (a
    // 0 scale would hide the item); one too large for a placement's matrix
    // is held at the largest it can carry.
    auto readDouble = [&get](const char* name, double reset, double limit, double& field) {
        XmlElement e;
        if (!get(name, e))
            return;
        const double value = e.GetDouble(0.0);
        // Finiteness is tested first because std::clamp would let a NaN through: all its
        // comparisons with NaN are false.
        field = std::isfinite(value) ? std::clamp(value, -limit, limit) : reset;
    };
    readDouble("skew0", 0.0, kMaxAngle, skew0);
    readDouble("skew1", 0.0, kMaxAngle, skew1);
    readDouble("scale_x", 100.0, kMaxScale, scale_x);
    readDouble("scale_y", 100.0, kMaxScale, scale_y);
    if (XmlElement e; get("start_after_previous", e))
        start_after_previous = e.GetBool();
    // A negative time counts as 0; one past the limit is ignored.
    auto readTime = [&get](const char* name, std::uint32_t& field) {
        XmlElement v;
        if (!get(name, v))
            return;
        WString digits;
        v.GetText(digits);
        const long value = WideToLong(digits.Get(), 10);
        // -5 is stored as 0, while 2000001 leaves the field as it was. The setters differ here,
        // refusing a negative time.
        if (value <= kMaxTimeMs)
            field = static_cast<std::uint32_t>(std::max<long>(value, 0));
    };
    readTime("start_time", start_time);
    readTime("duration", duration);
    if (XmlElement e; get("loop", e))
        CodeOf(kLoopWords, e.GetString(), true, loop);
    readInt("loop_count", 0, UINT32_MAX, loop_count);

    XmlChildren children;
    if (!element.GetChildren(children))
        return true;
    for (std::int32_t i = 0; i < children.Count(); ++i) {
        XmlElement child;
        WString name;
        if (!children.At(i, child) || !child.GetName(name) || std::wcscmp(name.Get(), L"text_fx") != 0)
            continue;
        // The item takes ownership of the effect read. The loop does not stop at the first hit, so
        // with several effect elements the last one that can be read wins; if none can, the item
        // keeps the effect it had.
        if (text_fx* read = EffectRegistry::Get().ReadEffect(child, false))
            effect.reset(read);
    }
    return true;
}
