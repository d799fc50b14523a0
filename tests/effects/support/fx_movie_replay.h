#pragma once
// Built movies read back for the effect tests of every family: the tags of
// a movie file, a sprite's tags one line each, what each depth shows after
// a frame (the display list replayed), the frame of the first Stop, the
// offsets of the branches, and action bytes decoded by the independent AVM1
// decoder.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../player/player_support.h"
#include "core/path.h"
#include "swf/action_listing.h"
#include "swf/actions.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"
#include "swf/swf_values.h"

namespace fxtest {

namespace fs = std::filesystem;

// A private folder, removed with the object.
class TempDir {
public:
    TempDir()
    {
        std::string templ = (fs::temp_directory_path() / "fx-test-XXXXXX").string();
        if (mkdtemp(templ.data()))
            path = templ;
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
    Path At(const std::string& name) const { return Path((path / name).wstring()); }
    fs::path path;
};

using playertest::RunProgram;
using playertest::Slurp;

// The tags of a movie file, read back by our reader.
inline std::vector<std::unique_ptr<SwfTag>> ReadMovieTags(const fs::path& file)
{
    const std::string bytes = Slurp(file);
    SwfReader reader;
    if (!reader.OpenMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), true,
            static_cast<std::uint32_t>(bytes.size()), true))
        return {};
    return reader.TakeTags();
}

inline const DefineSpriteTag* FindSprite(const std::vector<std::unique_ptr<SwfTag>>& tags, std::uint16_t id)
{
    for (const auto& t : tags)
        if (t->TagCode() == 39 && static_cast<const DefineSpriteTag*>(t.get())->GetId() == id)
            return static_cast<const DefineSpriteTag*>(t.get());
    return nullptr;
}

inline std::string Narrow(const std::wstring& w)
{
    std::string s;
    for (wchar_t c : w)
        s += c < 128 ? static_cast<char>(c) : '?';
    return s;
}

inline std::string Describe(const SwfTag& tag)
{
    std::ostringstream out;
    switch (tag.TagCode()) {
    case 26: {
        const auto& p = static_cast<const PlaceObject2Tag&>(tag);
        out << (p.move ? "move" : "place") << " d" << p.depth;
        if (p.hasCharacter)
            out << " c" << p.characterId;
        if (p.hasName)
            out << " '" << Narrow(p.name) << "'";
        if (p.matrix) {
            out << " t" << p.matrix->translateX << "," << p.matrix->translateY;
            if (p.matrix->hasScale)
                out << " s" << p.matrix->scaleX << "," << p.matrix->scaleY;
            if (p.matrix->hasRotate)
                out << " r" << p.matrix->rotateSkew0 << "," << p.matrix->rotateSkew1;
        }
        if (p.cxformWithAlpha)
            out << " a" << p.cxformWithAlpha->alphaMult;
        break;
    }
    case 28: out << "remove d" << static_cast<const RemoveObject2Tag&>(tag).depth; break;
    case 12: {
        out << "do";
        for (const auto& action : static_cast<const DoActionTag&>(tag).Actions()) {
            auto line = ListActions(*action);
            std::wstring text = line ? line->text : L"?";
            while (!text.empty() && (text.front() == L'\t' || text.front() == L' '))
                text.erase(text.begin());
            out << " [" << Narrow(text) << "]";
        }
        break;
    }
    default: out << "tag" << tag.TagCode();
    }
    return out.str();
}

// "frame: description" for every tag of a sprite but its ShowFrames.
inline std::vector<std::string> DumpSprite(const DefineSpriteTag& sprite)
{
    std::vector<std::string> lines;
    int frame = 0;
    for (const SwfTag* tag : sprite.Tags()) {
        if (tag->TagCode() == 1) {
            ++frame;
            continue;
        }
        if (tag->TagCode() == 0)
            continue;
        lines.push_back(std::to_string(frame) + ": " + Describe(*tag));
    }
    return lines;
}

// The lines of one frame of a sprite's dump, without their frame numbers.
inline std::vector<std::string> FrameLines(const std::vector<std::string>& dump, int frame)
{
    const std::string prefix = std::to_string(frame) + ": ";
    std::vector<std::string> out;
    for (const auto& line : dump)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line.substr(prefix.size()));
    return out;
}

// The last frame a sprite's dump names; -1 when it names none.
inline int LastFrame(const std::vector<std::string>& dump)
{
    int last = -1;
    for (const auto& line : dump)
        last = std::max(last, std::stoi(line));
    return last;
}

// The action bytes of a list, without its closing End byte.
inline std::vector<std::uint8_t> ActionBytes(const DoActionTag& tag)
{
    SwfOutStream s;
    tag.Write(s, false);
    std::vector<std::uint8_t> bytes = s.Bytes();
    if (!bytes.empty() && bytes.back() == 0)
        bytes.pop_back();
    return bytes;
}

// Decodes action lists with the independent AVM1 decoder, each list on its
// own but all in one run of it; its listing (one action name a line, and
// each list after a line "== N" when there are several) goes to listing.
// The exit status, 0 when every list is sound.
inline int DecodeActionLists(const std::vector<std::vector<std::uint8_t>>& lists, std::string& listing)
{
    TempDir dir;
    std::vector<std::string> command = {"node", (playertest::Harness() / "avm1.mjs").string()};
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const fs::path bin = dir.path / ("actions" + std::to_string(i) + ".bin");
        std::ofstream(bin, std::ios::binary)
            .write(reinterpret_cast<const char*>(lists[i].data()), static_cast<std::streamsize>(lists[i].size()));
        command.push_back(bin.string());
    }
    const fs::path out = dir.path / "decoded.txt";
    const int status = RunProgram(command, out);
    listing = Slurp(out);
    return status;
}

inline int DecodeActions(const std::vector<std::uint8_t>& bytes, std::string& listing)
{
    return DecodeActionLists({bytes}, listing);
}

// Every action list of a clip decodes on its own, each branch landing on an
// action.
inline void ExpectEveryListDecodes(const DefineSpriteTag& clip)
{
    std::vector<std::vector<std::uint8_t>> lists;
    for (const SwfTag* tag : clip.Tags())
        if (tag->TagCode() == 12)
            lists.push_back(ActionBytes(*static_cast<const DoActionTag*>(tag)));
    if (lists.empty())
        return;
    std::string listing;
    EXPECT_EQ(DecodeActionLists(lists, listing), 0) << listing;
}

// The offsets of an action list's If and Jump, in order.
inline std::vector<std::int16_t> BranchOffsets(const DoActionTag& tag)
{
    std::vector<std::int16_t> offsets;
    for (const auto& a : tag.Actions())
        if (a->ActionCode() == 0x9D || a->ActionCode() == 0x99)
            offsets.push_back(static_cast<const ActionBranch&>(*a).offset);
    return offsets;
}

// The frame of a sprite's first Stop; -1 when it has none.
inline int StopFrame(const DefineSpriteTag& sprite)
{
    int frame = 0;
    for (const SwfTag* tag : sprite.Tags()) {
        if (tag->TagCode() == 1)
            ++frame;
        if (tag->TagCode() == 12)
            for (const auto& a : static_cast<const DoActionTag*>(tag)->Actions())
                if (a->ActionCode() == 0x07)
                    return frame;
    }
    return -1;
}

// What each depth shows once frame `at` has been drawn.
struct Shown {
    std::int32_t x = 0, y = 0, sx = 65536, sy = 65536, r0 = 0, r1 = 0, alpha = 256;
};
inline std::map<std::uint16_t, Shown> ShownAt(const DefineSpriteTag& sprite, int at)
{
    std::map<std::uint16_t, Shown> shown;
    int frame = 0;
    for (const SwfTag* tag : sprite.Tags()) {
        if (tag->TagCode() == 1 && ++frame > at)
            break;
        if (tag->TagCode() == 28)
            shown.erase(static_cast<const RemoveObject2Tag*>(tag)->depth);
        if (tag->TagCode() != 26)
            continue;
        const auto* p = static_cast<const PlaceObject2Tag*>(tag);
        Shown& s = shown[p->depth];
        if (p->matrix) {
            s.x = p->matrix->translateX;
            s.y = p->matrix->translateY;
            s.sx = p->matrix->hasScale ? p->matrix->scaleX : 65536;
            s.sy = p->matrix->hasScale ? p->matrix->scaleY : 65536;
            s.r0 = p->matrix->hasRotate ? p->matrix->rotateSkew0 : 0;
            s.r1 = p->matrix->hasRotate ? p->matrix->rotateSkew1 : 0;
        }
        if (p->cxformWithAlpha)
            s.alpha = p->cxformWithAlpha->alphaMult;
    }
    return shown;
}

} // namespace fxtest
