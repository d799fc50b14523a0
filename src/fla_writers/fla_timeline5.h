// The first generation's timelines: each "Page %d" and "Symbol %d" stream
// holds one, its layers, each layer's keyframes behind their "CPicFrame"
// tags, and each keyframe's elements behind their class tags.
#pragma once

#include "fla/fla_class_tags.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"

#include <cstdint>

class FlaTimeline5 : public FlaTimeline {
public:
    std::uint32_t Serialise(FlaArchive& archive) override;
    std::uint32_t SerialiseLayers(FlaArchive& archive) override;
    FlaLayer* AddLayer() override;
};

class FlaLayer5 : public FlaLayer {
public:
    using FlaLayer::FlaLayer;
    // The model's layer record, behind the layer's keyframes.
    std::uint32_t Serialise(FlaArchive& archive) override;
    FlaKeyframe* AddKeyframe() override;
};

class FlaKeyframe5 : public FlaKeyframe {
public:
    FlaKeyframe5();
    std::uint32_t Serialise(FlaArchive& archive) override;
    FlaText* AddText() override;
    FlaBitmapInstance* AddBitmapInstance() override;
    FlaInstance* AddInstance() override;
    FlaButtonInstance* AddButtonInstance() override;
};

// The body of a "CPicSprite" element.
class FlaInstance5 : public FlaInstance {
public:
    FlaInstance5();
    std::uint32_t Serialise(FlaArchive& archive) override;
};

class FlaLayerTag5 : public FlaLayerTag {
public:
    std::uint32_t Write(FlaArchive& archive, std::uint32_t index_base) override;
};

class FlaBitmapTag5 : public FlaBitmapTag {
public:
    std::uint32_t Write(FlaArchive& archive, std::uint32_t index_base) override;
};
