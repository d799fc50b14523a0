/*
 * Turns font family names into stable numbers, and family, style, size and character into line
 * metrics, advances, bitmaps and outlines, using fontconfig to choose a font file and FreeType to
 * read it. A name goes through Find to get its number; the measuring and drawing functions pass
 * that number to FaceFor, and some go on to FallbackFor when the face lacks the character. One
 * FontSystem holds the library handles, the number tables and the opened faces for the whole
 * process. A number means nothing until Find has registered it in this run, and unknown numbers, 0
 * among them, give empty or false results. No lock guards the shared tables or FreeType's glyph
 * slots, so calls must not overlap.
 */
#include "platform/fonts/font_system.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace platform_fonts {
namespace {

constexpr const char* kSystemFamily = "DejaVu Sans";

// Families that documents written on other systems name and that are rarely
// installed here, with the installed families of the same metrics.
struct Substitute {
    const char* name;
    const char* installed;
};
// Consulted only when the requested name is not installed itself. Rows are tried in order and one
// whose target is missing is passed over, so a second row for the same name would act as a further
// choice.
constexpr Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Helvetica Neue", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

// Folds ASCII letters only and leaves the other bytes of a UTF-8 name as they are: "ARIAL" and
// "Arial" meet, while names differing in the case of an accented letter stay distinct. Keys of
// installed_ and numbers_ must pass through here, or lookups miss them.
std::string Fold(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// A plain record whose copies share one FT_Face handle. The copy stored in faces_ or
// fallbackFaces_ is the one the destructor releases; a null handle means no usable face was found.
struct Face {
    FT_Face face = nullptr;
    std::string file;
    int index = 0;
};

struct Family {
    std::string name; // as registered (the caller's spelling of a stand-in)
    std::string resolved; // the installed family fontconfig is asked for
};

class FontSystem {
public:
    static FontSystem& Get()
    {
        static FontSystem instance;
        return instance;
    }

    ~FontSystem()
    {
        // Faces go before the library, because FT_Done_FreeType also destroys the faces opened
        // from it and releasing them afterwards would free them twice.
        for (auto& [key, face] : faces_)
            if (face.face != nullptr)
                FT_Done_Face(face.face);
        for (auto& [key, face] : fallbackFaces_)
            if (face.face != nullptr)
                FT_Done_Face(face.face);
        if (library_ != nullptr)
            FT_Done_FreeType(library_);
        if (config_ != nullptr)
            FcConfigDestroy(config_);
    }

    int16_t Find(const std::string& name)
    {
        if (name.empty())
            return 0;
        const std::string folded = Fold(name);
        auto known = numbers_.find(folded);
        if (known != numbers_.end())
            return known->second;

        LoadInstalled();
        Family family;
        auto installed = installed_.find(folded);
        if (installed != installed_.end()) {
            family.name = installed->second;
            family.resolved = installed->second;
        } else {
            for (const auto& s : kSubstitutes) {
                if (Fold(s.name) != folded)
                    continue;
                auto target = installed_.find(Fold(s.installed));
                if (target == installed_.end())
                    continue;
                // The table's spelling is kept, so a request for "ARIAL" is later reported by Name
                // as "Arial", while resolved holds the name fontconfig will be asked for.
                family.name = s.name;
                family.resolved = target->second;
                break;
            }
        }
        if (family.resolved.empty())
            return 0;
        return Register(folded, family);
    }

    std::string Name(int16_t number) const
    {
        auto it = families_.find(number);
        return it == families_.end() ? std::string() : it->second.name;
    }

    std::string InstalledName(int16_t number) const
    {
        auto it = families_.find(number);
        return it == families_.end() ? std::string() : it->second.resolved;
    }

    // The face of a family and style, opened once and kept.
    Face* FaceFor(int16_t number, uint16_t style)
    {
        auto fam = families_.find(number);
        if (fam == families_.end() || !Init())
            return nullptr;
        const bool bold = (style & 0x01) != 0, italic = (style & 0x02) != 0;
        auto key = std::make_tuple(number, bold, italic);
        auto cached = faces_.find(key);
        if (cached != faces_.end())
            return cached->second.face != nullptr ? &cached->second : nullptr;
        Face face = Match(fam->second.resolved, bold, italic, 0);
        Face& stored = faces_[key] = face;
        return stored.face != nullptr ? &stored : nullptr;
    }

    // A face of any installed family that has the character, preferring ones
    // like the given family.
    Face* FallbackFor(int16_t number, uint16_t style, char32_t c)
    {
        auto fam = families_.find(number);
        if (fam == families_.end() || !Init())
            return nullptr;
        const bool bold = (style & 0x01) != 0, italic = (style & 0x02) != 0;
        Face face = Match(fam->second.resolved, bold, italic, c);
        if (face.face == nullptr)
            return nullptr;
        auto key = std::make_tuple(face.file, face.index);
        auto cached = fallbackFaces_.find(key);
        if (cached != fallbackFaces_.end()) {
            // Match has just opened a second handle on a face already held; it is released here
            // and the stored one is used, so pointers handed out earlier keep their meaning.
            FT_Done_Face(face.face);
            return &cached->second;
        }
        return &(fallbackFaces_[key] = face);
    }

private:
    FontSystem() = default;

    // Sets up both libraries on first need. The attempt is made once: after a failure later calls
    // report it again without retrying. A failed FreeType start leaves library_ null, which the
    // destructor relies on.
    bool Init()
    {
        if (initTried_)
            return config_ != nullptr && library_ != nullptr;
        initTried_ = true;
        config_ = FcInitLoadConfigAndFonts();
        if (FT_Init_FreeType(&library_) != 0)
            library_ = nullptr;
        return config_ != nullptr && library_ != nullptr;
    }

    // Fills installed_ once with the outline fonts' families. The flag is set only after Init
    // succeeds, so a failed start leaves the table unloaded.
    void LoadInstalled()
    {
        if (installedLoaded_ || !Init())
            return;
        installedLoaded_ = true;
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_OUTLINE, nullptr);
        FcFontSet* set = FcFontList(config_, pattern, objects);
        if (set != nullptr) {
            for (int i = 0; i < set->nfont; ++i) {
                FcBool outline = FcFalse;
                if (FcPatternGetBool(set->fonts[i], FC_OUTLINE, 0, &outline) != FcResultMatch || !outline)
                    continue;
                FcChar8* family = nullptr;
                // A font can carry several family names, for instance in different languages; each
                // becomes a key of its own. emplace keeps the first spelling met when two names
                // fold alike.
                for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
                    std::string name(reinterpret_cast<const char*>(family));
                    installed_.emplace(Fold(name), name);
                }
            }
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }

    int16_t Register(const std::string& folded, const Family& family)
    {
        // FNV-1a of the folded name: the same name gets the same number in every
        // run. Numbers below 1024 are left free.
        uint32_t hash = 2166136261u;
        for (unsigned char ch : folded) {
            hash ^= ch;
            hash *= 16777619u;
        }
        // The 31744 numbers from 1024 to 32767 keep the result a positive int16_t. A taken number
        // moves on by one and wraps: after 32767 comes 1024. With clashes, the number therefore
        // depends on which names were registered before.
        constexpr uint32_t kFirst = 1024, kRange = 32767 - 1024 + 1;
        uint32_t slot = hash % kRange;
        for (uint32_t tries = 0; tries < kRange; ++tries, slot = (slot + 1) % kRange) {
            const int16_t number = int16_t(kFirst + slot);
            if (families_.count(number) != 0)
                continue;
            families_[number] = family;
            numbers_[folded] = number;
            return number;
        }
        // Every number is in use; 0 is the same answer as for an unknown family.
        return 0;
    }

    // Asks fontconfig for its nearest font and opens it with FreeType. The caller owns the
    // returned handle. With c not 0 the character joins the request. Since the nearest font may
    // belong to another family or lack the bold or italic asked for, the outcome has to be checked
    // rather than assumed.
    Face Match(const std::string& family, bool bold, bool italic, char32_t c)
    {
        Face result;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        FcCharSet* chars = nullptr;
        if (c != 0) {
            chars = FcCharSetCreate();
            FcCharSetAddChar(chars, FcChar32(c));
            FcPatternAddCharSet(pattern, FC_CHARSET, chars);
        }
        // Both substitution steps must precede FcFontMatch: they apply the configured aliases and
        // fill in the properties the pattern leaves unset.
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult status = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config_, pattern, &status);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                FT_Face face = nullptr;
                if (FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &face) == 0) {
                    // The nearest font need not hold the character, so the glyph is looked up in
                    // the face itself. Faces without scalable outlines or an em size are turned
                    // down, which lets callers divide by units_per_EM.
                    if (FT_IS_SCALABLE(face) && face->units_per_EM > 0
                        && (c == 0 || FT_Get_Char_Index(face, FT_ULong(c)) != 0)) {
                        result.face = face;
                        // The path is copied because the string belongs to match, which is
                        // destroyed below.
                        result.file = reinterpret_cast<const char*>(file);
                        result.index = index;
                    } else {
                        FT_Done_Face(face);
                    }
                }
            }
            FcPatternDestroy(match);
        }
        if (chars != nullptr)
            FcCharSetDestroy(chars);
        FcPatternDestroy(pattern);
        return result;
    }

    bool initTried_ = false;
    bool installedLoaded_ = false;
    FcConfig* config_ = nullptr;
    FT_Library library_ = nullptr;
    std::map<std::string, std::string> installed_; // folded → installed spelling
    std::map<std::string, int16_t> numbers_; // folded → number
    std::map<int16_t, Family> families_;
    std::map<std::tuple<int16_t, bool, bool>, Face> faces_;
    std::map<std::tuple<std::string, int>, Face> fallbackFaces_;
};

// Scales font units to 16.16 fixed point, rounding to the nearest step. With 2048 units to the em,
// 1024 units at size 12 are 6.0, stored as 393216. The scaled value must stay below 32768 in
// magnitude to fit.
int32_t ToFixed(double units, uint32_t size, int upem)
{
    return int32_t(std::llround(units * double(size) * 65536.0 / double(upem)));
}

// Loads the glyph unscaled and unhinted: its metrics are then in font units.
bool LoadGlyph(FT_Face face, char32_t c)
{
    // Index 0 is the font's missing-glyph box, so it counts as absent. A successful load replaces
    // the contents of the face's single glyph slot; callers read the slot before loading again.
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
    if (index == 0)
        return false;
    return FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
}

} // namespace

int16_t FindFamily(const std::string& name) { return FontSystem::Get().Find(name); }

std::string FamilyName(int16_t family) { return FontSystem::Get().Name(family); }

std::string InstalledFamilyName(int16_t family) { return FontSystem::Get().InstalledName(family); }

int16_t SystemFamily() { return FontSystem::Get().Find(kSystemFamily); }

bool GetLineMetrics(int16_t family, uint16_t style, uint32_t size, LineMetrics* out)
{
    Face* face = FontSystem::Get().FaceFor(family, style);
    if (face == nullptr || out == nullptr)
        return false;
    FT_Face f = face->face;
    const int upem = f->units_per_EM;
    // FreeType gives the descender as a negative number below the baseline, hence the sign change.
    // For an em of 1000 with ascender 800, descender -200 and height 1200, the gap is 200, which
    // at size 10 becomes 2.0, or 131072. A height smaller than ascent plus descent gives no gap.
    const double ascent = f->ascender, descent = -double(f->descender);
    double gap = double(f->height) - (ascent + descent);
    if (gap < 0)
        gap = 0;
    out->ascent = ToFixed(ascent, size, upem);
    out->descent = ToFixed(descent, size, upem);
    out->leading = ToFixed(gap, size, upem);
    return true;
}

namespace {

// Works in unscaled font units, so the character size that RenderGlyph sets on the same shared
// face has no effect here.
bool MeasureGlyph(Face* face, uint32_t size, char32_t c, GlyphMetrics* out)
{
    if (!LoadGlyph(face->face, c))
        return false;
    FT_Face f = face->face;
    const int upem = f->units_per_EM;
    const FT_GlyphSlot slot = f->glyph;
    out->advance = ToFixed(double(slot->metrics.horiAdvance), size, upem);
    out->leftSideBearing = ToFixed(double(slot->metrics.horiBearingX), size, upem);
    out->boundsLeft = out->boundsRight = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
        FT_BBox box;
        // This box encloses the control points as well as the curve, so it can be wider than the
        // ink but not narrower. At size 12 with 2048 units to the em, xMin -30 scales to -0.18 and
        // gives -1, and xMax 1200 scales to 7.03 and gives 8.
        FT_Outline_Get_CBox(&slot->outline, &box);
        const double scale = double(size) / double(upem);
        out->boundsLeft = int32_t(std::floor(double(box.xMin) * scale));
        out->boundsRight = int32_t(std::ceil(double(box.xMax) * scale));
    }
    return true;
}

} // namespace

bool GetGlyphMetrics(int16_t family, uint16_t style, uint32_t size, char32_t c, GlyphMetrics* out)
{
    Face* face = FontSystem::Get().FaceFor(family, style);
    if (face == nullptr || out == nullptr)
        return false;
    // A build measures the same few characters of a font over and over, and
    // a family's face, once found, never changes: each answer, a missing glyph
    // too, is kept. The table is emptied when it grows past any real text's
    // needs rather than held without bound.
    using Key = std::tuple<int16_t, uint16_t, uint32_t, char32_t>;
    static std::map<Key, std::pair<bool, GlyphMetrics>> known;
    constexpr std::size_t kMostKept = 1u << 16;
    // The whole style is in the key, so styles that differ only in bits that choose no face get
    // separate entries with equal answers. Families without a face have already returned above and
    // are not recorded.
    const Key key{family, style, size, c};
    auto it = known.find(key);
    if (it == known.end()) {
        if (known.size() >= kMostKept)
            known.clear();
        GlyphMetrics metrics;
        const bool found = MeasureGlyph(face, size, c, &metrics);
        it = known.emplace(key, std::make_pair(found, metrics)).first;
    }
    if (!it->second.first)
        return false;
    *out = it->second.second;
    return true;
}

// Gives the advance unrounded, as a double. The fallback is tried both when the family has no face
// and when its face cannot load the character; out is written only on success.
bool GetIdealAdvance(int16_t family, uint16_t style, uint32_t size, char32_t c, double* out)
{
    if (out == nullptr)
        return false;
    Face* face = FontSystem::Get().FaceFor(family, style);
    if (face == nullptr || !LoadGlyph(face->face, c)) {
        face = FontSystem::Get().FallbackFor(family, style, c);
        if (face == nullptr || !LoadGlyph(face->face, c))
            return false;
    }
    *out = double(face->face->glyph->metrics.horiAdvance) * double(size) / double(face->face->units_per_EM);
    return true;
}

// Unlike the metrics functions, this loads the glyph hinted at the requested size, so its
// whole-pixel advance can differ from the ideal one. Once the size is accepted, out is reset, and
// later failures leave it empty.
bool RenderGlyph(int16_t family, uint16_t style, uint32_t size, char32_t c, GlyphBitmap* out)
{
    if (out == nullptr || size == 0 || size > 1000)
        return false;
    *out = GlyphBitmap{};
    Face* face = FontSystem::Get().FaceFor(family, style);
    if (face == nullptr || FT_Get_Char_Index(face->face, FT_ULong(c)) == 0) {
        face = FontSystem::Get().FallbackFor(family, style, c);
        if (face == nullptr)
            return false;
    }
    FT_Face f = face->face;
    // The size is in 1/64 points, and at 72 dots per inch a point is a pixel: size 12 is passed as
    // 768 and gives 12 pixels per em. It must be set before every load, since the face is shared
    // between sizes.
    if (FT_Set_Char_Size(f, 0, FT_F26Dot6(size) * 64, 72, 72) != 0)
        return false;
    if (FT_Load_Char(f, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return false;
    const FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The copy below takes one byte per pixel, which only the gray mode provides. An empty bitmap,
    // such as a space's, passes in any mode because nothing is copied from it.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width != 0)
        return false;
    out->width = int32_t(bitmap.width);
    out->height = int32_t(bitmap.rows);
    out->left = slot->bitmap_left;
    out->top = slot->bitmap_top;
    // Rounds 1/64 pixels to the nearest whole one: 480 (7.5) gives 512 >> 6 = 8, and 464 (7.25)
    // gives 7.
    out->advance = int32_t((slot->advance.x + 32) >> 6);
    out->coverage.resize(size_t(out->width) * size_t(out->height));
    for (int32_t y = 0; y < out->height; ++y) {
        // Rows in FreeType's buffer lie pitch bytes apart, which can be more than the width, while
        // coverage is packed without gaps. The buffer belongs to the glyph slot and lasts only
        // until the next load.
        const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        std::copy(row, row + out->width, out->coverage.begin() + ptrdiff_t(y) * out->width);
    }
    return true;
}

namespace {

// Carries the state between FreeType's outline callbacks, which are told where a segment ends but
// not where it starts: current holds that point. The contours belong to the caller. Map scales
// font units and flips y, which grows upward in the font.
struct Decomposer {
    std::vector<OutlineContour>* contours;
    double scale;
    OutlinePoint current;

    OutlinePoint Map(const FT_Vector* v) const { return {double(v->x) * scale, -double(v->y) * scale}; }
    void Add(bool curve, OutlinePoint control, OutlinePoint end)
    {
        if (contours->empty())
            contours->emplace_back();
        contours->back().push_back(OutlineSegment{curve, current, control, end});
        current = end;
    }
};

// Splits a cubic until one quadratic, with its control where the cubic's
// two controls point, stays within a tenth of a unit of it.
void SplitCubic(
    OutlinePoint p0, OutlinePoint c1, OutlinePoint c2, OutlinePoint p3, int depth, std::vector<OutlineSegment>* out)
{
    // The length of this third difference, times the square root of 3 over 36, bounds the distance
    // between the cubic and its quadratic. Halving a cubic divides it by 8. For (0,0), (0,55),
    // (45,100), (100,100) it is (-35,-35), an error of about 2.38; one split leaves 0.30 and a
    // second 0.04, so four quadratics result.
    const double ex = p3.x - 3 * c2.x + 3 * c1.x - p0.x;
    const double ey = p3.y - 3 * c2.y + 3 * c1.y - p0.y;
    const double error = std::sqrt(ex * ex + ey * ey) * std::sqrt(3.0) / 36.0;
    // The depth limit holds one cubic to at most 256 pieces, whatever its size.
    if (error <= 0.1 || depth >= 8) {
        // Where the cubic is really a raised quadratic, this recovers its control exactly: for the
        // coordinates 0, 4, 6, 6 it gives (3 * 10 - 6) / 4 = 6.
        OutlinePoint q{(3 * (c1.x + c2.x) - p0.x - p3.x) / 4, (3 * (c1.y + c2.y) - p0.y - p3.y) / 4};
        out->push_back(OutlineSegment{true, p0, q, p3});
        return;
    }
    auto mid = [](OutlinePoint a, OutlinePoint b) { return OutlinePoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    // Repeated midpoints cut the cubic at its middle, m. Both halves use that same point, and the
    // first half is appended before the second, so the segments stay joined and in drawing order.
    OutlinePoint a = mid(p0, c1), b = mid(c1, c2), c = mid(c2, p3);
    OutlinePoint d = mid(a, b), e = mid(b, c), m = mid(d, e);
    SplitCubic(p0, a, d, m, depth + 1, out);
    SplitCubic(m, e, c, p3, depth + 1, out);
}

// The four callbacks return 0 to let the decomposition go on; another value would stop it and make
// GetGlyphOutline fail.
int MoveTo(const FT_Vector* to, void* user)
{
    auto* d = static_cast<Decomposer*>(user);
    d->contours->emplace_back();
    d->current = d->Map(to);
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    auto* d = static_cast<Decomposer*>(user);
    d->Add(false, OutlinePoint{}, d->Map(to));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* d = static_cast<Decomposer*>(user);
    d->Add(true, d->Map(control), d->Map(to));
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* d = static_cast<Decomposer*>(user);
    if (d->contours->empty())
        d->contours->emplace_back();
    // The pointer to the last contour stays good during the split, since only that contour grows
    // and the list holding it is left alone.
    SplitCubic(d->current, d->Map(c1), d->Map(c2), d->Map(to), 0, &d->contours->back());
    d->current = d->Map(to);
    return 0;
}

} // namespace

void CubicToQuadratics(
    OutlinePoint p0, OutlinePoint c1, OutlinePoint c2, OutlinePoint p3, std::vector<OutlineSegment>* out)
{
    if (out != nullptr)
        SplitCubic(p0, c1, c2, p3, 0, out);
}

// Uses the family's face or a fallback, adjusts the outline in the glyph slot for missing styles,
// then converts it to contours. The contours are emptied first, and again if decomposing fails;
// idealAdvance may already have been written by then.
bool GetGlyphOutline(int16_t family, uint16_t style, uint32_t size, char32_t c, std::vector<OutlineContour>* contours,
    double* idealAdvance)
{
    if (contours == nullptr)
        return false;
    contours->clear();
    Face* face = FontSystem::Get().FaceFor(family, style);
    if (face == nullptr || FT_Get_Char_Index(face->face, FT_ULong(c)) == 0) {
        face = FontSystem::Get().FallbackFor(family, style, c);
        if (face == nullptr)
            return false;
    }
    if (!LoadGlyph(face->face, c))
        return false;
    const FT_GlyphSlot slot = face->face->glyph;
    const double scale = double(size) / double(face->face->units_per_EM);
    double advance = double(slot->metrics.horiAdvance);
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        if (idealAdvance != nullptr)
            *idealAdvance = advance * scale;
        return slot->outline.n_points == 0;
    }
    // A family without a bold or italic face is drawn emboldened or slanted,
    // as the style asks.
    if ((style & 0x01) != 0 && (face->face->style_flags & FT_STYLE_FLAG_BOLD) == 0) {
        const FT_Pos strength = face->face->units_per_EM / 24;
        if (FT_Outline_EmboldenXY(&slot->outline, strength, 0) == 0)
            advance += double(strength);
    }
    if ((style & 0x02) != 0 && (face->face->style_flags & FT_STYLE_FLAG_ITALIC) == 0) {
        // The second entry is 13930/65536, about 0.213: a point 1000 units above the baseline
        // moves 213 to the right, points on the baseline stay, and the advance is unchanged. The
        // edit lasts only until the glyph is loaded again.
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000}; // about 12 degrees
        FT_Outline_Transform(&slot->outline, &shear);
    }
    if (idealAdvance != nullptr)
        *idealAdvance = advance * scale;
    // Zeroed, so shift and delta are 0 and the callbacks receive the coordinates in plain font
    // units, as the scale expects.
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    Decomposer decomposer{contours, scale, {}};
    if (FT_Outline_Decompose(&slot->outline, &funcs, &decomposer) != 0) {
        contours->clear();
        return false;
    }
    // Contours that hold no segment (a lone point) carry no area.
    contours->erase(
        std::remove_if(contours->begin(), contours->end(), [](const OutlineContour& k) { return k.empty(); }),
        contours->end());
    return true;
}

// Reports the family's own matched face, without any character fallback. Either output may be null
// when it is not wanted.
bool GetFaceFile(int16_t family, uint16_t style, std::string* path, int* faceIndex)
{
    Face* face = FontSystem::Get().FaceFor(family, style);
    if (face == nullptr)
        return false;
    if (path != nullptr)
        *path = face->file;
    if (faceIndex != nullptr)
        *faceIndex = face->index;
    return true;
}

} // namespace platform_fonts
