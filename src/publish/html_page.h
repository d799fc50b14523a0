#pragma once
// The HTML page of a publish run: one page that embeds the movie with an
// OBJECT element and, inside it, an EMBED element, and that defines the
// QL_Popup function the movie's popup links call.
#include <cstdint>

#include "core/path.h"

class ForkStream;
class html_swf;

// Saves the page beside the target and renames it into place; an existing
// page is replaced only with `replace`. False, and the old page untouched,
// when the file cannot be made or a write fails.
bool WriteHtmlPage(const Path& target, const html_swf& settings, bool replace);
// The OBJECT element with its EMBED element.
bool WriteFlashMarkup(ForkStream& stream, const html_swf& settings);
// "#rrggbb" in lower case, red from the low byte.
void WriteHtmlColor(ForkStream& stream, std::uint32_t color);
