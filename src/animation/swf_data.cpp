/*
 * Holds the publish settings of a movie, resets them and converts them to and from a swf_data
 * element. Codes are saved as words looked up in tables. The five URL actions have the same set of
 * fields, so ForEachAction passes each one to a callback as a bundle of pointers, and the writer
 * and reader share that single list of element names, tables and fields. Reading is lenient: an
 * absent attribute or an unknown word leaves its field as it was.
 */
#include "animation/swf_data.h"

#include <cstdint>

#include "core/wide_string.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"

namespace {

// Words of a code table, indexed by code; null marks a code without a word.
struct WordTable {
    const wchar_t* const* words;
    std::uint32_t count;

    // A gap or a code past the end gives an empty word. It matches no table entry when read back,
    // so the field then keeps its value.
    const wchar_t* Word(std::uint32_t code) const { return code < count && words[code] ? words[code] : L""; }
    // The code of a word compared ignoring case; false when none matches.
    bool Code(const std::wstring& word, std::uint32_t& code) const
    {
        // Gaps are skipped before the comparison, and code is written just on a match.
        for (std::uint32_t i = 0; i < count; ++i) {
            if (words[i] && CompareNoCase(words[i], word.c_str()) == 0) {
                code = i;
                return true;
            }
        }
        return false;
    }
};

// Takes the count from the array type, so a longer table needs no second edit. The result points
// at the array, which must outlive it.
template <std::size_t N> constexpr WordTable Table(const wchar_t* const (&words)[N])
{
    return WordTable{words, static_cast<std::uint32_t>(N)};
}

// A word's position is its code, here and in the tables below, so reordering or inserting words
// changes what the stored codes mean.
const wchar_t* const kStartWords[] = {L"play_automatically", L"play_after_pause", L"stop_on_first_frame"};
const wchar_t* const kLoopWords[] = {L"none", L"times", L"forever"};
const wchar_t* const kPreloadWords[] = {L"simple", L"smart"};
const wchar_t* const kClickWords[] = {L"none", L"get_url", L"load_movie", L"clicktag"};
const wchar_t* const kEndWords[] = {L"none", L"get_url", L"load_movie", L"unload_movie"};
const wchar_t* const kOverWords[] = {L"none", L"get_url", L"load_movie"};
// The gaps at 1 and 3 keep the later words at their codes, such as "blank" at 4.
const wchar_t* const kTargetWords[] = {L"custom", nullptr, L"popup", nullptr, L"blank", L"parent", L"self", L"top"};

// One URL action as the reader and writer see it.
struct ActionRef {
    // The pointers lead into the swf_data passed to ForEachAction, so writing through them changes
    // that object directly.
    const wchar_t* element;
    // Each action brings its own table because codes differ in meaning: 3 is "clicktag" for a
    // click but "unload_movie" at the movie's end.
    WordTable words;
    std::uint32_t* action;
    std::uint32_t* targetType;
    std::wstring* url;
    std::wstring* target;
    bool* targetExpression;
    bool* urlExpression;
    popup_data* popup;
};

// An action added here is written and read without further code in WriteXml or ReadXml, but its
// defaults still have to be set in Reset.
template <typename Data, typename Fn> void ForEachAction(Data& d, Fn fn)
{
    // The order in which the file holds them.
    fn(ActionRef{L"mouse_click_action", Table(kClickWords), &d.click_action, &d.click_target_type, &d.click_url,
        &d.click_target, &d.click_target_expression, &d.click_url_expression, &d.click_popup});
    fn(ActionRef{L"movie_end_action", Table(kEndWords), &d.end_action, &d.end_target_type, &d.end_url, &d.end_target,
        &d.end_target_expression, &d.end_url_expression, &d.end_popup});
    fn(ActionRef{L"mouse_over_action", Table(kOverWords), &d.over_action, &d.over_target_type, &d.over_url,
        &d.over_target, &d.over_target_expression, &d.over_url_expression, &d.over_popup});
    fn(ActionRef{L"mouse_out_action", Table(kOverWords), &d.out_action, &d.out_target_type, &d.out_url, &d.out_target,
        &d.out_target_expression, &d.out_url_expression, &d.out_popup});
    fn(ActionRef{L"mouse_release_action", Table(kClickWords), &d.release_action, &d.release_target_type, &d.release_url,
        &d.release_target, &d.release_target_expression, &d.release_url_expression, &d.release_popup});
}

bool ReadWord(const XmlAttributes& attributes, const char* name, const WordTable& table, std::uint32_t& field)
{
    XmlElement value;
    if (!attributes.GetAttribute(name, value))
        return false;
    // Looked up into a local first, so a failed lookup cannot disturb the field.
    std::uint32_t code = 0;
    if (!table.Code(value.GetString(), code))
        return false;
    field = code;
    return true;
}

} // namespace

swf_data::swf_data() { Reset(); }

void swf_data::Reset()
{
    movie_start_action = kStartPlayAutomatically;
    pause_time = 0;
    loop = kMovieLoopNone;
    loop_count = 1;
    click_action = over_action = out_action = release_action = kUrlActionNone;
    // Target type and target name go together: the blank type here is matched by "_blank" below.
    click_target_type = over_target_type = out_target_type = release_target_type = kTargetBlank;
    end_action = kUrlActionNone;
    end_target_type = kTargetBlank;
    preload_type = kPreloadSimple;
    preload_amount = 100;
    for (std::wstring* target : {&click_target, &end_target, &over_target, &out_target, &release_target})
        *target = L"_blank";
    for (std::wstring* url : {&click_url, &end_url, &over_url, &out_url, &release_url})
        *url = L"http://";
    preload = false;
    for (bool* flag : {&click_target_expression, &click_url_expression, &over_target_expression, &over_url_expression,
             &out_target_expression, &out_url_expression, &release_target_expression, &release_url_expression,
             &end_target_expression, &end_url_expression})
        *flag = false;
}

bool swf_data::HasMouseAction() const
{
    // Code 0 is "none" in the click and over tables. The end action is left out, as no mouse event
    // triggers it.
    return click_action != 0 || over_action != 0 || out_action != 0 || release_action != 0;
}

// Code 0 of the start action is "play_automatically", so a movie that simply plays and ends
// without an action gives false.
bool swf_data::HasStartOrEndAction() const { return movie_start_action != 0 || end_action != 0; }

bool swf_data::WriteXml(XmlWriter& writer) const
{
    writer << L"<swf_data movie_start_action=\"" << Table(kStartWords).Word(movie_start_action) << L"\"";
    writer << L" pause_time=\"" << pause_time << L"\"";
    writer << L" preload=\"" << preload << L"\"";
    writer << L" preload_amount=\"" << preload_amount << L"\"";
    // A code outside the table drops the attribute altogether, where the other word attributes
    // would be written empty.
    if (preload_type < 2)
        writer << L" preload_type=\"" << Table(kPreloadWords).Word(preload_type) << L"\"";
    writer << L" loop=\"" << Table(kLoopWords).Word(loop) << L"\"";
    writer << L" loop_count=\"" << loop_count << L"\"";
    writer << L">\n";
    // ActionRef holds pointers to non-const fields, hence the cast; the callback must go on just
    // reading through them.
    ForEachAction(const_cast<swf_data&>(*this), [&writer](const ActionRef& a) {
        writer << L"<" << a.element << L" action=\"" << a.words.Word(*a.action) << L"\"";
        writer << L" target_type=\"" << Table(kTargetWords).Word(*a.targetType) << L"\"";
        writer << L" url=\"";
        // The URL and target are free text and need escaping, unlike the words, which come from
        // the fixed tables.
        writer.WriteEscaped(*a.url);
        writer << L"\" target=\"";
        writer.WriteEscaped(*a.target);
        writer << L"\" target_expression=\"" << *a.targetExpression << L"\"";
        writer << L" url_expression=\"" << *a.urlExpression << L"\"";
        writer << L" >\n";
        // Written whatever the target type is, so popup settings survive while another target is
        // chosen.
        a.popup->WriteXml(writer, L"popup_data");
        writer << L"</" << a.element << L">\n";
    });
    writer << L"</swf_data>\n";
    return true;
}

// Gives true on every path, so the result does not tell whether anything was read. Values that are
// absent keep what the object held before the call.
bool swf_data::ReadXml(const XmlElement& element)
{
    XmlAttributes attributes;
    if (!element.GetAttributes(attributes))
        return true;
    ReadWord(attributes, "movie_start_action", Table(kStartWords), movie_start_action);
    if (XmlElement v; attributes.GetAttribute("pause_time", v))
        pause_time = v.GetInt(0);
    if (XmlElement v; attributes.GetAttribute("preload", v))
        preload = v.GetBool();
    if (XmlElement v; attributes.GetAttribute("preload_amount", v))
        preload_amount = v.GetInt(0);
    ReadWord(attributes, "preload_type", Table(kPreloadWords), preload_type);
    ReadWord(attributes, "loop", Table(kLoopWords), loop);
    if (XmlElement v; attributes.GetAttribute("loop_count", v))
        loop_count = v.GetInt(0);

    XmlChildren children;
    if (!element.GetChildren(children))
        return true;
    for (std::int32_t i = 0; i < children.Count(); ++i) {
        XmlElement child;
        if (!children.At(i, child))
            continue;
        WString name;
        if (!child.GetName(name))
            continue;
        // The child's name is compared with all five element names, and a child that matches none
        // is ignored. A return inside the callback ends the work on one action, not the loop over
        // the children.
        ForEachAction(*this, [&](const ActionRef& a) {
            if (CompareNoCase(name.Get(), a.element) != 0)
                return;
            XmlAttributes childAttributes;
            if (!child.GetAttributes(childAttributes))
                return;
            ReadWord(childAttributes, "action", a.words, *a.action);
            // Has to follow the action word, because it overrides it: action "get_url" with a
            // false enable ends as none. A true enable changes nothing.
            if (XmlElement v; childAttributes.GetAttribute("enable", v) && !v.GetBool())
                *a.action = kUrlActionNone;
            ReadWord(childAttributes, "target_type", Table(kTargetWords), *a.targetType);
            if (XmlElement v; childAttributes.GetAttribute("url", v))
                *a.url = v.GetString();
            if (XmlElement v; childAttributes.GetAttribute("target", v))
                *a.target = v.GetString();
            if (XmlElement v; childAttributes.GetAttribute("target_expression", v))
                *a.targetExpression = v.GetBool();
            if (XmlElement v; childAttributes.GetAttribute("url_expression", v))
                *a.urlExpression = v.GetBool();
            // The popup settings are saved with the action; reading them back
            // keeps a project's popups instead of the previous project's.
            XmlChildren popupChildren;
            if (!child.GetChildren(popupChildren))
                return;
            // Other children are passed over. If popup_data occurs twice, both are read into the
            // same popup, the later one on top.
            for (std::int32_t k = 0; k < popupChildren.Count(); ++k) {
                XmlElement popupElement;
                WString popupName;
                // The name is compared just when both the element and its name could be fetched.
                if (popupChildren.At(k, popupElement) && popupElement.GetName(popupName)
                    && CompareNoCase(popupName.Get(), L"popup_data") == 0)
                    a.popup->ReadXml(popupElement);
            }
        });
    }
    return true;
}
