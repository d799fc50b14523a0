#pragma once

#include <cstdint>
#include <memory>

#include "swf/swf_shape.h"
#include "swf/swf_tag.h"
#include "swf/swf_values.h"

// A shape character. DefineShape3 holds RGBA colours, the two older codes RGB
// colours; the creator picks the colour type (see swf_styles.h).
class DefineShapeTag : public SwfCharacterTag {
public:
    DefineShapeTag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 2; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;
    virtual void Clear();
    virtual void CopyFrom(const DefineShapeTag& other);

    // Ready-made outlines, built on a fresh tag. x and y of the circle and
    // the line are not used: both are centred on the origin.
    void MakeCircle(std::int32_t x, std::int32_t y, std::int32_t radius, std::unique_ptr<SwfFillStyle> fill,
        std::unique_ptr<SwfLineStyle> line);
    void MakeLine(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
        std::unique_ptr<SwfFillStyle> fill, std::unique_ptr<SwfLineStyle> line);
    void MakeRectangle(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
        std::unique_ptr<SwfFillStyle> fill, std::unique_ptr<SwfLineStyle> line);

    std::unique_ptr<SwfShapeWithStyle> shape;
    std::unique_ptr<SwfRect> bounds;

private:
    // A new styled shape holding the given styles, and its first record.
    StyleChangeRecord& StartShape(std::unique_ptr<SwfFillStyle> fill, std::unique_ptr<SwfLineStyle> line);
};

class DefineShape2Tag : public DefineShapeTag {
public:
    DefineShape2Tag() = default;
    std::uint16_t TagCode() const override { return 22; }
};

class DefineShape3Tag : public DefineShape2Tag {
public:
    DefineShape3Tag() = default;
    std::uint16_t TagCode() const override { return 32; }
};
