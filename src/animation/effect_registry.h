// The process-wide catalogue of effects: one prototype of every built-in
// effect, split into an entry list and an exit list, plus the presets, which
// live in the entry list as clones of built-ins under names of their own.
// Items and entry effects only ever own clones handed out from here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/path.h"

class PopupMenu;
class XmlElement;
class text_fx;

enum class FxList { kEntry, kExit };

// Makes one new built-in effect (the caller owns it).
using FxFactory = text_fx* (*)();

class EffectRegistry;

// One family of built-in effects, a row of the table the program hands the
// catalogue (the families' libraries sit above this one).
struct FxFamily {
    // Announces the family's effects (EffectRegistry::AddBuiltIn).
    void (*announce)(EffectRegistry& registry) = nullptr;
    // The folder of the installed preset tree that holds one preset per
    // entry effect of the family; null for a family without one (the exit
    // effects, which are chosen inside an entry effect).
    const wchar_t* folder = nullptr;
};

class EffectRegistry {
public:
    EffectRegistry() = default;
    EffectRegistry(const EffectRegistry&) = delete;
    EffectRegistry& operator=(const EffectRegistry&) = delete;
    ~EffectRegistry();

    // The one catalogue of the process.
    static EffectRegistry& Get();

    // An effects library announces its built-in effects here once, before
    // RegisterAll; a factory given twice for one list is kept once. The three
    // default effects need no announcement: RegisterAll always makes them.
    void AddBuiltIn(FxList list, FxFactory factory);

    // The table of effect families that RegisterAll announces before it
    // makes the prototypes; handed over once by the program. Reset keeps
    // it, as it is how the program is put together, not catalogue state.
    void UseFamilies(std::span<const FxFamily> table) { families = table; }
    std::span<const FxFamily> Families() const { return families; }

    // Announces every family, then makes a prototype of every built-in
    // effect and inserts it sorted. A prototype whose name is already taken
    // is dropped. Always true.
    bool RegisterAll();
    // Inserts before the first member whose name compares greater; false (the
    // effect stays with the caller) for a null effect or a name already there.
    bool InsertSorted(text_fx* effect, FxList list);
    // A preset the user saved: inserted into the entry list.
    bool AddEffect(text_fx* effect);

    // A new clone of the member the element names (its "name": the member
    // of exactly that name, else the first that matches without regard to
    // ASCII case), read from the element; null when none matches.
    // An element whose named preset is not loaded falls back to the built-in
    // effect its "alias" names, keeping the element's parameters.
    text_fx* ReadEffect(const XmlElement& element, bool exit);

    // The member at the index (a new clone with `clone`, else the prototype
    // itself); null out of range.
    text_fx* EffectAt(int32_t index, bool clone, FxList list);
    text_fx* OutEffectAt(int32_t index, bool clone) { return EffectAt(index, clone, FxList::kExit); }

    // The built-in entry whose alias equals the template's (the first preset
    // with it when no built-in has it), never a preset that merely sorts
    // before its built-in. With make_clone a new preset clone named as the
    // template is inserted and returned; when the list refuses it (the name
    // is taken) it is deleted and null comes back.
    text_fx* FindByAlias(const text_fx& templ, bool make_clone);

    // Reads one preset file: a file with "alias" adds a preset clone, one
    // without changes the entry named by its "name" in place. The effect it
    // produced, or null (nothing changed).
    text_fx* LoadPresets(const Path& path);

    // The exit popup of the properties panel: its items become the exit
    // list's names in list order, so item index = list index.
    bool FillOutFxPopup(PopupMenu& popup);

    // Deletes every member of both lists.
    void Clear();
    // Clear, and forget every announced built-in (test fixtures).
    void Reset();

    const std::vector<text_fx*>& Entries() const { return entry_list; }
    const std::vector<text_fx*>& Exits() const { return exit_list; }
    std::vector<text_fx*>& List(FxList list) { return list == FxList::kExit ? exit_list : entry_list; }

private:
    text_fx* FindByName(const std::wstring& name, FxList list);

    std::vector<text_fx*> entry_list;
    std::vector<text_fx*> exit_list;
    std::vector<FxFactory> entry_factories;
    std::vector<FxFactory> exit_factories;
    std::span<const FxFamily> families;
};

// Names order by character code over at most 256 characters (wcsncmp).
int CompareEffectNames(const std::wstring& a, const std::wstring& b);

// A folder of the effect palette's preset tree.
class FxFolder {
public:
    explicit FxFolder(const Path& path);
    const std::wstring& Name() const { return name; }
    const Path& GetPath() const { return path; }

private:
    Path path;
    std::wstring name; // the last path component, extension kept
};

// Loads the preset files of a folder tree into the catalogue: the files of
// each folder in name order, then its sub-folders, down to `max_depth`
// levels. Hidden items (a leading ".", such as the "._name" sidecars) are
// skipped, and linked folders are not entered. Each folder met, the root included, is
// appended to `folders`; the effects produced to `loaded` when given.
// Answers the number of presets loaded.
int LoadPresetTree(EffectRegistry& registry, const Path& root, std::vector<FxFolder>& folders,
    std::vector<text_fx*>* loaded = nullptr, int max_depth = 8);
