#include "actionscript/as_compiler.h"

#include <cstring>

#include "AsLexer.hpp"
#include "AsParser.hpp"
#include <antlr/CharStreamException.hpp>
#include <antlr/RecognitionException.hpp>
#include <antlr/TokenStreamException.hpp>

namespace {

constexpr const char* kMainFile = "Main";
constexpr const char* kNoLine = "No Line";
constexpr const char* kReadError = "An error occurred while reading the script.";

} // namespace

AsCompiler::AsCompiler() { includePaths.emplace_back("."); }

AsCompiler::~AsCompiler() = default;

AsCompiler* CreateAsCompiler() { return new AsCompiler(); }

void AsCompiler::addIncludePath(const char* path) { includePaths.emplace_back(path ? path : ""); }

std::uint32_t AsCompiler::copyCode(std::uint8_t* destination) const
{
    if (!codeBytes.empty())
        std::memcpy(destination, codeBytes.data(), codeBytes.size());
    return static_cast<std::uint32_t>(codeBytes.size());
}

// The file, line and text of an error come from the record of the output line
// it was found on; an error outside the recorded lines (or on line 0) points
// at the script as a whole.
void AsCompiler::SetError(std::int32_t code, const std::string& message, std::int32_t line, std::int32_t column)
{
    lastErrorCode = code;
    lastErrorMessage = message;
    lastErrorColumn = column;
    const std::uint32_t index = static_cast<std::uint32_t>(line) - 1u;
    if (index < lineFiles.size()) {
        lastErrorFile = lineFiles[index];
        lastErrorLine = lineNumbers[index];
        lastErrorLineText = lineTexts[index];
    } else {
        lastErrorFile = kMainFile;
        lastErrorLine = 0;
        lastErrorLineText = kNoLine;
    }
}

AsNode* AsCompiler::compile(const char* text)
{
    lineFiles.clear();
    lineNumbers.clear();
    lineTexts.clear();
    if (text == nullptr || text[0] == '\0')
        return nullptr;
    // Each compile starts from its own script: the scanner of an earlier one
    // left the stream at its end, and its definitions must not steer this one.
    scriptStream.str(std::string());
    scriptStream.clear();
    defines.clear();

    try {
        std::istringstream input{std::string(text)};
        AsPreprocessor(input, kMainFile);
        AsLexer lexer(scriptStream);
        AsParser parser(lexer);
        return parser.program().release();
    } catch (const antlr::RecognitionException& e) {
        SetError(kRecognitionError, e.toString(), e.getLine(), e.getColumn());
    } catch (const antlr::TokenStreamException& e) {
        SetError(kStreamError, e.getMessage().empty() ? kReadError : e.getMessage(), 0, 0);
    } catch (const antlr::CharStreamException& e) {
        SetError(kStreamError, e.getMessage().empty() ? kReadError : e.getMessage(), 0, 0);
    }
    return nullptr;
}
