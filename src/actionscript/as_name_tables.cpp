/*
 * Holds the fixed names the code generator looks up and turns them into flags, indices or ready
 * push values. The constant arrays are the source data; the constructor copies them into the maps
 * and sets of AsNameTables, which the lookups then use. Names are matched exactly, case included.
 * ConstantValue hands out clones, so the tables keep their own values however often a constant is
 * used.
 */
#include "actionscript/as_name_tables.h"

#include <bit>

namespace {

// Pairs a name with a number whose sense depends on the array: event bits, a property index or a
// key code.
struct NamedValue {
    const char* name;
    std::int32_t value;
};

// Button condition bits: the low nine are state transitions, bits 9 to 15 a
// key code. Key names are matched as written, in lower case.
constexpr NamedValue kButtonEvents[] = {
    {"rollOver", 0x001},
    {"rollOut", 0x002},
    {"press", 0x004},
    {"release", 0x008},
    {"dragOut", 0x010},
    {"releaseOutside", 0x040},
    {"dragOver", 0x0A0},
    {"releaseOut", 0x040},
    {"menuDragOver", 0x080},
    {"menuDragOut", 0x100},
    {"<left>", 1 << 9},
    {"<right>", 2 << 9},
    {"<home>", 3 << 9},
    {"<end>", 4 << 9},
    {"<insert>", 5 << 9},
    {"<delete>", 6 << 9},
    {"<backspace>", 8 << 9},
    {"<enter>", 13 << 9},
    {"<up>", 14 << 9},
    {"<down>", 15 << 9},
    {"<pageUp>", 16 << 9},
    {"<pageDown>", 17 << 9},
    {"<tab>", 18 << 9},
    {"<escape>", 19 << 9},
    {"<space>", 32 << 9},
};

// Each event has a bit of its own, so a handler's events combine with OR: load and data give 1 |
// 256 = 257.
constexpr NamedValue kClipEvents[] = {
    {"load", 1},
    {"enterFrame", 2},
    {"unload", 4},
    {"mouseMove", 8},
    {"mouseDown", 16},
    {"mouseUp", 32},
    {"keyDown", 64},
    {"keyUp", 128},
    {"data", 256},
};

// These are consecutive indices, not bits, and serve as operands of GetProperty. Index 0 is a real
// property, _x, so a zero cannot mean "not found"; GenerateIdentifier asks IsProperty first.
constexpr NamedValue kProperties[] = {
    {"_x", 0},
    {"_y", 1},
    {"_xscale", 2},
    {"_yscale", 3},
    {"_currentframe", 4},
    {"_totalframes", 5},
    {"_alpha", 6},
    {"_visible", 7},
    {"_width", 8},
    {"_height", 9},
    {"_rotation", 10},
    {"_target", 11},
    {"_framesloaded", 12},
    {"_name", 13},
    {"_droptarget", 14},
    {"_url", 15},
    {"_highquality", 16},
    {"_focusrect", 17},
    {"_soundbuftime", 18},
    {"_quality", 19},
    {"_xmouse", 20},
    {"_ymouse", 21},
};

// The names include the "Key." prefix. These codes are a different numbering from the button
// conditions: the left arrow is 37 here but 1 in "<left>".
constexpr NamedValue kKeyConstants[] = {
    {"Key.BACKSPACE", 8},
    {"Key.CAPSLOCK", 20},
    {"Key.CONTROL", 17},
    {"Key.DELETEKEY", 46},
    {"Key.DOWN", 40},
    {"Key.END", 35},
    {"Key.ENTER", 13},
    {"Key.ESCAPE", 27},
    {"Key.HOME", 36},
    {"Key.INSERT", 45},
    {"Key.LEFT", 37},
    {"Key.PGDN", 34},
    {"Key.PGUP", 33},
    {"Key.RIGHT", 39},
    {"Key.SHIFT", 16},
    {"Key.SPACE", 32},
    {"Key.TAB", 9},
    {"Key.UP", 38},
};

// Kept as bit patterns so every build pushes exactly the same doubles.
struct NamedBits {
    const char* name;
    std::uint64_t bits;
};

// The patterns are IEEE 754 doubles. Number.MIN_VALUE is the smallest positive subnormal, which
// has only its lowest bit set.
constexpr NamedBits kDoubleConstants[] = {
    {"Math.E", 0x4005BF0A8B145769},
    {"Math.LN2", 0x3FE62E42FEFA39EF},
    {"Math.LOG2E", 0x3FF71547652B82FE},
    {"Math.LN10", 0x40026BB1BBB55516},
    {"Math.LOG10E", 0x3FDBCB7B1526E50E},
    {"Math.PI", 0x400921FB54442D18},
    {"Math.SQRT1_2", 0x3FE6A09E667F3BCD},
    {"Math.SQRT2", 0x3FF6A09E667F3BCD},
    {"Number.NaN", 0x7FF8000000000000},
    {"Number.NEGATIVE_INFINITY", 0xFFF0000000000000},
    {"Number.POSITIVE_INFINITY", 0x7FF0000000000000},
    {"Number.MAX_VALUE", 0x7FEFFFFFFFFFFFFF},
    {"Number.MIN_VALUE", 0x0000000000000001},
};

constexpr const char* kBuiltinFunctions[] = {
    "duplicateMovieClip",
    "eval",
    "fscommand",
    "getProperty",
    "getTimer",
    "getURL",
    "getVersion",
    "gotoAndPlay",
    "gotoAndStop",
    "hitTest",
    "loadMovie",
    "loadVariables",
    "nextFrame",
    "nextScene",
    "Number",
    "play",
    "prevFrame",
    "prevScene",
    "print",
    "printAsBitmap",
    "removeMovieClip",
    "set",
    "setProperty",
    "startDrag",
    "stop",
    "stopAllSounds",
    "stopDrag",
    "String",
    "targetPath",
    "toggleHighQuality",
    "trace",
    "typeof",
    "unloadMovie",
    "void",
};

// Not a subset of the built-in names: the four ending in "Num" appear only here. Functions that
// yield a value, such as eval and getTimer, must stay out.
constexpr const char* kNoValueFunctions[] = {
    "duplicateMovieClip",
    "fscommand",
    "getURL",
    "gotoAndPlay",
    "gotoAndStop",
    "loadMovie",
    "loadMovieNum",
    "loadVariables",
    "nextFrame",
    "nextScene",
    "play",
    "prevFrame",
    "prevScene",
    "print",
    "printAsBitmap",
    "printAsBitmapNum",
    "printNum",
    "removeMovieClip",
    "set",
    "setProperty",
    "startDrag",
    "stop",
    "stopAllSounds",
    "stopDrag",
    "toggleHighQuality",
    "trace",
    "unloadMovie",
    "unloadMovieNum",
};

} // namespace

// Should a name occur twice in one array, the later entry wins in the maps, and the sets keep a
// single copy.
AsNameTables::AsNameTables()
{
    // An entry may set more than one bit: dragOver is 0x0A0, that is 0x020 and 0x080, and the
    // latter alone is menuDragOver.
    for (const auto& e : kButtonEvents)
        ButtonEventTable[e.name] = e.value;
    for (const auto& e : kClipEvents)
        ClipEventTable[e.name] = e.value;
    for (const auto& e : kProperties)
        PropertyTable[e.name] = e.value;
    // Key codes and doubles share one map, so a name must not appear in both arrays, or the double
    // would replace the integer.
    for (const auto& e : kKeyConstants)
        ConstantTable[e.name].reset(new AsPushInteger(e.value));
    for (const auto& e : kDoubleConstants)
        ConstantTable[e.name].reset(new AsPushDouble(std::bit_cast<double>(e.bits)));
    for (const char* name : kBuiltinFunctions)
        BuiltinFunctionSet.insert(name);
    for (const char* name : kNoValueFunctions)
        NoValueFunctionSet.insert(name);
}

// Returns null for an unknown name, on which GenerateConstant pushes nothing.
AsPushValue* AsNameTables::ConstantValue(const std::string& name) const
{
    const auto it = ConstantTable.find(name);
    // The clone lets the caller pass the value on to EmitPush while the table's own copy stays in
    // place.
    return it == ConstantTable.end() ? nullptr : it->second->Clone();
}
