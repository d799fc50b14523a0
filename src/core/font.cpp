/*
 * Measures fonts by asking a replaceable backend for 16.16 values, then rounding them to whole
 * points and scaling them to 1/1024 units. SystemFontBackend converts between wide and UTF-8
 * strings around the platform calls; GetFontBackend picks it unless SetFontBackend has put another
 * in its place. A Font caches no metrics, so each measurement goes back to the backend with the
 * current family, style and size. The name and the family number can disagree after a failed
 * lookup, and FontStandIn works out which family is then drawn.
 */
#include "core/font.h"

#include <cmath>

#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "platform/fonts/font_system.h"

namespace {

class SystemFontBackend : public FontBackend {
public:
    int16_t SystemFamily() override { return platform_fonts::SystemFamily(); }
    int16_t FindFamily(const std::wstring& name) override { return platform_fonts::FindFamily(WideToUtf8Lossy(name)); }
    std::wstring FamilyName(int16_t family) override { return Utf8ToWide(platform_fonts::FamilyName(family)); }
    std::wstring InstalledFamilyName(int16_t family) override
    {
        return Utf8ToWide(platform_fonts::InstalledFamilyName(family));
    }
    bool LineMetrics(
        int16_t family, uint16_t style, uint32_t size, int32_t* ascent, int32_t* descent, int32_t* leading) override
    {
        platform_fonts::LineMetrics m;
        if (!platform_fonts::GetLineMetrics(family, style, size, &m))
            return false;
        *ascent = m.ascent;
        *descent = m.descent;
        *leading = m.leading;
        return true;
    }
    bool OutlineMetrics(int16_t family, uint16_t style, uint32_t size, char32_t c, int32_t* advance,
        int32_t* leftSideBearing, int32_t* boundsLeft, int32_t* boundsRight) override
    {
        platform_fonts::GlyphMetrics m;
        if (!platform_fonts::GetGlyphMetrics(family, style, size, c, &m))
            return false;
        *advance = m.advance;
        *leftSideBearing = m.leftSideBearing;
        *boundsLeft = m.boundsLeft;
        *boundsRight = m.boundsRight;
        return true;
    }
    bool IdealAdvance(int16_t family, uint16_t style, uint32_t size, char32_t c, double* advance) override
    {
        return platform_fonts::GetIdealAdvance(family, style, size, c, advance);
    }
};

// Null selects the system backend. Whoever sets this must keep the object alive until it is
// replaced.
FontBackend* g_backend = nullptr;

// Half up, from 16.16 to whole points.
int32_t RoundFixed(int64_t value) { return int32_t((value + 0x8000) >> 16); }

// Truncates toward zero, and a zero divisor gives 0, so size 0 or a face without metrics needs no
// check in the callers. An ascent of 9 over a line height of 12 gives 9216 / 12 = 768.
int32_t Per1024(int64_t value, int64_t divisor) { return divisor == 0 ? 0 : int32_t(value * 1024 / divisor); }

} // namespace

FontBackend& GetFontBackend()
{
    static SystemFontBackend system;
    return g_backend != nullptr ? *g_backend : system;
}

void SetFontBackend(FontBackend* backend) { g_backend = backend; }

Font::Font()
{
    FontBackend& backend = GetFontBackend();
    family_ = backend.SystemFamily();
    name_ = backend.FamilyName(family_).substr(0, kMaxNameLength);
}

Font::Font(const Font& other) = default;

Font& Font::operator=(const Font& other)
{
    family_ = other.family_;
    size_ = other.size_;
    style_ = other.style_;
    name_ = other.name_;
    return *this;
}

bool Font::IsSameFace(const Font& other) const { return family_ == other.family_ && style_ == other.style_; }

bool Font::SetSize(uint32_t points)
{
    size_ = points;
    return true;
}

void Font::SetFamily(int16_t family)
{
    family_ = family;
    name_ = GetFontBackend().FamilyName(family).substr(0, kMaxNameLength);
}

bool Font::SetFamilyByName(const std::wstring& name)
{
    const int16_t family = GetFontBackend().FindFamily(name);
    if (family == 0)
        return false;
    name_ = name.substr(0, kMaxNameLength);
    family_ = family;
    return true;
}

bool Font::SetFamilyByNameOrKeep(const std::wstring& name)
{
    if (SetFamilyByName(name))
        return true;
    // An empty name is not kept: the font then goes on with its old name as well as its old
    // family.
    if (!name.empty())
        name_ = name.substr(0, kMaxNameLength);
    return false;
}

std::wstring FontStandIn(const Font& font)
{
    FontBackend& backend = GetFontBackend();
    // The name is looked up afresh because after a failed SetFamilyByNameOrKeep the family number
    // still belongs to the earlier family. When the name is still unknown, that earlier family is
    // the one that draws.
    const int16_t found = backend.FindFamily(font.GetName());
    const std::wstring drawn = backend.InstalledFamilyName(found != 0 ? found : font.GetFamily());
    if (drawn.empty() || CompareNoCase(drawn.c_str(), font.GetName().c_str()) == 0)
        return {};
    return drawn;
}

void Font::SetBold(bool on) { style_ = on ? uint16_t(style_ | kFontBold) : uint16_t(style_ & ~kFontBold); }

void Font::SetItalic(bool on) { style_ = on ? uint16_t(style_ | kFontItalic) : uint16_t(style_ & ~kFontItalic); }

// Words come in table order, so style 0x41 reads "Bold Extend". Bits above 0x40 have no word: 0x80
// alone reads "Regular".
std::wstring Font::GetStyleText() const
{
    static const struct {
        uint16_t bit;
        const wchar_t* word;
    } kWords[] = {{kFontBold, L"Bold"}, {kFontItalic, L"Italic"}, {kFontUnderline, L"Underline"},
        {kFontOutline, L"Outline"}, {kFontShadow, L"Shadow"}, {kFontCondense, L"Condense"}, {kFontExtend, L"Extend"}};
    std::wstring text;
    for (const auto& w : kWords) {
        if ((style_ & w.bit) == 0)
            continue;
        if (!text.empty())
            text += L' ';
        text += w.word;
    }
    return text.empty() ? L"Regular" : text;
}

void Font::GetSettings(FontSettingsRecord* record) const
{
    if (record == nullptr)
        return;
    *record = FontSettingsRecord{};
    record->words[0] = size_;
    record->words[4] = style_;
}

// Only the low 16 bits of word 4 become the style. With an unknown name the old family and name
// stay, while size and style have already changed.
bool Font::Set(const std::wstring& name, const FontSettingsRecord& record)
{
    size_ = record.words[0];
    style_ = uint16_t(record.words[4]);
    SetFamilyByName(name);
    return true;
}

// The outputs are zeroed first because the system backend leaves them alone on failure. The
// getters below ignore the result and rely on these zeros.
bool Font::GetLineFixed(int32_t* ascent, int32_t* descent, int32_t* leading) const
{
    *ascent = *descent = *leading = 0;
    return GetFontBackend().LineMetrics(family_, style_, size_, ascent, descent, leading);
}

int32_t Font::GetAscent() const
{
    int32_t a, d, l;
    GetLineFixed(&a, &d, &l);
    return RoundFixed(a);
}

int32_t Font::GetDescent() const
{
    int32_t a, d, l;
    GetLineFixed(&a, &d, &l);
    return RoundFixed(d);
}

int32_t Font::GetLeading() const
{
    int32_t a, d, l;
    GetLineFixed(&a, &d, &l);
    return RoundFixed(l);
}

// Adds before rounding, so it can differ from the sum of the rounded parts: 9.5 + 2.5 gives 12,
// while GetAscent gives 10 and GetDescent 3.
int32_t Font::GetLineHeight() const
{
    int32_t a, d, l;
    GetLineFixed(&a, &d, &l);
    return RoundFixed(int64_t(a) + d);
}

int32_t Font::GetAscent1024() const { return Per1024(GetAscent(), GetLineHeight()); }
int32_t Font::GetDescent1024() const { return Per1024(GetDescent(), GetLineHeight()); }
int32_t Font::GetLeading1024() const { return Per1024(GetLeading(), GetLineHeight()); }
// Built from the separately rounded parts, so it need not be 1024: with 10, 3 and a line height of
// 12 it is 13312 / 12 = 1109.
int32_t Font::GetHeight1024() const { return Per1024(int64_t(GetAscent()) + GetDescent(), GetLineHeight()); }

int32_t Font::GetLeftSideBearing(wchar_t c) const
{
    int32_t advance, lsb, left, right;
    if (!GetFontBackend().OutlineMetrics(family_, style_, size_, char32_t(c), &advance, &lsb, &left, &right))
        return 0;
    return RoundFixed(lsb);
}

int32_t Font::GetRightSideBearing(wchar_t c) const
{
    int32_t advance, lsb, left, right;
    if (!GetFontBackend().OutlineMetrics(family_, style_, size_, char32_t(c), &advance, &lsb, &left, &right))
        return 0;
    // What the advance leaves after the left bearing and the outline: advance 8, bearing 1 and
    // bounds 1 to 6 give 8 - 1 - 5 = 2. It is negative when the outline reaches past the advance.
    return RoundFixed(advance) - RoundFixed(lsb) - (right - left);
}

int32_t Font::GetGlyphWidthOutline(wchar_t c) const
{
    int32_t advance, lsb, left, right;
    if (!GetFontBackend().OutlineMetrics(family_, style_, size_, char32_t(c), &advance, &lsb, &left, &right))
        return -1;
    return right - left;
}

// The parts add up to the rounded advance, 5 + 1 + 2 = 8 in the example above. An unmeasurable
// character gives -1 + 0 + 0 = -1, so GetGlyphWidth tests the outline width first.
int32_t Font::GetOutlineAdvance(wchar_t c) const
{
    return GetGlyphWidthOutline(c) + GetLeftSideBearing(c) + GetRightSideBearing(c);
}

int32_t Font::GetOutlineAdvance1024(wchar_t c) const { return Per1024(GetOutlineAdvance(c), size_); }

int32_t Font::GetGlyphWidth(wchar_t c) const
{
    if (GetGlyphWidthOutline(c) >= 0)
        return GetOutlineAdvance(c);
    double advance = 0.0;
    if (!GetFontBackend().IdealAdvance(family_, style_, size_, char32_t(c), &advance))
        return 0;
    // Converting a double that int32_t cannot hold is undefined, so NaN, infinities and huge
    // values are turned away first. What passes is truncated: 7.9 becomes 7.
    if (!std::isfinite(advance) || std::fabs(advance) > 1e9)
        return 0;
    return int32_t(advance);
}

int32_t Font::GetGlyphWidth1024(wchar_t c) const { return Per1024(GetGlyphWidth(c), size_); }
