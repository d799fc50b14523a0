// Typed fields of the compound-file writer: a value and the offset at which
// it stands, little-endian, in a byte image owned by someone else. Every
// setter writes the image at once, so an image can be written out at any
// moment without further work.
#pragma once

#include "fla/cf_object.h"

#include <cstdint>
#include <string>

class CfField : public CfObject {
public:
    explicit CfField(std::size_t offset)
        : offset_(offset)
    {
    }
    virtual void ReadFrom(const CfBytes& image) = 0;
    virtual void ReadInput(CfInput& input) = 0;
    virtual void WriteTo(CfBytes& image) const = 0;
    std::size_t Offset() const { return offset_; }

protected:
    std::size_t offset_;
};

// Little-endian integer field of Width bytes.
template <class Value, int Width> class CfIntegerField : public CfField {
public:
    explicit CfIntegerField(std::size_t offset, Value value = Value())
        : CfField(offset)
        , value_(value)
    {
    }
    CfIntegerField(std::size_t offset, Value value, CfBytes& image)
        : CfField(offset)
        , value_(value)
    {
        WriteTo(image);
    }

    Value Get() const { return value_; }
    void Set(Value value, CfBytes& image)
    {
        value_ = value;
        WriteTo(image);
    }

    void ReadFrom(const CfBytes& image) override
    {
        std::uint64_t v = 0;
        for (int i = 0; i < Width; ++i)
            v |= std::uint64_t(image[offset_ + i]) << (8 * i);
        value_ = static_cast<Value>(v);
    }
    void ReadInput(CfInput& input) override
    {
        // Bytes the input no longer has count as 0.
        std::uint64_t v = 0;
        for (int i = 0; i < Width; ++i)
            v |= std::uint64_t(input.ReadByte() & 0xFF) << (8 * i);
        value_ = static_cast<Value>(v);
    }
    void WriteTo(CfBytes& image) const override
    {
        std::uint64_t v = static_cast<std::uint64_t>(value_);
        for (int i = 0; i < Width; ++i)
            image[offset_ + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::wstring ToText() const override
    {
        // The 64-bit field prints its low half, as a signed 32-bit number.
        return std::to_wstring(static_cast<std::int32_t>(static_cast<std::uint32_t>(value_)));
    }

private:
    Value value_;
};

using CfByteField = CfIntegerField<std::uint8_t, 1>;
using CfShortField = CfIntegerField<std::int16_t, 2>;
using CfIntField = CfIntegerField<std::int32_t, 4>;
using CfLongField = CfIntegerField<std::int64_t, 8>;
