#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "core/path.h"
#include "swf/swf_reader.h"

// Reads a movie's header straight from its file, without loading the movie:
// frame size, rate, version, frame count, and whether it was compressed (a
// compressed movie is inflated into a private temporary copy first).
class SwfFileReader : public SwfReader {
public:
    SwfFileReader();
    ~SwfFileReader() override;

    bool Open(const Path& path, bool checkSignature);
    // Closes the file and deletes the temporary copy this reader made.
    void Close() override;
    void FrameSize(std::int32_t& width, std::int32_t& height) const override;

    void Seek(std::uint32_t position) override;
    std::uint32_t Skip(std::uint32_t count) override;
    void AlignByte() override;
    std::int32_t ReadBits(std::uint16_t count, bool isSigned) override;
    std::uint8_t ReadU8() override;
    std::uint16_t ReadU16() override;
    std::uint32_t ReadU32() override;
    void ReadString(std::wstring& text, std::uint32_t length) override;

    std::uint32_t fileSize = 0;
    std::int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;

private:
    // The byte at an offset of the file, or -1 beyond its end.
    int ByteAt(std::uint32_t offset);

    std::fstream file_;
    Path temporary_;
};
