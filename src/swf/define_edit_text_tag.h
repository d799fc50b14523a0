#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "swf/swf_tag.h"
#include "swf/swf_values.h"

enum : std::uint16_t {
    kEditHasText = 0x8000,
    kEditWordWrap = 0x4000,
    kEditMultiline = 0x2000,
    kEditPassword = 0x1000,
    kEditReadOnly = 0x0800,
    kEditHasColor = 0x0400,
    kEditHasMaxLength = 0x0200,
    kEditHasFont = 0x0100,
    kEditAutoSize = 0x0040,
    kEditHasLayout = 0x0020,
    kEditNoSelect = 0x0010,
    kEditBorder = 0x0008,
    kEditHtml = 0x0002,
    kEditUseOutlines = 0x0001,
};

// A text field. The letter clips are read-only, non-selectable fields in an
// embedded font whose variable the effects set to the letter shown.
class DefineEditTextTag : public SwfCharacterTag {
public:
    DefineEditTextTag();

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 37; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;
    void Reset() override;
    virtual void Clear();
    // Reset, then the id, the text colour and the variable.
    virtual void Set(std::uint16_t id, std::unique_ptr<SwfRgba> colour, const std::wstring& variable);

    void SetUseOutlines(bool on) { SetFlag(kEditUseOutlines, on); }
    void SetNoSelect(bool on) { SetFlag(kEditNoSelect, on); }
    void SetReadOnly(bool on) { SetFlag(kEditReadOnly, on); }
    void SetFontId(std::uint16_t id);
    // A font height always comes with the layout block.
    void SetFontHeight(std::uint16_t height);
    void SetInitialText(const std::wstring& text);

    std::unique_ptr<SwfRect> bounds;
    std::uint16_t flags = 0;
    std::uint16_t fontId = 0;
    std::uint16_t fontHeight = 100;
    std::unique_ptr<SwfRgba> color;
    std::uint16_t maxLength = 0;
    std::uint8_t align = 0; // 0 left, 1 right, 2 centre, 3 justify
    std::uint16_t leftMargin = 0, rightMargin = 0, indent = 0, leading = 0;
    std::wstring variableName;
    std::wstring initialText;

private:
    void SetFlag(std::uint16_t bit, bool on);
};
