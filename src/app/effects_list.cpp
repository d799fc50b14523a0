#include "app/effects_list.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <typeinfo>
#include <utility>

#include "animation/text_fx.h"
#include "core/wide_string.h"

using namespace toolbox;

namespace {

// Row texts are formatted into this many wide characters at most.
constexpr size_t kRowTextLength = 256;

const std::wstring kNoName;

IconRef FolderIcon(FourCharCode type)
{
    // The desktop theme draws these: they carry a type and no picture.
    auto icon = std::make_shared<IconData>();
    icon->type = type;
    return icon;
}

IconRef AppIcon(int32_t resource, FourCharCode code)
{
    IconRef icon;
    RegisterIcon(resource, code, &icon);
    return icon;
}

} // namespace

const std::wstring& EffectsListRow::Name() const
{
    if (const text_fx* effect = Effect())
        return effect->name;
    if (const FxFolder* folder = Folder())
        return folder->Name();
    return kNoName;
}

int32_t CompareEffectNamesNoCase(const std::wstring& a, const std::wstring& b)
{
    return CompareNoCase(a.c_str(), b.c_str());
}

EffectsList::~EffectsList()
{
    listener_set.Clear();
    // The rows go with the tree; their records after them.
    DeleteAll();
}

bool EffectsList::OnAttached()
{
    icon_table.clear();
    AddIcon(FolderIcon(Code("fldr")));
    AddIcon(FolderIcon(Code("ofld")));
    AddIcon(AppIcon(2100, 2002));
    AddIcon(AppIcon(2101, 2003));
    return TreeList::OnAttached();
}

int32_t EffectsList::Compare(const EffectsListRow& a, const EffectsListRow& b)
{
    if (a.kind != b.kind)
        return a.kind == EffectsListRow::kFolder ? -1 : 1;
    return CompareEffectNamesNoCase(a.Name(), b.Name());
}

int32_t EffectsList::CompareItems(TreeItemHandle a, TreeItemHandle b)
{
    const EffectsListRow* x = GetRowData(a);
    const EffectsListRow* y = GetRowData(b);
    if (!x || !y)
        return TreeList::CompareItems(a, b);
    return Compare(*x, *y);
}

bool EffectsList::SortsBefore(const TreeItem* a, const TreeItem* b) const
{
    const EffectsListRow* x = RowDataForKey(a->value);
    const EffectsListRow* y = RowDataForKey(b->value);
    if (!x || !y)
        return TreeList::SortsBefore(a, b);
    return Compare(*x, *y) < 0;
}

void EffectsList::OnItemSelected(TreeItemHandle item)
{
    if (!item || !RowDataForKey(item->value))
        return;
    // A row selected while the listeners still work on the one before (the
    // automatic preview waits for the player, and the user's clicks and keys
    // go on meanwhile) is told once they are done, the latest alone: the
    // set's guard would drop it, and the list would show a row whose effect
    // the text never got.
    if (telling) {
        pending = item->value;
        return;
    }
    telling = true;
    for (std::optional<uint32_t> key = item->value; key; key = std::exchange(pending, std::nullopt))
        if (RowDataForKey(*key))
            listener_set.Fire(*key);
    telling = false;
}

void EffectsList::OnItemHook(TreeItemHandle item) { OnItemSelected(item); }

TreeItemHandle EffectsList::AddEffect(text_fx* effect, int32_t number, TreeItemHandle parent)
{
    if (!effect)
        return nullptr;
    row_data.push_back(std::make_unique<EffectsListRow>(EffectsListRow{effect, EffectsListRow::kEffect}));
    std::wstring text = std::to_wstring(number) + L" - " + effect->name;
    if (text.size() > kRowTextLength - 1)
        text.resize(kRowTextLength - 1);
    const int32_t icon = effect->is_preset ? kPresetIcon : kBuiltInIcon;
    TreeListInsert insert;
    insert.parent = parent;
    insert.item.mask = kTreeItemText | kTreeItemIcon | kTreeItemSelectedIcon | kTreeItemValue;
    insert.item.text = text;
    insert.item.icon = icon;
    insert.item.selected_icon = icon;
    insert.item.value = uint32_t(row_data.size());
    return InsertItem(insert);
}

TreeItemHandle EffectsList::AddFolder(std::unique_ptr<FxFolder> folder, TreeItemHandle parent)
{
    if (!folder)
        return nullptr;
    row_data.push_back(std::make_unique<EffectsListRow>(EffectsListRow{folder.get(), EffectsListRow::kFolder}));
    TreeListInsert insert;
    insert.parent = parent;
    insert.item.mask = kTreeItemText | kTreeItemIcon | kTreeItemSelectedIcon | kTreeItemValue;
    insert.item.text = folder->Name();
    insert.item.icon = kFolderIcon;
    insert.item.selected_icon = kFolderIcon;
    insert.item.value = uint32_t(row_data.size());
    folders.push_back(std::move(folder));
    return InsertItem(insert);
}

EffectsListRow* EffectsList::RowDataForKey(uint32_t key) const
{
    if (key == 0 || key > row_data.size())
        return nullptr;
    return row_data[key - 1].get();
}

EffectsListRow* EffectsList::GetRowData(TreeItemHandle row) const
{
    TreeItem record;
    record.handle = row;
    record.mask = kTreeItemValue;
    if (!row || !GetItem(record))
        return nullptr;
    return RowDataForKey(record.value);
}

text_fx* EffectsList::GetEffect(TreeItemHandle row) const
{
    const EffectsListRow* data = GetRowData(row);
    return data ? data->Effect() : nullptr;
}

TreeItemHandle EffectsList::FindRow(TreeItemHandle parent, const std::function<bool(const text_fx&)>& matches) const
{
    // An explicit stack keeps a deep tree from deepening the call stack.
    std::vector<TreeItemHandle> pending;
    for (TreeItemHandle child = GetFirstChild(parent); child; child = GetNextSibling(child))
        pending.push_back(child);
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        TreeItemHandle row = pending.back();
        pending.pop_back();
        const text_fx* candidate = GetEffect(row);
        if (candidate && matches(*candidate))
            return row;
        std::vector<TreeItemHandle> children;
        for (TreeItemHandle child = GetFirstChild(row); child; child = GetNextSibling(child))
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

TreeItemHandle EffectsList::FindEffect(const text_fx* effect, TreeItemHandle parent) const
{
    if (!effect)
        return nullptr;
    return FindRow(parent,
        [effect](const text_fx& candidate) { return CompareEffectNamesNoCase(candidate.name, effect->name) == 0; });
}

text_fx* EffectsList::SelectEffect(const text_fx* effect)
{
    if (!effect)
        return nullptr;
    // Values of another class of effect would be read as this one's, so a
    // row of that name made by another effect is not the item's. A preset
    // may carry an effect's name in other letter case ("zoom in" beside
    // "Zoom In"): the row named exactly as the item's effect comes first.
    const auto named = [effect](bool exactly) {
        return [effect, exactly](const text_fx& candidate) {
            if (typeid(candidate) != typeid(*effect))
                return false;
            return exactly ? candidate.name == effect->name
                           : CompareEffectNamesNoCase(candidate.name, effect->name) == 0;
        };
    };
    TreeItemHandle row = FindRow(nullptr, named(true));
    if (!row)
        row = FindRow(nullptr, named(false));
    text_fx* target = GetEffect(row);
    if (!target)
        return nullptr;
    if (target != effect) {
        // The row keeps what makes it this preset: its name as the catalogue
        // sorts it, its alias and its file.
        const std::wstring name = target->name, alias = target->alias;
        const Path preset_path = target->preset_path;
        const std::uint8_t is_preset = target->is_preset;
        target->CopyFrom(effect);
        target->name = name;
        target->alias = alias;
        target->preset_path = preset_path;
        target->is_preset = is_preset;
    }
    // A row inside closed folders is shown before it is selected.
    std::vector<TreeItemHandle> ancestors;
    for (TreeItemHandle up = row->parent; up; up = up->parent)
        ancestors.push_back(up);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        Expand(*it, kTreeOpen);
    SetSuppressSelection(true);
    SelectItem(row);
    SetSuppressSelection(false);
    return target;
}
