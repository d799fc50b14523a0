#pragma once
// The base class of every text effect. An effect holds its parameters and its
// exit effect, splits an item's text into units, orders them, and builds the
// item as one SWF sprite (or one FLA symbol) from letter clips, glyphs, tweens,
// the exit pass and the loop actions. Subclasses override the virtual slots
// and call the shared helpers declared here; the shared mechanisms (parameter
// table, clip tracks, keyframe table, action lists with labels) live beside
// this file.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/fx_panel.h"
#include "animation/fx_stage.h"
#include "animation/tween_record.h"
#include "core/path.h"
#include "fla/fla_value_records.h"
#include "platform/toolbox/toolbox.h"
#include "swf/swf_values.h"

class Control;
class DefineSpriteTag;
class FlaDocument;
class FlaKeyframe;
class FlaLayer;
class FlaSymbol;
class FlaTimeline;
class Font;
class SwfFileWriter;
class Window;
class XmlAttributes;
class XmlElement;
class XmlWriter;
class text_item;
struct FxParamTable;

// One character of an item's text (line breaks make none). The letters of one
// word, line or paragraph share a delay and so start together.
struct TextUnit {
    std::uint32_t delay = 0; // frames, in the natural order
    std::uint32_t start = 0; // frames, after the display order (and, in the exit pass, the hold)
    std::int32_t x = 0; // twips, centre of the letter's cell, from the item's origin
    std::int32_t y = 0; // twips, middle of the letter's line
    FlaLayer* layer = nullptr; // set by the FLA placement
    std::uint16_t depth = 0; // set by the SWF placement
    std::uint32_t character = 0;
    std::uint32_t line = 0; // index of the unit's line among all lines, empty ones included
};
using TextUnitList = std::vector<std::unique_ptr<TextUnit>>;

// What a placement recorded for a unit, for the exit effect and the loop
// actions. The two words are the effect's own; exit effects read them as two
// angles in whole degrees.
struct PlacedUnit {
    std::uint32_t character = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    double scale_x = 1.0;
    double scale_y = 1.0;
    std::int32_t angle0 = 0;
    std::int32_t angle1 = 0;

    void Set(std::uint32_t c, std::int32_t px, std::int32_t py, double sx, double sy, std::int32_t a0, std::int32_t a1)
    {
        character = c;
        x = px;
        y = py;
        scale_x = sx;
        scale_y = sy;
        angle0 = a0;
        angle1 = a1;
    }
};

// What a unit's placement adds for an effect whose clip reads values of
// the item: whole-number variables of the unit's instance, set after its
// letter in the same frame action (SWF) or script (FLA), and an x of the
// instance's own where the clip itself moves it sideways. The recorded
// unit keeps its real x either way. A clip that comes to rest in another
// state than the upright letter at its size records that state (scales,
// angles in whole degrees), so the exit effect starts from what is shown.
struct FxUnitExtras {
    struct Variable {
        std::wstring name;
        std::int32_t value = 0;
    };
    std::vector<Variable> variables;
    std::optional<std::int32_t> x;
    double scale_x = 1.0;
    double scale_y = 1.0;
    std::int32_t angle0 = 0;
    std::int32_t angle1 = 0;
};

// An amount an item's build takes that grows with its text: so much for
// the item, and so much more for each of its letters and for each run of
// letters on one line (text_fx::UnitCount and UnitRuns).
struct FxCount {
    std::int64_t fixed = 0;
    std::int64_t per_letter = 0;
    std::int64_t per_run = 0;

    std::int64_t At(std::uint64_t letters, std::uint64_t runs) const
    {
        return fixed + per_letter * static_cast<std::int64_t>(letters) + per_run * static_cast<std::int64_t>(runs);
    }
};

// What an item's SWF build takes: character ids of its own, and from its
// document's font registry the style's letter clip and a glyph sprite of
// each of its letters, which a movie makes once for each size and
// character. counted is false when the count failed where the build
// would.
struct FxSwfNeeds {
    bool counted = false;
    FxCount ids;
    bool letter_clip = false;
    bool glyphs = false;
};

// What an item's FLA build adds to the document's library: symbols and
// pictures. Its letters' symbols are the document's own, made before.
struct FxFlaNeeds {
    bool counted = false;
    FxCount symbols;
    FxCount bitmaps;
};

// What a build reads of its item. Filled from the text_item at each build
// entry (text_fx::FactsOf); tests fill it directly.
struct FxItemFacts {
    std::wstring text;
    const Font* font = nullptr; // size in points and the advance of each character
    std::int32_t leading = 0; // pixels
    std::int32_t tracking = 0; // pixels
    std::uint32_t halign = 0; // 0 left, 1 center, 2 right
    std::uint32_t valign = 0; // 0 top, 1 center, 2 bottom
    std::uint32_t duration = 0; // ms the text stays after its entry
    std::uint32_t loop = 0; // 0 none, 1 times, 2 forever
    std::uint32_t loop_count = 1;
    std::uint32_t index = 0; // the item's position in the project
    std::uint32_t colour = 0; // of the item's text, 0x00BBGGRR
    // The font registry of the item's document for the item's style: the
    // glyph sprite of a character (SWF) and its glyph symbol id (FLA).
    std::function<std::uint16_t(std::uint32_t character, SwfFileWriter* writer, std::uint16_t* id_counter)>
        char_shape_id;
    std::function<std::uint16_t(std::uint32_t character)> glyph_index;
    // The style's letter clip (SWF; written on first use) and its dummy-letter
    // symbol (FLA), for effects that show their units through letter clips.
    std::function<std::uint16_t(SwfFileWriter* writer, std::uint16_t* id_counter)> letter_clip_id;
    std::function<std::uint16_t()> letter_symbol_id;
};

class text_fx {
public:
    enum Apply : std::uint32_t { kLetter = 0, kWord = 1, kLine = 2, kParagraph = 3, kAll = 4 };
    enum Display : std::uint32_t {
        kLeftToRight = 0,
        kRightToLeft = 1,
        kMiddleIn = 2,
        kMiddleOut = 3,
        kMiddleInLR = 4,
        kMiddleInRL = 5,
        kMiddleOutLR = 6,
        kMiddleOutRL = 7,
        kRandom = 8,
    };
    enum Loop : std::uint32_t { kLoopNone = 0, kLoopTimes = 1, kLoopForever = 2 };
    // fx_flags: the entry effect animates the whole text; its exit effect
    // hides its apply and display rows and applies to all.
    static constexpr std::uint32_t kWholeText = 2;
    // Control ids of the base rows (plus control_base for the first seven).
    static constexpr std::uint32_t kApplyLabelId = 5900;
    static constexpr std::uint32_t kApplyPopupId = 5901;
    static constexpr std::uint32_t kDelayLabelId = 5902;
    static constexpr std::uint32_t kSecondsLabelId = 5903;
    static constexpr std::uint32_t kDelayFieldId = 5904;
    static constexpr std::uint32_t kDisplayLabelId = 5905;
    static constexpr std::uint32_t kDisplayPopupId = 5906;
    static constexpr std::uint32_t kOutGroupId = 5907;
    static constexpr std::uint32_t kOutLabelId = 5908;
    static constexpr std::uint32_t kOutPopupId = 5909;

    text_fx();
    text_fx(const text_fx&) = delete;
    text_fx& operator=(const text_fx&) = delete;
    virtual ~text_fx();

    // ---- virtual slots, in their fixed order

    // A new object of the effect's own class with this one's values.
    virtual text_fx* Clone() const;
    virtual bool OnCommand(std::uint32_t command, toolbox::Event* event);
    virtual bool OnPanelNotify(std::uint32_t word0, std::uint32_t word1);
    virtual bool DefineSwfSymbols(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter);
    virtual bool DefineFlaSymbols(text_item* item, FlaDocument* document);
    virtual std::uint32_t UnitFrames() const;
    virtual std::uint32_t UnitMs() const;
    virtual std::uint32_t DelayFrames() const;
    virtual std::uint32_t DelayMs() const;
    virtual std::uint32_t StepFrames() const;
    virtual std::uint32_t StepMs() const;
    virtual std::uint32_t TextFrames(const std::wstring& text, bool include_exit) const;
    virtual std::uint32_t TextMs(const std::wstring& text, bool include_exit) const;
    virtual void ParamsToControls();
    virtual bool ControlsToParams();
    virtual void PlaceOutUnitSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter);
    virtual void PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed);
    virtual void CopyParams(const text_fx* source);
    virtual void SetDefaults();
    virtual std::uint16_t BuildSwf(
        text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter, std::uint16_t* movie_depth_counter);
    virtual std::uint16_t BuildFla(text_item* item, FlaDocument* document);
    virtual FlaLayer* PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, FlaTimeline* timeline);
    virtual void BeginUnitsSwf(text_item* item, TextUnitList& units, DefineSpriteTag* item_sprite);
    virtual void BeginUnitsFla(text_item* item, TextUnitList& units, FlaTimeline* timeline);
    virtual void EndUnitsFla(text_item* item, TextUnitList& units, FlaTimeline* timeline);
    virtual void BeginLineFla(text_item* item, TextUnit* unit, std::uint32_t line, FlaTimeline* timeline);
    virtual std::uint16_t PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, SwfFileWriter* writer);
    virtual bool CreateControls(Window* window, Control* pane, const toolbox::Rect& origin);
    virtual bool DestroyControls();
    virtual bool ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes);
    virtual bool WriteXmlAttributes(XmlWriter& writer);
    // The effect's own parameters, one row each (fx_params.h); none in the base.
    virtual const FxParamTable* Params() const;

    // ---- lifecycle (text_fx.cpp)

    // apply letter, display left to right, apply delay 500 ms, then the
    // class's own SetDefaults.
    void InitDefaults();
    void SetName(const std::wstring& text, bool also_alias);
    void SetAlias(const std::wstring& text) { alias = text; }
    void SetPresetPath(const Path& path) { preset_path = path; }
    const std::wstring& ExtraChars() const { return extra_chars; }
    bool FadesOut() const;
    // Copies the shared values, a clone of source's exit effect (when it has
    // one) and, through CopyParams, the class's own parameters.
    void CopyFrom(const text_fx* source);
    void ClearPlacedUnits();
    // Replaces the exit effect (deleting the previous one); null leaves none.
    void SetOutFx(text_fx* effect);
    PlacedUnit* FindSwfUnit(std::uint16_t depth) const;
    PlacedUnit* FindFlaUnit(FlaLayer* layer) const;

    // ---- timing and units (text_fx_timing.cpp)

    // frame rate × ms / 1000 + 0.5, truncated, with the rate of the build
    // under way, else that of the stage an item is counted against; 0
    // without a rate and for a negative time.
    std::uint32_t MsToFrames(std::int64_t ms) const;
    static std::uint32_t MsToFramesAt(double rate, std::int64_t ms);
    // The rate MsToFrames uses; 0 when none is known.
    double FrameRate() const;
    // The milliseconds that cover a number of frames at that rate (rounded
    // up), for an effect whose time is counted in frames; at 12 frames a
    // second, a new document's rate, when no rate is known.
    std::uint32_t FramesToMs(std::uint64_t frames) const;
    // The item's entry (with its exit when asked) and hold, counted against
    // a stage outside any build: in frames as the item's sprite will last,
    // or in milliseconds. The effect and its exit read the item's facts and
    // the stage while they count and are left as they were.
    std::uint32_t ItemFrames(const FxItemFacts& facts, const FxStage& stage, bool include_exit);
    std::uint32_t ItemMs(const FxItemFacts& facts, const FxStage& stage, bool include_exit);
    // Groups of the text by an apply mode (letters, words, lines, paragraphs, all).
    static std::uint32_t CountGroups(const std::wstring& text, std::uint32_t apply_mode);
    static bool IsLineBreak(std::uint32_t c) { return c == 13 || c == 10; }
    static bool IsWhitespace(std::uint32_t c);
    bool SplitUnits(text_item* item, TextUnitList& units);
    bool SplitUnits(const FxItemFacts& facts, TextUnitList& units);
    // The letters SplitUnits makes units of, and the runs of them it puts
    // on one height: a new run wherever a unit's y differs from the one
    // before, so lines without letters make none, and lines that a leading
    // taking back the font size puts on one height make one.
    static std::uint64_t UnitCount(const std::wstring& text);
    static std::uint64_t UnitRuns(const FxItemFacts& facts);
    void MeasureLines(const FxItemFacts& facts, std::int32_t* x_offset, std::int32_t* y_offset,
        std::vector<std::int32_t>& widths) const;
    bool OrderUnits(TextUnitList& units) const;
    static void FreeUnits(TextUnitList& units) { units.clear(); }
    // Next unit delay after character c, by an apply mode (break_run carries
    // the run of line breaks for paragraphs).
    static std::uint32_t AdvanceDelay(
        std::uint32_t delay, std::uint32_t c, std::uint32_t apply_mode, std::uint32_t step, std::uint32_t* break_run);
    // The exit pass's delays: each unit's delay by this exit effect's apply
    // mode and delay, walking the item's text, counted from base_frame.
    void SetExitDelays(TextUnitList& units, std::uint32_t base_frame) const;

    // ---- SWF build (text_fx_swf.cpp)

    // The item sprite's id, or 0 when the build failed (build_error says why).
    std::uint16_t BuildItemSwf(
        text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter, std::uint16_t* movie_depth_counter);
    std::uint16_t BuildItemSwf(const FxItemFacts& facts, text_item* item, SwfFileWriter* writer,
        std::uint16_t* id_counter, std::uint16_t* movie_depth_counter);
    std::uint16_t PlaceLetterSwf(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, SwfFileWriter* writer, bool clip_is_letter, const FxUnitExtras& extras = {});
    void PlaceOutLetterSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed);
    void BuildOutFxSwf(text_item* item, TextUnitList& units, SwfFileWriter* writer, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter);
    void OutFxPassSwf(text_item* item, TextUnitList& units,
        const std::map<std::uint16_t, std::unique_ptr<PlacedUnit>>& entry_units, std::uint32_t base_frame,
        SwfFileWriter* writer, std::uint16_t* id_counter, std::uint16_t* movie_depth_counter);
    void AddLoopActionsSwf(text_item* item, DefineSpriteTag* item_sprite);
    // n move placements at depth, frames *counter .. *counter + n − 1.
    static void TweenFrames(DefineSpriteTag* target, const TweenRecord& record, std::uint16_t depth,
        std::uint32_t* frame_counter, std::int32_t n, std::int32_t easing);
    static std::unique_ptr<SwfMatrix> MakeSwfMatrix(
        std::int32_t tx, std::int32_t ty, double sx, double sy, double angle0, double angle1);
    // One sprite per line of units, each glyph at its place within the
    // line (the line's origin on its horizontal centre) and glyph_dy below
    // its line's y.
    void BuildLineSpritesSwf(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter, TextUnitList& units,
        std::vector<std::uint16_t>& sprite_ids, std::int32_t glyph_dy);

    // ---- counts before a build (text_fx_count.cpp)

    // What building the item would take, worked out without building it:
    // its definitions are made as the build makes them, each table of
    // frames left out, into a writer or document that keeps nothing; what
    // each letter and line adds is made once. The registry's characters
    // are not taken here, only noted.
    FxSwfNeeds CountItemSwf(const FxItemFacts& facts, text_item* item, SwfFileWriter* writer);
    FxFlaNeeds CountItemFla(const FxItemFacts& facts, text_item* item, FlaDocument* document);
    // While set, the effect's symbol lists make each character and symbol
    // but build none of their tables.
    bool counting_only = false;

    // ---- FLA build (text_fx_fla.cpp)

    std::uint16_t BuildItemFla(text_item* item, FlaDocument* document);
    std::uint16_t BuildItemFla(const FxItemFacts& facts, text_item* item, FlaDocument* document);
    FlaLayer* PlaceLetterFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, FlaTimeline* timeline, bool symbol_is_letter, const FxUnitExtras& extras = {});
    void PlaceOutLetterFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed);
    // An exit's first step on a unit's layer: the entry's last keyframe (or
    // an empty one) covers the frames up to the exit, which starts at the
    // unit's start; an exit that starts at once takes the entry's last
    // frame. False (and the build failed) when the span passes 16 bits.
    bool HoldUnitLayerFla(const TextUnit& unit);
    // Appends `path.variable = "c";` (or `variable = "c";`), c escaped as an
    // ActionScript string.
    static void AddFlaVariableScript(
        FlaKeyframe* keyframe, const wchar_t* path, const std::wstring& variable, std::uint32_t c);
    void AddLoopScriptFla(text_item* item, FlaTimeline* timeline);
    void BuildOutFxFla(text_item* item, TextUnitList& units);
    void OutFxPassFla(text_item* item, TextUnitList& units,
        const std::map<FlaLayer*, std::unique_ptr<PlacedUnit>>& entry_units, FlaDocument* document);
    static std::unique_ptr<FlaMatrix> MakeFlaMatrix(
        std::int32_t tx, std::int32_t ty, double sx, double sy, double angle0, double angle1);
    void BuildLineSymbolsFla(
        text_item* item, FlaDocument* document, TextUnitList& units, std::vector<std::uint16_t>& symbol_ids);

    // ---- the item's measures in the build under way (text_fx_item.cpp)

    // The point size of the item's style, and one em in twips (20 × size).
    double PointSize() const;
    std::int32_t Em() const;
    // The stage size in twips (of the build under way, else of the stage
    // an item is counted against).
    std::int32_t StageWidth() const;
    std::int32_t StageHeight() const;
    // The width of the letter "W" in the item's font, in points, from its
    // outline bounds: the measure of a letter's width that cursors and bars
    // are drawn to. -1 when the outline cannot be measured (or no font).
    std::int32_t WidthOfW() const;
    // The same, never negative: where the outline cannot be measured, the
    // letter's advance, else the font size (0 without a font).
    std::int32_t WidthOfWOrAdvance() const;

    // ---- build limits (text_fx_swf.cpp)

    // Counter + 1 as a new character id; false (and the build failed) when
    // the counter is already at 65535.
    bool NextId(std::uint16_t* id_counter, std::uint16_t* id);
    // A new one-frame clip showing the character at depth 1, as written;
    // its id, or 0 (and the build failed) when no id is left.
    std::uint16_t DefineOneFrameClipSwf(std::uint16_t shown, SwfFileWriter* writer, std::uint16_t* id_counter);
    // ++depth_counter; 0 (and the build failed) past 65535.
    std::uint16_t NextDepth();
    // Marks the build failed; the first message is kept.
    void FailBuild(const std::wstring& message);
    bool BuildFailed() const;

    // ---- the item behind a build (text_fx_item.cpp)

    // The facts of an item; false for a null item.
    static bool FactsOf(const text_item* item, FxItemFacts& facts);

    // ---- properties panel (text_fx_panel.cpp)

    // The panel of a shown effect, made when missing.
    FxPanel& MakePanel();
    void ShowControls(Window* window, Control* pane, const toolbox::Rect& origin);
    // DestroyControls, then the panel goes.
    bool RemoveControls();
    // A clone holding what reading the shown panel back would store, the
    // exit effect's rows included, while the effect itself keeps its
    // values: the clone reads the controls through the panels it borrows
    // for the time. A plain clone for an effect that is not shown.
    text_fx* CloneAsShown();
    void CreateApplyControls(Window* window, Control* pane, std::int16_t& x, std::int16_t& y, bool with_delay_field);
    void CreateDisplayControls(Window* window, Control* pane, std::int16_t& x, std::int16_t& y);
    void CreateOutFxControls(Window* window, Control* pane, std::int16_t& x, std::int16_t& y);
    void ShowApplyParams();
    void ShowDisplayParam();
    void ShowOutFxParams();
    void ReadApplyParams();
    void ReadDisplayParam();
    void ReadOutFxParams();
    bool DestroyApplyControls();
    bool DestroyDisplayControls();
    bool DestroyOutFxControls();
    bool OnOutFxCommand(std::uint32_t command);
    void InstallOutFx();
    // Shows the exit effect's rows inside the exit group, with this
    // effect's flags.
    void ShowOutFxControls();

    // ---- XML element (text_fx_xml.cpp)

    bool WriteXml(XmlWriter& writer);
    bool ReadXml(const XmlElement& element);
    void WriteApplyAttributes(XmlWriter& writer);
    void WriteDisplayAttribute(XmlWriter& writer);
    void ReadApplyAttributes(const XmlElement& element, const XmlAttributes& attributes);
    void ReadDisplayAttribute(const XmlElement& element, const XmlAttributes& attributes);

    // ---- data, in declaration order

    std::map<FlaLayer*, std::unique_ptr<PlacedUnit>> fla_units;
    std::map<std::uint16_t, std::unique_ptr<PlacedUnit>> swf_units;
    std::uint8_t with_delay_row = 1;
    std::unique_ptr<text_fx> out_fx;
    // The target of the build under way, null outside a build.
    FlaDocument* fla_document = nullptr;
    SwfFileWriter* swf_writer = nullptr;
    // The item sprite being filled (the entry effect's; an exit effect is
    // lent it for its pass).
    DefineSpriteTag* sprite = nullptr;
    std::uint16_t depth_counter = 0;
    std::uint32_t apply = kLetter;
    std::uint32_t display = kLeftToRight;
    std::uint32_t apply_delay = 500;
    std::uint32_t fx_flags = 0;
    std::uint32_t in_frames = 0;
    std::uint32_t out_frames = 0;
    toolbox::Rect unit_bounds;
    std::wstring name = L"None";
    std::wstring alias;
    std::wstring extra_chars;
    Path preset_path;
    // The property panel's controls while a panel shows the effect, null
    // otherwise: ShowControls (or the first row made) makes it and
    // RemoveControls drops it. Copies and clones never share it.
    std::unique_ptr<FxPanel> panel;
    std::vector<std::int32_t> line_widths;
    std::uint32_t control_base = 0;
    std::uint16_t letter_clip_id = 0;
    std::uint16_t effect_clip_id = 0;
    std::uint8_t uses_letter_clip = 0;
    std::uint16_t version_major = 1;
    std::uint16_t version_minor = 0;
    std::uint8_t fades_out = 0;
    // An exit effect that takes the units off the stage (every exit but
    // "[None]"); what an entry adds besides its units goes with them.
    std::uint8_t takes_text_away = 0;
    // An entry effect that carries no exit effect and whose panel offers
    // none: an exit a file nests in its element is not read, and a copy
    // takes none.
    std::uint8_t takes_no_exit = 0;
    std::uint8_t is_preset = 0;
    std::uint32_t current_char = 0;
    text_item* current_item = nullptr;
    // The item of the build under way, as the build entry read it.
    FxItemFacts build_item;
    // The stage an item's time is counted against while ItemFrames or
    // ItemMs counts, and after a build the stage it was built for; a build
    // reads its writer or document while it runs.
    FxStage item_stage;
    // Letter copies the effect clip shows from its first frame, besides
    // "ltr"; the letter placements give them the unit's character too,
    // after "ltr", or in this list's order when it names "ltr" itself.
    std::vector<std::wstring> letter_copies;
    // Depths the entry placed in the item sprite besides its units (a
    // background behind them): an exit that takes the text away takes them
    // in the item's last frame, with its last unit.
    std::vector<std::uint16_t> item_extras;
    // Why the last build failed; empty when it did not.
    std::wstring build_error;
    // The bytes of the item sprite's tag as the last SWF build wrote it, 0
    // when it wrote none: what an equal item will add to a movie at least.
    std::uint32_t item_sprite_bytes = 0;

protected:
    // What the build's units and the exit pass add to a count that holds
    // the item's own definitions: a unit's glyph and the exit's, for each
    // letter. The count of an effect that builds its units otherwise says
    // its own.
    virtual void CountUnitsSwf(text_item* item, SwfFileWriter* writer, FxSwfNeeds& needs);
    virtual void CountUnitsFla(text_item* item, FlaDocument* document, FxFlaNeeds& needs);
    // The exit effect's definitions, into fixed, and what it defines for
    // each unit the entry placed, into per_unit.
    void CountOutFxSwf(text_item* item, SwfFileWriter* writer, std::int64_t& fixed, std::int64_t& per_unit);
    void CountOutFxFla(text_item* item, FlaDocument* document, FxFlaNeeds& needs, bool per_run);

    // Starts the item sprite of an SWF build: a new sprite, held by the
    // effect as its current sprite until FinishItemSprite, with the next id
    // and the depth counter back at 0. Null, with the build failed, when
    // the ids have run out.
    DefineSpriteTag* BeginItemSprite(std::uint16_t* id_counter);
    // Starts the item symbol of an FLA build: a new library symbol named
    // "FX_<the item's index>".
    FlaSymbol* BeginItemSymbol(FlaDocument* document);
    // Hands the finished item sprite to the writer (or drops it when the
    // build failed); its id, 0 on failure.
    std::uint16_t FinishItemSprite(SwfFileWriter* writer);

private:
    // Holds an effect and its exit to a build's target while the build
    // runs. When it ends, however it ends, both keep the stage they were
    // built for (rate and size) as values and let go of the writer and the
    // document, which are the caller's and may be gone right after.
    class BuildTarget {
    public:
        explicit BuildTarget(text_fx& fx)
            : fx_(fx)
        {
        }
        ~BuildTarget();
        BuildTarget(const BuildTarget&) = delete;
        BuildTarget& operator=(const BuildTarget&) = delete;

    private:
        text_fx& fx_;
    };

    // What both build entries set up before anything is written: the target
    // (a writer or a document, the other one cleared), the item's facts, a
    // clean error, the entry and exit frame counts, and the exit effect
    // pointed at the same target; the placements of a previous build go.
    // The target is held until the returned guard goes.
    [[nodiscard]] BuildTarget BeginItemBuild(const FxItemFacts& facts, SwfFileWriter* writer, FlaDocument* document);

    std::unique_ptr<DefineSpriteTag> owned_sprite_;
};
