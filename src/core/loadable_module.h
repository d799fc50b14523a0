// LoadableModule: a shared module of the application's own (the media
// decoders, the preview's player), opened at its first use so that start-up
// does not pay for the large libraries behind it. Modules live in
// lib/quillet/ beside the programs' bin/, in the build tree as in an
// installed one.
#pragma once

#include <string>

class LoadableModule {
public:
    LoadableModule() = default;
    ~LoadableModule();
    LoadableModule(const LoadableModule&) = delete;
    LoadableModule& operator=(const LoadableModule&) = delete;

    // Opens lib/quillet/lib<name>.so from the module folder. False with the
    // system's reason when the file is missing or cannot be loaded.
    bool Open(const std::string& name, std::string& reason);
    bool IsOpen() const { return handle_ != nullptr; }
    // The address of an exported symbol, or null (with the reason).
    void* Symbol(const char* symbol, std::string& reason) const;

    // The folder modules are looked for in: lib/quillet beside the
    // executable's bin/ when it exists, else the build tree's.
    static std::string ModuleFolder();

private:
    void* handle_ = nullptr;
};
