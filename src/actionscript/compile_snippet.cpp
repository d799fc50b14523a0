/*
 * Turns script text into a DoAction tag by a round trip through memory. The compiler parses the
 * text and generates action bytes, BuildSnippetMovie wraps them in a minimal movie, and SwfReader
 * parses that movie into tags. The first DoAction tag is handed to the caller, and a failure along
 * the way gives null.
 */
#include "actionscript/compile_snippet.h"

#include <cstring>

#include "actionscript/as_compiler.h"
#include "core/wide_string.h"
#include "swf/swf_reader.h"

namespace {

// Header and frame fields take 21 bytes and the record header 2 or 6, which leaves 34 or 30 zero
// bytes after the actions.
constexpr std::uint32_t kMovieOverhead = 57;
constexpr std::uint16_t kDoActionCode = 12;
// The length field has six bits, and its top value 63 announces a 32-bit length instead.
constexpr std::uint32_t kShortLengthLimit = 62;
// 550 by 400 pixels at 12 frames per second, one frame.
constexpr std::uint8_t kFrameRect[] = {0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00};

// Stores the low 16 bits, low byte first, as SWF expects; PutU32 relies on the higher bits being
// dropped.
void PutU16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    PutU16(p, v);
    PutU16(p + 2, v >> 16);
}

struct CompilerReleaser {
    void operator()(AsCompiler* compiler) const
    {
        if (compiler)
            compiler->release();
    }
};

} // namespace

std::vector<std::uint8_t> BuildSnippetMovie(const std::uint8_t* actions, std::uint32_t n, std::uint8_t version)
{
    std::vector<std::uint8_t> movie(std::size_t{n} + kMovieOverhead, 0);
    std::uint8_t* p = movie.data();
    std::memcpy(p, "FWS", 3);
    p[3] = version;
    PutU32(p + 4, static_cast<std::uint32_t>(movie.size()));
    std::memcpy(p + 8, kFrameRect, sizeof kFrameRect);
    PutU16(p + 17, 0x0C00); // 12.0 frames per second in 8.8 fixed point
    PutU16(p + 19, 1);
    std::uint32_t body = 23;
    if (n <= kShortLengthLimit) {
        // Code and length share one word: 10 action bytes give 0x030A, stored as 0A 03.
        PutU16(p + 21, (kDoActionCode << 6) | n);
    } else {
        PutU16(p + 21, (kDoActionCode << 6) | 0x3F);
        PutU32(p + 23, n);
        body = 27;
    }
    // With no actions the source pointer may be null, which memcpy does not allow even for zero
    // bytes.
    if (n > 0)
        std::memcpy(p + body, actions, n);
    return movie;
}

std::unique_ptr<DoActionTag> CompileSnippet(const std::wstring& text, std::uint8_t version)
{
    if (text.empty())
        return nullptr;
    std::unique_ptr<AsCompiler, CompilerReleaser> compiler(CreateAsCompiler());
    const std::string narrow = WideToNarrow(text);
    // Declared after the compiler, so the tree is released before it.
    AsNodeHolder tree(compiler->compile(narrow.c_str()));
    if (!tree)
        return nullptr;
    // Button and clip handlers belong to other records than DoAction.
    if (tree->GetKind() != kAsArray)
        return nullptr;
    const std::uint32_t n = compiler->generate(tree.get(), version);
    if (compiler->errorCode() == AsCompiler::kGenerateError)
        return nullptr;

    // The buffer takes its size from generate, which must run before copyCode.
    std::vector<std::uint8_t> code(n);
    compiler->copyCode(code.data());
    const std::vector<std::uint8_t> movie = BuildSnippetMovie(code.data(), n, version);

    // Reading the tag back makes it exactly what the reader builds from a
    // movie file.
    SwfReader reader;
    if (!reader.OpenMemory(movie.data(), movie.size(), true, static_cast<std::uint32_t>(movie.size()), true))
        return nullptr;
    std::unique_ptr<DoActionTag> result;
    for (auto& tag : reader.TakeTags())
        if (!result && tag && tag->TagCode() == kDoActionCode)
            result.reset(static_cast<DoActionTag*>(tag.release()));
    return result;
}
