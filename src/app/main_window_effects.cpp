// The main window's effect commands: the effect palette's choice reaching
// the Text pane (with the automatic preview), the palette queries the Text
// pane makes, resetting the chosen effect and saving it as a new preset.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "animation/effect_registry.h"
#include "animation/preset_file_name.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "app/app_settings.h"
#include "app/main_window.h"
#include "app/save_new_effect_dialog.h"
#include "app/window_placement.h"
#include "core/text_encoding.h"
#include "ui/alert_box.h"
#include "ui/nib_file.h"

using namespace toolbox;

namespace {

constexpr int32_t kErrorTitle = 10000;
constexpr int32_t kNoEffectChosen = 114;
constexpr int32_t kNameTaken = 115;
constexpr int32_t kNoFreeFileName = 4120;
constexpr int32_t kPresetNotSaved = 4121;

// Numbered names are tried up to this number.
constexpr int kLastPresetNumber = 999;

} // namespace

void MainWindow::EnableEffectCommands(bool chosen)
{
    effect_chosen = chosen;
    for (FourCharCode code : {Code("mFxd"), Code("mFxs")}) {
        const bool available = effect_chosen && IsAvailable(code);
        for (MenuRef menu : MenuBarMenus())
            if (FindMenuItemWithCommand(menu, code) != 0)
                EnableMenuCommand(menu, code, available);
        tool_bar.EnableItem(code, available);
    }
}

void MainWindow::OnEffectChosen(text_fx* effect)
{
    EnableEffectCommands(effect != nullptr);
    if (!effect)
        return;
    text_pane.ApplyEffect(effect);
    // The title tells of the change before the preview, whose player may
    // take a while to show the first movie after the start.
    UpdateModifiedMark();
    // The automatic preview shows beside the palette, which keeps the
    // keyboard: the user walks the effects with the arrow keys.
    const bool keeps = std::exchange(preview_keeps_keyboard, true);
    switch (AppSettings::Get().auto_preview) {
    case kAutoPreviewText: PreviewSelected(); break;
    case kAutoPreviewAllText: PreviewAll(); break;
    default: break;
    }
    preview_keeps_keyboard = keeps;
}

bool MainWindow::ShowEffectInPalette(text_fx* effect)
{
    AppSettings& settings = AppSettings::Get();
    const int32_t mode = settings.auto_preview;
    settings.auto_preview = kAutoPreviewNone;
    text_fx* shown = effect_palette.ShowItemEffect(effect);
    settings.auto_preview = mode;
    // A selected text's effect is the palette's choice as much as a row the
    // user clicks: it can be reset or saved as a preset at once.
    EnableEffectCommands(shown != nullptr);
    return shown != nullptr;
}

text_fx* MainWindow::GetSelectedEffect() { return effect_palette.GetSelectedEffect(); }

text_fx* MainWindow::CloneSelectedEffect() { return effect_palette.CloneSelectedEffect(); }

void MainWindow::OnEffectEdited()
{
    if (text_fx* effect = GetSelectedEffect())
        text_pane.ApplyEffect(effect);
}

bool MainWindow::AcceptEffectValues(bool tell)
{
    return effect_palette.GetPropertiesPalette().AcceptsShownValues(tell);
}

bool MainWindow::ResetEffectDefaults()
{
    text_fx* effect = GetSelectedEffect();
    if (!effect)
        return true;
    effect->InitDefaults();
    if (effect == effect_palette.GetPropertiesPalette().GetShownEffect())
        effect->ParamsToControls();
    // The text takes the defaults at once, as it takes a typed value: its
    // time, and the starts chained after it, follow.
    OnEffectEdited();
    return true;
}

namespace {

// A palette the user asks for is there to be used from the keyboard at once.
bool ShowWithKeyboard(Window& palette) { return palette.Show(true) && palette.Activate(true); }

} // namespace

bool MainWindow::ShowEffectPalette() { return ShowWithKeyboard(effect_palette); }

bool MainWindow::ShowPropertiesPalette() { return ShowWithKeyboard(effect_palette.GetPropertiesPalette()); }

// Palettes placed apart stay apart: docking does not pull them together.
static_assert(kPaletteGap > DockingPalette::kSnapDistance);

void MainWindow::PlacePalettes(const WindowPlace& main_place)
{
    const AppSettings& settings = AppSettings::Get();
    DockingPalette& properties = effect_palette.GetPropertiesPalette();
    int32_t width = 0, height = 0;
    properties.GetSize(width, height);
    WindowPlace place = FitOnScreens({settings.text_fx_window_x, settings.text_fx_window_y,
                                         settings.text_fx_window_width, settings.text_fx_window_height},
        1, 1);
    WindowPlace properties_place = FitOnScreens(
        {settings.text_fx_properties_window_x, settings.text_fx_properties_window_y, width, height}, width, height);
    // A first start: nothing stored, the palettes open beside the main
    // window instead of on it.
    if (!settings.palette_places_stored) {
        const PalettePlaces beside = PlacePalettesBeside(
            GetScreenRects(), main_place, place.width, place.height, properties_place.width, properties_place.height);
        place = beside.effects;
        properties_place = beside.properties;
    }
    effect_palette.MoveTo(int16_t(place.x), int16_t(place.y));
    effect_palette.SetSize(int16_t(place.width), int16_t(place.height));
    if (settings.text_fx_window_visible)
        effect_palette.Show(true);
    properties.MoveTo(int16_t(properties_place.x), int16_t(properties_place.y));
    if (settings.text_fx_properties_window_visible)
        properties.Show(true);
}

Path MainWindow::PresetFolderFor(const text_fx& effect)
{
    std::filesystem::path folder;
    std::string user_native;
    const Path user = EffectPalette::UserTree();
    if (!user.GetNativePath(user_native))
        return Path();
    folder = user_native;
    if (!effect.preset_path.IsEmpty()) {
        for (const Path& root : {EffectPalette::InstalledTree(), user}) {
            if (auto relative = EffectPalette::Below(root, effect.preset_path)) {
                // The preset's own folder, below the same root.
                folder /= relative->parent_path();
                break;
            }
        }
    }
    Path result(Utf8ToWide(folder.string()));
    result.AddTrailingSlash();
    return result;
}

Path MainWindow::NewPresetFile(const Path& folder, const std::wstring& name)
{
    Path base(folder);
    base.AddTrailingSlash();
    const std::wstring stem = base.GetText() + L"my_" + PresetFileComponent(name);
    Path file(stem + L".fx");
    if (!file.Exists())
        return file;
    for (int n = 0; n <= kLastPresetNumber; ++n) {
        file.Assign(stem + std::to_wstring(n) + L".fx");
        if (!file.Exists())
            return file;
    }
    return Path();
}

bool MainWindow::SaveEffectAsPreset()
{
    // A value the properties refuse is said first; a preset never keeps it.
    if (!AcceptEffectValues())
        return false;
    text_fx* effect = GetSelectedEffect();
    if (!effect) {
        AlertBox::ShowFormatted(window, kErrorTitle, kNoEffectChosen);
        return false;
    }
    SaveNewEffectDialog dialog(effect);
    if (dialog.DoModal(GetNibRef(), "IDD_SAVE_NEW_EFFECT", window, 2004) != int32_t(Code("ok  ")))
        return true;

    effect = GetSelectedEffect();
    if (!effect)
        return false;
    EffectRegistry& catalogue = EffectRegistry::Get();
    std::unique_ptr<text_fx> clone(effect->Clone());
    if (!clone)
        return false;
    clone->SetName(dialog.GetName(), false);

    // Saved presets go to the user's own tree, in the folder that mirrors
    // the one the user started from; the installed tree is read-only.
    const Path folder = PresetFolderFor(*effect);
    std::string native;
    if (folder.IsEmpty() || !folder.GetNativePath(native)) {
        AlertBox::ShowFormatted(window, kErrorTitle, kPresetNotSaved);
        return false;
    }
    const Path file = NewPresetFile(folder, dialog.GetName());
    if (file.IsEmpty()) {
        AlertBox::ShowFormatted(window, kErrorTitle, kNoFreeFileName);
        return false;
    }
    clone->SetPresetPath(file);
    clone->SetAlias(effect->alias);
    clone->is_preset = 1;

    text_fx* preset = clone.get();
    if (!catalogue.AddEffect(preset)) {
        AlertBox::ShowFormatted(window, kErrorTitle, kNameTaken);
        return false;
    }
    clone.release();
    std::error_code ec;
    std::filesystem::create_directories(native, ec);
    if (!WritePresetFile(*preset, file, false)) {
        // A preset without its file would be gone at the next start.
        auto& entries = catalogue.List(FxList::kEntry);
        entries.erase(std::remove(entries.begin(), entries.end(), preset), entries.end());
        delete preset;
        AlertBox::ShowFormatted(window, kErrorTitle, kPresetNotSaved);
        return false;
    }
    return effect_palette.AddPreset(preset);
}
