// The compiler object's back half: the tree to action bytes.

#include "actionscript/as_code_generator.h"
#include "actionscript/as_compiler.h"

std::uint32_t AsCompiler::generate(AsNode* tree, std::int32_t version)
{
    codeBytes.clear();
    if (version < 5)
        return 0;
    AsCodeGenerator generator(names);
    std::string error;
    if (!generator.Generate(tree, version, codeBytes, error)) {
        codeBytes.clear();
        // The generator works on the whole tree: the error has no line.
        SetError(kGenerateError, error, 0, 0);
        return 0;
    }
    return static_cast<std::uint32_t>(codeBytes.size());
}
