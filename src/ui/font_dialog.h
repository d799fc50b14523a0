// The font chooser: family, typeface and size, each a field above a list,
// with OK, Apply and Cancel. It edits a font in place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/font.h"
#include "ui/buttons.h"
#include "ui/edit_text.h"
#include "ui/list_view.h"
#include "ui/static_text.h"
#include "ui/window.h"

struct FontStyleEntry {
    int32_t item = 0; // from 1, within its family
    uint16_t style = 0;
    std::wstring name;
};

struct FontFamilyEntry {
    int32_t item = 0; // from 1
    int16_t family = 0;
    std::wstring name;
    // Empty for a family with one plain face.
    std::vector<FontStyleEntry> typefaces;
};

// Where the families come from; the installed fonts unless replaced (tests
// give a fixed set). A null source puts the installed fonts back.
using FontFamilySource = std::function<std::vector<FontFamilyEntry>()>;
void SetFontFamilySource(FontFamilySource source);
std::vector<FontFamilyEntry> InstalledFontFamilies();
// The name the font dialog shows for the family's face of that style (only
// plain, bold and italic bits); empty when the family has no such face.
std::wstring FaceName(const std::wstring& family, uint16_t style);

constexpr uint32_t kFontDialogApply = toolbox::Code("aply");
constexpr uint32_t kFontDialogCancel = toolbox::Code("not!");

class FontDialog : public Window {
public:
    // 'ok  ' or 'not!', or -1 when no window could be made. `bounds`, when
    // given, places the window.
    int32_t Run(Font* font, toolbox::WindowRef parent, const toolbox::Rect* bounds);
    // Called after each Apply that was taken (OK's included), while the
    // dialog may still be open, so that what shows the font follows at once.
    void SetAppliedHandler(std::function<void()> handler) { applied = std::move(handler); }

    bool OnInit() override;
    bool OnClose() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;
    bool OnSize(int32_t width, int32_t height) override;

    // Where the window was when it last closed.
    int32_t LastX() const { return x; }
    int32_t LastY() const { return y; }
    int32_t LastWidth() const { return width; }
    int32_t LastHeight() const { return height; }

    ListView& FamilyList() { return family_list; }
    ListView& TypefaceList() { return typeface_list; }
    ListView& SizeList() { return size_list; }
    EditText& SizeField() { return size_field; }
    EditText& FamilyField() { return family_field; }
    EditText& TypefaceField() { return typeface_field; }
    const std::vector<FontFamilyEntry>& Families() const { return families; }

protected:
    void SelectFont();
    void FamilyChosen();
    void TypefaceChosen();
    void SizeChosen();
    // False, with the font untouched, when the size is no whole number or
    // no size a text can have: the user has been told, and the field shows
    // the font's size again.
    bool Apply();
    void Remember();

    Font* font = nullptr; // not owned
    std::function<void()> applied;
    int32_t x = 100, y = 0, width = 500, height = 320;
    std::vector<FontFamilyEntry> families;
    ListView family_list, typeface_list, size_list;
    EditText family_field, typeface_field, size_field;
    StaticText family_label, typeface_label, size_label;
    PushButton ok_button, cancel_button, apply_button;
};
