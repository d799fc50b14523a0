#pragma once

#include <string>

#include "actionscript/as_node.h"

// One line per node, indented two blanks per level, each line the node's own
// description without its trailing blank.
inline void DumpTree(AsNode* node, int depth, std::string& out)
{
    std::string line = node->Describe();
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    out += std::string(depth * 2, ' ') + line + "\n";
    for (std::uint32_t i = 0; i < node->GetChildCount(); ++i)
        DumpTree(node->GetChild(i), depth + 1, out);
}

inline std::string DumpTree(AsNode* node)
{
    std::string out;
    if (node)
        DumpTree(node, 0, out);
    return out;
}
