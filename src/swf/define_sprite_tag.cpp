#include "swf/define_sprite_tag.h"

#include "swf/control_tags.h"
#include "swf/display_list_tags.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

DefineSpriteTag::DefineSpriteTag(std::uint16_t id, std::uint16_t frameCount)
    : frameCount_(frameCount)
{
    SetId(id);
}

DefineSpriteTag::~DefineSpriteTag() = default;

bool DefineSpriteTag::Accepts(std::uint16_t code)
{
    switch (code) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
    case 12:
    case 15:
    case 18:
    case 19:
    case 26:
    case 28:
    case 43:
    case 45:
    case 60:
    case 61: return true;
    default: return false;
    }
}

bool DefineSpriteTag::LastIsEnd() const
{
    if (!tail_.empty())
        return tail_.back()->TagCode() == 0;
    return false;
}

std::unique_ptr<SwfTag> DefineSpriteTag::AppendTag(std::unique_ptr<SwfTag> tag)
{
    if (!tag || !Accepts(tag->TagCode()))
        return tag;
    if (tag->TagCode() == 1) {
        if (frameCount_ == 0xFFFF)
            return tag;
        ++frameCount_;
        tail_.push_back(std::move(tag));
        frames_.push_back(std::move(tail_));
        tail_.clear();
        return nullptr;
    }
    tail_.push_back(std::move(tag));
    return nullptr;
}

bool DefineSpriteTag::AddTag(std::unique_ptr<SwfTag> tag, std::int32_t frame)
{
    if (frame < 0 || frame >= 0xFFFF)
        return frame < 0 && !tag;
    if (static_cast<std::uint32_t>(frame) + 1 > frameCount_) {
        const std::uint32_t pad = static_cast<std::uint32_t>(frame) + 1 - frameCount_;
        if (LastIsEnd())
            tail_.pop_back();
        for (std::uint32_t i = 0; i < pad; ++i) {
            ++frameCount_;
            tail_.push_back(std::make_unique<ShowFrameTag>());
            frames_.push_back(std::move(tail_));
            tail_.clear();
        }
    }
    if (!tag)
        return true;
    if (static_cast<std::size_t>(frame) < frames_.size()) {
        auto& f = frames_[static_cast<std::size_t>(frame)];
        f.insert(f.end() - 1, std::move(tag));
    } else {
        // A read sprite whose frame count exceeds its ShowFrames: keep the
        // tag at the end rather than lose it.
        tail_.push_back(std::move(tag));
    }
    return true;
}

void DefineSpriteTag::ClearTags()
{
    frames_.clear();
    tail_.clear();
    frameCount_ = 0;
}

std::vector<std::unique_ptr<SwfTag>> DefineSpriteTag::TakeTags()
{
    std::vector<std::unique_ptr<SwfTag>> out;
    for (auto& f : frames_)
        for (auto& t : f)
            out.push_back(std::move(t));
    for (auto& t : tail_)
        out.push_back(std::move(t));
    ClearTags();
    return out;
}

std::vector<const SwfTag*> DefineSpriteTag::Tags() const
{
    std::vector<const SwfTag*> out;
    for (const auto& f : frames_)
        for (const auto& t : f)
            out.push_back(t.get());
    for (const auto& t : tail_)
        out.push_back(t.get());
    return out;
}

bool DefineSpriteTag::ShiftIds(std::uint16_t idDelta, std::uint16_t, std::uint16_t frameDelta)
{
    bool ok = SwfCharacterTag::ShiftIds(idDelta, 0, 0);
    auto shift = [&](const std::unique_ptr<SwfTag>& t) {
        switch (t->TagCode()) {
        case 3:
        case 4:
        case 5:
        case 15:
        case 26:
        case 28:
        case 60:
        case 61: ok = t->ShiftIds(idDelta, 0, frameDelta) && ok; break;
        default: break;
        }
    };
    for (const auto& f : frames_)
        for (const auto& t : f)
            shift(t);
    for (const auto& t : tail_)
        shift(t);
    return ok;
}

std::uint32_t DefineSpriteTag::Write(SwfOutStream& stream) const
{
    // The children go straight into the stream behind room for the header,
    // so a nested sprite's bytes are written once, whatever its depth.
    const std::uint32_t before = stream.byteCount;
    const std::uint32_t at = stream.OpenTag();
    stream.WriteU16(GetId());
    stream.WriteU16(frameCount_);
    for (const auto& f : frames_)
        for (const auto& t : f)
            t->Write(stream);
    for (const auto& t : tail_)
        t->Write(stream);
    if (!LastIsEnd())
        EndTag().Write(stream);
    stream.CloseTag(at, TagCode(), false);
    return stream.byteCount - before;
}

std::uint32_t DefineSpriteTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    ClearTags();
    SetId(reader.ReadU16());
    const std::uint16_t declared = reader.ReadU16();
    if (reader.nesting < kMaxNesting) {
        ++reader.nesting;
        SwfReader nested;
        nested.ParseTags(&reader, 0);
        --reader.nesting;
        for (auto& t : nested.TakeTags()) {
            // Children go in as read; a code a sprite cannot hold stays in the
            // list so that the sprite writes back what it read.
            if (t->TagCode() == 1) {
                tail_.push_back(std::move(t));
                frames_.push_back(std::move(tail_));
                tail_.clear();
            } else {
                tail_.push_back(std::move(t));
            }
        }
    }
    frameCount_ = declared;
    return reader.Position() - before;
}
