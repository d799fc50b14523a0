#pragma once

#include <memory>
#include <string>

#include "swf/swf_action.h"

// One action as a line of a readable listing (a tab, the keyword and its
// operands) together with a private copy of the action.
struct ActionListingLine {
    std::wstring text;
    std::unique_ptr<SwfAction> action;
};

// Null for codes below 0x04, above 0x9F, or without a class of their own.
std::unique_ptr<ActionListingLine> ListActions(const SwfAction& action);
