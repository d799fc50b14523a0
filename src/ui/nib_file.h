// The application's window layouts ("main"): opened once, kept for the run.
#pragma once

#include <string>

#include "platform/toolbox/nib.h"

class NibFile {
public:
    // Opens the layouts when the flag is 0; any other flag answers false.
    bool Open(int flag);
    const toolbox::NibRef& GetRef() const { return nib_ref; }

    // Where the layouts of "main" are: <resource root>/layouts/main unless
    // set otherwise (tests).
    static void SetFolder(const std::string& folder);
    static const std::string& GetFolder();

private:
    toolbox::NibRef nib_ref;
    uint32_t spare = 0;
};

// The process's layouts, opened on first use.
NibFile* GetNibRef();
// Forgets the opened layouts (tests).
void ResetNibRef();
