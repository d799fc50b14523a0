// Class tags of the timeline streams: the first object of a class in a
// stream names its class in full, every later one refers back to it by its
// index in the stream's map of classes and objects. The counters here tell
// each writer which form to use; they are process-wide because one
// document is written at a time.
#pragma once

#include "fla/fla_archive.h"

#include <cstdint>

// Objects of each class written so far in the current stream ("CPicButton"
// counts for the whole export).
struct FlaClassCounters {
    std::uint32_t frame = 0;
    std::uint32_t sprite = 0;
    std::uint32_t text = 0;
    std::uint32_t button = 0;
    std::uint32_t layer = 0;
    std::uint32_t bitmap = 0;
};
extern FlaClassCounters flaClassCounters;

// Leading-empty bookkeeping shared with the FLA writers.
extern std::uint32_t leadingEmptyLayers;
extern bool layerContentSeen;
extern std::uint32_t leadingEmptyFrames;
extern bool frameContentSeen;

// Numbering of the model, restored before every export.
extern std::uint32_t nextBitmapInstanceId;
extern std::uint32_t nextSymbolId;
extern std::uint32_t nextBitmapMediaNumber;
extern std::uint32_t nextLayerNumber;

class FlaLayerTag;

// A back reference is the little-endian word 0x8000 + the class's index in
// the stream's map, so for an index below 256 it is the index byte followed
// by 80. The word 0xFFFF announces a new class and 0x7FFF a longer form that
// these streams do not use: 0x7FFE is the largest index a reference can
// name, and a writer checks an index against it before writing.
constexpr std::uint32_t kFlaMaxClassIndex = 0x7FFE;
std::uint32_t WriteFlaClassIndex(FlaArchive& archive, std::uint32_t index);

// Writes the tag that opens every "Page %d" and "Symbol %d" stream.
class FlaPageTag {
public:
    FlaPageTag() = default;
    FlaPageTag(const FlaPageTag&) = delete;
    FlaPageTag& operator=(const FlaPageTag&) = delete;
    virtual ~FlaPageTag();
    virtual std::uint32_t Write(FlaArchive& archive);

    // A layer-tag writer the second generation attaches; owned.
    FlaLayerTag* layer_tag = nullptr;
};

// Tag of one object of a class: full form the first time in a stream, else
// a back reference to index base + the class's place in the map.
class FlaObjectTag {
public:
    virtual ~FlaObjectTag() = default;
    virtual std::uint32_t Write(FlaArchive& archive, std::uint32_t index_base) = 0;

protected:
    static std::uint32_t WriteTag(FlaArchive& archive, std::uint32_t index_base, const wchar_t* class_name,
        std::uint32_t class_offset, std::uint32_t& counter);
};

class FlaFrameTag : public FlaObjectTag {
public:
    std::uint32_t Write(FlaArchive& archive, std::uint32_t index_base) override;
};

class FlaSpriteTag : public FlaObjectTag {
public:
    std::uint32_t Write(FlaArchive& archive, std::uint32_t index_base) override;
};

class FlaTextTag : public FlaObjectTag {
public:
    std::uint32_t Write(FlaArchive& archive, std::uint32_t index_base) override;
};

class FlaButtonTag : public FlaObjectTag {
public:
    std::uint32_t Write(FlaArchive& archive, std::uint32_t index_base) override;
};

// The FLA writers supply "CPicLayer" and "CPicBitmap".
class FlaLayerTag {
public:
    virtual ~FlaLayerTag() = default;
    virtual std::uint32_t Write(FlaArchive& archive, std::uint32_t index_base) = 0;
};

class FlaBitmapTag {
public:
    virtual ~FlaBitmapTag() = default;
    virtual std::uint32_t Write(FlaArchive& archive, std::uint32_t index_base) = 0;
};

std::uint32_t WriteColorDefClassName(FlaArchive& archive);

void ResetFlaCounters();
void ResetStreamClassCounters();
void ResetFrameClassCounters();
void ResetFrameBookkeeping();
void ResetLayerBookkeeping();
