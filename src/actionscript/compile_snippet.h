#pragma once

// The compiler's entry point for the rest of the program: a short frame
// script in, a ready DoAction tag out.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/do_action_tag.h"

// Compiles a frame script for an SWF version into a DoAction tag that the
// caller owns; null for an empty text, a script that does not compile, or a
// button or clip script (which has no place in a DoAction tag). Below version
// 5 the tag holds no actions.
std::unique_ptr<DoActionTag> CompileSnippet(const std::wstring& text, std::uint8_t version);

// The one-frame movie that carries n action bytes for reading back: header,
// a DoAction record with the short length form up to 62 bytes and the long
// one above, the bytes, and zeros whose first two form the End tag.
std::vector<std::uint8_t> BuildSnippetMovie(const std::uint8_t* actions, std::uint32_t n, std::uint8_t version);
