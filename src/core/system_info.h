#pragma once
// System version queries, the font panel hooks and a small callback record.
//
// The version queries describe the system the program runs on in the terms
// its callers test: a modern system (line feeds end lines, no classic
// toolbox checks). The font panel functions are supplied at start-up by
// the user-interface layer under their names and looked up once on first
// use, so code below the user interface can show the panel without
// depending on it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

std::uint32_t GetSystemVersion(); // 0x1040 style: major, minor, bug-fix digits
bool IsMacOSX(); // a modern system: true
bool IsClassicMacOS(); // false
bool IsCarbonPresent(); // true
std::uint32_t GetCarbonVersion();

// Named functions offered by the platform layer ("FPShowHideFontPanel",
// "FPIsFontPanelVisible"). Registering null removes a name.
void RegisterPlatformFunction(const char* name, void (*function)());
void (*GetCarbonFunction(const char* name))();

using ShowHideFontPanelFunction = std::int32_t (*)();
using IsFontPanelVisibleFunction = bool (*)();
// 0 without calling anything when no function was registered by the first
// call; the lookup is not repeated.
std::int32_t ShowHideFontPanel();
bool IsFontPanelVisible();
// Forgets the cached lookups and registrations (test fixtures).
void ResetPlatformFunctions();

// A callback bound to a plain function or to an object and a member
// function. The bytes of the function (pointer) sit in `target`; `invoker`
// knows how to call them.
struct Delegate {
    alignas(std::max_align_t) unsigned char target[32] = {};
    void* object = nullptr;
    void* invoker = nullptr;

    // Without an object: stores the plain function pointer in the first word
    // of target. With one: copies `size` bytes (at most 32) of the member
    // function pointer and keeps the object.
    static void Bind(Delegate& record, void* object, const void* function, std::size_t size);
};

template <class R, class... A> Delegate MakeDelegate(R (*function)(A...))
{
    Delegate d;
    Delegate::Bind(d, nullptr, &function, sizeof function);
    R (*call)
    (const Delegate&, A...) = [](const Delegate& self, A... args) -> R {
        R (*f)(A...);
        std::memcpy(&f, self.target, sizeof f);
        return f(args...);
    };
    d.invoker = reinterpret_cast<void*>(call);
    return d;
}

template <class C, class R, class... A> Delegate MakeDelegate(C* object, R (C::*member)(A...))
{
    static_assert(sizeof member <= sizeof(Delegate::target), "member function pointer too large");
    Delegate d;
    Delegate::Bind(d, object, &member, sizeof member);
    R (*call)
    (const Delegate&, A...) = [](const Delegate& self, A... args) -> R {
        R (C::*m)(A...);
        std::memcpy(&m, self.target, sizeof m);
        return (static_cast<C*>(self.object)->*m)(args...);
    };
    d.invoker = reinterpret_cast<void*>(call);
    return d;
}

// Calls the bound function; the argument types must match the binding.
template <class R, class... A> R InvokeDelegate(const Delegate& d, A... args)
{
    auto call = reinterpret_cast<R (*)(const Delegate&, A...)>(d.invoker);
    return call(d, args...);
}
