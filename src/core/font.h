#pragma once
// Font: one typeface at one size (family number, size in points, style bits,
// family name) with its metrics, in points at the size and in 1/1024 units,
// the em square of SWF fonts. Ascent, descent and leading in 1/1024 are
// relative to ascent + descent; character widths relative to the size.
#include <cstdint>
#include <string>

// Style bits.
constexpr uint16_t kFontBold = 0x01;
constexpr uint16_t kFontItalic = 0x02;
constexpr uint16_t kFontUnderline = 0x04;
constexpr uint16_t kFontOutline = 0x08;
constexpr uint16_t kFontShadow = 0x10;
constexpr uint16_t kFontCondense = 0x20;
constexpr uint16_t kFontExtend = 0x40;

// How the settings store a default font: word 0 the size, word 4 the style,
// the other words 0. The family is stored apart, by name.
struct FontSettingsRecord {
    uint32_t words[7] = {0, 0, 0, 0, 0, 0, 0};
};

// Where fonts are looked up and measured. The system one sits on the
// installed fonts; tests put a fake in its place to check the arithmetic.
class FontBackend {
public:
    virtual ~FontBackend() = default;
    virtual int16_t SystemFamily() = 0;
    // 0 when no family answers to the name.
    virtual int16_t FindFamily(const std::wstring& name) = 0;
    virtual std::wstring FamilyName(int16_t family) = 0;
    // The installed family that draws the family (a name that stands in for
    // a missing one is drawn with another).
    virtual std::wstring InstalledFamilyName(int16_t family) { return FamilyName(family); }
    // 16.16 values at the size; false when the face cannot be had.
    virtual bool LineMetrics(
        int16_t family, uint16_t style, uint32_t size, int32_t* ascent, int32_t* descent, int32_t* leading)
        = 0;
    // Advance and left side bearing in 16.16, the outline bounds in whole
    // points; false when the face has no glyph for the character.
    virtual bool OutlineMetrics(int16_t family, uint16_t style, uint32_t size, char32_t c, int32_t* advance,
        int32_t* leftSideBearing, int32_t* boundsLeft, int32_t* boundsRight)
        = 0;
    // The character's advance from any face that has it.
    virtual bool IdealAdvance(int16_t family, uint16_t style, uint32_t size, char32_t c, double* advance) = 0;
};

FontBackend& GetFontBackend();
// Null puts the system backend back. The backend is not owned.
void SetFontBackend(FontBackend* backend);

class Font {
public:
    static constexpr size_t kMaxNameLength = 255;
    // The sizes, in points, a text can be set in.
    static constexpr uint32_t kMinSize = 1;
    static constexpr uint32_t kMaxSize = 1000;

    // The system font at 12 points, plain.
    Font();
    Font(const Font& other);
    Font& operator=(const Font& other);
    ~Font() = default;

    // Family and style equal; the size is not compared.
    bool IsSameFace(const Font& other) const;
    bool Apply() { return true; }

    uint32_t GetSize() const { return size_; }
    bool SetSize(uint32_t points);
    const std::wstring& GetName() const { return name_; }
    int16_t GetFamily() const { return family_; }
    // Sets the family and takes its name.
    void SetFamily(int16_t family);
    // False, with nothing changed, when no family has that name; otherwise the
    // given name (at most 255 characters) is kept as the name.
    bool SetFamilyByName(const std::wstring& name);
    // The same, but a name no family answers to is kept all the same and
    // drawn with the family the font had: a document goes on naming the
    // font it was made with, and is right again where that font exists.
    // False when the name was not found.
    bool SetFamilyByNameOrKeep(const std::wstring& name);
    uint16_t GetStyle() const { return style_; }
    void SetStyle(uint16_t style) { style_ = style; }
    bool IsBold() const { return (style_ & kFontBold) != 0; }
    void SetBold(bool on);
    bool IsItalic() const { return ((style_ >> 1) & 1) != 0; }
    void SetItalic(bool on);
    // "Bold Italic", "Bold Extend", …, or "Regular".
    std::wstring GetStyleText() const;

    void GetSettings(FontSettingsRecord* record) const;
    // Size and style from the record, then the family by name; true even when
    // the name is unknown.
    bool Set(const std::wstring& name, const FontSettingsRecord& record);

    // Line metrics in points, rounded half up from 16.16.
    int32_t GetAscent() const;
    int32_t GetDescent() const;
    int32_t GetLeading() const;
    int32_t GetLineHeight() const; // round(ascent + descent)
    // × 1024 / line height; 0 when the line height is 0.
    int32_t GetAscent1024() const;
    int32_t GetDescent1024() const;
    int32_t GetLeading1024() const;
    int32_t GetHeight1024() const;

    // Character measures in points; every character is measured with its own
    // glyph, whatever its code.
    int32_t GetLeftSideBearing(wchar_t c) const; // 0 when unmeasurable
    int32_t GetRightSideBearing(wchar_t c) const; // 0 when unmeasurable
    int32_t GetGlyphWidthOutline(wchar_t c) const; // outline bounds width, −1 when unmeasurable
    int32_t GetOutlineAdvance(wchar_t c) const; // width + both bearings
    int32_t GetOutlineAdvance1024(wchar_t c) const; // × 1024 / size; 0 at size 0
    int32_t GetGlyphWidth(wchar_t c) const; // outline advance, else the ideal advance, else 0
    int32_t GetGlyphWidth1024(wchar_t c) const; // × 1024 / size; 0 at size 0

private:
    bool GetLineFixed(int32_t* ascent, int32_t* descent, int32_t* leading) const;

    uint32_t size_ = 12;
    int16_t family_ = 0;
    std::wstring name_;
    uint16_t style_ = 0;
};

// The installed family that draws the font in place of the one it names
// (a stand-in, or the family it fell back on when its own is missing);
// empty when the named family itself is installed.
std::wstring FontStandIn(const Font& font);
