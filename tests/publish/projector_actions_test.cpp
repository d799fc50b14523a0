// The projector's copy of the movie: start actions in bytes written by hand,
// the expiry check with its constant pool and branch offsets, the ids of the
// merged alert component, and bad input.
#include <algorithm>
#include <memory>

#include "animation/swf_tag_helpers.h"
#include "projector_test_support.h"
#include "publish/alert_component.h"
#include "publish/projector_actions.h"
#include "publish/saver_config.h"
#include "publish/swf_projector.h"
#include "publish_test_support.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_reader.h"
#include "swf/swf_styles.h"
#include "swf/swf_values.h"

using namespace publishtest;
using namespace projectortest;

namespace {

// FWS, version 4, 24 bytes, a stage of 200 × 100 pixels, 12 fps, one frame:
// ShowFrame and End.
const Bytes kTinyMovie = {'F', 'W', 'S', 4, 24, 0, 0, 0, 0x68, 0x00, 0x1F, 0x40, 0x00, 0x03, 0xE8, 0x00, 0x00, 12, 1, 0,
    0x40, 0x00, 0x00, 0x00};

// Only the id varies between callers, so each test can choose where a shape falls relative to the
// block of ids the projector takes at the top of the range. The shape takes over the fill, and the
// caller owns the result.
std::unique_ptr<DefineShapeTag> Box(std::uint16_t id)
{
    auto shape = std::make_unique<DefineShapeTag>();
    auto fill = std::make_unique<SwfFillStyle>();
    fill->colour = std::make_unique<SwfRgb>(255, 0, 0);
    shape->MakeRectangle(0, 0, 200, 200, std::move(fill), nullptr);
    shape->SetId(id);
    return shape;
}

// The push and the pop cancel out, so the marker leaves the player's stack as it was. The
// component test at the end recognises it by this form: two actions, the first a Push (0x96).
std::unique_ptr<DoActionTag> Marker()
{
    auto marker = std::make_unique<DoActionTag>();
    marker->AddAction(std::make_unique<ActionPush>(kAlertMarkerText));
    marker->AddAction(std::make_unique<ActionPop>());
    return marker;
}

// A component whose highest id is 40: a shape 1 and a sprite 40 placing it,
// then the marker unless left out.
void WriteComponent(const Path& file, bool withMarker)
{
    // The ids 1 and 40 are far apart on purpose: the merge has to move the whole span up to the
    // highest id, not just the two ids in use, and the expiry test checks both ends of it.
    SwfFileWriter writer;
    writer.SetMovie(2000, 2000, 12.0f, 6);
    ASSERT_TRUE(writer.Begin(file, true));
    // This tag is here so that the expiry test can see it dropped: a merged background colour
    // would show up as code 9 in that test's list of tags.
    writer.AddTag(std::make_unique<SetBackgroundColorTag>(1, 2, 3));
    writer.AddTag(Box(1));
    auto sprite = std::make_unique<DefineSpriteTag>(40, 0);
    auto place = std::make_unique<PlaceObject2Tag>();
    // A reference from inside the sprite to another character. Moving ids has to reach into nested
    // tags too, or the sprite would place whatever the movie itself keeps under id 1.
    place->SetCharacterId(1);
    place->depth = 1;
    sprite->AppendTag(std::move(place));
    sprite->AppendTag(std::make_unique<ShowFrameTag>());
    writer.AddTag(std::move(sprite));
    if (withMarker)
        writer.AddTag(Marker());
    // The component's own ShowFrame and End must not survive the merge either. An End ahead of the
    // movie's tags would finish the file before the movie began.
    writer.AddTag(std::make_unique<ShowFrameTag>());
    writer.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(writer.End(), 0u);
}

// A 200 × 100 pixel movie of version 6 with a shape 1 placed at depth 1.
void WriteMovie(const Path& file, std::uint16_t id = 1)
{
    // The stage is given in twips, 20 to the pixel, so 4000 × 2000 is 200 × 100 pixels.
    SwfFileWriter writer;
    writer.SetMovie(4000, 2000, 12.0f, 6);
    ASSERT_TRUE(writer.Begin(file, true));
    writer.AddTag(Box(id));
    auto place = std::make_unique<PlaceObject2Tag>();
    place->SetCharacterId(id);
    place->depth = 1;
    writer.AddTag(std::move(place));
    writer.AddTag(std::make_unique<ShowFrameTag>());
    writer.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(writer.End(), 0u);
}

// Gives 0 for tags that define no character, such as actions or exports, so a wrong tag at an
// expected position shows as a failed comparison and not as a bad cast.
std::uint16_t IdOf(const SwfTag& tag)
{
    if (const auto* c = dynamic_cast<const SwfCharacterTag*>(&tag))
        return c->GetId();
    return 0;
}

// Gives each test a resource folder of its own inside the scratch folder. The folder starts
// without an alert component, so a test that turns on expiry has to write one with WriteComponent
// first.
class ProjectorActionsTest : public ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        fs::create_directories(dir_ / "data" / "rsrc" / "MxAl");
        // The last argument replaces a value already in the environment, so the tests read their
        // own component even when the variable was set outside.
        setenv("QUILLET_RESOURCE_DIR", (dir_ / "data").c_str(), 1);
    }
    void TearDown() override
    {
        // The variable must not outlive the test: AlertComponentTest runs in the same program
        // without this fixture and needs the staged component, not a scratch one.
        unsetenv("QUILLET_RESOURCE_DIR");
        ScratchTest::TearDown();
    }
    // Has to match the folder made in SetUp and the path that the bad input test removes before
    // each case.
    Path Component() const { return At("data/rsrc/MxAl/1000.swf"); }

    // Writes the copy and reads it back whole.
    Bytes Copy(const Bytes& movie, const swf_projector& settings)
    {
        WriteBytes(dir_ / "movie.swf", movie);
        Path out;
        std::wstring why;
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot be
        // used in a function that returns Bytes.
        EXPECT_TRUE(AddProjectorActions(At("movie.swf"), out, settings, &why)) << Narrow(why);
        EXPECT_EQ(out.GetFileName(), L"~projfscmd");
        const Bytes copy = ReadBytes(Narrow(out.GetText()));
        // A successful call leaves the copy on disk for the caller to delete, so it is read into
        // memory first.
        out.DeleteFile(false);
        return copy;
    }
};

// Compares whole tags byte by byte. A command is written only for a setting that differs from its
// default: the first case has just fullscreen, the second has showmenu and allowscale but no
// fullscreen. The tag header is the long form even for bodies under 63 bytes, which the short form
// could hold.
TEST_F(ProjectorActionsTest, StartActionsComeFirstInOneDoAction)
{
    struct Case {
        const char* what;
        bool fullscreen, showmenu, allowscale;
        Bytes actions; // the DoAction tag, header included
    } cases[] = {
        {"full screen", true, true, true,
            {0x3F, 0x03, 32, 0, 0, 0, // long header: 32 bytes
                0x96, 24, 0, 0, 'F', 'S', 'C', 'o', 'm', 'm', 'a', 'n', 'd', ':', 'f', 'u', 'l', 'l', 's', 'c', 'r',
                'e', 'e', 'n', 0, 5, 1, // Push "FSCommand:fullscreen", true
                0x9A, 1, 0, 0, // GetURL2, method 0
                0x00}},
        {"show menu and allow scale off", false, false, false,
            {0x3F, 0x03, 61, 0, 0, 0, 0x96, 22, 0, 0, 'F', 'S', 'C', 'o', 'm', 'm', 'a', 'n', 'd', ':', 's', 'h', 'o',
                'w', 'm', 'e', 'n', 'u', 0, 5, 0, 0x9A, 1, 0, 0, 0x96, 24, 0, 0, 'F', 'S', 'C', 'o', 'm', 'm', 'a', 'n',
                'd', ':', 'a', 'l', 'l', 'o', 'w', 's', 'c', 'a', 'l', 'e', 0, 5, 0, 0x9A, 1, 0, 0, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        swf_projector settings;
        settings.fullscreen = c.fullscreen;
        settings.showmenu = c.showmenu;
        settings.allowscale = c.allowscale;
        const Bytes copy = Copy(kTinyMovie, settings);
        // The copy grows by exactly the new tag. For full screen the body is 27 bytes of Push, 4
        // of GetURL2 and 1 end byte, 32 in all; with the 6-byte header that makes 38, and the copy
        // is 24 + 38 = 62 bytes.
        ASSERT_EQ(copy.size(), kTinyMovie.size() + c.actions.size());
        // The header keeps everything but the version, raised to 5, and
        // the length; the movie's own tags follow the new one unchanged.
        EXPECT_EQ(Bytes(copy.begin(), copy.begin() + 4), (Bytes{'F', 'W', 'S', 5}));
        EXPECT_EQ(GetLE32(copy, 4), copy.size());
        // Bytes 8 to 19 hold the stage rectangle (8 bytes), the frame rate (2) and the frame count
        // (2). The first tag therefore starts at byte 20, where the new DoAction is expected.
        EXPECT_EQ(Bytes(copy.begin() + 8, copy.begin() + 20), Bytes(kTinyMovie.begin() + 8, kTinyMovie.begin() + 20));
        EXPECT_EQ(Bytes(copy.begin() + 20, copy.begin() + 20 + std::ptrdiff_t(c.actions.size())), c.actions);
        EXPECT_EQ(Bytes(copy.end() - 4, copy.end()), (Bytes{0x40, 0x00, 0x00, 0x00}));
    }
}

// Default settings need no copy. Expiry and allowscale are each changed alone, starting again from
// defaults in between, to show that a single change is enough.
TEST_F(ProjectorActionsTest, OnlyChangedSettingsNeedACopy)
{
    swf_projector settings;
    EXPECT_FALSE(NeedsProjectorCopy(settings));
    settings.expire = true;
    EXPECT_TRUE(NeedsProjectorCopy(settings));
    settings = swf_projector();
    settings.allowscale = false;
    EXPECT_TRUE(NeedsProjectorCopy(settings));
}

TEST_F(ProjectorActionsTest, TheExpiryCheckForTheIdesOfMarch)
{
    WriteComponent(Component(), true);
    swf_projector settings;
    settings.expire = true;
    settings.expire_year = 2006;
    settings.expire_month = 3;
    settings.expire_date = 15;
    settings.expire_message = L"Expired";
    // The movie uses id 1, as the component does before the merge, so a mix-up between the two
    // would show in the ids checked below.
    WriteMovie(At("movie.swf"));
    Path out;
    std::wstring why;
    ASSERT_TRUE(AddProjectorActions(At("movie.swf"), out, settings, &why)) << Narrow(why);

    SwfReader reader;
    ASSERT_TRUE(reader.LoadFile(out, true, 0, true));
    // The file can go now: the checks below work on the tags the reader has loaded.
    out.DeleteFile(false);
    // The version is raised only when it is too low: the version 4 movie above becomes 5, while
    // this one stays at 6.
    EXPECT_EQ(reader.header.version, 6);
    const auto& tags = reader.Tags();
    // No FSCommand DoAction: the rectangle, the sprite and its export come
    // first, then the component (its background colour left out), then the
    // movie.
    std::vector<std::uint16_t> codes;
    for (const auto& t : tags)
        codes.push_back(t->TagCode());
    // The casts below pick tags by their place in this list, so a change to the order means
    // changing their indexes too. The single 12 is the component's DoAction, and it now carries
    // the expiry check where the marker stood.
    EXPECT_EQ(codes, (std::vector<std::uint16_t>{2, 39, 56, 2, 39, 12, 2, 26, 1, 0}));
    // New ids form one block going down from 65435: the sprite, its shape at 65434, then the
    // component. Its highest id, 40, lands on 65433, a shift of 65393, which takes id 1 to 65394.
    EXPECT_EQ(IdOf(*tags[0]), 65434);
    EXPECT_EQ(IdOf(*tags[1]), 65435);
    const auto& exported = static_cast<const ExportAssetsTag&>(*tags[2]);
    ASSERT_EQ(exported.assets.size(), 1u);
    EXPECT_EQ(exported.assets[0]->id, 65435);
    EXPECT_EQ(exported.assets[0]->name, L"_vfxx0");
    const auto cover = static_cast<const DefineSpriteTag&>(*tags[1]).Tags();
    ASSERT_FALSE(cover.empty());
    EXPECT_EQ(static_cast<const PlaceObject2Tag*>(cover[0])->characterId, 65434);
    // The component's ids 1 to 40 move to 65394 to 65433.
    EXPECT_EQ(IdOf(*tags[3]), 65394);
    EXPECT_EQ(IdOf(*tags[4]), 65433);
    EXPECT_EQ(static_cast<const PlaceObject2Tag*>(static_cast<const DefineSpriteTag&>(*tags[4]).Tags()[0])->characterId,
        65394);
    // The movie's own ids stay.
    EXPECT_EQ(IdOf(*tags[6]), 1);
    EXPECT_EQ(static_cast<const PlaceObject2Tag&>(*tags[7]).characterId, 1);

    const auto& actions = static_cast<const DoActionTag&>(*tags[5]).Actions();
    // The indexes used below count from the start of this list. Adding or removing an action in
    // the check moves them, and also the 57 by which the bad input test finds the check.
    ASSERT_EQ(actions.size(), 57u);
    const auto& pool = static_cast<const ActionConstantPool&>(*actions[0]);
    EXPECT_EQ(pool.entries,
        (std::vector<std::wstring>{L"_vbxx", L"exdo", L"Date", L"getFullYear", L"getMonth", L"getDate", L"_exd"}));
    // Action 29 pushes L = 2006 × 365 + 3 × 30 + 15.
    const auto& limit = static_cast<const ActionPush&>(*actions[29]).Values();
    ASSERT_EQ(limit.size(), 1u);
    // Type 7 is a 32-bit integer in a Push, which is why the day number has to fit in 32 bits.
    EXPECT_EQ(limit[0].type, 7);
    EXPECT_EQ(limit[0].integer, 732295);
    ASSERT_EQ(actions[33]->ActionCode(), 0x9D);
    // An offset counts bytes, not actions, from the end of the If. It has to be worked out again
    // whenever an action it jumps over changes length.
    EXPECT_EQ(static_cast<const ActionIf&>(*actions[33]).offset, 11);
    ASSERT_EQ(actions[41]->ActionCode(), 0x9D);
    // This branch jumps over the Push that holds the message, so its offset depends on the text:
    // 107 fixed bytes and 7 for "Expired" make 114.
    EXPECT_EQ(static_cast<const ActionIf&>(*actions[41]).offset, 114);
    const auto& message = static_cast<const ActionPush&>(*actions[48]).Values();
    ASSERT_EQ(message.size(), 3u);
    EXPECT_EQ(message[0].text, L"Expired");
    EXPECT_EQ(actions[56]->ActionCode(), 0x17);
}

TEST_F(ProjectorActionsTest, TheDayNumberIsComputedWideAndRefusedWhenItDoesNotFit)
{
    // The sum is year × 365 + month × 30 + day, with months counted from 1. So 1 January of year 0
    // gives 0 + 30 + 1 = 31.
    EXPECT_EQ(ExpiryDayNumber(2006, 3, 15), 732295);
    EXPECT_EQ(ExpiryDayNumber(0, 1, 1), 31);
    // 31 March and 1 April give the same day, as the player computes it too.
    EXPECT_EQ(ExpiryDayNumber(2006, 3, 31), ExpiryDayNumber(2006, 4, 1));
    // 2000000000 × 365 is 730000000000, far above the 32-bit limit of 2147483647. Calculated in 32
    // bits it would wrap round to some ordinary-looking day, so the result is empty instead.
    EXPECT_FALSE(ExpiryDayNumber(2000000000, 1, 1).has_value());
    EXPECT_FALSE(ExpiryDayNumber(-2000000000, 1, 1).has_value());
}

// The sum alone would accept impossible dates: month -1 with day 400 adds up to a small,
// harmless-looking 370. Month and day are therefore checked against the calendar, leap years
// included: 1900 has no 29 February, 2000 has one.
TEST_F(ProjectorActionsTest, ProjectorsAndSaversTakeOnlyDaysTheCalendarHas)
{
    const struct {
        std::int32_t year, month, day;
        bool taken;
    } cases[] = {
        {2025, 13, 40, false},
        {2025, 0, 1, false},
        {2025, 1, 0, false},
        {2025, 4, 31, false},
        {2025, 2, 29, false},
        {1900, 2, 29, false},
        {2024, 2, 30, false},
        {2025, -1, 400, false},
        {2024, 2, 29, true},
        {2000, 2, 29, true},
        {2025, 12, 31, true},
        {2025, 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        const std::optional<std::int32_t> projector = ExpiryDayNumber(c.year, c.month, c.day);
        std::int32_t saver = 0;
        EXPECT_EQ(projector.has_value(), c.taken);
        // Projector and saver have separate functions for this, and both must accept the same
        // dates and give the same number. For a refused date only the refusal is compared.
        EXPECT_EQ(SaverExpiryDayNumber(c.year, c.month, c.day, &saver), c.taken);
        if (c.taken)
            EXPECT_EQ(saver, *projector);
    }
}

TEST_F(ProjectorActionsTest, BadInputFailsClearlyAndLeavesNoCopy)
{
    const std::string longMessage(10000, 'x');
    // A case names only what differs from an input that works: a movie of ours, the year 2006, the
    // message "Expired" and a component with its marker. The text in why is the beginning of the
    // expected message, not all of it.
    struct Case {
        const char* what;
        Bytes movie; // empty: a real movie of ours
        std::int32_t year = 2006;
        std::wstring message = L"Expired";
        int component = 1; // 0 none, 1 with its marker, 2 without
        std::uint16_t movieId = 1;
        bool ok = false;
        const char* why = "";
    } cases[] = {
        {.what = "not a movie", .movie = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}, .why = "The movie could"},
        {.what = "a truncated header", .movie = {'F', 'W', 'S'}, .why = "The movie could"},
        {.what = "a length far past the end",
            .movie = {'F', 'W', 'S', 6, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 12, 1, 0, 0x3F, 0x03},
            .ok = true},
        {.what = "year 0", .year = 0, .ok = true},
        {.what = "year 2000000000", .year = 2000000000, .why = "The expiry date"},
        {.what = "a message with NUL", .message = std::wstring(L"Ex\0pired", 8), .ok = true},
        {.what = "a message of 10000 characters", .message = Wide(longMessage), .ok = true},
        {.what = "a message of 20000 three-byte characters",
            .message = std::wstring(20000, L'\u20AC'),
            .why = "The expiry message"},
        {.what = "no alert component", .component = 0, .why = "The alert component"},
        {.what = "a component without its marker", .component = 2, .why = "The alert component"},
        {.what = "a movie whose ids reach the component's", .movieId = 65400, .why = "The movie uses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The component from the previous case would still be there, and the case with no
        // component would then find it. Removing a file that does not exist is not an error.
        fs::remove(dir_ / "data" / "rsrc" / "MxAl" / "1000.swf");
        if (c.component)
            WriteComponent(Component(), c.component == 1);
        if (c.movie.empty())
            WriteMovie(At("movie.swf"), c.movieId);
        else
            WriteBytes(dir_ / "movie.swf", c.movie);
        swf_projector settings;
        settings.expire = true;
        // Month and day keep their defaults, so those must form a real date, or the cases expected
        // to succeed would be refused.
        settings.expire_year = c.year;
        settings.expire_message = c.message;
        Path out;
        std::wstring why;
        EXPECT_EQ(AddProjectorActions(At("movie.swf"), out, settings, &why), c.ok) << Narrow(why);
        if (!c.ok) {
            // Searching backwards from position 0 can only match at the very start, so this tests
            // that the message begins with the expected words.
            EXPECT_EQ(Narrow(why).rfind(c.why, 0), 0u) << Narrow(why);
            EXPECT_FALSE(out.Exists());
            continue;
        }
        SwfReader reader;
        ASSERT_TRUE(reader.LoadFile(out, true, 0, true));
        out.DeleteFile(false);
        for (const auto& t : reader.Tags()) {
            const auto* check = dynamic_cast<const DoActionTag*>(t.get());
            // The check is found by its number of actions, the same 57 as in the expiry test.
            if (!check || check->Actions().size() != 57)
                continue;
            const auto& pushed = static_cast<const ActionPush&>(*check->Actions()[48]).Values();
            // Only the message with the NUL has 8 characters. The NUL would end the string early
            // in the file, so it is taken out and the 7 letters of "Expired" remain.
            if (c.message.size() == 8)
                EXPECT_EQ(pushed[0].text, L"Expired");
            else
                EXPECT_EQ(pushed[0].text.size(), c.message.size());
            // The accepted messages are plain ASCII, so characters equal bytes: 107 + 10000 =
            // 10107 for the long one. The euro signs take 20000 × 3 = 60000 bytes, more than the
            // 32767 a signed 16-bit offset can reach.
            EXPECT_EQ(static_cast<const ActionIf&>(*check->Actions()[41]).offset, 107 + pushed[0].text.size());
        }
    }
}

TEST_F(ProjectorActionsTest, TheMessageIsWrittenAsUtf8)
{
    WriteComponent(Component(), true);
    swf_projector settings;
    settings.expire = true;
    settings.expire_message = L"\u00C9t\u00E9";
    WriteMovie(At("movie.swf"));
    Path out;
    // The argument for the reason is optional and left out here.
    ASSERT_TRUE(AddProjectorActions(At("movie.swf"), out, settings));
    const Bytes copy = ReadBytes(Narrow(out.GetText()));
    out.DeleteFile(false);
    // Three characters become five bytes. The 0 in front is the Push type for a string and the 0
    // after them ends it; 7 and the four bytes that follow are the integer 1, pushed next.
    // Matching on both sides shows that nothing was added to the text or cut from it.
    const Bytes utf8 = {0x00, 0xC3, 0x89, 't', 0xC3, 0xA9, 0x00, 0x07, 1, 0, 0, 0};
    EXPECT_NE(std::search(copy.begin(), copy.end(), utf8.begin(), utf8.end()), copy.end());
}

} // namespace

namespace {

// The component the build makes: one marker, one script, nothing of its own
// frame left once merged.
TEST(AlertComponentTest, TheStagedComponentCarriesItsMarkerOnce)
{
    SwfTagList tags;
    DoActionTag* alert = nullptr;
    // Starts at 1 so that the 0 expected below must have been written by the merge. It means the
    // staged component defines no characters, so no ids have to be moved.
    std::uint16_t highest = 1;
    ASSERT_TRUE(MergeAlertComponent(tags, &alert, &highest));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(highest, 0);
    int markers = 0;
    for (const auto& tag : tags) {
        EXPECT_EQ(tag->TagCode(), 12);
        const auto& actions = static_cast<const DoActionTag&>(*tag).Actions();
        if (actions.size() == 2 && actions[0]->ActionCode() == 0x96)
            ++markers;
    }
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags.back().get(), alert) << "the class is defined before the check calls it";
}

} // namespace
