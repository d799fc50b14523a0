// The preprocessor: carries out "#include", "#define", "#ifdef", "#ifndef",
// "#else" and "#endif", drops comments and writes the rest of the script line
// by line into scriptStream, with one line record per output line so errors
// can be traced back to their file and line. Defined names are never
// substituted; they only steer the conditions.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "AsPreprocessorLexer.hpp"
#include "AsPreprocessorLexerTokenTypes.hpp"
#include "actionscript/as_compiler.h"
#include <antlr/RecognitionException.hpp>

namespace fs = std::filesystem;

namespace {

using Tokens = AsPreprocessorLexerTokenTypes;

// True when path lies inside folder once every link is followed, so an
// include can never reach outside the folder it was looked up in.
bool InsideFolder(const std::string& folder, const std::string& path)
{
    std::error_code ec;
    const fs::path base = fs::canonical(folder, ec);
    if (ec)
        return false;
    const fs::path target = fs::canonical(path, ec);
    if (ec)
        return false;
    if (!fs::is_regular_file(target, ec) || ec)
        return false;
    const fs::path relative = target.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

void AsCompiler::WriteLine(const std::string& file, std::int32_t line, const std::string& text)
{
    lineFiles.push_back(file);
    lineNumbers.push_back(line);
    lineTexts.push_back(text);
    scriptStream << text << '\n';
}

std::string AsCompiler::ResolveInclude(const std::string& name) const
{
    std::string bare = name;
    if (!bare.empty() && bare.front() == '"')
        bare.erase(0, 1);
    if (!bare.empty() && bare.back() == '"')
        bare.pop_back();
    for (const std::string& folder : includePaths) {
        std::string candidate = folder + "/" + bare;
        std::replace(candidate.begin(), candidate.end(), '\\', '/');
        if (!InsideFolder(folder, candidate))
            continue;
        if (std::FILE* file = std::fopen(candidate.c_str(), "rb")) {
            std::fclose(file);
            return candidate;
        }
    }
    return {};
}

void AsCompiler::AsPreprocessor(std::istream& input, const char* fileName)
{
    AsPreprocessorLexer lexer(input);
    const std::string file = fileName;
    std::string lineText;
    std::string defineName;
    std::int32_t lineCounter = 0;
    bool definePending = false;
    bool includePending = false;
    bool ifdefPending = false;
    bool ifndefPending = false;
    bool active = true;

    auto fail = [&](const std::string& message, const antlr::RefToken& token) {
        throw antlr::RecognitionException(message, file, token->getLine(), token->getColumn());
    };

    for (;;) {
        antlr::RefToken token = lexer.nextToken();
        const int type = token->getType();
        const std::string& text = token->getText();

        if (type == antlr::Token::EOF_TYPE) {
            // A pending "#define" without its line break defines nothing.
            if (!lineText.empty())
                WriteLine(file, ++lineCounter, lineText);
            return;
        }
        switch (type) {
        case Tokens::SL_COMMENT:
            // The text before the comment moves on to the next output line.
            lineCounter = token->getLine();
            WriteLine(file, lineCounter, "");
            continue;
        case Tokens::ML_COMMENT:
            while (lineCounter < token->getLine())
                WriteLine(file, ++lineCounter, "");
            continue;
        case Tokens::NEWLINE:
            if (definePending) {
                defines.emplace(defineName, "");
                defineName.clear();
                definePending = false;
            }
            lineCounter = token->getLine();
            WriteLine(file, lineCounter, lineText);
            lineText.clear();
            continue;
        case Tokens::INCLUDE: includePending = true; continue;
        case Tokens::DEFINE: definePending = true; continue;
        case Tokens::IFDEF: ifdefPending = true; continue;
        case Tokens::IFNDEF: ifndefPending = true; continue;
        // Conditions do not nest: "#else" flips the current state and
        // "#endif" turns the text back on.
        case Tokens::ELSE: active = !active; continue;
        case Tokens::ENDIF: active = true; continue;
        default: break;
        }

        if (type == Tokens::STRING_LITERAL && includePending) {
            const std::string resolved = ResolveInclude(text);
            if (resolved.empty())
                fail("Could not find file: " + text, token);
            std::error_code ec;
            const std::string canonical = fs::canonical(resolved, ec).string();
            if (std::find(openIncludes.begin(), openIncludes.end(), canonical) != openIncludes.end()) {
                fail("File includes itself: " + text, token);
            }
            if (static_cast<int>(openIncludes.size()) >= kMaxIncludeDepth) {
                fail("Includes nested too deeply: " + text, token);
            }
            std::ifstream included(resolved, std::ios::binary);
            if (!included)
                fail("Could not find file: " + text, token);
            openIncludes.push_back(canonical);
            try {
                AsPreprocessor(included, resolved.c_str());
            } catch (...) {
                openIncludes.pop_back();
                throw;
            }
            openIncludes.pop_back();
            includePending = false;
        } else if (type == Tokens::IDENTIFIER && definePending) {
            defineName = text;
        } else if (type == Tokens::IDENTIFIER && ifdefPending) {
            active = defines.count(text) != 0;
            ifdefPending = false;
        } else if (type == Tokens::IDENTIFIER && ifndefPending) {
            active = defines.count(text) == 0;
            ifndefPending = false;
        } else if (type == Tokens::NUMERIC_LITERAL && definePending) {
            if (defineName.empty())
                fail("Unsupported value for #define: " + text, token);
            defines.emplace(defineName, text);
            defineName.clear();
            definePending = false;
        } else if (active && !(includePending && definePending)) {
            lineText += text;
        }
    }
}
