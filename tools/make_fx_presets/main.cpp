// Writes the installed preset tree: one preset file for every built-in entry
// effect, in the folder of the family that makes it (effects of no family
// with a folder, such as "[None]", at the top). Each file holds the effect's
// element without an alias, so that reading it shows the built-in itself.
//
//   quillet_make_fx_presets <FX folder>
//
// The folder is emptied first, so that an effect that was removed from the
// program leaves no file behind.
#include <cstdio>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <system_error>

#include "animation/effect_registry.h"
#include "animation/preset_file_name.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "core/intermediates.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "effects/catalogue/effect_families.h"

namespace fs = std::filesystem;

namespace {

// The folder of every entry effect that a family with a folder makes, by
// effect name.
std::map<std::wstring, std::wstring> FamilyFolders()
{
    // The effects every catalogue makes by itself belong to no family.
    EffectRegistry bare;
    bare.RegisterAll();
    std::map<std::wstring, std::wstring> folders;
    for (const text_fx* effect : bare.Entries())
        folders.emplace(effect->name, std::wstring());
    for (const FxFamily& family : EffectFamilies()) {
        if (!family.folder)
            continue;
        EffectRegistry one;
        one.UseFamilies(std::span<const FxFamily>(&family, 1));
        one.RegisterAll();
        for (const text_fx* effect : one.Entries())
            folders.try_emplace(effect->name, family.folder);
    }
    return folders;
}

bool WriteOne(text_fx& effect, const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return false;
    const fs::path file = folder / (WideToUtf8Lossy(PresetFileComponent(effect.name)) + ".fx");
    // Only the built-in's own element: a preset flag would add an alias.
    effect.is_preset = 0;
    return WritePresetFile(effect, Path(Utf8ToWide(file.string())), true);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <FX folder>\n", argv[0]);
        return 2;
    }
    // A build step makes its output and nothing in the builder's home.
    KeepNoRecords();
    const fs::path root = argv[1];
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s\n", root.c_str());
        return 1;
    }

    const std::map<std::wstring, std::wstring> folders = FamilyFolders();
    EffectRegistry& catalogue = EffectRegistry::Get();
    UseEffectFamilies(catalogue);
    catalogue.RegisterAll();
    int written = 0;
    for (text_fx* effect : catalogue.Entries()) {
        auto it = folders.find(effect->name);
        const bool top = it == folders.end() || it->second.empty();
        const fs::path folder = top ? root : root / WideToUtf8Lossy(PresetFileComponent(it->second));
        if (!WriteOne(*effect, folder)) {
            std::fprintf(stderr, "cannot write the preset of %s\n", WideToUtf8Lossy(effect->name).c_str());
            return 1;
        }
        ++written;
    }
    catalogue.Clear();
    std::printf("%d presets\n", written);
    return 0;
}
