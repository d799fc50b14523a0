#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A set of delegates fired together with one argument. Firing is guarded
// against re-entry: a delegate that fires the same set again gets false.
class CallbackSet {
public:
    using Function = void (*)(std::uint32_t);

    CallbackSet() = default;
    CallbackSet(const CallbackSet&) = delete;
    CallbackSet& operator=(const CallbackSet&) = delete;
    virtual ~CallbackSet() { Clear(); }

    void Add(Function function);
    template <typename T> void Add(T* object, void (T::*member)(std::uint32_t))
    {
        AddDelegate([object, member](std::uint32_t argument) { (object->*member)(argument); });
    }
    bool Fire(std::uint32_t argument);
    void Clear();
    bool IsEmpty() const { return delegates_.empty(); }

    bool enabled = true;

private:
    void AddDelegate(std::function<void(std::uint32_t)> call);

    bool busy_ = false;
    std::vector<std::unique_ptr<std::function<void(std::uint32_t)>>> delegates_;
};
