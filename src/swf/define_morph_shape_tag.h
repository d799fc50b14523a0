#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/swf_record.h"
#include "swf/swf_shape.h"
#include "swf/swf_tag.h"
#include "swf/swf_values.h"

// A shape that morphs from a start outline to an end outline. Every style
// carries a start and an end value; colours always have alpha. The program
// never builds one itself: morph shapes of movies it reads are kept as
// objects and written back unchanged (renumbered when ids are shifted).

class MorphGradRecord : public SwfRecord {
public:
    MorphGradRecord() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;

    SwfRgba startColour;
    SwfRgba endColour;
    std::uint8_t startRatio = 0;
    std::uint8_t endRatio = 0;
};

class MorphGradient : public SwfRecord {
public:
    MorphGradient() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void Clear() { records.clear(); }

    std::vector<std::unique_ptr<MorphGradRecord>> records;
};

class MorphFillStyle : public SwfRecord {
public:
    MorphFillStyle() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void Clear();

    std::uint8_t type = 0x00;
    SwfRgba startColour;
    SwfRgba endColour;
    MorphGradient gradient;
    SwfMatrix startMatrix;
    SwfMatrix endMatrix;
    std::uint16_t bitmapId = 0;
};

class MorphFillStyleArray : public SwfRecord {
public:
    MorphFillStyleArray() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void Clear();
    // Appends a style and counts it.
    void Add(std::unique_ptr<MorphFillStyle> style);
    // Bitmap fills follow their bitmaps; 65535 ("no bitmap") stays. False
    // when a shifted id would not fit.
    bool ShiftBitmapIds(std::uint16_t delta);

    std::uint16_t count = 0;
    std::vector<std::unique_ptr<MorphFillStyle>> styles;
};

class MorphLineStyle : public SwfRecord {
public:
    MorphLineStyle() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;

    std::uint16_t startWidth = 0;
    std::uint16_t endWidth = 0;
    SwfRgba startColour;
    SwfRgba endColour;
};

// Its count is the list's length.
class MorphLineStyleArray : public SwfRecord {
public:
    MorphLineStyleArray() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void Clear() { styles.clear(); }

    std::vector<std::unique_ptr<MorphLineStyle>> styles;
};

class DefineMorphShapeTag : public SwfCharacterTag {
public:
    DefineMorphShapeTag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 46; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;
    void Clear();

    std::unique_ptr<SwfRect> startBounds;
    std::unique_ptr<SwfRect> endBounds;
    // The offset of the end edges as read; writing puts in the real one.
    std::uint32_t offset = 0;
    std::unique_ptr<MorphFillStyleArray> fillStyles;
    std::unique_ptr<MorphLineStyleArray> lineStyles;
    std::unique_ptr<SwfShape> startEdges;
    std::unique_ptr<SwfShape> endEdges;
};
