// Movies taken back out of projectors, played in Ruffle: the movie itself
// unchanged, the expiry check around the test's own date (black stage and
// the message on the console once expired), and the FSCommand start actions
// in the order the player receives them. The check's actions are also read
// by avm1-parser.
#include <ctime>
#include <memory>

#include "player_support.h"
#include "publish/projector_actions.h"
#include "publish/projector_writer.h"
#include "publish/swf_projector.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"
#include "swf/swf_styles.h"
#include "swf/swf_values.h"

using namespace playertest;

namespace {

// Each test starts from a tiny movie written tag by tag: a red square on a white stage. Most wrap
// it in a projector, cut the movie out again by the projector's trailer and play that, so what is
// judged is what the projector really carries. Two pixels, one in the square and one beside it,
// tell the picture apart, and the console log shows messages and commands. The decoding test plays
// nothing: it adds the actions to a copy, reads them back and hands their bytes to an independent
// parser.
constexpr int kWidth = 200;
constexpr int kHeight = 100;
const Rgb kRed{255, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProjectorMovieTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        // The base class goes first, because the components folder is made inside dir_.
        PlayerFixture::SetUp();
        components_ = dir_ / "components";
        fs::create_directories(components_ / "rsrc" / "SAfp");
        // The player part is exactly 333 bytes long, so the movie must begin at offset 333 of the
        // projector; ProjectAndTakeBack relies on that number.
        std::ofstream(components_ / "rsrc" / "SAfp" / "2202.exe", std::ios::binary) << std::string(333, 'Z');
    }

    // A white stage with a red square of 100 pixels at the top left.
    void WriteMovie(const std::string& name)
    {
        SwfFileWriter writer;
        // SWF measures in twips, 20 to a pixel, so the stage is 4000 by 2000 twips, and the
        // square's 2000 twips below are 100 pixels.
        writer.SetMovie(kWidth * 20, kHeight * 20, 12.0f, 6);
        ASSERT_TRUE(writer.Begin(At(name), true));
        writer.AddTag(std::make_unique<SetBackgroundColorTag>(255, 255, 255));
        auto shape = std::make_unique<DefineShapeTag>();
        auto fill = std::make_unique<SwfFillStyle>();
        fill->colour = std::make_unique<SwfRgb>(255, 0, 0);
        shape->MakeRectangle(0, 0, 2000, 2000, std::move(fill), nullptr);
        // The id must match the one given to PlaceObject2 below, and the definition must come
        // before the placement. ShowFrame then puts the frame on display, and End closes the tag
        // list.
        shape->SetId(1);
        writer.AddTag(std::move(shape));
        auto place = std::make_unique<PlaceObject2Tag>();
        place->SetCharacterId(1);
        place->depth = 1;
        writer.AddTag(std::move(place));
        writer.AddTag(std::make_unique<ShowFrameTag>());
        writer.AddTag(std::make_unique<EndTag>());
        ASSERT_GT(writer.End(), 0u);
    }

    // A Windows projector of the movie with the settings; its movie, taken
    // back by the trailer, is written to name.
    void ProjectAndTakeBack(const std::string& movie, const swf_projector& settings, const std::string& name)
    {
        ProjectorOptions options;
        options.replace = true;
        options.components_folder = Path(components_.wstring());
        std::wstring why;
        ASSERT_TRUE(WriteWindowsProjector(At(movie), At("projector.exe"), settings, options, &why));
        const Bytes file = ReadAll(dir_ / "projector.exe");
        // This has to hold before the subtraction below, which would wrap around on a file shorter
        // than the trailer.
        ASSERT_GE(file.size(), 333u + 8u);
        const std::size_t t = file.size() - 8;
        // The trailer is two little-endian 32-bit numbers, the marker and then the movie's length.
        // The top byte is widened to unsigned before its shift, since a value such as 0xFA shifted
        // by 24 does not fit a signed int.
        const std::uint32_t marker = file[t] | file[t + 1] << 8 | file[t + 2] << 16 | std::uint32_t(file[t + 3]) << 24;
        const std::uint32_t length
            = file[t + 4] | file[t + 5] << 8 | file[t + 6] << 16 | std::uint32_t(file[t + 7]) << 24;
        ASSERT_EQ(marker, 0xFA123456u);
        // The movie fills everything between the player and the trailer: in a file of 1341 bytes t
        // is 1333 and the length must be 1000.
        ASSERT_EQ(length, t - 333);
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data() + 333), std::streamsize(length));
    }

    fs::path components_;
};

TEST_F(ProjectorMovieTest, TheMovieComesBackUnchangedAndPlays)
{
    // A failed ASSERT inside a helper only leaves that helper; the wrapper makes it end the test
    // too.
    ASSERT_NO_FATAL_FAILURE(WriteMovie("movie.swf"));
    ASSERT_NO_FATAL_FAILURE(ProjectAndTakeBack("movie.swf", swf_projector(), "back.swf"));
    // Default settings add no actions, so the bytes must match exactly, not just the picture.
    EXPECT_EQ(ReadAll(dir_ / "back.swf"), ReadAll(dir_ / "movie.swf"));
    Picture pic;
    // Starts as a failure, so only a status set by Play can pass the check.
    int status = 1;
    const std::string log = Play("back.swf", 300, kWidth, kHeight, pic, status, {"--movie-time"});
    ASSERT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
    EXPECT_TRUE(Near(pic.At(50, 60), kRed)) << Show(pic.At(50, 60));
    EXPECT_TRUE(Near(pic.At(150, 80), kWhite)) << Show(pic.At(150, 80));
}

TEST_F(ProjectorMovieTest, TheMovieExpiresOnItsDay)
{
    ASSERT_NO_FATAL_FAILURE(WriteMovie("movie.swf"));
    // The date is read once, so all three cases are built around the same local day. The middle
    // case fixes the boundary: the expiry day itself already counts as expired.
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    struct Case {
        const char* what;
        int years;
        bool expired;
    } cases[] = {{"a year ago", -1, true}, {"today", 0, true}, {"a year ahead", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        swf_projector settings;
        settings.expire = true;
        // tm_year counts from 1900 and tm_mon from 0, while the settings take the calendar's
        // numbers: for January 2025, 125 and 0 become 2025 and 1, and the first case asks for
        // 2024.
        settings.expire_year = today.tm_year + 1900 + c.years;
        settings.expire_month = today.tm_mon + 1;
        // 29 February a year away is no day at all: the 28th is still a
        // year ago or ahead.
        const bool leapDay = today.tm_mon == 1 && today.tm_mday == 29;
        settings.expire_date = leapDay && c.years != 0 ? 28 : today.tm_mday;
        settings.expire_message = L"This movie has expired";
        ASSERT_NO_FATAL_FAILURE(ProjectAndTakeBack("movie.swf", settings, "expiry.swf"));
        Picture pic;
        int status = 1;
        const std::string log = Play("expiry.swf", 300, kWidth, kHeight, pic, status, {"--movie-time"});
        ASSERT_EQ(status, 0) << log;
        EXPECT_FALSE(HasErrors(log)) << log;
        // Comparing with the flag checks both directions: the message must appear when expired and
        // must be absent otherwise.
        EXPECT_EQ(log.find("This movie has expired") != std::string::npos, c.expired) << log;
        // The black sprite covers the whole stage; the message is drawn
        // at the top left.
        EXPECT_TRUE(Near(pic.At(50, 60), c.expired ? kBlack : kRed)) << Show(pic.At(50, 60));
        EXPECT_TRUE(Near(pic.At(150, 80), c.expired ? kBlack : kWhite)) << Show(pic.At(150, 80));
    }
}

TEST_F(ProjectorMovieTest, TheExpiryCheckDecodesWithEveryBranchOnAnAction)
{
    ASSERT_NO_FATAL_FAILURE(WriteMovie("movie.swf"));
    swf_projector settings;
    settings.expire = true;
    settings.expire_year = 2006;
    settings.expire_month = 3;
    settings.expire_date = 15;
    settings.expire_message = L"Expired";
    // Receives the path of the copy that carries the added actions; the test deletes that file
    // itself once the reader has loaded it.
    Path copy;
    ASSERT_TRUE(AddProjectorActions(At("movie.swf"), copy, settings));
    SwfReader reader;
    ASSERT_TRUE(reader.LoadFile(copy, true, 0, true));
    copy.DeleteFile(false);
    // Points into a tag owned by the reader, which therefore has to stay alive until the bytes are
    // written. The expiry check is recognised by its count of 57 actions.
    const DoActionTag* check = nullptr;
    for (const auto& tag : reader.Tags())
        if (const auto* a = dynamic_cast<const DoActionTag*>(tag.get()); a && a->Actions().size() == 57)
            check = a;
    ASSERT_NE(check, nullptr);
    SwfOutStream stream(6);
    check->Write(stream, false);
    std::vector<std::uint8_t> bytes = stream.Bytes();
    // An action list ends with a zero byte that is no action itself. It is checked and dropped,
    // leaving only the action records for the parser.
    ASSERT_EQ(bytes.back(), 0);
    bytes.pop_back();
    const fs::path bin = dir_ / "check.bin";
    std::ofstream(bin, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const fs::path decoded = dir_ / "check.txt";
    ASSERT_EQ(RunProgram({"node", (Harness() / "avm1.mjs").string(), bin.string()}, decoded), 0) << Slurp(decoded);
    std::vector<std::string> names;
    std::istringstream in(Slurp(decoded));
    for (std::string line; std::getline(in, line);)
        names.push_back(line);
    // One line per action: the parser must find as many as the tag holds. The indexes below count
    // from 0, so 56 is the last action.
    ASSERT_EQ(names.size(), 57u) << Slurp(decoded);
    EXPECT_EQ(names[0], "ConstantPool");
    EXPECT_EQ(names[33], "If");
    EXPECT_EQ(names[41], "If");
    EXPECT_EQ(names[56], "Pop");
}

TEST_F(ProjectorMovieTest, StartActionsReachThePlayerInOrder)
{
    ASSERT_NO_FATAL_FAILURE(WriteMovie("movie.swf"));
    swf_projector settings;
    settings.fullscreen = true;
    settings.showmenu = false;
    settings.allowscale = false;
    ASSERT_NO_FATAL_FAILURE(ProjectAndTakeBack("movie.swf", settings, "start.swf"));
    Picture pic;
    int status = 1;
    const std::string log = Play("start.swf", 300, kWidth, kHeight, pic, status, {"--movie-time"});
    ASSERT_EQ(status, 0) << log;
    const std::size_t fullscreen = log.find("FSCommand: fullscreen");
    const std::size_t showmenu = log.find("FSCommand: showmenu");
    const std::size_t allowscale = log.find("FSCommand: allowscale");
    // Presence is checked before order, because npos is the largest value and a missing last
    // command would otherwise pass as coming after the others.
    ASSERT_NE(fullscreen, std::string::npos) << log;
    ASSERT_NE(showmenu, std::string::npos) << log;
    ASSERT_NE(allowscale, std::string::npos) << log;
    EXPECT_LT(fullscreen, showmenu);
    EXPECT_LT(showmenu, allowscale);
    // The movie still plays under them.
    EXPECT_TRUE(Near(pic.At(50, 60), kRed)) << Show(pic.At(50, 60));
}

} // namespace
