/*
 * Builds the tags that make the movie wait, react and repeat: a start pause, an invisible
 * stage-sized button for the mouse links, and the link and loop handling at the end. Links become
 * action records that either carry their strings or take them from the player's stack.
 * BuildSwfButton draws two ids from the caller's counter and keeps them in the document;
 * PlaceSwfButton reads the button's id from there, so it has to run second. The end actions go
 * into frame E of the main sprite, the clean-up for another pass into frame E + 1.
 */
#include "animation/movie_actions.h"

#include "actionscript/compile_snippet.h"
#include "animation/movie_background.h"
#include "animation/swf_data.h"
#include "animation/text_data.h"
#include "core/percent_encoding.h"
#include "core/wide_string.h"
#include "swf/actions.h"
#include "swf/button_tags.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_shape.h"
#include "swf/swf_styles.h"

// Opens the address only when it begins with http: (5 characters) or https: (6). The comparison is
// case-sensitive, and an unset clickTAG matches neither, so nothing opens.
const wchar_t* const kClickTagSnippet
    = L"if(_root.clickTAG.substr(0,5)==\"http:\" || _root.clickTAG.substr(0,6)==\"https:\") {\n"
      L"getURL(_root.clickTAG, \"_blank\");\n"
      L"}";

std::wstring UrlActionTarget(std::uint32_t type, const std::wstring& own)
{
    switch (type) {
    case kTargetCustom: return own;
    case kTargetBlank: return L"_blank";
    case kTargetParent: return L"_parent";
    case kTargetSelf: return L"_self";
    case kTargetTop: return L"_top";
    default: return L"";
    }
}

// A range test: the four window targets must stay numbered side by side, with kTargetCustom and
// kTargetPopup outside them.
bool IsWindowName(std::uint32_t targetType) { return targetType >= kTargetBlank && targetType <= kTargetTop; }

std::wstring MovieVariableName(const std::wstring& typed)
{
    // A dot, slash or colon marks a path, which is kept as typed: link becomes _root.link, while
    // _parent.link and /clip:link stay.
    if (typed.find_first_of(L"./:") != std::wstring::npos)
        return typed;
    return L"_root." + typed;
}

namespace {

// Leaves one value on the stack either way: ActionGetVariable pops the name just pushed and puts
// the variable's value in its place.
void AddPushGet(DoActionTag& list, const std::wstring& text, bool expression)
{
    list.AddAction(std::make_unique<ActionPush>(text));
    if (expression)
        list.AddAction(std::make_unique<ActionGetVariable>());
}

template <typename T, typename... Args> void Add(DoActionTag& list, Args&&... args)
{
    list.AddAction(std::make_unique<T>(std::forward<Args>(args)...));
}

// The flags of a pushed GetURL2. A Get URL opens its address in a window
// and sends none of the movie's variables with it: every flag is clear, so
// the address opens as it is, with its own query. A load movie keeps the
// flag it has always carried.
constexpr std::uint8_t kGetUrlSendsNothing = 0x00;
constexpr std::uint8_t kLoadMovieFlags = 0x40;

// The records of a get-URL or load-movie link: a popup window of its own
// size, the address and target as typed, or pushed where either names a
// variable that holds it.
void AddUrlLink(DoActionTag& list, std::uint32_t action, std::uint32_t targetType, const std::wstring& url,
    const std::wstring& target, bool urlExpression, bool targetExpression, const popup_data& popup)
{
    const std::wstring targetText = UrlActionTarget(targetType, target);
    // A fixed window name is never read from a variable, though the flag
    // still asks for the pushed form.
    const bool targetIsVariable = targetExpression && !IsWindowName(targetType);
    // The address the movie hands on; a variable is looked up by its name.
    const std::wstring address = PercentEncodeBeyondAscii(url);
    // The popup is tested first, so it wins over the action and over both expression flags.
    if (targetType == kTargetPopup) {
        Add<ActionGetURL>(list, popup_data::MakeLink(popup, address), std::wstring());
    } else if (action == kUrlActionGetUrl && !urlExpression && !targetExpression) {
        Add<ActionGetURL>(list, address, targetText);
    } else {
        // ActionGetURL2 pops the target first and the address second, so the address is pushed
        // first. A load movie takes this form even with both strings typed. With kTargetBlank and
        // targetExpression set, the literal _blank is pushed and no variable is read.
        AddPushGet(list, urlExpression ? MovieVariableName(url) : address, urlExpression);
        AddPushGet(list, targetIsVariable ? MovieVariableName(targetText) : targetText, targetIsVariable);
        Add<ActionGetURL2>(list, action == kUrlActionGetUrl ? kGetUrlSendsNothing : kLoadMovieFlags);
    }
}

} // namespace

std::unique_ptr<DoActionTag> MakeMouseActionList(std::uint32_t action, std::uint32_t targetType,
    const std::wstring& url, const std::wstring& target, bool urlExpression, bool targetExpression,
    const popup_data& popup, std::uint8_t version)
{
    // When the snippet does not compile, or the action is none of the three tested, the caller
    // gets this empty list, never null.
    auto list = std::make_unique<DoActionTag>();
    if (action == kUrlActionGetUrl || action == kUrlActionLoadMovie) {
        AddUrlLink(*list, action, targetType, url, target, urlExpression, targetExpression, popup);
    } else if (action == kUrlActionClickTag) {
        if (auto compiled = CompileSnippet(kClickTagSnippet, version))
            return compiled;
    }
    return list;
}

// The result says whether pause frames were written, not whether the call succeeded: the stop on
// the first frame returns false as well. A pause_time below 1 writes nothing.
bool BuildSwfStartActions(text_data& doc, SwfFileWriter& writer)
{
    const ::swf_data& d = doc.swf_data;
    if (d.movie_start_action == kStartPlayAfterPause && d.pause_time >= 1) {
        writer.AddTag(std::make_unique<ShowFrameTag>());
        auto check = std::make_unique<DoActionTag>();
        check->SetBranchTracking(true, true);
        // ActionGetTime gives the milliseconds since the player started. The test is time <
        // pause_time, negated, so the jump is taken once the time is up. With pause_time 3000, at
        // 40 there is no jump and the movie steps back a frame; at 3000 the jump skips both
        // actions and play goes on.
        Add<ActionGetTime>(*check);
        Add<ActionPush>(*check, IntToWideString(d.pause_time));
        Add<ActionLessThan>(*check);
        Add<ActionNOT>(*check);
        Add<ActionIf>(*check, std::int16_t{0});
        // Stepping back also stops the movie, so ActionPlay has to follow for the check to be
        // reached again.
        Add<ActionPreviousFrame>(*check);
        Add<ActionPlay>(*check);
        check->CloseBranch();
        writer.AddTag(std::move(check));
        writer.AddTag(std::make_unique<ShowFrameTag>());
        return true;
    }
    if (d.movie_start_action == kStartStopOnFirstFrame) {
        auto stop = std::make_unique<DoActionTag>();
        Add<ActionStop>(*stop);
        writer.AddTag(std::move(stop));
        writer.AddTag(std::make_unique<ShowFrameTag>());
    }
    return false;
}

bool BuildSwfButton(text_data& doc, SwfFileWriter& writer, std::uint16_t* ids)
{
    const ::swf_data& d = doc.swf_data;
    if (!d.HasMouseAction() || !ids)
        return true;
    // Two ids are needed and the highest is 65535: a counter at 65533 still yields 65534 and
    // 65535, while at 65534 the call fails before anything is written.
    if (*ids > 65535 - 2)
        return false;
    // SWF measures in twips, 20 to the pixel: a width of 550 gives 11000.
    const std::int32_t W = doc.width * 20, H = doc.height * 20;
    doc.button_shape_id = ++*ids;
    auto shape = std::make_unique<DefineShapeTag>();
    shape->SetId(doc.button_shape_id);
    shape->bounds = std::make_unique<SwfRect>();
    shape->bounds->Set(0, 0, W, H, false);
    shape->shape = std::make_unique<SwfShapeWithStyle>(false);
    auto fill = std::make_unique<SwfFillStyle>(false);
    fill->type = 0x00;
    fill->colour = std::make_unique<SwfRgb>(0, 0, 0);
    shape->shape->fillStyles = std::make_unique<SwfFillStyleArray>(false);
    shape->shape->fillStyles->Add(std::move(fill));
    shape->shape->lineStyles = std::make_unique<SwfLineStyleArray>(false);
    AddStageRectangleRecords(*shape->shape, W, H);
    writer.AddTag(std::move(shape));

    auto button = std::make_unique<DefineButton2Tag>();
    doc.button_id = ++*ids;
    button->SetId(doc.button_id);
    auto record = std::make_unique<ButtonRecord>();
    record->stateFlags = 0x08; // hit test only: the button draws nothing
    record->characterId = doc.button_shape_id;
    record->depth = 1;
    record->matrix = std::make_unique<SwfMatrix>();
    record->cxform = std::make_unique<SwfCxformWithAlpha>();
    button->AddRecord(std::move(record));

    const std::uint8_t version = writer.Version();
    struct Mouse {
        std::uint32_t action, targetType;
        const std::wstring &url, &target;
        bool urlExpression, targetExpression;
        const popup_data& popup;
        std::uint16_t condition;
    };
    const Mouse actions[] = {
        {d.click_action, d.click_target_type, d.click_url, d.click_target, d.click_url_expression,
            d.click_target_expression, d.click_popup, kButtonClick},
        {d.over_action, d.over_target_type, d.over_url, d.over_target, d.over_url_expression, d.over_target_expression,
            d.over_popup, kButtonOver},
        {d.out_action, d.out_target_type, d.out_url, d.out_target, d.out_url_expression, d.out_target_expression,
            d.out_popup, kButtonOut},
        {d.release_action, d.release_target_type, d.release_url, d.release_target, d.release_url_expression,
            d.release_target_expression, d.release_popup, kButtonRelease},
    };
    for (const Mouse& m : actions) {
        if (m.action == kUrlActionNone)
            continue;
        // Over and out know no clicktag.
        const bool clickTagAllowed = m.condition == kButtonClick;
        // kButtonRelease is refused the clicktag too. The condition is still added, with whatever
        // list MakeMouseActionList returns for 99.
        const std::uint32_t action = (m.action == kUrlActionClickTag && !clickTagAllowed) ? 99 : m.action;
        button->AddCondAction(m.condition,
            MakeMouseActionList(
                action, m.targetType, m.url, m.target, m.urlExpression, m.targetExpression, m.popup, version));
    }
    writer.AddTag(std::move(button));
    return true;
}

bool PlaceSwfButton(text_data& doc, std::int32_t frame, DefineSpriteTag* mainSprite, std::uint16_t* depths)
{
    // At 65535 the increment below would wrap the depth to 0.
    if (!doc.swf_data.HasMouseAction() || !mainSprite || !depths || *depths == 65535)
        return false;
    auto place = std::make_unique<PlaceObject2Tag>();
    place->SetCharacterId(doc.button_id);
    place->depth = ++*depths;
    auto identity = std::make_unique<SwfMatrix>();
    identity->SetIdentity();
    place->SetMatrix(std::move(identity));
    return mainSprite->AddTag(std::move(place), frame);
}

bool BuildSwfEndActions(text_data& doc, std::int32_t E, DefineSpriteTag* mainSprite)
{
    if (!mainSprite)
        return false;
    const ::swf_data& d = doc.swf_data;
    auto t1 = std::make_unique<DoActionTag>();
    switch (d.end_action) {
    case kUrlActionNone: break;
    case kUrlActionGetUrl:
        // The end opens the link the mouse events would: a popup of its own
        // size, or an address or window read from a variable. Typed into
        // neither, it names its window by the stored text, as it always has.
        if (d.end_target_type == kTargetPopup || d.end_url_expression || d.end_target_expression)
            AddUrlLink(*t1, kUrlActionGetUrl, d.end_target_type, d.end_url, d.end_target, d.end_url_expression,
                d.end_target_expression, d.end_popup);
        else
            Add<ActionGetURL>(*t1, PercentEncodeBeyondAscii(d.end_url), d.end_target);
        break;
    case kUrlActionLoadMovie:
        if (d.end_target_type == kTargetPopup) {
            AddUrlLink(*t1, kUrlActionLoadMovie, d.end_target_type, d.end_url, d.end_target, false, false, d.end_popup);
            break;
        }
        // The movie is loaded with no target, as it always was; its address
        // may be read from a variable.
        AddPushGet(*t1, d.end_url_expression ? MovieVariableName(d.end_url) : PercentEncodeBeyondAscii(d.end_url),
            d.end_url_expression);
        Add<ActionPush>(*t1, std::wstring());
        Add<ActionGetURL2>(*t1, kLoadMovieFlags);
        break;
    case kUrlActionUnloadMovie:
        Add<ActionPush>(*t1, std::wstring());
        Add<ActionPush>(*t1, std::wstring());
        Add<ActionGetURL2>(*t1, kLoadMovieFlags);
        break;
    default: break;
    }
    bool ok = true;
    // AddTag stands to the left of ok, so a failed removal does not stop the remaining ones from
    // being added.
    auto removeItems = [&]() {
        for (std::uint16_t depth : doc.item_depths)
            ok = mainSprite->AddTag(std::make_unique<RemoveObject2Tag>(depth), E + 1) && ok;
    };
    if (d.loop == kMovieLoopNone) {
        Add<ActionStop>(*t1);
        ok = mainSprite->AddTag(std::move(t1), E) && ok;
    } else if (d.loop == kMovieLoopTimes) {
        // ActionSetVariable wants the name below the value, so the name is pushed twice: once to
        // be assigned, once to be read.
        Add<ActionPush>(*t1, L"qlfxloop");
        Add<ActionPush>(*t1, L"qlfxloop");
        Add<ActionGetVariable>(*t1);
        Add<ActionPush>(*t1, L"1");
        Add<ActionAdd>(*t1);
        Add<ActionSetVariable>(*t1);
        // Tests loop_count < qlfxloop and negates it, so the jump over ActionStop is taken while
        // the counter is at most loop_count. With loop_count 2, counters 1 and 2 play on and 3
        // stops.
        Add<ActionPush>(*t1, IntToWideString(d.loop_count));
        Add<ActionPush>(*t1, L"qlfxloop");
        Add<ActionGetVariable>(*t1);
        Add<ActionLessThan>(*t1);
        Add<ActionNOT>(*t1);
        // The offset is given by hand as 1, the byte length of ActionStop, the one record jumped
        // over. Another action put between them would need a new offset.
        t1->SetBranchTracking(false, false);
        Add<ActionIf>(*t1, std::int16_t{1});
        Add<ActionStop>(*t1);
        ok = mainSprite->AddTag(std::move(t1), E) && ok;
        removeItems();
        auto t2 = std::make_unique<DoActionTag>();
        // Playback runs on into frame E + 1 only when the stop was jumped over. Going to a frame
        // halts the timeline, so ActionPlay follows.
        Add<ActionGotoFrame>(*t2, std::uint16_t{0});
        Add<ActionPlay>(*t2);
        ok = mainSprite->AddTag(std::move(t2), E + 1) && ok;
    } else {
        // The endless loop adds no jump: the sprite starts over by itself after its last frame.
        // The end link, if there is one, runs on each pass.
        removeItems();
        if (d.end_action != kUrlActionNone)
            ok = mainSprite->AddTag(std::move(t1), E) && ok;
    }
    return ok;
}
