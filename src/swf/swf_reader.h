#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/swf_header.h"

class Path;
class SwfOutStream;
class SwfTag;

// Reads a movie held in memory. Every primitive returns zeros once the data
// runs out, so a truncated record reads as zeros and no Read fails.
class SwfReader {
public:
    SwfReader();
    SwfReader(const SwfReader&) = delete;
    SwfReader& operator=(const SwfReader&) = delete;
    virtual ~SwfReader();

    virtual void Close();
    virtual void Reset();

    // Takes the bytes of an output stream; reads no header.
    virtual bool LoadStream(SwfOutStream& stream);
    // Copies a movie from memory (at most size bytes are ever looked at),
    // reads its header and, when asked, every tag. Compressed data is refused.
    virtual bool OpenMemory(
        const std::uint8_t* bytes, std::size_t size, bool checkSignature, std::uint32_t length, bool parseTags);
    // Reads a whole movie file, inflating a compressed one through a private
    // temporary copy, reads its header and, when asked, every tag. length 0
    // takes the header's file length; no more than the file holds is read.
    virtual bool LoadFile(const Path& path, bool checkSignature, std::uint32_t length, bool parseTags);
    // The same with the signature checked, keeping only the top level: every
    // tag but SetBackgroundColor and FrameLabel stays raw bytes.
    virtual bool LoadFileTopLevel(const Path& path);
    virtual void DeleteTags(bool deleteThem);
    virtual void FrameSize(std::int32_t& width, std::int32_t& height) const;

    virtual void Seek(std::uint32_t position);
    virtual std::uint32_t Skip(std::uint32_t count);
    virtual void AlignByte();
    virtual std::int32_t ReadBits(std::uint16_t count, bool isSigned);
    virtual std::uint8_t PeekByte() const;
    virtual std::uint8_t ReadU8();
    virtual std::uint16_t ReadU16();
    virtual std::uint32_t ReadU32();
    virtual void ReadString(std::wstring& text, std::uint32_t length);

    // Fills this reader's tag list from source (this reader when null),
    // stopping after the End tag or after frameLimit frames when not 0.
    void ParseTags(SwfReader* source, std::uint32_t frameLimit);
    void ParseTopLevelTags();
    // How many sprites are being read from this reader right now; bounds the
    // nesting of sprite bodies in hostile files.
    std::uint32_t nesting = 0;
    std::unique_ptr<SwfTag> CreateTag(std::uint16_t code, std::uint32_t length);

    // The tags of the last parse. The reader owns them until a caller moves
    // one out of the list; whatever is left is deleted with the reader.
    std::vector<std::unique_ptr<SwfTag>>& Tags() { return tags_; }
    std::vector<std::unique_ptr<SwfTag>> TakeTags();
    std::int32_t FrameWidth() const { return header.FrameWidth(); }
    std::int32_t FrameHeight() const { return header.FrameHeight(); }

    std::uint32_t Position() const { return position_; }
    // The end of what may be read now: the data's end, or the end of the tag
    // body being read when that comes first.
    std::uint32_t Size() const;
    // The bytes that may still be read: up to Size().
    std::uint32_t BytesLeft() const;
    // A count read from a file, never more than the entries the rest of the
    // tag body can hold when each takes at least minBytes bytes (1 when 0):
    // a lying count cannot make us build thousands of entries out of the
    // zeros past the data.
    std::uint32_t BoundedCount(std::uint32_t count, std::uint32_t minBytes) const;

    std::uint32_t currentTagLength = 0;
    std::uint16_t frameCount = 0;
    SwfHeader header;
    std::uint32_t status = 0;
    bool compressed = false;
    // The version that version-dependent records consult while reading.
    std::uint8_t MovieVersion() const { return header.version; }

protected:
    // The movies read are the program's own published movies and resource
    // snippets; anything far larger is not one of them. A compressed movie
    // is never inflated past this either.
    static constexpr std::int64_t kMaxMovieFileBytes = std::int64_t{256} << 20;

    bool Available(std::uint32_t n) const;
    // The byte at offset, or -1 past what may be read. Every primitive reads
    // through it, so both readers share one bit and byte reader.
    virtual int ByteAt(std::uint32_t offset) const;
    // How many bytes the source holds: the data in memory, or the file.
    virtual std::uint32_t SourceSize() const;
    // Copies a movie from bytes and reads its header; tags are left to the
    // caller.
    bool CopyMovie(const std::uint8_t* bytes, std::size_t size, bool checkSignature, std::uint32_t length);
    // Reads a whole file into the data (the temporary copy when compressed);
    // null status on success.
    enum class Parse { None, All, TopLevel };
    bool LoadFileAs(const Path& path, bool checkSignature, std::uint32_t length, Parse parse);
    // Reads the record header of the next tag; the body's end is clamped to
    // what may be read.
    void ReadTagHeader(std::uint16_t& code, std::uint32_t& length, std::uint32_t& end);
    // Lets record reads see no further than end while a tag body is read.
    std::uint32_t LimitTo(std::uint32_t end);

    std::vector<std::uint8_t> data_;
    std::uint32_t position_ = 0;
    std::uint32_t bitPosition_ = 0;
    std::uint32_t limit_ = 0xFFFFFFFFu;
    std::vector<std::unique_ptr<SwfTag>> tags_;
};
