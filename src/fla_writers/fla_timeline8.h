// The second generation's timelines, their class tags and the elements it
// defines itself (placed symbols and texts).
#pragma once

#include "fla/fla_class_tags.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"

#include <cstdint>

class FlaTimeline8 : public FlaTimeline {
public:
    std::uint32_t Serialise(FlaArchive& archive) override;
    std::uint32_t SerialiseLayers(FlaArchive& archive) override;
    FlaLayer* AddLayer() override;
};

class FlaLayer8 : public FlaLayer {
public:
    using FlaLayer::FlaLayer;
    std::uint32_t Serialise(FlaArchive& archive) override;
    FlaKeyframe* AddKeyframe() override;
};

class FlaKeyframe8 : public FlaKeyframe {
public:
    FlaKeyframe8();
    std::uint32_t Serialise(FlaArchive& archive) override;
    FlaText* AddText() override;
    FlaBitmapInstance* AddBitmapInstance() override;
    FlaInstance* AddInstance() override;
    FlaButtonInstance* AddButtonInstance() override;
    // Also starts the keyframe over with an empty script and shape.
    void ResetTween() override;
};

// The body of a "CPicSprite" element.
class FlaInstance8 : public FlaInstance {
public:
    FlaInstance8();
    std::uint32_t Serialise(FlaArchive& archive) override;
};

// The body of a "CPicText" element and its text run.
class FlaText8 : public FlaText {
public:
    std::uint32_t Serialise(FlaArchive& archive) override;
    std::uint32_t SerialiseRun(FlaArchive& archive) override;
};

class FlaPageTag8 : public FlaPageTag {
public:
    std::uint32_t Write(FlaArchive& archive) override;
};

// Class tags of the generation: the class in full the first time in a
// stream, else a reference to index base + 7 ("CPicLayer" always 3); each
// ends with its own trailing bytes.
class FlaLayerTag8 : public FlaLayerTag {
public:
    std::uint32_t Write(FlaArchive& archive, std::uint32_t index_base) override;
};

class FlaSpriteTag8 : public FlaSpriteTag {
public:
    std::uint32_t Write(FlaArchive& archive, std::uint32_t index_base) override;
};

class FlaTextTag8 : public FlaTextTag {
public:
    std::uint32_t Write(FlaArchive& archive, std::uint32_t index_base) override;
};

class FlaButtonTag8 : public FlaButtonTag {
public:
    std::uint32_t Write(FlaArchive& archive, std::uint32_t index_base) override;
};

class FlaBitmapTag8 : public FlaBitmapTag {
public:
    std::uint32_t Write(FlaArchive& archive, std::uint32_t index_base) override;
};
