/*
 * Keeps one process-wide NibFile and its folder; GetNibRef retries the opening while no reference
 * is held, but once it has one, a new folder counts only after ResetNibRef.
 */
#include "ui/nib_file.h"

#include <memory>

#include "core/path.h"

namespace {

std::string& Folder()
{
    static std::string folder;
    return folder;
}

std::unique_ptr<NibFile>& Instance()
{
    static std::unique_ptr<NibFile> nib;
    return nib;
}

} // namespace

void NibFile::SetFolder(const std::string& folder) { Folder() = folder; }
const std::string& NibFile::GetFolder()
{
    if (Folder().empty()) {
        std::string root;
        // Without a native path the folder stays empty, and the next call asks again.
        if (GetResourceRoot().GetNativePath(root))
            Folder() = root + "/layouts/main";
    }
    return Folder();
}

bool NibFile::Open(int flag)
{
    if (flag != 0)
        return false;
    return toolbox::CreateNibReference(GetFolder(), &nib_ref) == toolbox::noErr;
}

NibFile* GetNibRef()
{
    auto& nib = Instance();
    if (!nib)
        nib = std::make_unique<NibFile>();
    // A folder that was not there yet may be there now.
    if (!nib->GetRef())
        nib->Open(0);
    return nib.get();
}

// Pointers that GetNibRef returned earlier dangle after this.
void ResetNibRef() { Instance().reset(); }
