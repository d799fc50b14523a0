// What the two writer generations share besides their streams: the page
// entry of each generation's document, and the generation's scripts, bitmap
// instances and button instances, which differ only in the bytes they
// write.
#pragma once

#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_script.h"

#include <cstdint>

class FlaScript5 : public FlaScript {
public:
    // The script of a keyframe or of a placed symbol: the mode, then the
    // text lines or the action records.
    std::uint32_t Serialise(FlaArchive& archive) override;
    // A button's handler, with its event word.
    std::uint32_t SerialiseHandler(std::uint32_t event_word, FlaArchive& archive) override;
    std::uint32_t SerialiseFrameScript(FlaArchive& archive) { return Serialise(archive); }
};

class FlaScript8 : public FlaScript {
public:
    // The joined text as UTF-16, without a mode word.
    std::uint32_t Serialise(FlaArchive& archive) override;
    // The handler form is the first generation's.
    std::uint32_t SerialiseHandler(std::uint32_t event_word, FlaArchive& archive) override;
    std::uint32_t SerialiseFrameScript(FlaArchive& archive) { return Serialise(archive); }
};

// The body of a "CPicBitmap" element; its class tag is the caller's.
class FlaBitmapInstance5 : public FlaBitmapInstance {
public:
    std::uint32_t Serialise(FlaArchive& archive) override;
};

class FlaBitmapInstance8 : public FlaBitmapInstance {
public:
    std::uint32_t Serialise(FlaArchive& archive) override;
};

class FlaButtonInstance5 : public FlaButtonInstance {
public:
    FlaButtonInstance5();
};

class FlaButtonInstance8 : public FlaButtonInstance {
public:
    FlaButtonInstance8();
};
