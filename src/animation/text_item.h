#pragma once
// One animated text of a project: the text with its style, place and
// alignment, rotation or skew and scale, its place on the project's timeline
// (a start time or right after the previous item, and how long it stays), its
// loop mode, and the entry effect that animates it. Saved as "text_item".
#include <cstdint>
#include <memory>
#include <string>

#include "animation/fx_stage.h"
#include "animation/text_style.h"

class Font;
class FontRegistry;
class XmlElement;
class XmlWriter;
class text_data;
class text_fx;

enum : std::uint32_t { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };
enum : std::uint32_t { kAlignTop = 0, kAlignMiddle = 1, kAlignBottom = 2 };
enum : std::uint32_t { kRotateNormal = 0, kRotateSkew = 1 };
enum : std::uint32_t { kItemLoopNone = 0, kItemLoopTimes = 1, kItemLoopForever = 2 };

class text_item {
public:
    text_item();
    ~text_item();
    text_item(const text_item&) = delete;
    text_item& operator=(const text_item&) = delete;

    // The values of a new item; the effect becomes a new "[None]".
    void Reset();
    // A copy of every value, the effect cloned, in no document's list: for
    // working out what a change would make of the item without changing
    // it. It keeps the item's document, whose stage and rate it is timed by.
    std::unique_ptr<text_item> Copy() const;

    static constexpr std::int32_t MinAlpha() { return 0; }
    static constexpr std::int32_t MaxAlpha() { return 255; }
    static constexpr std::int32_t MinX() { return -5000; }
    static constexpr std::int32_t MaxX() { return 5000; }
    static constexpr std::int32_t MinY() { return -5000; }
    static constexpr std::int32_t MaxY() { return 5000; }
    static constexpr std::int32_t MinLeading() { return -5000; }
    static constexpr std::int32_t MaxLeading() { return 5000; }
    static constexpr std::int32_t MinTracking() { return -5000; }
    static constexpr std::int32_t MaxTracking() { return 5000; }
    static constexpr double MinStartTime() { return 0.0; }
    static constexpr double MaxStartTime() { return 2000000.0; }
    static constexpr double MinDuration() { return 0.0; }
    static constexpr double MaxDuration() { return 2000000.0; }
    // The most repeats a movie can ever hold, however short the text: each
    // pass lasts the text's frames and one more, a frame at the least, and
    // the last must end where a text can end (build_refusals.h).
    static constexpr std::uint32_t MaxLoopCount() { return 65532; }
    static constexpr std::int32_t MinFontSize() { return Font::kMinSize; }
    static constexpr std::int32_t MaxFontSize() { return Font::kMaxSize; }

    // Range-checked setters: false, field unchanged, outside the range.
    bool SetAlpha(std::int64_t value);
    bool SetX(std::int64_t value);
    bool SetY(std::int64_t value);
    bool SetLeading(std::int64_t value);
    bool SetTracking(std::int64_t value);
    bool SetStartTime(std::int64_t ms);
    bool SetDuration(std::int64_t ms);
    bool SetFontSize(std::int64_t points);

    void SetText(const std::wstring& value) { text = value; }
    void SetColor(std::uint32_t colour) { style.colour = colour; }
    void SetHAlign(std::uint32_t value) { halign = value; }
    void SetVAlign(std::uint32_t value) { valign = value; }
    void SetAlignToDoc(bool value) { align_to_doc = value; }
    void SetStartAfterPrevious(bool value) { start_after_previous = value; }
    void SetLoop(std::uint32_t value) { loop = value; }
    void SetLoopCount(std::uint32_t value) { loop_count = value; }
    void SetSkew0(double degrees) { skew0 = degrees; }
    void SetSkew1(double degrees) { skew1 = degrees; }
    void SetSkew(double degrees0, double degrees1)
    {
        skew0 = degrees0;
        skew1 = degrees1;
    }
    void SetRotateType(std::uint32_t value) { rotate_type = value; }
    bool SetScaleX(double percent)
    {
        scale_x = percent;
        return true;
    }
    bool SetScaleY(double percent)
    {
        scale_y = percent;
        return true;
    }
    // Copies the font into the style; a size outside 1..1000 points is
    // brought into that range.
    void SetFont(const Font& font);

    // Takes the effect over, deleting the previous one; null is ignored.
    void SetFx(text_fx* effect);
    text_fx* Fx() const { return effect.get(); }

    // The font new items get (the application sets it from its preferences).
    static void SetDefaultFont(const Font& font);
    static const Font& DefaultFont();

    // The registry of the owning document's build under way; null without a
    // document.
    ::FontRegistry* FontRegistry() const;

    // Moves an item anchored to the stage to its anchor: 0, the middle or the
    // far edge of the stage by its alignment.
    void AlignToDocument(const text_data& document);

    // Frames of the entry animation (with the exit when asked) plus the time
    // the text stays, as the item's sprite lasts in a movie of the
    // document's stage and rate, or of the stage given (an export whose
    // rate differs). 0 without effect.
    std::uint32_t Frames(bool includeExit) const;
    std::uint32_t Frames(bool includeExit, const FxStage& stage) const;
    // The same in milliseconds (saturating), at the document's stage and
    // rate; 0 without effect.
    std::uint32_t Ms(bool includeExit) const;
    // The document's stage and rate; none without a document.
    FxStage Stage() const;
    bool FadesOut() const;

    // The two matrix angles of the item's placement: a plain rotation turns
    // both axes by skew0, a skew turns each by its own angle, and anything
    // else leaves the text upright.
    struct PlacementAngles {
        double angle0 = 0.0;
        double angle1 = 0.0;
    };
    PlacementAngles Angles() const;

    std::wstring FormatStartTime() const;

    bool WriteXml(XmlWriter& writer) const;
    bool ReadXml(const XmlElement& element);

    std::wstring text;
    std::int32_t x = 0;
    std::int32_t y = 0;
    TextStyle style;
    std::int32_t leading = 0;
    std::int32_t tracking = 0;
    std::uint32_t alpha = 255;
    std::uint32_t halign = kAlignLeft;
    std::uint32_t valign = kAlignTop;
    bool align_to_doc = true;
    bool start_after_previous = false;
    std::uint32_t start_time = 0;
    std::uint32_t duration = 0;
    std::uint32_t rotate_type = kRotateNormal;
    double skew0 = 0.0;
    double skew1 = 0.0;
    double scale_x = 100.0;
    double scale_y = 100.0;
    std::uint32_t loop = kItemLoopNone;
    std::uint32_t loop_count = 1;
    std::unique_ptr<text_fx> effect;
    text_data* document = nullptr;
    std::uint32_t index = 0;
};

// "mm:ss.hh" (minutes, seconds, hundredths) of a time in milliseconds.
std::wstring FormatTime(std::uint32_t ms);
