/*
 * Keeps one movie's playback settings as plain public fields, with thin setters that only store
 * what they are given. The five URL actions are built alike: an action code, a target type, a
 * target, a URL, two expression flags and a popup, so a change to one event usually has to be made
 * for the other four. text_data owns one of these objects, resets it with the project and saves it
 * after the texts. Nothing here checks that the fields agree with each other.
 */
#pragma once
// How the finished movie behaves: how it starts, whether the whole movie
// loops, and the five URL actions (mouse click, roll-over, roll-out, mouse
// release and movie end). Saved as the element "swf_data" of a project.
#include <cstdint>
#include <string>

#include "animation/popup_data.h"

class XmlWriter;
class XmlElement;

// The values are the codes held in movie_start_action; 0 is also that field's initial value.
enum : std::uint32_t {
    kStartPlayAutomatically = 0,
    kStartPlayAfterPause = 1,
    kStartStopOnFirstFrame = 2,
};
// kMovieLoopTimes is the value that gives loop_count a meaning; the count stays stored under the
// other two.
enum : std::uint32_t { kMovieLoopNone = 0, kMovieLoopTimes = 1, kMovieLoopForever = 2 };
// Codes of the URL actions. Click and release know clicktag (3); the movie
// end knows unload_movie (3); over and out stop at load_movie.
enum : std::uint32_t {
    kUrlActionNone = 0,
    kUrlActionGetUrl = 1,
    kUrlActionLoadMovie = 2,
    // Shares the value 3 with kUrlActionUnloadMovie, so a stored 3 can only be understood together
    // with the event it belongs to: in click_action it is clicktag, in end_action it is
    // unload_movie.
    kUrlActionClickTag = 3,
    kUrlActionUnloadMovie = 3,
};
// The codes are not consecutive: 1 and 3 have no name here, so a code cannot serve directly as an
// index into a list of these six names.
enum : std::uint32_t {
    kTargetCustom = 0,
    kTargetPopup = 2,
    kTargetBlank = 4,
    kTargetParent = 5,
    kTargetSelf = 6,
    kTargetTop = 7,
};
enum : std::uint32_t { kPreloadSimple = 0, kPreloadSmart = 1 };

class swf_data {
public:
    swf_data();

    // Every field to its default; the popups keep their state.
    void Reset();

    // The setters take any value and report nothing. A caller has to pass one of the codes above,
    // and for a URL action one that its event knows.
    void SetMovieStartAction(std::uint32_t v) { movie_start_action = v; }
    void SetPauseTime(std::int32_t v) { pause_time = v; }
    void SetLoop(std::uint32_t v) { loop = v; }
    void SetLoopCount(std::int32_t v) { loop_count = v; }

    void SetMouseClickAction(std::uint32_t v) { click_action = v; }
    void SetMouseOverAction(std::uint32_t v) { over_action = v; }
    void SetMouseOutAction(std::uint32_t v) { out_action = v; }
    void SetMouseReleaseAction(std::uint32_t v) { release_action = v; }
    void SetMovieEndAction(std::uint32_t v) { end_action = v; }

    // A target type is stored apart from the target text, so changing the type leaves the text as
    // it was.
    void SetMouseClickTargetType(std::uint32_t v) { click_target_type = v; }
    void SetMouseOverTargetType(std::uint32_t v) { over_target_type = v; }
    void SetMouseOutTargetType(std::uint32_t v) { out_target_type = v; }
    void SetMouseReleaseTargetType(std::uint32_t v) { release_target_type = v; }
    void SetMovieEndTargetType(std::uint32_t v) { end_target_type = v; }

    void SetMouseClickTarget(const std::wstring& v) { click_target = v; }
    void SetMouseClickUrl(const std::wstring& v) { click_url = v; }
    void SetMouseOverTarget(const std::wstring& v) { over_target = v; }
    void SetMouseOverUrl(const std::wstring& v) { over_url = v; }
    void SetMouseOutTarget(const std::wstring& v) { out_target = v; }
    void SetMouseOutUrl(const std::wstring& v) { out_url = v; }
    void SetMouseReleaseTarget(const std::wstring& v) { release_target = v; }
    void SetMouseReleaseUrl(const std::wstring& v) { release_url = v; }
    void SetMovieEndTarget(const std::wstring& v) { end_target = v; }
    void SetMovieEndUrl(const std::wstring& v) { end_url = v; }

    // An expression flag belongs to the target or URL of the same event and is set separately;
    // storing a new text does not clear it.
    void SetMouseClickTargetExpression(bool v) { click_target_expression = v; }
    void SetMouseClickUrlExpression(bool v) { click_url_expression = v; }
    void SetMouseOverTargetExpression(bool v) { over_target_expression = v; }
    void SetMouseOverUrlExpression(bool v) { over_url_expression = v; }
    void SetMouseOutTargetExpression(bool v) { out_target_expression = v; }
    void SetMouseOutUrlExpression(bool v) { out_url_expression = v; }
    void SetMouseReleaseTargetExpression(bool v) { release_target_expression = v; }
    void SetMouseReleaseUrlExpression(bool v) { release_url_expression = v; }
    void SetMovieEndTargetExpression(bool v) { end_target_expression = v; }
    void SetMovieEndUrlExpression(bool v) { end_url_expression = v; }

    bool HasMouseAction() const;
    bool HasStartOrEndAction() const;

    bool WriteXml(XmlWriter& writer) const;
    bool ReadXml(const XmlElement& element);

    std::uint32_t movie_start_action = 0;
    std::int32_t pause_time = 0;
    std::uint32_t loop = 0;
    // Starts at 1 rather than 0, although loop itself starts at kMovieLoopNone.
    std::int32_t loop_count = 1;
    std::uint32_t click_action = 0, over_action = 0, out_action = 0, release_action = 0;
    // Each event starts with kTargetBlank, which is 4, not with the zero code, which would mean a
    // custom target.
    std::uint32_t click_target_type = kTargetBlank, over_target_type = kTargetBlank, out_target_type = kTargetBlank,
                  release_target_type = kTargetBlank;
    std::uint32_t end_action = 0;
    std::uint32_t end_target_type = kTargetBlank;
    popup_data click_popup, over_popup, out_popup, release_popup, end_popup;
    // The three preload fields have no setters here and are written directly; preload, further
    // down, starts as false.
    std::uint32_t preload_type = kPreloadSimple;
    std::int32_t preload_amount = 100;
    std::wstring click_target, click_url;
    std::wstring end_target, end_url;
    std::wstring over_target, over_url;
    std::wstring out_target, out_url;
    std::wstring release_target, release_url;
    bool preload = false;
    bool click_target_expression = false, click_url_expression = false;
    bool over_target_expression = false, over_url_expression = false;
    bool out_target_expression = false, out_url_expression = false;
    bool release_target_expression = false, release_url_expression = false;
    bool end_target_expression = false, end_url_expression = false;
};
