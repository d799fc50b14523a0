#include "animation/effect_registry.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "animation/none_effect.h"
#include "animation/none_out_effect.h"
#include "animation/remove_effect.h"
#include "animation/text_fx.h"
#include "core/xml_document.h"
#include "ui/popup_menu.h"

namespace {

constexpr size_t kNameCompareLength = 256;

// Lowers ASCII letters only: the look-up must not depend on the user's
// locale.
wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; }

bool EqualNoCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

bool GetAttributeText(const XmlAttributes& attributes, const char* name, std::wstring& text)
{
    XmlElement value;
    if (!attributes.GetAttribute(name, value))
        return false;
    text = value.GetString();
    return true;
}

} // namespace

int CompareEffectNames(const std::wstring& a, const std::wstring& b)
{
    return std::wcsncmp(a.c_str(), b.c_str(), kNameCompareLength);
}

EffectRegistry::~EffectRegistry() { Clear(); }

EffectRegistry& EffectRegistry::Get()
{
    static EffectRegistry registry;
    return registry;
}

void EffectRegistry::AddBuiltIn(FxList list, FxFactory factory)
{
    if (!factory)
        return;
    auto& factories = list == FxList::kExit ? exit_factories : entry_factories;
    if (std::find(factories.begin(), factories.end(), factory) == factories.end())
        factories.push_back(factory);
}

bool EffectRegistry::RegisterAll()
{
    for (const FxFamily& family : families)
        if (family.announce)
            family.announce(*this);
    auto insert = [this](text_fx* effect, FxList list) {
        if (!InsertSorted(effect, list))
            delete effect;
    };
    insert(new NoneEffect, FxList::kEntry);
    for (FxFactory make : entry_factories)
        insert(make(), FxList::kEntry);
    insert(new NoneOutEffect, FxList::kExit);
    insert(new RemoveEffect, FxList::kExit);
    for (FxFactory make : exit_factories)
        insert(make(), FxList::kExit);
    return true;
}

bool EffectRegistry::InsertSorted(text_fx* effect, FxList which)
{
    if (!effect)
        return false;
    std::vector<text_fx*>& list = List(which);
    for (auto it = list.begin(); it != list.end(); ++it) {
        const int order = CompareEffectNames((*it)->name, effect->name);
        if (order == 0)
            return false;
        if (order > 0) {
            list.insert(it, effect);
            return true;
        }
    }
    list.push_back(effect);
    return true;
}

bool EffectRegistry::AddEffect(text_fx* effect) { return InsertSorted(effect, FxList::kEntry); }

text_fx* EffectRegistry::FindByName(const std::wstring& name, FxList list)
{
    // Names are unique only as written: a preset may take an effect's name
    // in other letter case ("zoom in" beside "Zoom In"), and the one named
    // exactly is the one the element was written from.
    text_fx* other_case = nullptr;
    for (text_fx* member : List(list)) {
        if (member->name == name)
            return member;
        if (!other_case && EqualNoCase(member->name, name))
            other_case = member;
    }
    return other_case;
}

text_fx* EffectRegistry::ReadEffect(const XmlElement& element, bool exit)
{
    XmlAttributes attributes;
    if (!element.GetAttributes(attributes))
        return nullptr;
    std::wstring name;
    if (!GetAttributeText(attributes, "name", name))
        return nullptr;
    const FxList list = exit ? FxList::kExit : FxList::kEntry;
    text_fx* member = FindByName(name, list);
    // A project keeps an item's preset by its name only; when that preset is
    // no longer loaded the built-in it was made from still carries the
    // parameters.
    std::wstring alias;
    if (!member && GetAttributeText(attributes, "alias", alias))
        member = FindByName(alias, list);
    if (!member)
        return nullptr;
    text_fx* clone = member->Clone();
    if (clone)
        clone->ReadXml(element);
    return clone;
}

text_fx* EffectRegistry::EffectAt(int32_t index, bool clone, FxList which)
{
    const std::vector<text_fx*>& list = List(which);
    if (index < 0 || size_t(index) >= list.size())
        return nullptr;
    text_fx* member = list[size_t(index)];
    return clone ? member->Clone() : member;
}

text_fx* EffectRegistry::FindByAlias(const text_fx& templ, bool make_clone)
{
    // Presets share their built-in's alias and may sort before it. The
    // built-in itself is the one a file without alias re-parameterises and
    // the one a new preset is cloned from, so that no preset takes its row
    // or its values; a preset stands in only where no built-in has the alias.
    text_fx* member = nullptr;
    for (text_fx* candidate : entry_list) {
        if (CompareEffectNames(candidate->alias, templ.alias) != 0)
            continue;
        if (!candidate->is_preset) {
            member = candidate;
            break;
        }
        if (!member)
            member = candidate;
    }
    if (!member || !make_clone)
        return member;
    std::unique_ptr<text_fx> clone(member->Clone());
    if (!clone)
        return nullptr;
    clone->SetName(templ.name, false);
    clone->is_preset = 1;
    // A refused clone would belong to nobody: a preset of that name is
    // already in the list, so this one adds nothing.
    if (!InsertSorted(clone.get(), FxList::kEntry))
        return nullptr;
    return clone.release();
}

text_fx* EffectRegistry::LoadPresets(const Path& path)
{
    XmlDocument document;
    if (!document.Open(path))
        return nullptr;
    XmlElement root;
    if (!document.GetRoot(root))
        return nullptr;
    XmlChildren children;
    if (!root.GetChildren(children))
        return nullptr;
    XmlElement element;
    XmlAttributes attributes;
    bool found = false;
    for (int32_t i = 0; i < children.Count() && !found; ++i) {
        XmlElement child;
        WString child_name;
        if (!children.At(i, child) || !child.GetName(child_name))
            continue;
        if (std::wstring(child_name.Get() ? child_name.Get() : L"") != L"text_fx")
            continue;
        if (!child.GetAttributes(attributes))
            continue;
        element = child;
        found = true;
    }
    if (!found)
        return nullptr;

    text_fx templ;
    std::wstring text;
    if (GetAttributeText(attributes, "name", text))
        templ.SetName(text, true);
    bool make_clone = false;
    if (GetAttributeText(attributes, "alias", text)) {
        templ.SetAlias(text);
        make_clone = true;
    }
    text_fx* effect = FindByAlias(templ, make_clone);
    if (effect) {
        effect->SetPresetPath(path);
        effect->ReadXml(element);
    }
    return effect;
}

bool EffectRegistry::FillOutFxPopup(PopupMenu& popup)
{
    popup.RemoveAll();
    for (text_fx* member : exit_list)
        popup.AppendItem(member->name);
    return true;
}

void EffectRegistry::Clear()
{
    for (text_fx* member : entry_list)
        delete member;
    entry_list.clear();
    for (text_fx* member : exit_list)
        delete member;
    exit_list.clear();
}

void EffectRegistry::Reset()
{
    Clear();
    entry_factories.clear();
    exit_factories.clear();
}

// ---- preset folders

FxFolder::FxFolder(const Path& folder)
    : path(folder)
    , name(folder.GetFileName())
{
}

namespace {

int LoadFolder(EffectRegistry& registry, const Path& folder, std::vector<FxFolder>& folders,
    std::vector<text_fx*>* loaded, int depth_left)
{
    folders.emplace_back(folder);
    // The folder listing is one per process: take it whole before loading
    // or descending. Linked folders are listed as plain items and not entered.
    std::vector<Path> files, subfolders;
    Path item;
    bool is_folder = false;
    for (bool more = folder.FindFirstItem(item, &is_folder); more; more = Path::FindNextItem(item, &is_folder)) {
        const std::wstring leaf = item.GetFileName();
        if (leaf.empty() || leaf[0] == L'.')
            continue;
        if (is_folder)
            subfolders.push_back(item);
        else if (item.IsRegularFile())
            files.push_back(item);
    }
    CloseFolderIterator();
    auto by_name = [](const Path& a, const Path& b) { return Path::CompareFileNames(a, b); };
    std::sort(files.begin(), files.end(), by_name);
    std::sort(subfolders.begin(), subfolders.end(), by_name);

    int count = 0;
    for (const Path& file : files) {
        text_fx* effect = registry.LoadPresets(file);
        if (!effect)
            continue;
        ++count;
        if (loaded)
            loaded->push_back(effect);
    }
    if (depth_left > 0)
        for (const Path& sub : subfolders)
            count += LoadFolder(registry, sub, folders, loaded, depth_left - 1);
    return count;
}

} // namespace

int LoadPresetTree(EffectRegistry& registry, const Path& root, std::vector<FxFolder>& folders,
    std::vector<text_fx*>* loaded, int max_depth)
{
    if (!root.IsFolder())
        return 0;
    return LoadFolder(registry, root, folders, loaded, max_depth);
}
