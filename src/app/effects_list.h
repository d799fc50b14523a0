// The effect palette's tree: rows for the folders of the preset trees and
// rows for the effects of the catalogue, numbered as the palette found them.
// It finds rows by effect name, selects rows without telling anyone, and
// tells its listeners which row the user selected.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "animation/effect_registry.h"
#include "swf/callback_set.h"
#include "ui/tree_list.h"

class text_fx;

// What one row stands for: an effect of the catalogue (not owned) or a
// folder record (owned by the list).
struct EffectsListRow {
    enum Kind : int32_t { kEffect = 0, kFolder = 1 };
    void* object = nullptr;
    Kind kind = kEffect;

    text_fx* Effect() const { return kind == kEffect ? static_cast<text_fx*>(object) : nullptr; }
    FxFolder* Folder() const { return kind == kFolder ? static_cast<FxFolder*>(object) : nullptr; }
    // The name rows are ordered and found by.
    const std::wstring& Name() const;
};

class EffectsList : public TreeList {
public:
    // The list's icons, in the order of its icon table.
    enum Icon : int32_t { kFolderIcon = 0, kOpenFolderIcon = 1, kBuiltInIcon = 2, kPresetIcon = 3 };

    EffectsList() = default;
    ~EffectsList() override;

    bool OnAttached() override;
    int32_t CompareItems(TreeItemHandle a, TreeItemHandle b) override;
    void OnItemSelected(TreeItemHandle item) override;
    void OnItemHook(TreeItemHandle item) override;
    bool SortsBefore(const TreeItem* a, const TreeItem* b) const override;

    // A row "number - name" for the effect under the parent (the top level
    // for none); null for no effect or when the list has no control.
    TreeItemHandle AddEffect(text_fx* effect, int32_t number, TreeItemHandle parent);
    // A row for the folder, which the list keeps from now on.
    TreeItemHandle AddFolder(std::unique_ptr<FxFolder> folder, TreeItemHandle parent);

    EffectsListRow* GetRowData(TreeItemHandle row) const;
    // The effect of an effect row; null for a folder row or no row.
    text_fx* GetEffect(TreeItemHandle row) const;
    // Depth-first from the parent's children (the top level for none): the
    // first effect row whose effect has the given effect's name, ignoring
    // case.
    TreeItemHandle FindEffect(const text_fx* effect, TreeItemHandle parent) const;
    // Finds the row of an effect of the same class, the one named exactly as
    // the given effect first, else the first whose name matches ignoring
    // case; gives its effect the given effect's values and selects it
    // without telling the listeners. The row's effect, or null.
    text_fx* SelectEffect(const text_fx* effect);

    // Folders before effects; then names, ignoring case.
    static int32_t Compare(const EffectsListRow& a, const EffectsListRow& b);

    // Fired with the key of the selected row's data (RowDataForKey).
    CallbackSet& Listeners() { return listener_set; }
    EffectsListRow* RowDataForKey(uint32_t key) const;

private:
    // Depth-first from the parent's children: the first effect row whose
    // effect matches.
    TreeItemHandle FindRow(TreeItemHandle parent, const std::function<bool(const text_fx&)>& matches) const;

    CallbackSet listener_set;
    bool telling = false; // the listeners are at work
    std::optional<uint32_t> pending; // a row selected meanwhile
    std::vector<std::unique_ptr<EffectsListRow>> row_data;
    std::vector<std::unique_ptr<FxFolder>> folders;
};

// Compares wide strings character by character in lower case; a prefix is
// the smaller.
int32_t CompareEffectNamesNoCase(const std::wstring& a, const std::wstring& b);
