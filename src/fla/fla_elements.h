// What a keyframe places on the stage (symbol instances, button instances,
// bitmap instances, texts) and the library symbols instances refer to.
// Each FLA writer generation derives these and creates them through its
// factories; the model writes the records of buttons and texts itself.
#pragma once

#include "fla/fla_archive.h"
#include "fla/fla_script.h"
#include "fla/fla_value_records.h"

#include <cstdint>
#include <memory>
#include <string>

class FlaTimeline;

class FlaSymbol {
public:
    // Takes the next library id; the generation gives the timeline.
    FlaSymbol();
    FlaSymbol(const FlaSymbol&) = delete;
    FlaSymbol& operator=(const FlaSymbol&) = delete;
    // Defined in the .cpp, which includes the timeline header, because unique_ptr needs the
    // complete type to delete it.
    virtual ~FlaSymbol();
    virtual std::uint32_t Serialise(FlaArchive& archive) = 0;
    // Does nothing unless a derived class overrides it.
    virtual void PrepareTimeline() { }

    std::uint16_t Id() const { return id; }
    void SetName(const std::wstring& text) { name = text; }
    void SetType(std::uint8_t value) { kind = value; }

    std::unique_ptr<FlaTimeline> timeline;
    // Set by the constructor; SetName changes the name alone, so the number in a default name need
    // not survive.
    std::uint16_t id;
    std::wstring name;
    std::uint8_t kind = 2;
};

// A symbol placed in a keyframe. The constructor creates matrix and color_transform, and SetX and
// SetY use the matrix without a null check, so it must stay set.
class FlaInstance {
public:
    // color_transform_kind holds one of these once a colour setter has run, and 0 before.
    static constexpr std::uint16_t kFullTransform = 3;
    static constexpr std::uint16_t kAlphaOnly = 4;

    // Identity matrix and colour transform; the generation gives the script.
    explicit FlaInstance(std::unique_ptr<FlaScript> script);
    FlaInstance(const FlaInstance&) = delete;
    FlaInstance& operator=(const FlaInstance&) = delete;
    virtual ~FlaInstance() = default;
    virtual std::uint32_t Serialise(FlaArchive& archive) = 0;

    // Takes the matrix (null changes nothing); with take_position the
    // instance moves to the matrix's translation.
    void SetMatrix(FlaMatrix* m, std::uint8_t take_position);
    void SetX(std::int32_t twips);
    void SetY(std::int32_t twips);
    // Takes ownership of the transform; null changes nothing, and the kind stays as it was.
    void SetColorTransform(FlaColorTransform* transform);
    void SetAlpha(double alpha);
    void SetName(const std::wstring& text) { name = text; }
    // Needs a script: the constructor stores what it is given, null included, and this call does
    // not check.
    void AppendScript(const std::wstring& line) { script->AddLine(line); }
    void UseScriptText() { script->UseText(); }

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::unique_ptr<FlaMatrix> matrix;
    std::unique_ptr<FlaColorTransform> color_transform;
    std::unique_ptr<FlaScript> script;
    std::uint16_t color_transform_kind = 0;
    std::uint16_t symbol_id = 1;
    std::uint16_t extra_word = 0;
    std::uint32_t colour = PackRgba(255, 255, 255, 255);
    std::wstring name;
};

// Serialise is not virtual here, so derived classes share one button body. It writes the matrix,
// transform, symbol id and script, and does not read x, y or name.
class FlaButtonInstance {
public:
    // A button with a null script can still be serialised, but AppendScript and UseScriptText need
    // a real one.
    explicit FlaButtonInstance(std::unique_ptr<FlaScript> script);
    FlaButtonInstance(const FlaButtonInstance&) = delete;
    FlaButtonInstance& operator=(const FlaButtonInstance&) = delete;
    virtual ~FlaButtonInstance() = default;

    void AppendScript(const std::wstring& line) { script->AddLine(line); }
    void UseScriptText() { script->UseText(); }
    // The button body; the writers put its class tag and two zero bytes
    // before it.
    std::uint32_t Serialise(FlaArchive& archive);

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::unique_ptr<FlaMatrix> matrix;
    std::unique_ptr<FlaColorTransform> color_transform;
    std::unique_ptr<FlaScript> script;
    // Handed to the script when it writes its handler; not used when the script is missing or
    // empty.
    std::uint32_t event_word = 0;
    std::uint16_t color_transform_kind = 0;
    std::uint16_t symbol_id = 1;
    std::uint16_t extra_word = 0;
    std::uint32_t colour = PackRgba(255, 255, 255, 255);
    std::wstring name;
};

class FlaBitmapInstance {
public:
    // Takes the next bitmap-instance id.
    FlaBitmapInstance();
    virtual ~FlaBitmapInstance() = default;
    virtual std::uint32_t Serialise(FlaArchive& archive) = 0;

    // Held in 32 bits, whereas symbol ids have 16.
    std::uint32_t id;
    std::int32_t value_a = 1000;
    std::int32_t value_b = 1000;
};

// A text box holding one run with a single font, size and colour. Serialise writes the box and
// calls SerialiseRun for the characters; both are virtual, so a derived class can replace the run
// alone.
class FlaText {
public:
    FlaText() = default;
    FlaText(const FlaText&) = delete;
    FlaText& operator=(const FlaText&) = delete;
    virtual ~FlaText() = default;
    virtual std::uint32_t Serialise(FlaArchive& archive);
    virtual std::uint32_t SerialiseRun(FlaArchive& archive);

    void SetFont(const std::wstring& text) { font_name = text; }
    void SetVariableName(const std::wstring& text) { variable_name = text; }
    void SetCharacterSet(const std::wstring& text) { character_set = text; }
    void SetText(const std::wstring& value);
    void SetColor(std::uint32_t rgba) { colour = rgba; }
    void SetSize(std::uint16_t twips) { size = twips; }
    void SetBold(std::uint8_t on) { bold = on; }
    void SetItalic(std::uint8_t on) { italic = on; }
    void SetAlignment(std::uint8_t value) { alignment = value; }
    void SetTextKind(std::uint16_t value) { text_kind = value; }
    void SetTextOptions(std::uint16_t value) { text_options = value; }
    void SetWidth(std::int32_t twips) { box_width = twips; }
    // Copies the font size as it is now, so call it after SetSize: with size 240 the height
    // becomes 240, and a later SetSize leaves it there.
    void SetHeightToSize() { box_height = size; }
    void SetPosition(std::int32_t x, std::int32_t y);

    std::wstring font_name = L"Arial";
    std::wstring variable_name;
    std::wstring character_set;
    std::uint32_t text_length = 0;
    std::uint32_t colour = PackRgba(0, 0, 255, 255);
    // In twips, 20 to a point, so 240 is 12 points.
    std::uint16_t size = 240;
    std::wstring text;
    std::uint16_t element_word = 0;
    std::uint8_t bold = 0;
    std::uint8_t italic = 0;
    std::uint8_t style_byte3 = 0;
    std::uint8_t style_byte4 = 0;
    // While this is 0, text_options has no effect on the record.
    std::uint16_t text_kind = 0;
    std::uint16_t text_options = 0;
    std::uint8_t alignment = 0;
    std::uint16_t run_word1 = 0, run_word2 = 0, run_word3 = 0, run_word4 = 0;
    // Made with the object because SetPosition and Serialise use it without a null check.
    std::unique_ptr<FlaMatrix> matrix = std::make_unique<FlaMatrix>();
    std::int32_t box_width = 600;
    std::int32_t box_height = 600;
};
