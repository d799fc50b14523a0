#include "publish/projector_actions.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "animation/swf_tag_helpers.h"
#include "core/text_encoding.h"
#include "publish/alert_component.h"
#include "publish/swf_projector.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_reader.h"
#include "swf/swf_styles.h"
#include "swf/swf_tag.h"
#include "swf/swf_values.h"

namespace {

constexpr std::uint32_t kAppend = 0xFFFFFFFFu;

// The start actions, each a Push of the command and its argument followed by
// a GetURL2, in the order the player is to receive them.
struct StartAction {
    bool (*wanted)(const swf_projector&);
    const wchar_t* command;
    bool argument;
};

const StartAction kStartActions[] = {
    {[](const swf_projector& p) { return p.fullscreen; }, L"FSCommand:fullscreen", true},
    {[](const swf_projector& p) { return !p.showmenu; }, L"FSCommand:showmenu", false},
    {[](const swf_projector& p) { return !p.allowscale; }, L"FSCommand:allowscale", false},
};

// ---- the expiry check as a table

const wchar_t* const kPool[] = {L"_vbxx", L"exdo", L"Date", L"getFullYear", L"getMonth", L"getDate", L"_exd"};
enum PoolEntry : std::uint8_t { kVbxx, kExdo, kDate, kGetFullYear, kGetMonth, kGetDate, kExd };

enum class Kind : std::uint8_t { kNone, kConstant, kZero, kInteger, kString, kLimit, kMessage };

struct Value {
    Kind kind = Kind::kNone;
    std::int32_t number = 0;
    const wchar_t* text = nullptr;
};

constexpr Value C(PoolEntry entry) { return {Kind::kConstant, entry, nullptr}; }
constexpr Value Zero() { return {Kind::kZero, 0, nullptr}; }
constexpr Value I(std::int32_t n) { return {Kind::kInteger, n, nullptr}; }
constexpr Value S(const wchar_t* text) { return {Kind::kString, 0, text}; }
constexpr Value Limit() { return {Kind::kLimit, 0, nullptr}; }
constexpr Value Message() { return {Kind::kMessage, 0, nullptr}; }

constexpr std::uint8_t kPush = 0x96;
constexpr std::uint8_t kIf = 0x9D;
// An If whose offset grows with every action after it until the check ends.
constexpr std::int16_t kTrackedBranch = -1;

struct CheckStep {
    std::uint8_t code;
    std::array<Value, 5> values{};
    std::int16_t branch = 0; // the If's offset
};

// What the player runs: _exd = year × 365 + (month + 1) × 30 + day; when it
// is not below the limit, attach the black sprite over everything, stop and
// show the message.
const CheckStep kExpiryCheck[] = {
    {kPush, {C(kVbxx), Zero()}}, {0x1D}, // SetVariable: _vbxx = 0
    {kPush, {C(kExdo), Zero(), C(kDate)}}, {0x40}, // NewObject: new Date()
    {0x1D}, // SetVariable: exdo
    {kPush, {C(kExd), Zero(), C(kExdo)}}, {0x1C}, // GetVariable
    {kPush, {C(kGetFullYear)}}, {0x52}, // CallMethod: the year
    {kPush, {I(365)}}, {0x0C}, // Multiply
    {kPush, {Zero(), C(kExdo)}}, {0x1C}, // GetVariable
    {kPush, {C(kGetMonth)}}, {0x52}, // CallMethod: the month, 0 to 11
    {kPush, {I(1)}}, {0x47}, // Add2
    {kPush, {I(30)}}, {0x0C}, // Multiply
    {0x47}, // Add2
    {kPush, {Zero(), C(kExdo)}}, {0x1C}, // GetVariable
    {kPush, {C(kGetDate)}}, {0x52}, // CallMethod: the day of the month
    {0x47}, // Add2
    {0x1D}, // SetVariable: _exd
    {kPush, {C(kExd)}}, {0x1C}, // GetVariable
    {kPush, {Limit()}}, {0x48}, // Less2
    {0x12}, // Not
    {0x12}, // Not
    {kIf, {}, 11}, // before the limit: skip the next two
    {kPush, {C(kVbxx), I(1)}}, {0x1D}, // SetVariable: _vbxx = 1
    {kPush, {C(kVbxx)}}, {0x1C}, // GetVariable
    {kPush, {I(1)}}, {0x49}, // Equals2
    {0x12}, // Not
    {kIf, {}, kTrackedBranch}, // not expired: skip to the end
    {kPush, {I(65000), S(L"_vfxx1"), S(L"_vfxx0"), I(3), S(L"_root")}}, {0x1C}, // GetVariable: _root
    {kPush, {S(L"attachMovie")}}, {0x52}, // CallMethod: the black sprite at depth 65000
    {0x17}, // Pop
    {0x07}, // Stop
    {kPush, {Message(), I(1), S(L"mx")}}, {0x1C}, // GetVariable
    {kPush, {S(L"controls")}}, {0x4E}, // GetMember
    {kPush, {S(L"Alert")}}, {0x4E}, // GetMember
    {kPush, {S(L"show")}}, {0x52}, // CallMethod: mx.controls.Alert.show(message)
    {0x17}, // Pop
};

// SWF 6 strings are UTF-8: one byte per character of the string the actions
// hold. A NUL would end the string early in the player, so none is kept.
std::wstring MessageBytes(const std::wstring& message)
{
    std::wstring kept;
    for (wchar_t c : message)
        if (c != L'\0')
            kept.push_back(c);
    const std::string utf8 = WideToUtf8Lossy(kept);
    std::wstring bytes;
    bytes.reserve(utf8.size());
    for (char c : utf8)
        bytes.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return bytes;
}

std::unique_ptr<SwfAction> MakeStep(const CheckStep& step, std::int32_t limit, const std::wstring& message)
{
    if (step.code == kIf)
        return std::make_unique<ActionIf>(step.branch == kTrackedBranch ? 0 : step.branch);
    if (step.code != kPush)
        return SwfCreateSimpleAction(step.code);
    auto push = std::make_unique<ActionPush>();
    for (const Value& v : step.values) {
        switch (v.kind) {
        case Kind::kNone: break;
        case Kind::kConstant: push->AddConstant8(static_cast<std::uint8_t>(v.number), kAppend); break;
        case Kind::kZero: push->AddDouble(0.0, kAppend); break;
        case Kind::kInteger: push->AddInteger(v.number, kAppend); break;
        case Kind::kString: push->AddString(v.text, kAppend); break;
        case Kind::kLimit: push->AddInteger(limit, kAppend); break;
        case Kind::kMessage: push->AddString(message, kAppend); break;
        }
    }
    return push;
}

void SetFailure(std::wstring* failure, const std::wstring& text)
{
    if (failure)
        *failure = text;
}

// The black cover: a stage-sized rectangle, a one-frame sprite holding it and
// its export as "_vfxx0", at the front of the list.
void AddCover(SwfTagList& tags, std::int32_t width, std::int32_t height, std::uint16_t& counter)
{
    auto shape = std::make_unique<DefineShapeTag>();
    auto fill = std::make_unique<SwfFillStyle>();
    fill->type = 0x00;
    fill->colour = std::make_unique<SwfRgb>(0, 0, 0);
    shape->MakeRectangle(0, 0, width, height, std::move(fill), nullptr);
    shape->SetId(++counter);
    const std::uint16_t shapeId = counter;

    auto sprite = std::make_unique<DefineSpriteTag>(++counter, 0);
    auto place = std::make_unique<PlaceObject2Tag>();
    place->SetCharacterId(shapeId);
    place->depth = 1;
    sprite->AppendTag(std::move(place));
    sprite->AppendTag(std::make_unique<ShowFrameTag>());

    auto exports = std::make_unique<ExportAssetsTag>();
    exports->AddAsset(std::make_unique<AssetEntry>(counter, L"_vfxx0"), kAppend);

    tags.insert(tags.begin(), std::move(exports));
    tags.insert(tags.begin(), std::move(sprite));
    tags.insert(tags.begin(), std::move(shape));
}

// The expiry part of the copy: the cover and the component with the check in
// its marker tag, ids moved to the top of the range.
bool BuildExpiryTags(SwfTagList& added, const SwfReader& movie, const SwfTagList& movieTags,
    const swf_projector& settings, std::wstring* failure)
{
    const std::optional<std::int32_t> limit
        = ExpiryDayNumber(settings.expire_year, settings.expire_month, settings.expire_date);
    if (!limit) {
        SetFailure(failure, L"The expiry date cannot be used: its year, month or day is out of range.");
        return false;
    }
    DoActionTag* alert = nullptr;
    std::uint16_t counter = 0;
    if (!MergeAlertComponent(added, &alert, &counter)) {
        SetFailure(failure,
            L"The alert component (rsrc/MxAl/1000.swf) is missing or is no movie: the projector could not "
            L"be given its expiry check.");
        return false;
    }
    // Without the marker there is nowhere to put the check, and the movie
    // would never expire.
    if (!alert) {
        SetFailure(failure,
            L"The alert component (rsrc/MxAl/1000.swf) has no place for the expiry check: the projector "
            L"could not be given one.");
        return false;
    }
    constexpr std::uint16_t kTopId = 65435;
    if (counter > kTopId - 2) {
        SetFailure(failure, L"The alert component uses too many characters for the expiry check.");
        return false;
    }
    AddCover(added, movie.FrameWidth(), movie.FrameHeight(), counter);
    const std::uint16_t delta = static_cast<std::uint16_t>(kTopId - counter);
    // The lowest id the component moves to must stay clear of the movie's own.
    std::uint16_t movieHighest = 0;
    std::uint16_t movieDepth = 0;
    FindMaxIds(movieTags, movieHighest, movieDepth);
    if (delta < movieHighest || !ShiftTagIds(added, delta, 0)) {
        SetFailure(failure,
            L"The movie uses too many characters to add the expiry check: its ids would collide with the alert "
            L"component's.");
        return false;
    }
    if (!WriteExpiryCheck(*alert, *limit, settings.expire_message)) {
        SetFailure(failure, L"The expiry message is too long for the expiry check.");
        return false;
    }
    return true;
}

} // namespace

bool NeedsProjectorCopy(const swf_projector& settings) { return settings.NeedsStartActions() || settings.expire; }

bool IsCalendarDate(std::int32_t year, std::int32_t month, std::int32_t day)
{
    static constexpr std::int32_t kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day <= 28 || leap;
}

std::optional<std::int32_t> ExpiryDayNumber(std::int32_t year, std::int32_t month, std::int32_t day)
{
    if (!IsCalendarDate(year, month, day))
        return std::nullopt;
    const std::int64_t value = std::int64_t{year} * 365 + std::int64_t{month} * 30 + day;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

bool WriteExpiryCheck(DoActionTag& tag, std::int32_t limit, const std::wstring& message)
{
    tag.Clear();
    // The tracked branch's offset is 16 bits, signed: everything it skips
    // must fit, or the player would jump into the middle of an action. A
    // message within that bound also keeps its Push below 64 KiB.
    constexpr std::int64_t kLongestBranch = std::numeric_limits<std::int16_t>::max();
    const std::wstring bytes = MessageBytes(message);
    if (static_cast<std::int64_t>(bytes.size()) > kLongestBranch)
        return false;
    std::vector<std::unique_ptr<SwfAction>> actions;
    std::int64_t skipped = -1;
    for (const CheckStep& step : kExpiryCheck) {
        actions.push_back(MakeStep(step, limit, bytes));
        if (skipped >= 0)
            skipped += actions.back()->Size();
        if (step.code == kIf && step.branch == kTrackedBranch)
            skipped = 0;
    }
    if (skipped > kLongestBranch)
        return false;

    tag.SetBranchTracking(false, false);
    auto pool = std::make_unique<ActionConstantPool>();
    for (std::uint32_t i = 0; i < std::size(kPool); ++i)
        pool->Add(kPool[i], i);
    tag.AddAction(std::move(pool));
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const CheckStep& step = kExpiryCheck[i];
        if (step.code == kIf && step.branch == kTrackedBranch)
            tag.SetBranchTracking(true, false);
        tag.AddAction(std::move(actions[i]));
    }
    tag.CloseBranch();
    return true;
}

bool AddProjectorActions(const Path& source, Path& output, const swf_projector& settings, std::wstring* failure)
{
    std::wstring why;
    if (!output.MakeTempPath(kProjectorCopyName, true, &why)) {
        SetFailure(failure, why);
        return false;
    }
    // A copy of an earlier call never stands in for this one.
    output.DeleteFile(false);
    SwfReader reader;
    const bool read = settings.expire ? reader.LoadFile(source, true, 0, true) : reader.LoadFileTopLevel(source);
    if (!read) {
        SetFailure(failure, L"The movie could not be read.");
        return false;
    }
    SwfTagList& tags = reader.Tags();
    if (settings.NeedsStartActions()) {
        auto start = std::make_unique<DoActionTag>();
        for (const StartAction& action : kStartActions) {
            if (!action.wanted(settings))
                continue;
            auto push = std::make_unique<ActionPush>();
            push->AddString(action.command, kAppend);
            push->AddBoolean(action.argument ? 1 : 0, kAppend);
            start->AddAction(std::move(push));
            start->AddAction(std::make_unique<ActionGetURL2>(0));
        }
        tags.insert(tags.begin(), std::move(start));
    }

    SwfTagList added;
    if (settings.expire && !BuildExpiryTags(added, reader, tags, settings, failure))
        return false;

    const std::uint8_t least = settings.expire ? 6 : 5;
    SwfHeader header = reader.header;
    header.version = std::max(header.version, least);
    SwfFileWriter writer;
    writer.SetMovieFromHeader(header);
    if (!writer.Begin(output, true)) {
        SetFailure(failure, L"The projector's copy of the movie could not be created.");
        return false;
    }
    for (std::unique_ptr<SwfTag>& tag : added)
        writer.AddTag(std::move(tag));
    for (std::unique_ptr<SwfTag>& tag : tags)
        writer.AddTag(tag.get(), true);
    // The writer reports a failed write, and then nothing is left under the
    // copy's name.
    if (writer.End() == 0) {
        SetFailure(failure, L"The projector's copy of the movie could not be written.");
        return false;
    }
    reader.DeleteTags(true);
    return true;
}
