// Writes the alert component: a one-frame SWF 6 movie that defines
// mx.controls.Alert.show(message), which traces the message and shows it in
// a text field above everything on the stage (the expiry check has covered
// the stage with black at depth 65000 first), and carries the marker
// DoAction into which a projector writes its expiry check.
//
//   quillet_make_alert_component <output .swf>
#include <cstdio>
#include <memory>

#include "actionscript/compile_snippet.h"
#include "core/intermediates.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"

namespace {

constexpr std::uint8_t kVersion = 6;

const wchar_t kScript[] = LR"(
if (_global.mx == undefined) {
    _global.mx = new Object();
}
if (_global.mx.controls == undefined) {
    _global.mx.controls = new Object();
}
_global.mx.controls.Alert = function () {
};
_global.mx.controls.Alert.show = function (message) {
    trace(message);
    _root.createTextField("_vfxxAlert", 65001, 0, 0, Stage.width, Stage.height);
    var field = _root._vfxxAlert;
    field.multiline = true;
    field.wordWrap = true;
    field.textColor = 16777215;
    field.text = message;
    return field;
};
)";

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillet_make_alert_component <output .swf>\n");
        return 2;
    }
    // A build step makes its output and nothing in the builder's home.
    KeepNoRecords();
    std::unique_ptr<DoActionTag> script = CompileSnippet(kScript, kVersion);
    if (!script || script->Actions().empty()) {
        std::fprintf(stderr, "quillet_make_alert_component: the component's script does not compile\n");
        return 1;
    }
    // The marker: a projector finds it by these two actions and replaces
    // them with its expiry check.
    auto marker = std::make_unique<DoActionTag>();
    marker->AddAction(std::make_unique<ActionPush>(L"A Simple Alert"));
    marker->AddAction(std::make_unique<ActionPop>());

    SwfFileWriter writer;
    writer.SetMovie(550 * 20, 400 * 20, 12.0f, kVersion);
    if (!writer.Begin(Path(Utf8ToWide(argv[1])), true)) {
        std::fprintf(stderr, "quillet_make_alert_component: cannot create %s\n", argv[1]);
        return 1;
    }
    writer.AddTag(std::move(script));
    writer.AddTag(std::move(marker));
    writer.AddTag(std::make_unique<ShowFrameTag>());
    writer.AddTag(std::make_unique<EndTag>());
    if (writer.End() == 0) {
        std::fprintf(stderr, "quillet_make_alert_component: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
