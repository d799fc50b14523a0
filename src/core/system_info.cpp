/*
 * Answers the version queries with constants and keeps a mutex-guarded table from names to
 * functions. RegisterPlatformFunction fills the table; the two font panel calls each look in it
 * once and hold the result in a cache. A function must therefore be registered before the first
 * font panel call that needs it, or stay unseen until ResetPlatformFunctions clears both table and
 * cache. Delegate::Bind stands apart and only fills the record it is given.
 */
#include "core/system_info.h"

#include <map>
#include <mutex>
#include <string>

namespace {

// A function-local static is built on first use, so registration works even from another file's
// static initialiser.
std::mutex& RegistryMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::string, void (*)()>& Registry()
{
    static std::map<std::string, void (*)()> functions;
    return functions;
}

struct FontPanelCache {
    bool showHideLooked = false;
    ShowHideFontPanelFunction showHide = nullptr;
    bool visibleLooked = false;
    IsFontPanelVisibleFunction visible = nullptr;
};

FontPanelCache& Cache()
{
    static FontPanelCache cache;
    return cache;
}

} // namespace

std::uint32_t GetSystemVersion() { return 0x1040; }
bool IsMacOSX() { return GetSystemVersion() >= 0x1000; }
bool IsClassicMacOS() { return GetSystemVersion() != 0 && GetSystemVersion() < 0x1000; }
bool IsCarbonPresent() { return true; }
std::uint32_t GetCarbonVersion() { return 0x0160; }

void RegisterPlatformFunction(const char* name, void (*function)())
{
    if (!name)
        return;
    std::lock_guard<std::mutex> lock(RegistryMutex());
    if (function)
        Registry()[name] = function;
    else
        Registry().erase(name);
}

void (*GetCarbonFunction(const char* name))()
{
    if (!name)
        return nullptr;
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::int32_t ShowHideFontPanel()
{
    FontPanelCache& c = Cache();
    {
        // The lock ends before the call below, so the called function may itself use the registry
        // without deadlocking on the non-recursive mutex.
        std::lock_guard<std::mutex> lock(RegistryMutex());
        if (!c.showHideLooked) {
            c.showHideLooked = true;
            auto it = Registry().find("FPShowHideFontPanel");
            if (it != Registry().end())
                c.showHide = reinterpret_cast<ShowHideFontPanelFunction>(it->second);
        }
    }
    return c.showHide ? c.showHide() : 0;
}

bool IsFontPanelVisible()
{
    FontPanelCache& c = Cache();
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        if (!c.visibleLooked) {
            c.visibleLooked = true;
            auto it = Registry().find("FPIsFontPanelVisible");
            if (it != Registry().end())
                c.visible = reinterpret_cast<IsFontPanelVisibleFunction>(it->second);
        }
    }
    return c.visible ? c.visible() : false;
}

void ResetPlatformFunctions()
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registry().clear();
    Cache() = FontPanelCache();
}

void Delegate::Bind(Delegate& record, void* object, const void* function, std::size_t size)
{
    std::memset(record.target, 0, sizeof record.target);
    if (size > sizeof record.target)
        size = sizeof record.target;
    // Without an object, one plain pointer's width is copied whatever size says.
    if (function)
        std::memcpy(record.target, function, object ? size : sizeof(void*));
    if (object)
        record.object = object;
}
