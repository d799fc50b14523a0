/*
 * Reads a timeline stream from front to back, checking its class tags and certain fixed bytes and
 * stepping over the other fields by size. Control nests from page to layers, frames and elements;
 * each level goes on while the next word is a class tag, then reads its own trailing fields. The
 * nested readers share one position and one class map, so they must run in stream order: one wrong
 * field size shifts whatever is read after it. A mismatch is thrown as an exception and comes back
 * as text in the result.
 */
#include "record_walker.h"

#include <stdexcept>

namespace wtest {

namespace {

class Walker {
public:
    Walker(const test::Bytes& bytes, int generation)
        : b_(bytes)
        , gen_(generation)
    {
    }

    WalkResult Run()
    {
        WalkResult result;
        try {
            Expect({0x01});
            Tag("CPicPage");
            Expect(gen_ == 2 ? test::Bytes{0x02, 0x00} : test::Bytes{0x01, 0x00});
            while (IsTag()) {
                // Looked at before Tag consumes the word: in the first generation the bytes after
                // the tag are 01 00 for a layer that introduces its class and 10 00 for one that
                // refers back.
                const bool fresh = Peek16() == 0xFFFF;
                Tag("CPicLayer");
                if (gen_ == 2)
                    Expect({0x02, 0x00});
                else
                    Expect(fresh ? test::Bytes{0x01, 0x00} : test::Bytes{0x10, 0x00});
                Layer();
            }
            Skip(gen_ == 2 ? 19 : 17);
            // The walk must use up the whole stream, so a record that is too long fails here even
            // when its tags were right.
            if (at_ != b_.size())
                throw std::runtime_error("bytes after the timeline record");
            result.ok = true;
        } catch (const std::exception& e) {
            // The position is one past the wrong byte after a mismatch in Expect; a Skip that
            // would overrun leaves it where the field began.
            result.error = std::string(e.what()) + " at " + std::to_string(at_);
        }
        // Filled in after a failure too, so a failed result still lists what was read up to that
        // point.
        for (const Entry& e : map_)
            if (e.is_class)
                result.classes.push_back(e.name);
        result.tags = tags_;
        return result;
    }

private:
    struct Entry {
        bool is_class;
        std::string name;
    };

    std::uint8_t U8()
    {
        if (at_ >= b_.size())
            throw std::runtime_error("record runs past the stream");
        return b_[at_++];
    }
    std::uint16_t U16()
    {
        // The low byte gets its own statement because C++ does not fix the order in which the
        // operands of | are evaluated.
        const std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | (U8() << 8));
    }
    std::uint32_t U32()
    {
        const std::uint32_t lo = U16();
        return lo | (std::uint32_t(U16()) << 16);
    }
    std::uint16_t Peek16() const
    {
        // Zero has no high bit, so near the end of the stream IsTag answers false and the record
        // loops stop without throwing.
        if (at_ + 2 > b_.size())
            return 0;
        return static_cast<std::uint16_t>(b_[at_] | (b_[at_ + 1] << 8));
    }
    void Skip(std::size_t n)
    {
        if (at_ + n > b_.size())
            throw std::runtime_error("record runs past the stream");
        at_ += n;
    }
    void Expect(const test::Bytes& bytes)
    {
        for (std::uint8_t want : bytes)
            if (U8() != want)
                throw std::runtime_error("unexpected byte");
    }
    bool IsTag() const
    {
        const std::uint16_t w = Peek16();
        return w == 0xFFFF || (w & 0x8000) != 0;
    }

    // A class tag: the class in full (which adds the class and its object
    // to the map) or a reference to a class already in the map.
    std::string Tag(const char* expected = nullptr)
    {
        const std::uint16_t w = U16();
        std::string name;
        // Tested before the high bit, which FFFF has as well.
        if (w == 0xFFFF) {
            U16(); // schema
            const std::uint16_t n = U16();
            for (std::uint16_t i = 0; i < n; ++i)
                name.push_back(static_cast<char>(U8()));
            map_.push_back({true, name});
        } else if (w & 0x8000) {
            const std::size_t index = w & 0x7FFF;
            // Indexes count from 1 and objects take numbers too. With page, layer and frame
            // classes each written in full, the map holds class 1, object 2, class 3, object 4,
            // class 5, object 6, so a second frame must say 05 80; 06 80 names an object and
            // throws.
            if (index == 0 || index > map_.size() || !map_[index - 1].is_class)
                throw std::runtime_error("class reference " + std::to_string(index) + " names no class");
            name = map_[index - 1].name;
        } else {
            throw std::runtime_error("no class tag");
        }
        // A reference adds an object as well; without this entry later indexes would be one too
        // low.
        map_.push_back({false, name});
        tags_.push_back(name);
        if (expected && name != expected)
            throw std::runtime_error("expected " + std::string(expected) + ", got " + name);
        return name;
    }

    void Unicode()
    {
        Expect({0xFF, 0xFE, 0xFF});
        Skip(2 * std::size_t(U8()));
    }
    void Pascal() { Skip(U8()); }
    // The second generation's script: a byte count, or FF and a word count.
    void Utf16Script()
    {
        std::size_t n = U8();
        if (n == 0xFF)
            n = U16();
        Skip(2 * n);
    }
    // The first generation's text script lines, behind their length.
    void TextLines()
    {
        std::size_t n = U8();
        if (n == 0xFF)
            n = U16();
        Skip(n);
    }
    void EmptyShape()
    {
        for (int i = 0; i < 8; ++i)
            if (U8() != 0)
                throw std::runtime_error("the walker reads empty shapes only");
    }
    void Handler()
    {
        // Mode 1 has text lines behind it; mode 2 ends with the mode itself.
        const std::uint32_t mode = U32();
        if (mode == 1)
            TextLines();
        else if (mode != 2)
            throw std::runtime_error("the walker reads text handlers only");
    }

    void Layer()
    {
        while (IsTag()) {
            Tag("CPicFrame");
            Expect({0x01, 0x00});
            Frame();
        }
        Skip(11);
        if (gen_ == 2) {
            Unicode();
            Skip(3 + 4 + 4 + 13);
        } else {
            Pascal();
            Skip(3 + 4 + 4 + 8 + 1 + 2 + 3);
        }
    }

    void Frame()
    {
        while (IsTag()) {
            const std::string name = Tag();
            if (gen_ == 2) {
                Expect({name == "CPicText" ? std::uint8_t{0x01} : std::uint8_t{0x02}});
                Skip(1);
            } else {
                Expect({0x01, 0x00});
            }
            Expect({0x00, 0x00});
            if (name == "CPicSprite")
                Instance();
            else if (name == "CPicText")
                Text();
            else if (name == "CPicButton")
                Button();
            else if (name == "CPicBitmap")
                Skip(gen_ == 2 ? 36 : 35);
            else
                throw std::runtime_error("unknown element class " + name);
        }
        Skip(36);
        EmptyShape();
        Skip(6 + 6 + 11 + 6);
        if (gen_ == 2) {
            Unicode();
            Skip(16);
            Expect({0xFF, 0xFE, 0xFF});
            // Both branches end three bytes past the script: the four skipped here include the
            // zero length byte.
            if (b_.at(at_) == 0) {
                Skip(4);
            } else {
                Utf16Script();
                Skip(3);
            }
            Skip(6 + 11 + 12 + 4);
        } else {
            Pascal();
            Skip(4);
            Handler();
            Skip(6 + 23);
        }
    }

    void Instance()
    {
        if (gen_ == 2) {
            Skip(8 + 1 + 24 + 5 + 16 + 8);
            Expect({0xFF, 0xFE, 0xFF, 0x00});
            Skip(2 + 22);
            Expect({0xFF, 0xFE, 0xFF});
            Utf16Script();
            Unicode();
            Skip(22);
            Expect({0xFF, 0xFE, 0xFF, 0x00});
        } else {
            Skip(8 + 1 + 24 + 5 + 16 + 8 + 1 + 2 + 18);
            // Only the low word is peeked at, without moving, because Handler reads the mode again
            // as four bytes.
            if (Peek16() == 1)
                Handler();
            else
                Skip(12);
            Pascal();
            Skip(5);
        }
    }

    void Text()
    {
        Skip(9 + 24 + 16 + 2);
        if (gen_ == 2) {
            Skip(2 + 2 + 2);
            Expect({0xFF, 0xFE, 0xFF});
            Skip(2 * std::size_t(U8()));
            Unicode();
            // Kept until the later skip that covers the characters, two bytes each here and one in
            // the first generation: for n = 5 that skip is 40 bytes here and 30 there.
            const std::size_t n = U16();
            Skip(1 + 2);
            Skip(2 * std::size_t(U8()));
            Skip(4 + 2 + 3 + 3 + 8 + 8 + 2 * n + 2);
            Expect({0xFF, 0xFE, 0xFF});
            Skip(2 * std::size_t(U8()));
            Skip(8 + 4 + 4);
        } else {
            Skip(b_.at(at_) == 0 ? 1 : 2);
            Skip(2 + 2);
            Pascal();
            Pascal();
            const std::size_t n = U16();
            Skip(1 + 2);
            Pascal();
            Skip(4 + 2 + 3 + 3 + 8 + 3 + n + 2);
        }
    }

    void Button()
    {
        Skip(9 + 24 + 5 + 16 + 9 + 2 + 18);
        Handler();
        Skip(1);
    }

    // Held by reference, so the bytes must outlive the walker; WalkTimelineStream uses it up
    // within one call.
    const test::Bytes& b_;
    const int gen_;
    std::size_t at_ = 0;
    std::vector<Entry> map_;
    std::vector<std::string> tags_;
};

} // namespace

WalkResult WalkTimelineStream(const test::Bytes& stream, int generation) { return Walker(stream, generation).Run(); }

} // namespace wtest
