/*
 * Wraps callbacks as heap-held functions and calls them in the order they were added, with busy_
 * set meanwhile.
 */
#include "swf/callback_set.h"

void CallbackSet::Add(Function function)
{
    if (function)
        AddDelegate([function](std::uint32_t argument) { function(argument); });
}

void CallbackSet::AddDelegate(std::function<void(std::uint32_t)> call)
{
    // Held by pointer so that a vector growing during Fire does not move the function being run.
    delegates_.push_back(std::make_unique<std::function<void(std::uint32_t)>>(std::move(call)));
}

bool CallbackSet::Fire(std::uint32_t argument)
{
    if (!enabled || busy_ || delegates_.empty())
        return false;
    busy_ = true;
    // Index loop: a delegate may add another while the set fires.
    for (std::size_t i = 0; i < delegates_.size(); ++i)
        (*delegates_[i])(argument);
    busy_ = false;
    return true;
}

void CallbackSet::Clear()
{
    // Clearing during Fire would destroy the running delegate, so the call is ignored then.
    if (!busy_)
        delegates_.clear();
}
