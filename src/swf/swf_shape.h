#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/swf_record.h"
#include "swf/swf_styles.h"

class SwfShape;

enum SwfShapeRecordKind : std::uint8_t {
    kShapeRecordNone = 0,
    kShapeRecordStyleChange = 1,
    kShapeRecordStraightEdge = 2,
    kShapeRecordCurvedEdge = 3,
    kShapeRecordEnd = 4,
};

// One bit-packed record of a shape's outline. Coordinates are twips, relative
// to the pen except for the move-to of a style change.
class SwfShapeRecord : public SwfRecord {
public:
    SwfShapeRecord() = default;
    std::uint32_t Read(SwfReader& reader) override = 0;
    std::uint32_t Write(SwfOutStream& stream) const override = 0;
    virtual std::uint8_t Kind() const { return kShapeRecordNone; }
    // A deep copy, linked to owner where the record links to its shape.
    virtual std::unique_ptr<SwfShapeRecord> Clone(SwfShape* owner) const = 0;
};

enum : std::uint8_t {
    kStyleMoveTo = 1,
    kStyleFill0 = 2,
    kStyleFill1 = 4,
    kStyleLine = 8,
    kStyleNewStyles = 16,
};

class StyleChangeRecord : public SwfShapeRecord {
public:
    explicit StyleChangeRecord(std::uint8_t flagsValue = 0, SwfShape* owner = nullptr);

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t Kind() const override { return kShapeRecordStyleChange; }
    std::unique_ptr<SwfShapeRecord> Clone(SwfShape* owner) const override;

    void Init(std::int32_t x, std::int32_t y, SwfShape* owner);
    void SetFillStyle(std::uint16_t index, bool second);
    void SetLineStyle(std::uint16_t index) { lineStyle = index; }
    void SetFlags(std::uint8_t value) { flags = value; }
    // Flags from the fields; a move to the origin or a change to style 0
    // cannot be seen in them and must be flagged by hand.
    void ComputeFlags();

    std::int32_t moveX = 0, moveY = 0;
    std::uint16_t fillStyle0 = 0, fillStyle1 = 0, lineStyle = 0;
    // The index widths in force; writing refreshes them from the shape.
    mutable std::uint16_t fillBits = 0, lineBits = 0;
    SwfShape* shape = nullptr;
    std::unique_ptr<SwfFillStyleArray> newFillStyles;
    std::unique_ptr<SwfLineStyleArray> newLineStyles;
    std::uint8_t flags = 0;
};

enum : std::uint8_t { kLineGeneral = 0, kLineHorizontal = 1, kLineVertical = 2 };

class StraightEdgeRecord : public SwfShapeRecord {
public:
    StraightEdgeRecord(std::int32_t x = 0, std::int32_t y = 0, std::uint8_t kind = kLineGeneral);

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t Kind() const override { return kShapeRecordStraightEdge; }
    std::unique_ptr<SwfShapeRecord> Clone(SwfShape* owner) const override;
    void Set(std::int32_t x, std::int32_t y, std::uint8_t kind);

    std::uint8_t lineKind = kLineGeneral;
    std::int32_t dx = 0, dy = 0;
    std::uint8_t numBits = 0;
};

class CurvedEdgeRecord : public SwfShapeRecord {
public:
    CurvedEdgeRecord(std::int32_t cx = 0, std::int32_t cy = 0, std::int32_t ax = 0, std::int32_t ay = 0);

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t Kind() const override { return kShapeRecordCurvedEdge; }
    std::unique_ptr<SwfShapeRecord> Clone(SwfShape* owner) const override;

    std::int32_t controlDx = 0, controlDy = 0, anchorDx = 0, anchorDy = 0;
    std::uint8_t numBits = 0;
};

class EndShapeRecord : public SwfShapeRecord {
public:
    EndShapeRecord() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t Kind() const override { return kShapeRecordEnd; }
    std::unique_ptr<SwfShapeRecord> Clone(SwfShape* owner) const override;
};

// SHAPE: index widths and records. The declared widths go into the header;
// the working widths change when a style change brings in new arrays, so that
// later records use the widths of the arrays in force.
class SwfShape : public SwfRecord {
public:
    SwfShape() = default;
    SwfShape(const SwfShape&) = delete;
    SwfShape& operator=(const SwfShape&) = delete;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    virtual void SetBits(std::uint8_t fill, std::uint8_t line);
    virtual void ClearRecords();
    virtual void CopyFrom(const SwfShape& other);
    void Add(std::unique_ptr<SwfShapeRecord> record) { records.push_back(std::move(record)); }
    // Bitmap fills brought in by style changes follow shifted bitmap ids.
    bool ShiftBitmapIds(std::uint16_t delta);

    std::vector<std::unique_ptr<SwfShapeRecord>> records;
    mutable std::uint8_t lineBits = 0, fillBits = 0;
    bool alphaFlag = false;
    mutable std::uint8_t workingLineBits = 0, workingFillBits = 0;

protected:
    std::uint32_t ReadRecords(SwfReader& reader);
    void WriteRecords(SwfOutStream& stream) const;
};

// SHAPEWITHSTYLE: a shape preceded by its fill and line style arrays.
class SwfShapeWithStyle : public SwfShape {
public:
    explicit SwfShapeWithStyle(bool alpha = false) { alphaFlag = alpha; }

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void ClearRecords() override;
    void CopyFrom(const SwfShape& other) override;
    // Index widths wider than the styles need, kept by every write (4 bits
    // hold at most 15); narrower ones give way to what the styles need.
    void SetFillBits(std::uint8_t bits) { fillBits = workingFillBits = requestedFillBits = bits; }
    void SetLineBits(std::uint8_t bits) { lineBits = workingLineBits = requestedLineBits = bits; }

    std::unique_ptr<SwfFillStyleArray> fillStyles;
    std::unique_ptr<SwfLineStyleArray> lineStyles;
    std::uint8_t requestedFillBits = 0, requestedLineBits = 0;
};

// Bits an index into an array of count styles needs: 0 for none.
std::uint8_t SwfStyleIndexBits(std::uint16_t count);
