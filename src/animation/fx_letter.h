#pragma once
// The letter operations. A copy of a letter clip shows the unit's
// character, never the clip's own initial text: these set "dummyletter" of
// the instance at a path in the frame the copy is placed (SWF: an action;
// FLA: a frame-script line). Every place that hands a letter over uses
// them, so a character reaches every clip in the same form.
#include <cstdint>
#include <memory>
#include <string>

class DoActionTag;

namespace fxletter {

// "ltr_%d": the instance name of the unit of that index in the item.
std::wstring UnitName(std::uint32_t index);

// The character as the body of an ActionScript string literal.
std::wstring ScriptCharacter(std::uint32_t c);

// path:dummyletter = "c" (several paths may share one action list).
std::unique_ptr<DoActionTag> SetLetterAction(const std::wstring& path, std::uint32_t c);
void AddSetLetter(DoActionTag& action, const std::wstring& path, std::uint32_t c);
// copy:dummyletter = source:dummyletter (within one clip).
std::unique_ptr<DoActionTag> CopyLetterAction(const std::wstring& copy, const std::wstring& source);

// path.variable = "c";  (variable alone without a path)
std::wstring SetVariableLine(const std::wstring& path, const std::wstring& variable, std::uint32_t c);
// copy.dummyletter = source.dummyletter;
std::wstring CopyLetterLine(const std::wstring& copy, const std::wstring& source);

// An instance path in the FLA dot form ("a.b") in the SWF slash form ("a/b").
std::wstring SwfPath(const std::wstring& dotted);

} // namespace fxletter
