// The effect palette: the presets of the installed and the user's preset
// trees as one tree of folders and numbered effects, the auto-preview popup,
// and the properties palette that shows the chosen effect's controls. It
// tells the main window which effect was chosen. The effects belong to the
// catalogue; the palette never owns or deletes one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/docking_palette.h"
#include "app/effects_list.h"
#include "core/path.h"
#include "ui/popup_menu.h"
#include "ui/static_text.h"
#include "ui/window.h"

class MainWindow;
class text_fx;

class EffectPalette : public Window {
public:
    // Folders deeper than this below a tree's top are not scanned.
    static constexpr int kMaxFolderDepth = 16;

    explicit EffectPalette(MainWindow* owner);
    ~EffectPalette() override;

    // Binds the controls, creates the properties palette, fills the tree.
    // Answers false, as the window's creation is not checked.
    bool OnInit() override;
    bool OnClose() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;
    bool OnSize(int32_t width, int32_t height) override;
    bool OnMove(int32_t left, int32_t top) override;

    // The selected row's effect, with the values typed into the properties
    // palette read back into it; null for a folder row, no selection, or
    // while the palette shows no effect.
    text_fx* GetSelectedEffect();
    // A new clone of what GetSelectedEffect gives, the selected effect
    // itself left as it is; null where GetSelectedEffect gives null.
    text_fx* CloneSelectedEffect();
    // Selects the row of the item's effect (by name), silently, and shows
    // its values; with no such row the properties palette empties and the
    // tree keeps its selection. The row's effect, or null.
    text_fx* ShowItemEffect(text_fx* effect);
    // A preset saved just now: the next number, counted in the title, in
    // the folder row of the folder its file lies in, where the next start
    // lists it.
    bool AddPreset(text_fx* effect);
    // Scans both preset trees into the tree and titles the window with the
    // number of effects; false when neither tree exists.
    bool FillTree();
    // Drops every reference to the catalogue's effects (before it is
    // emptied).
    void ForgetEffects();

    // The installed tree (read-only) and the user's own.
    static Path InstalledTree();
    static Path UserTree();
    // The components of a path below a root, links resolved in both, or
    // nothing when it is not below it.
    static std::optional<std::filesystem::path> Below(const Path& root, const Path& path);

    EffectsList& GetTree() { return tree; }
    PopupMenu& GetAutoPreviewPopup() { return popup; }
    DockingPalette& GetPropertiesPalette() { return properties; }
    text_fx* GetCurrentEffect() const { return current; }
    int32_t GetEffectCount() const { return effect_count; }

private:
    // The same folder in each tree that has it, scanned as one.
    bool ScanFolder(const std::vector<Path>& folders, TreeItemHandle parent, int depth);
    // The folder row for the folders below a tree's top; null (the top
    // level) for none.
    TreeItemHandle FolderRow(const std::filesystem::path& folders);
    // "Effects: N" with the effect count.
    void ShowCount();
    void OnTreeSelection(uint32_t key);
    // Places the rows for the window's size and keeps the window from
    // becoming smaller than they need.
    void Arrange(int32_t width, int32_t height);

    text_fx* current = nullptr;
    EffectsList tree;
    PopupMenu popup;
    StaticText popup_label;
    DockingPalette properties;
    MainWindow* main_window = nullptr;
    toolbox::Rect initial_bounds;
    toolbox::Rect initial_tree_bounds;
    toolbox::Rect initial_label_bounds;
    toolbox::Rect initial_popup_bounds;
    int32_t effect_count = 0;
    // Each effect has one row, whichever file named it first.
    std::vector<const text_fx*> listed;
};
