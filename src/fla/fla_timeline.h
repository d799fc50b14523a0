// Timelines of pages and symbols: a stack of layers, each a sequence of
// keyframes holding what is on the stage and the tween to the next
// keyframe. The FLA writer generations derive these classes and supply the
// factories and most record writers; the model keeps the data, the queries
// and the default layer record.
#pragma once

#include "fla/fla_archive.h"
#include "fla/fla_elements.h"
#include "fla/fla_script.h"
#include "fla/fla_shape.h"
#include "fla/fla_value_records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FlaLayer;
class FlaKeyframe;

class FlaTimeline {
public:
    FlaTimeline() = default;
    FlaTimeline(const FlaTimeline&) = delete;
    FlaTimeline& operator=(const FlaTimeline&) = delete;
    virtual ~FlaTimeline();
    virtual std::uint32_t Serialise(FlaArchive& archive) = 0;
    virtual std::uint32_t SerialiseLayers(FlaArchive& archive) = 0;
    // Creates a layer named "Layer %d" with the raised layer count.
    virtual FlaLayer* AddLayer() = 0;

    std::vector<std::unique_ptr<FlaLayer>> layers;
    std::int32_t layer_count = 0;
};

class FlaLayer {
public:
    // Named from the export's next layer number; the first layer of an
    // export is marked as such.
    explicit FlaLayer(FlaTimeline* owner);
    FlaLayer(const FlaLayer&) = delete;
    FlaLayer& operator=(const FlaLayer&) = delete;
    virtual ~FlaLayer();
    // The default layer record, preceded by the layer's keyframes.
    virtual std::uint32_t Serialise(FlaArchive& archive);
    virtual FlaKeyframe* AddKeyframe() = 0;
    virtual FlaKeyframe* FindKeyframe() { return nullptr; }
    virtual FlaKeyframe* FirstKeyframe();
    virtual FlaKeyframe* LastKeyframe();

    void SetName(const std::wstring& text) { name = text; }
    // Each keyframe behind its "CPicFrame" class tag.
    std::uint32_t SerialiseKeyframes(FlaArchive& archive);
    std::uint32_t FrameCount() const;
    std::uint32_t InstanceCount() const;

    std::uint32_t outline_colour = PackRgba(0, 0, 255, 255);
    std::uint8_t first_layer = 0;
    std::uint8_t shown = 1;
    std::uint8_t state_flag = 0;
    std::uint8_t fourth_flag = 0;
    std::wstring name;
    std::uint32_t layer_kind = 1;
    std::uint32_t layer_flags = 0;
    FlaLayer* parent_layer = nullptr;
    FlaTimeline* timeline;
    std::vector<std::unique_ptr<FlaKeyframe>> keyframes;
};

class FlaKeyframe {
public:
    static constexpr std::uint8_t kDefaultTweenKind = 4;

    // The generation gives the empty script; the shape starts empty.
    explicit FlaKeyframe(std::unique_ptr<FlaScript> script);
    FlaKeyframe(const FlaKeyframe&) = delete;
    FlaKeyframe& operator=(const FlaKeyframe&) = delete;
    virtual ~FlaKeyframe();
    virtual std::uint32_t Serialise(FlaArchive& archive) = 0;
    virtual FlaText* AddText() = 0;
    virtual FlaBitmapInstance* AddBitmapInstance() = 0;
    virtual FlaInstance* AddInstance() = 0;
    virtual FlaButtonInstance* AddButtonInstance() = 0;
    virtual void ResetTween();

    // Frames spanned minus one.
    void SetDuration(std::uint16_t value) { duration = value; }
    void SetTweenKind(std::uint8_t value) { tween_kind = value; }
    void SetRotation(std::uint8_t value) { rotation = value; }
    void SetRotationCount(std::uint16_t value) { rotation_count = value; }
    // Stored negated, as the records carry it.
    void SetEase(std::int16_t value) { ease = static_cast<std::int16_t>(-value); }
    void SetLabel(const std::wstring& text) { label = text; }
    void AppendScript(const std::wstring& line) { script->AddLine(line); }
    void UseScriptText() { script->UseText(); }
    // Takes the shape; the previous one is deleted.
    void SetShape(FlaShape* value) { shape.reset(value); }

    std::vector<std::unique_ptr<FlaInstance>> instances;
    std::vector<std::unique_ptr<FlaBitmapInstance>> bitmap_instances;
    std::vector<std::unique_ptr<FlaText>> texts;
    std::vector<std::unique_ptr<FlaButtonInstance>> button_instances;
    std::unique_ptr<FlaShape> shape = std::make_unique<FlaShape>();
    std::unique_ptr<FlaScript> script;
    std::uint16_t duration = 0;
    std::int16_t ease = 0;
    std::uint8_t tween_kind = kDefaultTweenKind;
    // Written beside the tween kind; the effects set it to 1 on a keyframe
    // whose span is a motion tween to the next keyframe.
    std::uint8_t tween_option = 0;
    std::uint8_t rotation = 0;
    std::uint16_t rotation_count = 0;
    std::wstring label;
    std::uint32_t frame_value = 0;
};
