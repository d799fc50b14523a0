#include "core/loadable_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

LoadableModule::~LoadableModule()
{
    // Modules stay loaded: objects they made (players, decoders) may outlive
    // this handle, and unloading code that still has live objects or
    // registered callbacks would crash at their end.
}

std::string LoadableModule::ModuleFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path().parent_path() / "lib" / "quillet";
        if (fs::is_directory(beside, ec))
            return beside.string();
    }
    return QUILLET_BUILD_MODULE_DIR;
}

bool LoadableModule::Open(const std::string& name, std::string& reason)
{
    if (handle_)
        return true;
    const std::string file = ModuleFolder() + "/lib" + name + ".so";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        reason = "the module " + file + " is missing";
        return false;
    }
    // An absolute path, so the loader never searches other folders for it.
    // Functions are bound at their first call, as for the program itself:
    // binding all of a large library up front would cost the time the
    // module is there to save.
    handle_ = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle_) {
        const char* error = dlerror();
        reason = error ? error : ("the module " + file + " cannot be loaded");
        return false;
    }
    return true;
}

void* LoadableModule::Symbol(const char* symbol, std::string& reason) const
{
    if (!handle_) {
        reason = "the module is not loaded";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(handle_, symbol);
    if (!address) {
        const char* error = dlerror();
        reason = error ? error : (std::string("the module has no ") + symbol);
    }
    return address;
}
