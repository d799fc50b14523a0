// A small writer generation used only by the tests: it derives every
// abstract class of the document model, creates its objects through the
// factories and writes short, easily checked records, so the model can be
// exercised before and apart from the real FLA writers.
#pragma once

#include "fla/fla_class_tags.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_media.h"
#include "fla/fla_script.h"
#include "fla/fla_timeline.h"

namespace testgen {

// Writes itself as handler 0, so the byte layout comes entirely from the inherited
// SerialiseHandler.
class Script : public FlaScript {
public:
    std::uint32_t Serialise(FlaArchive& archive) override { return SerialiseHandler(0, archive); }
};

class Instance : public FlaInstance {
public:
    Instance() : FlaInstance(std::make_unique<Script>()) {}
    std::uint32_t Serialise(FlaArchive& archive) override {
        // The matrix's length is not known here, so the result is the archive's growth: the matrix
        // bytes plus two for symbol_id.
        const std::uint32_t before = archive.Size();
        matrix->Serialise(archive);
        archive.WriteU16(symbol_id);
        return archive.Size() - before;
    }
};

class BitmapInstance : public FlaBitmapInstance {
public:
    std::uint32_t Serialise(FlaArchive& archive) override {
        // Only the low 16 bits of id survive the cast; an id of 65537 would be written as 1. The
        // returned 2 must match this width.
        archive.WriteU16(static_cast<std::uint16_t>(id));
        return 2;
    }
};

class ButtonInstance : public FlaButtonInstance {
public:
    ButtonInstance() : FlaButtonInstance(std::make_unique<Script>()) {}
};

class Keyframe : public FlaKeyframe {
public:
    Keyframe() : FlaKeyframe(std::make_unique<Script>()) {}
    // Writes a four-byte head, then each instance behind its own sprite tag, then the shape.
    // Texts, bitmap instances and button instances stay in their lists and add no bytes to this
    // record.
    std::uint32_t Serialise(FlaArchive& archive) override {
        const std::uint32_t before = archive.Size();
        archive.WriteU16(duration);
        archive.WriteU8(tween_option);
        archive.WriteU8(tween_kind);
        for (const auto& instance : instances) {
            // The tag comes before the instance it introduces. The count of leading empty layers
            // is narrowed to eight bits, so 256 would arrive as 0.
            FlaSpriteTag().Write(archive, static_cast<std::uint8_t>(leadingEmptyLayers));
            instance->Serialise(archive);
        }
        shape->Serialise(archive);
        return archive.Size() - before;
    }
    FlaText* AddText() override { return Add(texts, new FlaText); }
    FlaBitmapInstance* AddBitmapInstance() override { return Add(bitmap_instances, new BitmapInstance); }
    FlaInstance* AddInstance() override { return Add(instances, new Instance); }
    FlaButtonInstance* AddButtonInstance() override { return Add(button_instances, new ButtonInstance); }

private:
    // T is deduced from the new object, and the returned pointer converts to the abstract type
    // that each Add method promises.
    template <class List, class T>
    static T* Add(List& list, T* item) {
        list.emplace_back(item);
        return item;
    }
};

class Layer : public FlaLayer {
public:
    using FlaLayer::FlaLayer;
    FlaKeyframe* AddKeyframe() override {
        keyframes.push_back(std::make_unique<Keyframe>());
        // The pointer is to the heap object, not the list slot, so it stays valid when later
        // keyframes make the list grow.
        return keyframes.back().get();
    }
};

class Timeline : public FlaTimeline {
public:
    std::uint32_t Serialise(FlaArchive& archive) override {
        // Both resets must come before the first layer. A direct call to SerialiseLayers skips
        // them and continues from whatever counts are current.
        ResetStreamClassCounters();
        ResetLayerBookkeeping();
        return SerialiseLayers(archive);
    }
    std::uint32_t SerialiseLayers(FlaArchive& archive) override {
        const std::uint32_t before = archive.Size();
        for (const auto& layer : layers) layer->Serialise(archive);
        return archive.Size() - before;
    }
    FlaLayer* AddLayer() override {
        auto layer = std::make_unique<Layer>(this);
        // The counter is raised before use, so the first layer is "Layer 1".
        layer->SetName(L"Layer " + std::to_wstring(++layer_count));
        layers.push_back(std::move(layer));
        // The local pointer was emptied by the move, so the result has to be read back from the
        // list.
        return layers.back().get();
    }
};

class Symbol : public FlaSymbol {
public:
    Symbol() { timeline = std::make_unique<Timeline>(); }
    std::uint32_t Serialise(FlaArchive& archive) override {
        archive.WriteU16(id);
        return 2;
    }
};

class Bitmap : public FlaBitmap {
public:
    std::uint32_t WriteRecord(FlaArchive& archive) override {
        archive.WriteU16(id);
        return 2;
    }
};

class Sound : public FlaSound {};

class Document : public FlaDocument {
public:
    // By now the object is a Document, so a virtual call made from Reset reaches the overrides
    // below; from the base constructor it would not.
    Document() { Reset(); }
    std::uint32_t Serialise(FlaArchive& archive) override { return 0; }
    FlaPage* AddPage() override {
        // The number is taken before the page is added, so an empty list gives page 1.
        auto page = std::make_unique<FlaPage>(static_cast<std::uint32_t>(pages.size() + 1));
        page->timeline = std::make_unique<Timeline>();
        pages.push_back(std::move(page));
        return pages.back().get();
    }
    FlaSymbol* AddSymbol() override { return Add(symbols, new Symbol); }
    FlaBitmap* AddBitmap() override { return Add(bitmaps, new Bitmap); }
    FlaSound* AddSound() override { return Add(sounds, new Sound); }

private:
    template <class List, class T>
    static T* Add(List& list, T* item) {
        list.emplace_back(item);
        return item;
    }
};

}  // namespace testgen
