#pragma once
// The members of one family of entry effects, for the tests that every
// family passes whatever its members.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "fx_movie_replay.h"

namespace fxtest {

// The entry effects a family announces, in the palette's order.
inline std::vector<std::string> FamilyEntryNames(void (*announce)(EffectRegistry&))
{
    EffectRegistry registry;
    announce(registry);
    registry.RegisterAll();
    std::vector<std::string> names;
    for (const text_fx* fx : registry.Entries())
        if (fx->name != L"[None]")
            names.push_back(Narrow(fx->name));
    return names;
}

} // namespace fxtest
