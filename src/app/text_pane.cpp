#include "app/text_pane.h"

#include <algorithm>
#include <iterator>

#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "app/main_window.h"
#include "ui/ui_utilities.h"

using namespace toolbox;

namespace {

// The list's columns, in order. Together they fit the list at the main
// window's default size, so every column shows without a scroll; the last
// one takes whatever room a larger window gives.
struct Column {
    const wchar_t* title;
    uint32_t width;
};
constexpr Column kColumns[] = {
    {L"Text", 140},
    {L"Effect", 140},
    {L"Start Time", 90},
};

// Only the start of a long text is looked at for its first line.
constexpr size_t kFirstLineScan = 256;

constexpr int32_t kDownIcon = 2400;
constexpr int32_t kUpIcon = 2401;
constexpr FourCharCode kPaneIconType = Code("iTxp");

bool IsBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

// The first line of the text: line breaks at the start are skipped, and the
// line ends at the next carriage return or line feed.
std::wstring FirstLine(const std::wstring& text)
{
    const size_t scan = std::min(text.size(), kFirstLineScan);
    size_t begin = 0;
    while (begin < scan && IsBreak(text[begin]))
        ++begin;
    size_t end = begin;
    while (end < scan && !IsBreak(text[end]))
        ++end;
    return text.substr(begin, end - begin);
}

std::wstring EffectName(const text_item& item) { return item.Fx() ? item.Fx()->name : std::wstring(L"N/A"); }

// The pane's commands: each control hit it answers and what it does.
struct Command {
    const char code[5];
    void (*run)(TextPane& pane, uint32_t code);
};
const Command kCommands[] = {
    {"lTxt", [](TextPane& p, uint32_t) { p.OnListClicked(); }},
    {"bAdd", [](TextPane& p, uint32_t) { p.AddItem(); }},
    {"bRmv", [](TextPane& p, uint32_t) { p.RemoveItem(); }},
    {"bTup", [](TextPane& p, uint32_t) { p.MoveUp(); }},
    {"bTdw", [](TextPane& p, uint32_t) { p.MoveDown(); }},
    {"bPvt", [](TextPane& p, uint32_t) { p.PreviewSelectedText(); }},
    {"bPva", [](TextPane& p, uint32_t) { p.PreviewAll(); }},
    {"bFnt", [](TextPane& p, uint32_t) { p.ApplyFontToTextField(); }},
    {"bLft", [](TextPane& p, uint32_t c) { p.SelectHAlign(c); }},
    {"bCnh", [](TextPane& p, uint32_t c) { p.SelectHAlign(c); }},
    {"bRit", [](TextPane& p, uint32_t c) { p.SelectHAlign(c); }},
    {"bTop", [](TextPane& p, uint32_t c) { p.SelectVAlign(c); }},
    {"bCnv", [](TextPane& p, uint32_t c) { p.SelectVAlign(c); }},
    {"bBot", [](TextPane& p, uint32_t c) { p.SelectVAlign(c); }},
    {"cAld", [](TextPane& p, uint32_t) { p.OnAlignToDocument(); }},
    {"cChn", [](TextPane& p, uint32_t) { p.OnChainClicked(); }},
    {"rPly", [](TextPane& p, uint32_t c) { p.SelectLoopMode(c); }},
    {"rLop", [](TextPane& p, uint32_t c) { p.SelectLoopMode(c); }},
    {"rFvr", [](TextPane& p, uint32_t c) { p.SelectLoopMode(c); }},
    {"rRot", [](TextPane& p, uint32_t c) { p.ChooseRotateMode(c); }},
    {"rSkw", [](TextPane& p, uint32_t c) { p.ChooseRotateMode(c); }},
};

} // namespace

TextPane::TextPane(MainWindow* main, text_data* doc)
    : font_button(&TextPane::OnFontChanged, this)
    , document(doc)
    , main_window(main)
    , shown(Rows().size())
{
}

TextPane::~TextPane()
{
    if (text_tab_handler)
        RemoveEventHandler(text_tab_handler);
}

bool TextPane::OnInit()
{
    struct Button {
        const char code[5];
        PushButton TextPane::*button;
    };
    static constexpr Button kItemButtons[] = {
        {"bAdd", &TextPane::add_button},
        {"bRmv", &TextPane::remove_button},
        {"bTup", &TextPane::up_button},
        {"bTdw", &TextPane::down_button},
        {"bPvt", &TextPane::preview_text_button},
        {"bPva", &TextPane::preview_all_button},
    };
    bool bound = BindControl(Code("lTxt"), &list);
    for (const Button& b : kItemButtons)
        bound = BindControl(Code(b.code), &(this->*b.button)) && bound;
    bound = BindFields() && bound;
    up_button.SetIcon(kUpIcon, kPaneIconType);
    down_button.SetIcon(kDownIcon, kPaneIconType);

    for (const Column& c : kColumns) {
        ListColumn column;
        column.mask = kListColumnTitle | kListColumnWidth;
        column.width = c.width;
        column.title = c.title;
        list.InsertColumn(uint32_t(list.Columns().size()), column);
    }
    Reset();
    list.GetBounds(initial_list_bounds);

    // The buttons beside the list follow its right edge, everything below it
    // its bottom edge; only the list grows.
    for (const Button& b : kItemButtons)
        anchors.Add(&(this->*b.button), true, false, false, false);
    Control* below[] = {&font_button, &color_button, &left_button, &center_button, &right_button, &top_button,
        &middle_button, &bottom_button, &align_box, &chain_box, &rotate_button, &skew_button, &play_once_button,
        &repeat_button, &forever_button, &start_label, &duration_label, &color_label, &alpha_label, &tracking_label,
        &leading_label, &align_label, &x_label, &y_label, &scale_x_label, &scale_y_label, &scale_x_percent,
        &scale_y_percent, &loop_label, &angle_label, &skew0_label, &skew1_label};
    for (const Row& row : Rows()) {
        if (row.field)
            anchors.Add(&FieldOf(row), false, true, false, false);
    }
    for (Control* c : below)
        anchors.Add(c, false, true, false, false);
    // The preview-all button works once the main window can preview.
    preview_all_button.Enable(main_window && MainWindow::IsAvailable(Code("mPva")));
    return bound;
}

bool TextPane::OnCommand(uint32_t command, Event*)
{
    for (const Command& c : kCommands) {
        if (Code(c.code) == command) {
            c.run(*this, command);
            return true;
        }
    }
    return false;
}

bool TextPane::OnControlChanged(ControlRef hit, ControlRef previous)
{
    OnFocusChanged(hit, previous);
    return false;
}

void TextPane::Reset()
{
    current = nullptr;
    list.DeleteAllItems();
    ClearFields();
}

void TextPane::RebuildList()
{
    // The list is shown once, filled, not once for every cell.
    ListUpdate update(list);
    const int32_t selected = list.GetSelected();
    list.DeleteAllItems();
    const int32_t count = document ? document->ItemCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const text_item& item = *document->ItemAt(i);
        ListItem row;
        row.mask = kListItemText | kListItemValue;
        row.row = uint32_t(i);
        row.text = FirstLine(item.text);
        row.value = uint32_t(i);
        list.InsertItem(row);
        row.mask = kListItemText;
        row.column = 1;
        row.text = EffectName(item);
        list.SetItem(row);
        row.column = 2;
        row.text = item.FormatStartTime();
        list.SetItem(row);
    }
    if (selected >= 0)
        list.SelectItem(uint32_t(selected), true);
}

void TextPane::RefreshRows() { RefreshRows(0, document ? document->ItemCount() - 1 : -1); }

void TextPane::RefreshRows(int32_t first, int32_t last)
{
    ListUpdate update(list);
    const int32_t count = document ? std::min(document->ItemCount(), last + 1) : 0;
    for (int32_t i = std::max(first, 0); i < count; ++i) {
        const text_item& item = *document->ItemAt(i);
        const std::wstring cells[] = {FirstLine(item.text), EffectName(item), item.FormatStartTime()};
        ListItem row;
        row.mask = kListItemText;
        row.row = uint32_t(i);
        for (uint32_t column = 0; column < std::size(cells); ++column) {
            row.column = column;
            row.text = cells[column];
            list.SetItem(row);
        }
    }
}

void TextPane::OnListClicked()
{
    BusyCursor busy;
    text_item* item = document ? document->ItemAt(list.GetSelected()) : nullptr;
    if (item) {
        ShowItem(item, true);
        OnChainClicked();
    } else {
        CommitAndChain();
        ClearFields();
    }
}

void TextPane::ShowSelected()
{
    text_item* item = document ? document->ItemAt(list.GetSelected()) : nullptr;
    if (item) {
        ShowItem(item, false);
    } else {
        CommitAndChain();
        ClearFields();
    }
}

void TextPane::AddItem()
{
    if (!document)
        return;
    // A refused value has shown its alert; the new text comes all the same.
    CommitItem();
    const int32_t selected = list.GetSelected();
    auto* item = new text_item();
    item->SetText(L"New");
    const int32_t index = document->InsertItem(item, int64_t(selected) + 1);
    if (text_fx* effect = main_window ? main_window->GetSelectedEffect() : nullptr)
        item->SetFx(effect->Clone());
    // A text chained after the new one now starts where the new one ends.
    document->ChainStartTimes();
    RebuildList();
    list.SelectItem(uint32_t(index), true);
    OnListClicked();
    list.SelectItem(uint32_t(index), true);
    // The user goes on typing the new text, over the word it starts with;
    // a key left on Add would add another.
    text_field.TakeFocus();
}

void TextPane::RemoveItem()
{
    const int32_t selected = list.GetSelected();
    if (selected < 0 || !document || !document->RemoveItem(selected))
        return;
    // The fields' unstored values go with the item.
    current = nullptr;
    RebuildList();
    list.SelectItem(uint32_t(std::max(selected - 1, 0)), true);
    OnListClicked();
}

void TextPane::MoveUp()
{
    const int32_t selected = list.GetSelected();
    if (selected < 1 || !document || selected >= document->ItemCount())
        return;
    // What the fields show goes with the text, as when another row is
    // clicked; a refused value has shown its alert and the text moves all
    // the same.
    CommitItem();
    if (!document->MoveItemUp(selected))
        return;
    current = nullptr;
    RebuildList();
    list.SelectItem(uint32_t(std::max(selected - 1, 0)), true);
    OnListClicked();
}

void TextPane::MoveDown()
{
    const int32_t selected = list.GetSelected();
    if (selected < 0 || !document || selected + 1 >= document->ItemCount())
        return;
    CommitItem();
    if (!document->MoveItemDown(selected))
        return;
    current = nullptr;
    RebuildList();
    list.SelectItem(uint32_t(selected + 1), true);
    OnListClicked();
}

// The previews are the main window's commands: the selected text, or all.
void TextPane::PreviewSelectedText()
{
    if (main_window)
        main_window->OnCommand(Code("mPvt"), nullptr);
}

void TextPane::PreviewAll()
{
    if (main_window)
        main_window->OnCommand(Code("mPva"), nullptr);
}

void TextPane::ApplyEffect(const text_fx* effect)
{
    if (!current || !effect)
        return;
    current->SetFx(effect->Clone());
    // Its row names the new effect, and the texts chained after it follow
    // its new length.
    ChainAfter(current);
}

bool TextPane::CommitAll(text_data*)
{
    OnChainClicked();
    if (!CommitItem())
        return false;
    // What is built or saved is chained whole.
    if (document)
        document->ChainStartTimes();
    const int32_t selected = list.GetSelected();
    RebuildList();
    if (selected >= 0) {
        list.SelectItem(uint32_t(selected), true);
        ShowSelected();
    }
    ApplyChain();
    return true;
}

bool TextPane::Refresh()
{
    const int32_t selected = list.GetSelected();
    // A document shown anew is chained whole: from then on each change of a
    // text chains only the texts after it.
    if (document)
        document->ChainStartTimes();
    ClearFields();
    RebuildList();
    if (selected >= 0) {
        list.SelectItem(uint32_t(selected), true);
        ShowSelected();
    }
    return true;
}

void TextPane::Resize(int32_t dx, int32_t dy)
{
    list.SetSize(int16_t(initial_list_bounds.right - initial_list_bounds.left + dx),
        int16_t(initial_list_bounds.bottom - initial_list_bounds.top + dy));
    anchors.Apply(dx, dy);
}
