/*
 * Keeps the one factory for preview players and supplies a player that refuses loads when the
 * factory gives none. SetPlayerHostFactory and MakePlayerHost may run on different threads, as a
 * mutex guards the factory.
 */
#include "platform/player/unavailable_player_host.h"

#include <mutex>

const char* const UnavailablePlayerHost::kNotBuilt
    = "Preview is not part of this build: Qt WebEngine was missing; run scripts/install-deps and build again.";

UnavailablePlayerHost::UnavailablePlayerHost(std::string reason)
    : reason_(std::move(reason))
{
}

bool UnavailablePlayerHost::Load(std::span<const std::uint8_t>, const std::string&, int, int, std::string& reason)
{
    reason = reason_;
    return false;
}

namespace {

std::mutex& FactoryMutex()
{
    static std::mutex m;
    return m;
}

// To be used only with FactoryMutex held.
PlayerHostFactory& Factory()
{
    static PlayerHostFactory factory;
    return factory;
}

} // namespace

void SetPlayerHostFactory(PlayerHostFactory factory)
{
    std::lock_guard<std::mutex> lock(FactoryMutex());
    Factory() = std::move(factory);
}

std::unique_ptr<PlayerHost> MakePlayerHost()
{
    // Copied under the lock and called after it is released, so loading a player does not hold up
    // other callers.
    PlayerHostFactory factory;
    {
        std::lock_guard<std::mutex> lock(FactoryMutex());
        factory = Factory();
    }
    if (factory) {
        if (std::unique_ptr<PlayerHost> host = factory())
            return host;
    }
    // Reached both without a factory and when the factory returned null.
    return std::make_unique<UnavailablePlayerHost>(UnavailablePlayerHost::kNotBuilt);
}
