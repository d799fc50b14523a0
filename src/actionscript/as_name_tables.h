#pragma once

// The names the code generator knows: button events and key names, clip
// events, the built-in constants, movie-clip properties, the built-in
// functions and the functions that leave no value. Filled once on
// construction, only read afterwards; keys compare byte by byte.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "actionscript/as_actions.h"

class AsNameTables {
public:
    AsNameTables();

    bool IsConstant(const std::string& name) const { return ConstantTable.count(name) != 0; }
    // A fresh copy of the stored value, owned by the caller; null for an
    // unknown name.
    AsPushValue* ConstantValue(const std::string& name) const;
    bool IsProperty(const std::string& name) const { return PropertyTable.count(name) != 0; }
    std::int32_t PropertyIndex(const std::string& name) const { return Lookup(PropertyTable, name); }
    std::int32_t ButtonEventFlag(const std::string& name) const { return Lookup(ButtonEventTable, name); }
    std::int32_t ClipEventFlag(const std::string& name) const { return Lookup(ClipEventTable, name); }
    bool IsBuiltinFunction(const std::string& name) const { return BuiltinFunctionSet.count(name) != 0; }
    bool ReturnsNoValue(const std::string& name) const { return NoValueFunctionSet.count(name) != 0; }

    std::map<std::string, std::int32_t> ButtonEventTable;
    std::map<std::string, std::int32_t> ClipEventTable;
    std::map<std::string, AsPushValueHolder> ConstantTable;
    std::map<std::string, std::int32_t> PropertyTable;
    std::set<std::string> BuiltinFunctionSet;
    std::set<std::string> NoValueFunctionSet;

private:
    static std::int32_t Lookup(const std::map<std::string, std::int32_t>& table, const std::string& name)
    {
        const auto it = table.find(name);
        return it == table.end() ? 0 : it->second;
    }
};
