// Helpers shared by every effect's XML attributes and panel fields.
#pragma once

#include <cstdint>

class EditText;
class Path;
class XmlElement;
class XmlWriter;
class text_fx;

// Opens the next attribute of an effect's start tag: the closing quote of
// the one before, a blank, the name, "=" and the opening quote. The value
// follows; the start tag's own closing writes the last quote.
XmlWriter& WriteFxAttribute(XmlWriter& writer, const wchar_t* name);

// A duration in milliseconds from an attribute: its decimal value, where a
// negative number counts as 0.
uint32_t DurationFromXml(const XmlElement& value);

// A duration in milliseconds from a field showing seconds, typed with a
// decimal point or comma: trunc(seconds x 1000), where a negative or empty
// number counts as 0 (as does text that is no number, which the panel
// refuses before reading it) and a huge one stops at the largest value the
// files can hold.
uint32_t ReadDurationField(EditText& field);
// Shows milliseconds as seconds with two decimals.
void ShowDurationField(EditText& field, uint32_t ms);

// Saves the effect as a preset file (the effect's element inside the XML
// pseudo-root), replacing the file only when the whole save succeeded.
bool WritePresetFile(text_fx& effect, const Path& path, bool replace);
