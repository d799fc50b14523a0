/*
 * Declares tags that hold movie-wide settings, frame labels and asset lists. Each class reports
 * its own tag code and overrides Write; those with contents override Read as well, while EndTag
 * and ProtectTag have none. ImportAssetsTag and EnableDebugger2Tag extend a sibling whose data
 * they share and add one field, which precedes that data in the stream.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/swf_tag.h"
#include "swf/swf_values.h"

class EndTag : public SwfTag {
public:
    EndTag() = default;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 0; }
};

class ProtectTag : public SwfTag {
public:
    ProtectTag() = default;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 24; }
};

class SetBackgroundColorTag : public SwfTag {
public:
    SetBackgroundColorTag(std::uint8_t r = 0, std::uint8_t g = 0, std::uint8_t b = 0);
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 9; }
    // The colour as 0x00BBGGRR, the project's form.
    std::uint32_t GetColor() const;

    SwfRgb color;
};

class FrameLabelTag : public SwfTag {
public:
    // The default argument makes this the default constructor too, giving an empty label.
    explicit FrameLabelTag(const wchar_t* text = nullptr);
    explicit FrameLabelTag(const std::wstring& text);
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 43; }

    std::wstring label;
    // Kept as a raw byte, so a value read from a movie is written again unaltered.
    std::uint8_t namedAnchor = 0;
};

struct AssetEntry {
    AssetEntry(std::uint16_t characterId, std::wstring assetName)
        : id(characterId)
        , name(std::move(assetName))
    {
    }
    std::uint16_t id;
    std::wstring name;
};

class ExportAssetsTag : public SwfTag {
public:
    ExportAssetsTag() = default;
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 56; }
    // ImportAssetsTag inherits this, so imported ids are renumbered in the same way.
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;
    void AddAsset(std::unique_ptr<AssetEntry> entry, std::uint32_t position);

    // The tag owns its entries through unique_ptr, so it cannot be copied.
    std::vector<std::unique_ptr<AssetEntry>> assets;
};

// A type test for ExportAssetsTag also matches this class; TagCode tells the two apart.
class ImportAssetsTag : public ExportAssetsTag {
public:
    ImportAssetsTag() = default;
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 57; }

    std::wstring url;
};

class EnableDebuggerTag : public SwfTag {
public:
    EnableDebuggerTag() = default;
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 58; }

    std::wstring password;
};

class EnableDebugger2Tag : public EnableDebuggerTag {
public:
    EnableDebugger2Tag() = default;
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 64; }

    // Written by this class only; the base tag's contents are the password alone.
    std::uint16_t reserved = 0;
};
