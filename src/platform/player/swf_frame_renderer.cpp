#include "platform/player/swf_frame_renderer.h"

#include <mutex>

const char* const UnavailableSwfFrameRenderer::kNotBuilt
    = "Rendering a movie into video frames needs the movie player, which is not part of this build: Qt WebEngine "
      "was missing; run scripts/install-deps and build again.";

UnavailableSwfFrameRenderer::UnavailableSwfFrameRenderer(std::string reason)
    : reason_(std::move(reason))
{
}

bool UnavailableSwfFrameRenderer::Open(std::span<const std::uint8_t>, int, int, bool, std::string& reason)
{
    reason = reason_;
    return false;
}

// Leaves the pixel vector as it was.
bool UnavailableSwfFrameRenderer::RenderFrame(std::uint32_t, std::vector<std::uint8_t>&, std::string& reason)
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

// Created at first use, so it is ready even for a call made during static initialisation. Hold
// FactoryMutex while using it.
SwfFrameRendererFactory& Factory()
{
    static SwfFrameRendererFactory factory;
    return factory;
}

} // namespace

void SetSwfFrameRendererFactory(SwfFrameRendererFactory factory)
{
    std::lock_guard<std::mutex> lock(FactoryMutex());
    Factory() = std::move(factory);
}

std::unique_ptr<SwfFrameRenderer> MakeSwfFrameRenderer()
{
    // Works on a copy so that the factory runs without the lock: a slow one blocks nobody, and it
    // may itself set a factory.
    SwfFrameRendererFactory factory;
    {
        std::lock_guard<std::mutex> lock(FactoryMutex());
        factory = Factory();
    }
    if (factory) {
        if (std::unique_ptr<SwfFrameRenderer> renderer = factory())
            return renderer;
    }
    return std::make_unique<UnavailableSwfFrameRenderer>(UnavailableSwfFrameRenderer::kNotBuilt);
}
