// Popup links and the movie behaviour settings with their XML element.
#include <gtest/gtest.h>

#include "animation/popup_data.h"
#include "animation/qt_video_export_settings.h"
#include "animation/swf_data.h"
#include "project_test_support.h"

using qltest::ReadWith;
using qltest::Scratch;
using qltest::WriteWith;

// Both entry points are checked, the static MakeLink and the free MakePopupLink, so they have to
// agree on the format. The whole string is compared because the order of the window features and
// their yes or no words are part of the result: x becomes left, y becomes top, and a flag that is
// off is still listed as "no".
TEST(PopupData, LinkOfDefaultRecordListsFeaturesInLinkOrder)
{
    popup_data p;
    EXPECT_EQ(popup_data::MakeLink(p, L"page.html"),
        L"javascript:QL_Popup('page.html','thewin','width=100,height=100,left=0,top=0,toolbar=no,"
        L"scrollbars=no,resizable=no,directory=no,status=no,location=no,menubar=no')");
    // Positions may be negative and keep their sign, so x = -5 gives left=-5. Resizable and
    // menubar sit in the middle and at the end of the list, which shows that each flag lands in
    // its own place.
    p.x = -5;
    p.y = -7;
    p.resizable = true;
    p.menubar = true;
    EXPECT_EQ(MakePopupLink(p, L"a"),
        L"javascript:QL_Popup('a','thewin','width=100,height=100,left=-5,top=-7,toolbar=no,"
        L"scrollbars=no,resizable=yes,directory=no,status=no,location=no,menubar=yes')");
}

TEST(PopupData, UrlCannotLeaveTheJavaScriptString)
{
    // The url ends up in a single-quoted JavaScript string that is itself part of a javascript:
    // link, so two layers of decoding have to be survived. A quote and a backslash each get a
    // backslash before them, a newline becomes \x0A, and a percent sign becomes %25. Without that
    // last step %27 would be decoded to a quote before the script is parsed; as %2527 it decodes
    // to plain %27.
    const popup_data p;
    const std::wstring link = popup_data::MakeLink(p, L"x');alert(1);('%27\\\n");
    // With a start position of 0, rfind can match at the very beginning alone, so this is a prefix
    // test. The features after 'thewin' are left to the test above.
    EXPECT_EQ(link.rfind(L"javascript:QL_Popup('x\\');alert(1);(\\'%2527\\\\\\x0A','thewin'", 0), 0u);
}

TEST(PopupData, WritesOneLineAndReadsBack)
{
    Scratch dir;
    popup_data p;
    p.width = 640;
    p.y = -3;
    p.scrollbar = true;
    // Three fields are changed and the rest keep their defaults, so the text shows that unset
    // fields are written out too, such as height 100 and x 0.
    const std::string text = WriteWith(dir, [&](XmlWriter& w) { p.WriteXml(w); });
    EXPECT_EQ(text,
        "<popup_data width=\"640\" height=\"100\" x=\"0\" y=\"-3\" resizable=\"false\" toolbar=\"false\" "
        "scrollbar=\"true\" directory=\"false\" status=\"false\" location=\"false\" menubar=\"false\" />\n");
    popup_data back;
    ReadWith(dir, text, [&](XmlElement& e) { back.ReadXml(e); });
    EXPECT_EQ(back.width, 640);
    EXPECT_EQ(back.y, -3);
    EXPECT_TRUE(back.scrollbar);
    EXPECT_FALSE(back.menubar);
}

namespace {

// Builds the expected text of one action element holding its default popup. Name and action vary;
// target, url and expression flags are fixed at the values a fresh swf_data has, so a changed
// default has to be changed here too.
std::string ActionElement(const char* name, const char* action = "none")
{
    return std::string("<") + name + " action=\"" + action
        + "\" target_type=\"blank\" url=\"http://\" target=\"_blank\" target_expression=\"false\" "
          "url_expression=\"false\" >\n<popup_data width=\"100\" height=\"100\" x=\"0\" y=\"0\" "
          "resizable=\"false\" toolbar=\"false\" scrollbar=\"false\" directory=\"false\" status=\"false\" "
          "location=\"false\" menubar=\"false\" />\n</"
        + name + ">\n";
}

} // namespace

TEST(SwfData, FreshSettingsWriteTheirDefaults)
{
    Scratch dir;
    const swf_data d;
    // The comparison covers the order of attributes and of the five action elements: click, end,
    // over, out, release. Values without effect are written as well, such as loop_count 1 while
    // loop is "none".
    const std::string text = WriteWith(dir, [&](XmlWriter& w) { d.WriteXml(w); });
    EXPECT_EQ(text,
        "<swf_data movie_start_action=\"play_automatically\" pause_time=\"0\" preload=\"false\" "
        "preload_amount=\"100\" preload_type=\"simple\" loop=\"none\" loop_count=\"1\">\n"
            + ActionElement("mouse_click_action") + ActionElement("movie_end_action")
            + ActionElement("mouse_over_action") + ActionElement("mouse_out_action")
            + ActionElement("mouse_release_action") + "</swf_data>\n");
}

TEST(SwfData, CodesWithoutWordsWriteEmptyValuesThatReadBackUnchanged)
{
    Scratch dir;
    // The setters take codes that have no word and the writer has to cope with them. An action,
    // target type or start action without a word becomes an empty attribute.
    swf_data d;
    d.SetMouseOverAction(3); // over has no clicktag
    d.SetMouseClickTargetType(3);
    d.SetMovieStartAction(9);
    d.preload_type = 7;
    const std::string text = WriteWith(dir, [&](XmlWriter& w) { d.WriteXml(w); });
    EXPECT_NE(text.find("movie_start_action=\"\""), std::string::npos);
    // An unknown preload type is treated differently from the others: its attribute is left out
    // altogether.
    EXPECT_EQ(text.find("preload_type"), std::string::npos);
    EXPECT_NE(text.find("<mouse_over_action action=\"\""), std::string::npos);
    EXPECT_NE(text.find("<mouse_click_action action=\"none\" target_type=\"\""), std::string::npos);

    // The values 1 and 6 are set first so that a kept field can be told from one reset to 0. An
    // empty word leaves a field as it was, hence 1 and 6 survive, and the start action stays at
    // its fresh 0 and does not come back as 9.
    swf_data back;
    back.SetMouseOverAction(1);
    back.SetMouseClickTargetType(6);
    ReadWith(dir, text, [&](XmlElement& e) { back.ReadXml(e); });
    EXPECT_EQ(back.over_action, 1u);
    EXPECT_EQ(back.click_target_type, 6u);
    EXPECT_EQ(back.movie_start_action, 0u);
}

TEST(SwfData, ReadsWordsIgnoringCaseAndHonoursEnable)
{
    Scratch dir;
    swf_data d;
    // Element names, words and booleans are matched without regard to case. The children also
    // stand in another order than the writer uses, so they must be found by name, not by position.
    ReadWith(dir,
        "<swf_data movie_start_action=\"PLAY_AFTER_PAUSE\" pause_time=\"3000\" loop=\"Times\" loop_count=\"2\" "
        "preload_type=\"smart\">\n"
        "<MOUSE_CLICK_ACTION action=\"GET_URL\" target_type=\"Popup\" url=\"a&amp;b\" target=\"t\" "
        "url_expression=\"TRUE\"><popup_data width=\"300\" menubar=\"true\" /></MOUSE_CLICK_ACTION>\n"
        "<mouse_over_action action=\"get_url\" enable=\"false\" />\n"
        "<mouse_out_action action=\"open\" />\n"
        "<movie_end_action action=\"unload_movie\" target_type=\"top\" />\n"
        "<mouse_release_action />\n"
        "</swf_data>",
        [&](XmlElement& e) { d.ReadXml(e); });
    EXPECT_EQ(d.movie_start_action, 1u);
    EXPECT_EQ(d.pause_time, 3000);
    EXPECT_EQ(d.loop, 1u);
    EXPECT_EQ(d.loop_count, 2);
    EXPECT_EQ(d.preload_type, 1u);
    EXPECT_EQ(d.click_action, 1u);
    EXPECT_EQ(d.click_target_type, 2u);
    // The parser resolves the entity, so the field holds a plain ampersand.
    EXPECT_EQ(d.click_url, L"a&b");
    EXPECT_EQ(d.click_target, L"t");
    EXPECT_TRUE(d.click_url_expression);
    EXPECT_FALSE(d.click_target_expression);
    EXPECT_EQ(d.click_popup.width, 300);
    EXPECT_TRUE(d.click_popup.menubar);
    EXPECT_EQ(d.over_action, 0u); // enable="false"
    EXPECT_EQ(d.out_action, 0u); // "open" is no word: unchanged
    EXPECT_EQ(d.end_action, 3u);
    EXPECT_EQ(d.end_target_type, 7u);
    EXPECT_FALSE(d.HasMouseAction() && d.over_action != 0);
}

TEST(SwfData, MouseAndStartEndQueries)
{
    swf_data d;
    EXPECT_FALSE(d.HasMouseAction());
    EXPECT_FALSE(d.HasStartOrEndAction());
    // An end action counts for the start or end query and leaves the mouse query false; the two
    // look at separate groups of actions.
    d.SetMovieEndAction(1);
    EXPECT_FALSE(d.HasMouseAction());
    EXPECT_TRUE(d.HasStartOrEndAction());
    d.SetMouseOverAction(2);
    EXPECT_TRUE(d.HasMouseAction());
    d.click_popup.width = 5;
    d.Reset();
    EXPECT_FALSE(d.HasStartOrEndAction());
    EXPECT_EQ(d.click_popup.width, 5); // popups keep their state
    EXPECT_EQ(d.release_url, L"http://");
    EXPECT_EQ(d.end_target, L"_blank");
}

TEST(QtVideoExportSettings, ResetLeavesTheExportsOwnFields)
{
    QtVideoExportSettings s;
    s.alpha = 1;
    s.controller = 1;
    s.has_alpha = true;
    s.swf_width = 550;
    s.loop = true;
    s.fps = 30.0f;
    // Reset restores both sizes to 300 by 200, the rate to 12 and the loop, pause and flatten
    // flags to false. Alpha, controller and has_alpha are left alone, so a caller who wants those
    // cleared has to do it separately.
    s.Reset();
    EXPECT_EQ(s.swf_width, 300);
    EXPECT_EQ(s.swf_height, 200);
    EXPECT_EQ(s.width, 300);
    EXPECT_EQ(s.height, 200);
    EXPECT_EQ(s.fps, 12.0f);
    EXPECT_FALSE(s.loop);
    EXPECT_FALSE(s.paused_at_start);
    EXPECT_FALSE(s.flatten_movie);
    EXPECT_EQ(s.alpha, 1);
    EXPECT_EQ(s.controller, 1);
    EXPECT_TRUE(s.has_alpha);
    // After Reset the movie size and the output size are equal, so nothing needs resampling.
    // Changing the output width alone, 640 against a movie width of 300, is enough to need it.
    EXPECT_FALSE(s.NeedsResampling());
    s.width = 640;
    EXPECT_TRUE(s.NeedsResampling());
}
