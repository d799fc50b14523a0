#include "swf/define_sprite_tag.h"

#include "swf/control_tags.h"
#include "swf/display_list_tags.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

#include <algorithm>

DefineSpriteTag::DefineSpriteTag(std::uint16_t id, std::uint16_t frameCount)
    : frameCount_(frameCount)
{
    SetId(id);
}

DefineSpriteTag::~DefineSpriteTag() { ClearTags(); }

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

namespace {
// Stands for the ShowFrames the sprite adds itself, which own no object.
const ShowFrameTag kShowFrame;
} // namespace

void DefineSpriteTag::Push(std::uint32_t slot, std::unique_ptr<SwfTag> tag)
{
    if (!children_.empty() && children_.back().slot > slot)
        ordered_ = false;
    if (bytes_ && tag) {
        // Written now, while the record is still in the cache it was made
        // in; the record goes back to the pool for the next child.
        Child child{slot, 0, 0, nullptr};
        KeepBytesOf(*tag, child);
        if (child.length > 0)
            children_.push_back(child);
        return;
    }
    children_.push_back({slot, 0, 0, nullptr});
    children_.back().tag = tag.release();
}

void DefineSpriteTag::KeepBytesOf(const SwfTag& tag, Child& child)
{
    child.offset = bytes_->byteCount;
    tag.Write(*bytes_);
    bytes_->FlushBits();
    child.length = bytes_->byteCount - child.offset;
}

void DefineSpriteTag::KeepChildrenAsBytes(std::uint8_t version)
{
    if (bytes_)
        return;
    bytes_ = std::make_unique<SwfOutStream>(version);
    for (Child& child : children_) {
        if (!child.tag)
            continue;
        KeepBytesOf(*child.tag, child);
        delete child.tag;
        child.tag = nullptr;
    }
}

void DefineSpriteTag::Unpack() const
{
    if (!bytes_)
        return;
    std::unique_ptr<SwfOutStream> bytes = std::move(bytes_);
    if (bytes->ValueTooLarge())
        valueTooLarge_ = true;
    const std::uint8_t* data = bytes->Bytes().data();
    for (Child& child : children_) {
        if (child.length == 0)
            continue;
        SwfOutStream one(bytes->version);
        one.WriteBytes(data + child.offset, child.length);
        SwfReader reader;
        reader.LoadStream(one);
        reader.header.version = bytes->version;
        reader.ParseTags(nullptr, 0);
        std::vector<std::unique_ptr<SwfTag>> tags = reader.TakeTags();
        // Each child's bytes are one whole tag, written here.
        child.tag = tags.empty() ? new ShowFrameTag : tags.front().release();
        child.length = 0;
        child.offset = 0;
    }
}

void DefineSpriteTag::PushShowFrame(std::unique_ptr<SwfTag> show)
{
    Push(2 * shown_ + 1, std::move(show));
    ++shown_;
    // The tail has become a frame, and the new tail is empty.
    tailEnds_ = false;
}

void DefineSpriteTag::PushTail(std::unique_ptr<SwfTag> tag)
{
    tailEnds_ = tag->TagCode() == 0;
    Push(2 * shown_, std::move(tag));
}

void DefineSpriteTag::DropTailEnd()
{
    // The tail's last child is the last child in the list with the tail's
    // slot: tags come into the tail only at the end of the list, and sorting
    // keeps the tail, the highest slot, last.
    for (std::size_t i = children_.size(); i-- > 0;) {
        if (children_[i].slot == 2 * shown_) {
            delete children_[i].tag;
            children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    tailEnds_ = false;
}

void DefineSpriteTag::Order() const
{
    if (ordered_)
        return;
    // A counting sort: slots are bounded by twice the frame count and every
    // frame has a child, so this is linear, and it keeps the order in which
    // the tags of one slot came.
    std::uint32_t top = 0;
    for (const Child& child : children_)
        top = std::max(top, child.slot);
    std::vector<std::uint32_t> next(static_cast<std::size_t>(top) + 2, 0);
    for (const Child& child : children_)
        ++next[child.slot + 1];
    for (std::size_t i = 1; i < next.size(); ++i)
        next[i] += next[i - 1];
    std::vector<Child> sorted(children_.size());
    for (const Child& child : children_)
        sorted[next[child.slot]++] = child;
    children_.swap(sorted);
    ordered_ = true;
}

std::unique_ptr<SwfTag> DefineSpriteTag::AppendTag(std::unique_ptr<SwfTag> tag)
{
    if (!tag || !Accepts(tag->TagCode()))
        return tag;
    if (tag->TagCode() == 1) {
        if (frameCount_ == 0xFFFF)
            return tag;
        ++frameCount_;
        PushShowFrame(std::move(tag));
        return nullptr;
    }
    PushTail(std::move(tag));
    return nullptr;
}

bool DefineSpriteTag::AddTag(std::unique_ptr<SwfTag> tag, std::int32_t frame)
{
    if (frame < 0 || frame >= 0xFFFF)
        return frame < 0 && !tag;
    if (static_cast<std::uint32_t>(frame) + 1 > frameCount_) {
        const std::uint32_t pad = static_cast<std::uint32_t>(frame) + 1 - frameCount_;
        if (tailEnds_)
            DropTailEnd();
        // Room for the padding at once, still growing geometrically.
        if (children_.size() + pad > children_.capacity())
            children_.reserve(std::max(children_.size() + pad, 2 * children_.capacity()));
        for (std::uint32_t i = 0; i < pad; ++i) {
            ++frameCount_;
            PushShowFrame(nullptr);
        }
    }
    if (!tag)
        return true;
    if (static_cast<std::uint32_t>(frame) < shown_)
        Push(2 * static_cast<std::uint32_t>(frame), std::move(tag));
    else
        // A read sprite whose frame count exceeds its ShowFrames: keep the
        // tag at the end rather than lose it.
        PushTail(std::move(tag));
    return true;
}

void DefineSpriteTag::ClearTags()
{
    for (const Child& child : children_)
        delete child.tag;
    children_.clear();
    if (bytes_)
        bytes_->Reset();
    valueTooLarge_ = false;
    shown_ = 0;
    tailEnds_ = false;
    ordered_ = true;
    frameCount_ = 0;
}

std::vector<std::unique_ptr<SwfTag>> DefineSpriteTag::TakeTags()
{
    Unpack();
    Order();
    std::vector<std::unique_ptr<SwfTag>> out;
    out.reserve(children_.size());
    for (Child& child : children_) {
        if (child.tag) {
            out.emplace_back(child.tag);
            child.tag = nullptr;
        } else {
            out.push_back(std::make_unique<ShowFrameTag>());
        }
    }
    ClearTags();
    return out;
}

std::vector<const SwfTag*> DefineSpriteTag::Tags() const
{
    Unpack();
    Order();
    std::vector<const SwfTag*> out;
    out.reserve(children_.size());
    for (const Child& child : children_)
        out.push_back(child.tag ? child.tag : &kShowFrame);
    return out;
}

void DefineSpriteTag::MoveTagsTo(DefineSpriteTag& target)
{
    Unpack();
    Order();
    std::int32_t frame = 0;
    for (Child& child : children_) {
        if (!child.tag || child.tag->TagCode() == 1) {
            ++frame;
        } else {
            std::unique_ptr<SwfTag> tag(child.tag);
            child.tag = nullptr;
            target.AddTag(std::move(tag), frame);
        }
    }
    ClearTags();
}

bool DefineSpriteTag::ShiftIds(std::uint16_t idDelta, std::uint16_t, std::uint16_t frameDelta)
{
    bool ok = SwfCharacterTag::ShiftIds(idDelta, 0, 0);
    Unpack();
    auto shift = [&](SwfTag* t) {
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
    for (const Child& child : children_)
        if (child.tag)
            shift(child.tag);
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
    Order();
    if (bytes_) {
        if (bytes_->ValueTooLarge())
            stream.MarkValueTooLarge();
        const std::uint8_t* data = bytes_->Bytes().data();
        for (const Child& child : children_) {
            if (child.length != 0)
                stream.WriteBytes(data + child.offset, child.length);
            else
                (child.tag ? *child.tag : static_cast<const SwfTag&>(kShowFrame)).Write(stream);
        }
    } else {
        for (const Child& child : children_)
            (child.tag ? *child.tag : static_cast<const SwfTag&>(kShowFrame)).Write(stream);
    }
    if (valueTooLarge_)
        stream.MarkValueTooLarge();
    if (!tailEnds_)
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
            if (t->TagCode() == 1)
                PushShowFrame(std::move(t));
            else
                PushTail(std::move(t));
        }
    }
    frameCount_ = declared;
    return reader.Position() - before;
}
