#pragma once
// The movie behaviour settings as tags and actions: the start frames on the
// main timeline, the invisible stage-sized button that carries the mouse
// actions, and the movie-end and loop actions at the end of the main sprite.
#include <cstdint>
#include <memory>
#include <string>

class DefineSpriteTag;
class DoActionTag;
class SwfFileWriter;
class text_data;
class popup_data;

// Button condition words of the mouse actions. Click and release both run
// on the release transition.
enum : std::uint16_t {
    kButtonClick = 0x0008,
    kButtonOver = 0x0001,
    kButtonOut = 0x0002,
    kButtonRelease = 0x0008,
};

// The ActionScript of a clickTAG action: open the movie's clickTAG variable
// in a new window, but only when it is an http: or https: address.
extern const wchar_t* const kClickTagSnippet;

// True when it wrote the two pause frames.
bool BuildSwfStartActions(text_data& document, SwfFileWriter& writer);
// The hit shape and the button; sets button_shape_id and button_id. Nothing
// without a mouse action. False when the ids are used up.
bool BuildSwfButton(text_data& document, SwfFileWriter& writer, std::uint16_t* ids);
// Places the button at the frame of the main sprite; false without a mouse
// action or a depth left.
bool PlaceSwfButton(text_data& document, std::int32_t frame, DefineSpriteTag* mainSprite, std::uint16_t* depths);
// The movie-end action and the loop of the whole movie at the end frame and
// the frame after it. False when a frame would pass what the sprite holds.
bool BuildSwfEndActions(text_data& document, std::int32_t endFrame, DefineSpriteTag* mainSprite);

// The window a URL action opens its address in: the fixed name of its
// target type, its own text for a custom target, none for any other type.
std::wstring UrlActionTarget(std::uint32_t targetType, const std::wstring& own);
// Whether the target type is one of the fixed window names, which is never
// read from a variable.
bool IsWindowName(std::uint32_t targetType);

// The name a URL action reads a variable by. The movie's variables, those
// the page hands it and those of its address's query, belong to its root,
// while its actions run in the clip that holds its texts and its button: a
// plain name is read from the root. A name with a path (a dot, a slash or
// a colon) is read as typed.
std::wstring MovieVariableName(const std::wstring& typed);

// The action list of one URL action of a mouse event (exposed for tests).
// Typed addresses, here and at the movie's end, go out with what lies beyond
// ASCII percent-encoded as UTF-8, so that no reader mistakes their bytes; a
// URL marked as an expression names a variable (MovieVariableName).
std::unique_ptr<DoActionTag> MakeMouseActionList(std::uint32_t action, std::uint32_t targetType,
    const std::wstring& url, const std::wstring& target, bool urlExpression, bool targetExpression,
    const popup_data& popup, std::uint8_t version);
