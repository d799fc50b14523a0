/*
 * Lets the user pick a family, typeface and size, and writes them into the caller's font only on
 * Apply or OK. Run makes the window, shows the font's present values through SelectFont and then
 * runs modally. SelectFont finds a row only once OnInit has loaded the families and filled the
 * lists. Choosing a family refills the typeface list, and the selection made there fills the
 * typeface field. List rows are matched to families, typefaces and sizes by position, so each list
 * must keep the order of the data behind it.
 */
#include "ui/font_dialog.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "platform/fonts/font_list.h"
#include "platform/fonts/font_system.h"
#include "platform/toolbox/input.h"
#include "ui/alert_box.h"
#include "ui/localized.h"

using toolbox::Code;
using toolbox::Rect;

namespace {

// Built on first use, so it can be set from another file's static initialization. It holds an
// empty function until SetFontFamilySource fills it, and callers then take the installed fonts.
FontFamilySource& Source()
{
    static FontFamilySource source;
    return source;
}

// Rect holds top before left and bottom before right; this lets the layout below be written in the
// order left, top, right, bottom.
Rect LTRB(int16_t left, int16_t top, int16_t right, int16_t bottom) { return Rect{top, left, bottom, right}; }

// The coordinates in OnInit are drawn for this size and OnSize measures growth from it, so the
// three must change together.
constexpr int32_t kInitialWidth = 500;
constexpr int32_t kInitialHeight = 320;
constexpr int32_t kSmallest = -100; // the window shrinks by this much at most
// A size's position here is also its row in the size list, which SelectFont relies on: 12 is at
// position 3, so it selects row 3.
constexpr int32_t kSizes[] = {9, 10, 11, 12, 13, 14, 18, 24, 32, 36, 48, 64, 72, 96};

// The plain, bold, italic and bold italic faces are the ones a style can
// choose; other weights and widths have no style bits of their own.
bool StyleBits(const std::string& style, uint16_t& bits)
{
    // Several names share the same bits, as "Regular" and "Book" both give 0, so
    // InstalledFontFamilies has to drop duplicates by bits and not by name.
    static const std::map<std::string, uint16_t> known = {{"Regular", 0}, {"Roman", 0}, {"Book", 0}, {"Normal", 0},
        {"Bold", kFontBold}, {"Italic", kFontItalic}, {"Oblique", kFontItalic},
        {"Bold Italic", kFontBold | kFontItalic}, {"Bold Oblique", kFontBold | kFontItalic}};
    auto found = known.find(style);
    if (found == known.end())
        return false;
    bits = found->second;
    return true;
}

void AddColumn(ListView& list, uint32_t width)
{
    ListColumn column;
    column.mask = kListColumnWidth;
    column.width = width;
    list.InsertColumn(0, column);
}

// Using the present count as the row number appends, so rows come out in the order of the calls.
void AddRow(ListView& list, const std::wstring& text, uint32_t value)
{
    ListItem item;
    item.mask = kListItemText | kListItemValue;
    item.row = uint32_t(list.GetItemCount());
    item.text = text;
    item.value = value;
    list.InsertItem(item);
}

} // namespace

// Takes effect at the next FaceName call or the next OnInit; a dialog already open keeps the
// families it has loaded.
void SetFontFamilySource(FontFamilySource source) { Source() = std::move(source); }

std::vector<FontFamilyEntry> InstalledFontFamilies()
{
    std::vector<FontFamilyEntry> out;
    for (const auto& installed : platform_fonts::ListInstalledFamilies()) {
        int16_t number = platform_fonts::FindFamily(installed.name);
        if (number == 0)
            continue; // a family nothing answers to is left out
        FontFamilyEntry entry;
        // Counted from the families kept so far, so one left out above makes no gap in the
        // numbers.
        entry.item = int32_t(out.size() + 1);
        entry.family = number;
        entry.name = Utf8ToWide(installed.name);
        std::vector<FontStyleEntry> faces;
        for (const std::string& style : installed.styles) {
            uint16_t bits = 0;
            if (!StyleBits(style, bits))
                continue;
            // The first name listed for a style wins: with "Book" before "Regular", both 0, the
            // face is called "Book".
            if (std::any_of(faces.begin(), faces.end(), [&](const FontStyleEntry& f) { return f.style == bits; }))
                continue;
            faces.push_back(FontStyleEntry{0, bits, Utf8ToWide(style)});
        }
        // Sorting comes before the numbering below, so item is position plus one and a plain face,
        // style 0, comes first. FamilyChosen selects row 0, which makes the plain face the default
        // where there is one.
        std::sort(faces.begin(), faces.end(),
            [](const FontStyleEntry& a, const FontStyleEntry& b) { return a.style < b.style; });
        // A family with its plain face alone needs no typeface list.
        if (faces.size() > 1)
            for (size_t i = 0; i < faces.size(); ++i) {
                faces[i].item = int32_t(i + 1);
                entry.typefaces.push_back(faces[i]);
            }
        out.push_back(std::move(entry));
    }
    return out;
}

// Builds the whole family list anew on each call, from the same source as the dialog, so both give
// a face the same name. An empty answer makes FontButton::TitleFor fall back on the font's own
// style text.
std::wstring FaceName(const std::wstring& family, uint16_t style)
{
    const std::vector<FontFamilyEntry> families = Source() ? Source()() : InstalledFontFamilies();
    for (const FontFamilyEntry& entry : families) {
        if (entry.name != family)
            continue;
        for (const FontStyleEntry& face : entry.typefaces)
            if (face.style == style)
                return face.name;
        // A family whose plain face is its only one lists no faces; the
        // dialog calls it "Regular".
        return entry.typefaces.empty() && style == 0 ? std::wstring(L"Regular") : std::wstring();
    }
    return {};
}

// A null font is refused before a window is made. On -1 the Last values were not set by a closing
// dialog, which is why FontButton::Clicked then keeps its old bounds.
int32_t FontDialog::Run(Font* edited, toolbox::WindowRef parent, const Rect* bounds)
{
    font = edited;
    if (!font
        || !Create(100, 100, kInitialWidth, kInitialHeight, kWindowFlagMovableModal | kWindowFlagResizable, parent))
        return -1;
    SetTitle(L"Font");
    SelectFont();
    // The window is made at its initial size and only then placed, so the resize goes through the
    // same layout code as one made by the user. Bounds with left 400 and right 900 give a width of
    // 500.
    if (bounds) {
        MoveTo(bounds->left, bounds->top);
        SetSize(int16_t(bounds->right - bounds->left), int16_t(bounds->bottom - bounds->top));
    }
    return RunModal();
}

bool FontDialog::OnInit()
{
    bool ok = ok_button.Create(this, Code("ok  "), LTRB(400, 20, 470, 40), L"OK");
    // Create stands before "&& ok" so that it runs even after an earlier failure; the other way
    // round, one failed control would keep all later ones from being made.
    ok = apply_button.Create(this, kFontDialogApply, LTRB(400, 52, 470, 72), L"Apply") && ok;
    ok = cancel_button.Create(this, kFontDialogCancel, LTRB(400, 100, 470, 120), L"Cancel") && ok;
    for (PushButton* b : {&ok_button, &apply_button, &cancel_button})
        if (*b->GetControlHandle())
            toolbox::SetControlFontStyle(*b->GetControlHandle(), false, 0);
    ok = family_label.Create(this, Code("tFnt"), LTRB(20, 20, 100, 36), L"Family") && ok;
    ok = family_field.Create(this, Code("eFnt"), LTRB(23, 42, 161, 63), L"") && ok;
    // Family and typeface are chosen from the lists alone, and their fields only show the choice.
    // The size field stays open to typing, for sizes that are not in the list.
    family_field.Disable();
    ok = family_list.Create(this, Code("lFnt"), LTRB(17, 71, 167, 300)) && ok;
    ok = typeface_label.Create(this, Code("tSiz"), LTRB(172, 20, 252, 36), L"Typeface") && ok;
    ok = typeface_field.Create(this, Code("eStl"), LTRB(175, 42, 313, 63), L"") && ok;
    typeface_field.Disable();
    ok = typeface_list.Create(this, Code("lStl"), LTRB(169, 71, 319, 300)) && ok;
    ok = size_label.Create(this, Code("tStl"), LTRB(324, 20, 382, 36), L"Size") && ok;
    ok = size_field.Create(this, Code("eSiz"), LTRB(327, 42, 382, 63), L"") && ok;
    size_field.SetFilterMode(kFilterDigits);
    ok = size_list.Create(this, Code("lSiz"), LTRB(321, 71, 387, 300)) && ok;
    AddColumn(family_list, 300);
    AddColumn(typeface_list, 300);
    AddColumn(size_list, 82);
    // The keyboard reads the three columns one after the other, then the
    // buttons beside them.
    std::vector<toolbox::ControlRef> order;
    for (Control* c : std::initializer_list<Control*>{&family_field, &family_list, &typeface_field, &typeface_list,
             &size_field, &size_list, &ok_button, &apply_button, &cancel_button})
        if (*c->GetControlHandle())
            order.push_back(*c->GetControlHandle());
    toolbox::SetKeyboardOrder(window, order);

    // Selecting a row in code fires these too, so SelectFont fills the fields just by selecting
    // rows. Filling the lists below fires nothing, since inserting a row selects none.
    family_list.AddListener([this](const ListItem*) { FamilyChosen(); });
    typeface_list.AddListener([this](const ListItem*) { TypefaceChosen(); });
    size_list.AddListener([this](const ListItem*) { SizeChosen(); });

    // The dialog keeps its own copy, so the row numbers stay true to it while the dialog is open.
    families = Source() ? Source()() : InstalledFontFamilies();
    for (size_t i = 0; i < families.size(); ++i)
        AddRow(family_list, families[i].name, uint32_t(i));
    for (int32_t size : kSizes)
        AddRow(size_list, std::to_wstring(size), uint32_t(size));
    return ok;
}

void FontDialog::SelectFont()
{
    if (!font)
        return;
    for (size_t i = 0; i < families.size(); ++i) {
        const FontFamilyEntry& entry = families[i];
        // A mismatch in number or style moves on to the next entry, as another may carry the same
        // family number. When none fits, no family is selected, and Apply then changes the size
        // alone.
        if (entry.family != font->GetFamily())
            continue;
        if (entry.typefaces.empty()) {
            if (font->GetStyle() != 0)
                continue;
            family_list.SelectItem(uint32_t(i), true);
            break;
        }
        auto face = std::find_if(entry.typefaces.begin(), entry.typefaces.end(),
            [&](const FontStyleEntry& f) { return f.style == font->GetStyle(); });
        if (face == entry.typefaces.end())
            continue;
        family_list.SelectItem(uint32_t(i), true);
        // Selecting the family has by now run FamilyChosen, which filled this list and chose row
        // 0. The font's own face therefore has to be selected after it, or the first face would
        // stay chosen.
        typeface_list.SelectItem(uint32_t(face - entry.typefaces.begin()), true);
        break;
    }
    const int32_t* row = std::find(std::begin(kSizes), std::end(kSizes), int32_t(font->GetSize()));
    if (row != std::end(kSizes)) {
        size_list.SelectItem(uint32_t(row - std::begin(kSizes)), true);
    } else {
        // Deselecting calls no listener, so nothing overwrites the number put in the field next. A
        // size of 15 leaves the list with no selection and shows "15" in the field.
        size_list.SelectItem(0, false);
        size_field.SetInt(int32_t(font->GetSize()), true);
    }
}

void FontDialog::FamilyChosen()
{
    int32_t row = family_list.GetSelected();
    // The old family's faces must go first, or the new ones would be added below them. This also
    // drops the typeface selection without calling TypefaceChosen.
    typeface_list.DeleteAllItems();
    if (row < 0 || size_t(row) >= families.size())
        return;
    const FontFamilyEntry& entry = families[size_t(row)];
    family_field.SetText(entry.name, true);
    if (entry.typefaces.empty())
        AddRow(typeface_list, L"Regular", 0);
    else
        for (const FontStyleEntry& face : entry.typefaces)
            AddRow(typeface_list, face.name, face.style);
    // Fires TypefaceChosen, which brings the typeface field into line with the new family. Row 0
    // exists here, since one of the branches above has added at least one row.
    typeface_list.SelectItem(0, true);
}

void FontDialog::TypefaceChosen()
{
    ListItem item;
    item.mask = kListItemText;
    // With nothing selected GetSelected gives -1, which would turn into a huge row number as
    // unsigned; the test below then keeps row 0 from being read in its place.
    item.row = uint32_t(std::max(typeface_list.GetSelected(), 0));
    if (typeface_list.GetSelected() >= 0 && typeface_list.GetItem(item))
        typeface_field.SetText(item.text, true);
}

void FontDialog::SizeChosen()
{
    ListItem item;
    item.mask = kListItemText;
    item.row = uint32_t(std::max(size_list.GetSelected(), 0));
    if (size_list.GetSelected() >= 0 && size_list.GetItem(item))
        size_field.SetText(item.text, true);
}

bool FontDialog::Apply()
{
    if (!font)
        return true;
    // The size is read first: one that is no whole number ("2,5") is
    // refused with nothing applied, never read as the 25 it would make
    // without its comma; one no text can have is refused too, never brought
    // into range without a word, since the font button would show it while
    // the text holds another.
    constexpr int32_t kSizeName = 198;
    const std::optional<int64_t> size
        = size_field.ReadIntegerOrRefuse(window, kSizeName, Font::kMinSize, Font::kMaxSize);
    if (!size) {
        size_field.TakeFocus();
        return false;
    }
    int32_t row = family_list.GetSelected();
    // With no family chosen the face stays; only the size applies.
    if (row >= 0 && size_t(row) < families.size()) {
        const FontFamilyEntry& entry = families[size_t(row)];
        // Stays 0, plain, for a family without a typeface list: the "Regular" row shown for it has
        // no entry behind it.
        uint16_t style = 0;
        int32_t face = typeface_list.GetSelected();
        if (!entry.typefaces.empty() && face >= 0 && size_t(face) < entry.typefaces.size())
            style = entry.typefaces[size_t(face)].style;
        font->SetFamily(entry.family);
        font->SetStyle(style);
    }
    font->SetSize(uint32_t(*size));
    // Called once family, style and size are all set, so the handler never sees a font changed
    // halfway.
    if (applied)
        applied();
    return true;
}

void FontDialog::Remember()
{
    // Read into locals first, so that if either call fails the four remembered values stay
    // together as they were.
    int32_t left = 0, top = 0, w = 0, h = 0;
    if (GetPosition(left, top) && GetSize(w, h)) {
        x = left;
        y = top;
        width = w;
        height = h;
    }
}

bool FontDialog::OnClose()
{
    Remember();
    return false;
}

bool FontDialog::OnCommand(uint32_t command, toolbox::Event*)
{
    if (command == Code("ok  ")) {
        // A refused size counts as handled but does not end the dialog, so the user can correct
        // it.
        if (!Apply())
            return true;
        Remember();
        return EndDialog(int32_t(Code("ok  ")));
    }
    if (command == kFontDialogApply) {
        Apply();
        return true;
    }
    if (command == kFontDialogCancel) {
        // Cancel remembers the bounds as OK does, so the next dialog opens where this one was
        // left.
        Remember();
        return EndDialog(int32_t(kFontDialogCancel));
    }
    return false;
}

bool FontDialog::OnSize(int32_t new_width, int32_t new_height)
{
    // A resize that comes before OnInit has made the family list finds nothing to lay out.
    if (!*family_list.GetControlHandle())
        return false;
    // Measured from the initial size and not from the last one, so repeated resizing adds up no
    // error. At 560 by 300, dx is 60 and dy is -20; at a width of 350, dx stops at -100 and the
    // family list stays 50 wide.
    const int32_t dx = std::max(new_width - kInitialWidth, kSmallest);
    const int32_t dy = std::max(new_height - kInitialHeight, kSmallest);
    // Initial sizes of the lists: the family list is 150 x 229.
    const int32_t list_height = 229 + dy;
    family_list.SetSize(int16_t(150 + dx), int16_t(list_height));
    family_field.SetWidth(int16_t(138 + dx));
    // Only the family column takes the extra width; whatever lies to its right moves by dx and
    // keeps its own width. The numbers are the left edges from OnInit, so with dx at 60 the
    // buttons go from 400 to 460.
    const std::pair<Control*, int32_t> moving[] = {{&typeface_label, 172}, {&typeface_field, 175}, {&size_label, 324},
        {&size_field, 327}, {&ok_button, 400}, {&apply_button, 400}, {&cancel_button, 400}};
    for (const auto& [control, left] : moving)
        control->MoveTo(int16_t(left + dx), int16_t(control->GetTop()));
    typeface_list.MoveTo(int16_t(169 + dx), 71);
    typeface_list.SetSize(150, int16_t(list_height));
    size_list.MoveTo(int16_t(321 + dx), 71);
    size_list.SetSize(66, int16_t(list_height));
    return true;
}
