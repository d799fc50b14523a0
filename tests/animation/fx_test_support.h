#pragma once
// Shared fixtures of the effect tests: a font backend whose advances are
// chosen by the test, and a build target with a given frame rate.
#include <map>
#include <memory>
#include <string>

#include "animation/text_fx.h"
#include "core/font.h"
#include "swf/swf_file_writer.h"

// Every character is `advance` points wide unless the table says otherwise.
class FixedAdvanceFonts : public FontBackend {
public:
    double advance = 10;
    std::map<char32_t, double> widths;

    int16_t SystemFamily() override { return 3; }
    int16_t FindFamily(const std::wstring&) override { return 3; }
    std::wstring FamilyName(int16_t) override { return L"Test Sans"; }
    bool LineMetrics(int16_t, uint16_t, uint32_t size, int32_t* a, int32_t* d, int32_t* l) override
    {
        *a = static_cast<int32_t>(size) * 65536 * 3 / 4;
        *d = static_cast<int32_t>(size) * 65536 / 4;
        *l = 0;
        return true;
    }
    bool OutlineMetrics(int16_t, uint16_t, uint32_t, char32_t, int32_t*, int32_t*, int32_t*, int32_t*) override
    {
        return false;
    }
    bool IdealAdvance(int16_t, uint16_t, uint32_t, char32_t c, double* out) override
    {
        const auto it = widths.find(c);
        *out = it == widths.end() ? advance : it->second;
        return true;
    }
};

// Installs the fake fonts for the lifetime of the fixture.
class FontFixture {
public:
    FontFixture() { SetFontBackend(&fonts); }
    ~FontFixture() { SetFontBackend(nullptr); }
    FixedAdvanceFonts fonts;
};

// A movie writer that is never opened: it only lends its frame rate.
inline std::unique_ptr<SwfFileWriter> RateOnlyWriter(float rate)
{
    auto writer = std::make_unique<SwfFileWriter>();
    writer->SetMovie(11000, 8000, rate, 6);
    return writer;
}

// ---- reading built movies back

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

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

inline const fs::path kHarness = fs::path(QUILLET_SOURCE_DIR) / "tests" / "player";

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

inline std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a program with an argument vector; its output goes to out.
inline int RunProgram(const std::vector<std::string>& argv, const fs::path& out)
{
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* f = std::fopen(out.c_str(), "w");
        if (!f)
            _exit(127);
        dup2(fileno(f), 1);
        dup2(fileno(f), 2);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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

// Decodes action bytes with the independent AVM1 decoder; its listing (one
// action name a line) goes to listing. The exit status, 0 when sound.
inline int DecodeActions(const std::vector<std::uint8_t>& bytes, std::string& listing)
{
    TempDir dir;
    const fs::path bin = dir.path / "actions.bin";
    std::ofstream(bin, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const fs::path out = dir.path / "decoded.txt";
    const int status = RunProgram({"node", (kHarness / "avm1.mjs").string(), bin.string()}, out);
    listing = Slurp(out);
    return status;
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
