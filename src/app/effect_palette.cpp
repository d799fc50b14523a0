#include "app/effect_palette.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "app/app_settings.h"
#include "app/main_window.h"
#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "ui/nib_file.h"

using namespace toolbox;

namespace {

// Titles are formatted into this many wide characters at most.
constexpr size_t kTitleLength = 32;

const wchar_t* const kAutoPreviewItems[] = {L"None", L"Current Text", L"All Text"};

// The effect list never gets shorter than a few rows.
constexpr int32_t kMinTreeHeight = 60;
// Between the Auto Preview label and its popup.
constexpr int32_t kLabelGap = 2;

// One name of a folder's merged listing: a file or a folder, with the
// places it stands in each tree.
struct ListedEntry {
    bool folder = false;
    std::vector<Path> paths;
};

// Names order without case first, so that numbers read naturally, then by
// character code, so that the order is the same on every machine.
struct NameOrder {
    bool operator()(const std::pair<bool, std::wstring>& a, const std::pair<bool, std::wstring>& b) const
    {
        const int order = CompareNoCase(a.second.c_str(), b.second.c_str());
        if (order != 0)
            return order < 0;
        if (a.second != b.second)
            return a.second < b.second;
        return a.first < b.first;
    }
};

} // namespace

EffectPalette::EffectPalette(MainWindow* owner)
    : main_window(owner)
{
}

EffectPalette::~EffectPalette() { ForgetEffects(); }

Path EffectPalette::InstalledTree()
{
    Path path;
    path.InApplicationFolder(L"FX");
    return path;
}

Path EffectPalette::UserTree()
{
    Path path = Path::GetUserDataFolder();
    path.AddTrailingSlash();
    return Path(path.GetText() + L"FX");
}

bool EffectPalette::OnInit()
{
    BindControl(Code("tFxl"), &tree);
    BindControl(Code("dAut"), &popup);
    BindControl(Code("sAut"), &popup_label);
    properties.CreateFromNib(GetNibRef(), "IDD_FX_PROPERTIES", parent_window, 0);
    properties.SetTarget(this);
    // The text shows the effect's new values at once: its time follows.
    properties.SetEditedHandler([this] {
        if (main_window)
            main_window->OnEffectEdited();
    });
    FillTree();
    tree.Listeners().Add(this, &EffectPalette::OnTreeSelection);
    GetBounds(initial_bounds);
    tree.GetBounds(initial_tree_bounds);
    popup_label.GetBounds(initial_label_bounds);
    popup.GetBounds(initial_popup_bounds);
    Arrange(initial_bounds.right - initial_bounds.left, initial_bounds.bottom - initial_bounds.top);

    popup.RemoveAll();
    for (const wchar_t* item : kAutoPreviewItems)
        popup.AppendItem(item);
    const int32_t mode = AppSettings::Get().auto_preview;
    popup.SetSelected(mode == kAutoPreviewText || mode == kAutoPreviewAllText ? mode : kAutoPreviewNone);
    return false;
}

bool EffectPalette::OnClose()
{
    Hide();
    return true;
}

bool EffectPalette::OnCommand(uint32_t command, Event*)
{
    if (command != Code("dAut"))
        return false;
    const int32_t selected = popup.GetSelected();
    if (selected >= kAutoPreviewNone && selected <= kAutoPreviewAllText)
        AppSettings::Get().auto_preview = selected;
    return true;
}

bool EffectPalette::OnSize(int32_t width, int32_t height)
{
    Arrange(width, height);
    if (properties.IsDocked())
        properties.FollowTarget();
    return false;
}

void EffectPalette::Arrange(int32_t width, int32_t height)
{
    const int32_t window_width = initial_bounds.right - initial_bounds.left;
    const int32_t window_height = initial_bounds.bottom - initial_bounds.top;
    if (window_width <= 0 || window_height <= 0)
        return;
    // The list takes whatever the window gains or loses and keeps the
    // layout's margins; the Auto Preview row stays below it at the
    // layout's distance from the bottom edge, its popup right of its label
    // however wide the label has grown to show its text.
    const Rect& t = initial_tree_bounds;
    const int32_t right_margin = window_width - t.right;
    const int32_t below_tree = window_height - t.bottom;
    Rect label{};
    popup_label.GetBounds(label);
    const int32_t label_width = label.right - label.left;
    const int32_t popup_width = initial_popup_bounds.right - initial_popup_bounds.left;
    const int32_t popup_left
        = std::max<int32_t>(initial_popup_bounds.left, initial_label_bounds.left + label_width + kLabelGap);
    const int32_t min_width = std::max<int32_t>(t.left + 1 + right_margin, popup_left + popup_width + right_margin);
    const int32_t min_height = t.top + kMinTreeHeight + below_tree;
    if (*GetWindowRefPtr())
        SetWindowResizeLimits(*GetWindowRefPtr(), int16_t(min_width), int16_t(min_height));
    width = std::max(width, min_width);
    height = std::max(height, min_height);

    tree.SetSize(int16_t(width - t.left - right_margin), int16_t(height - t.top - below_tree));
    popup_label.MoveTo(initial_label_bounds.left, int16_t(height - (window_height - initial_label_bounds.top)));
    popup.MoveTo(int16_t(popup_left), int16_t(height - (window_height - initial_popup_bounds.top)));
}

bool EffectPalette::OnMove(int32_t, int32_t)
{
    if (properties.IsDocked())
        properties.FollowTarget();
    return false;
}

text_fx* EffectPalette::GetSelectedEffect()
{
    text_fx* effect = tree.GetEffect(tree.GetSelectedItem());
    // A text whose effect has no row empties the palette but leaves the
    // tree's selection: that row is not what the text shows, and handing it
    // out would replace the text's effect at its next commit.
    if (!effect || effect != current)
        return nullptr;
    // Only the effect whose controls are up has values to read back.
    if (effect == properties.GetShownEffect())
        effect->ControlsToParams();
    return effect;
}

text_fx* EffectPalette::CloneSelectedEffect()
{
    text_fx* effect = tree.GetEffect(tree.GetSelectedItem());
    if (!effect || effect != current)
        return nullptr;
    return effect == properties.GetShownEffect() ? effect->CloneAsShown() : effect->Clone();
}

text_fx* EffectPalette::ShowItemEffect(text_fx* effect)
{
    current = effect ? tree.SelectEffect(effect) : nullptr;
    properties.ShowEffect(current);
    return current;
}

std::optional<std::filesystem::path> EffectPalette::Below(const Path& root, const Path& path)
{
    std::string root_native, native;
    if (!root.GetNativePath(root_native) || !path.GetNativePath(native))
        return std::nullopt;
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::weakly_canonical(root_native, ec);
    if (ec)
        return std::nullopt;
    const std::filesystem::path full = std::filesystem::weakly_canonical(native, ec);
    if (ec)
        return std::nullopt;
    const std::filesystem::path relative = full.lexically_relative(base);
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    return relative;
}

bool EffectPalette::AddPreset(text_fx* effect)
{
    // The preset stands where the next start will list it, in the folder
    // its file was written to, and the title counts it. It takes the next
    // number: numbering it as the next start will (in name order) would
    // renumber every row after it while the user works.
    TreeItemHandle parent = nullptr;
    if (auto relative = Below(UserTree(), effect->preset_path))
        parent = FolderRow(relative->parent_path());
    ++effect_count;
    listed.push_back(effect);
    tree.AddEffect(effect, effect_count, parent);
    ShowCount();
    return true;
}

TreeItemHandle EffectPalette::FolderRow(const std::filesystem::path& folders)
{
    TreeItemHandle row = nullptr;
    for (const std::filesystem::path& component : folders) {
        const std::wstring name = Utf8ToWide(component.string());
        // The scan joins the trees' folders by their exact names.
        TreeItemHandle found = nullptr;
        for (TreeItemHandle child = tree.GetFirstChild(row); child && !found; child = tree.GetNextSibling(child)) {
            const EffectsListRow* data = tree.GetRowData(child);
            if (data && data->Folder() && data->Folder()->Name() == name)
                found = child;
        }
        // The preset was chosen from a row of this folder, so the scan made
        // its row; should it be gone, the deepest one found holds it.
        if (!found)
            return row;
        row = found;
    }
    return row;
}

void EffectPalette::ShowCount()
{
    std::wstring title = L"Effects: " + std::to_wstring(effect_count);
    if (title.size() > kTitleLength - 1)
        title.resize(kTitleLength - 1);
    SetTitle(title);
}

void EffectPalette::OnTreeSelection(uint32_t key)
{
    if (current && current == properties.GetShownEffect())
        current->ControlsToParams();
    const EffectsListRow* row = tree.RowDataForKey(key);
    if (row && row->Effect()) {
        current = row->Effect();
        properties.ShowEffect(current);
        if (main_window)
            main_window->OnEffectChosen(current);
        return;
    }
    if (row && main_window)
        main_window->OnEffectChosen(nullptr);
    current = nullptr;
    properties.ShowEffect(nullptr);
}

bool EffectPalette::FillTree()
{
    effect_count = 0;
    listed.clear();
    std::vector<Path> roots;
    for (const Path& root : {InstalledTree(), UserTree()})
        if (root.IsFolder())
            roots.push_back(root);
    if (roots.empty())
        return false;
    ScanFolder(roots, nullptr, 0);
    tree.Sort();
    effect_count += int32_t(EffectRegistry::Get().Exits().size());
    ShowCount();
    return true;
}

bool EffectPalette::ScanFolder(const std::vector<Path>& folders, TreeItemHandle parent, int depth)
{
    // Each listing is taken whole before anything is loaded or entered, as
    // only one listing runs at a time. Hidden items (such as the "._name"
    // sidecars) are skipped; linked folders are listed as neither folder
    // nor file and so are not entered.
    std::map<std::pair<bool, std::wstring>, ListedEntry, NameOrder> entries;
    for (const Path& folder : folders) {
        Path item;
        bool is_folder = false;
        for (bool more = folder.FindFirstItem(item, &is_folder); more; more = Path::FindNextItem(item, &is_folder)) {
            const std::wstring leaf = item.GetFileName();
            if (leaf.empty() || leaf[0] == L'.')
                continue;
            if (!is_folder && !item.IsRegularFile())
                continue;
            ListedEntry& entry = entries[{is_folder, leaf}];
            entry.folder = is_folder;
            // A file in the user's tree stands in for the installed one.
            if (!is_folder)
                entry.paths.clear();
            entry.paths.push_back(item);
        }
        CloseFolderIterator();
    }

    EffectRegistry& catalogue = EffectRegistry::Get();
    for (auto& [key, entry] : entries) {
        if (entry.folder) {
            TreeItemHandle row = tree.AddFolder(std::make_unique<FxFolder>(entry.paths.front()), parent);
            if (row && depth + 1 <= kMaxFolderDepth)
                ScanFolder(entry.paths, row, depth + 1);
            continue;
        }
        text_fx* effect = catalogue.LoadPresets(entry.paths.front());
        if (!effect || std::find(listed.begin(), listed.end(), effect) != listed.end())
            continue;
        ++effect_count;
        listed.push_back(effect);
        tree.AddEffect(effect, effect_count, parent);
    }
    return true;
}

void EffectPalette::ForgetEffects()
{
    properties.ForgetEffect();
    current = nullptr;
    listed.clear();
    tree.DeleteAll();
}
