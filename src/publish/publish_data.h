#pragma once
// Everything a publish run needs besides the project document: the output
// folder, the base name of default file names, for each of the nine outputs
// whether it is published and under which name, the settings of the page,
// the QuickTime movie, the two projectors and the screen saver, and the
// callback through which the run has the movie built. The main window owns
// one for its whole life; the project file stores it as "publish_data".
#include <array>
#include <cstdint>
#include <string>

#include "core/path.h"
#include "platform/toolbox/toolbox.h"
#include "publish/html_swf.h"
#include "publish/quicktime_swf.h"
#include "publish/screen_saver.h"
#include "publish/swf_projector.h"

class XmlWriter;
class XmlElement;

// The nine outputs, in stored, written and checked order.
enum PublishOutput : std::int32_t {
    kPublishSwf,
    kPublishFlv,
    kPublishF4v,
    kPublishHtml,
    kPublishMacProjector,
    kPublishWinProjector,
    kPublishQuickTime,
    kPublishScreenSaver,
    kPublishInstaller,
    kPublishOutputCount,
};

// How a run produces an output.
enum class PublishStepKind {
    kMovie, // the run builds it through the build callback
    kNever, // stored with the project, never produced
    kFromMovie, // a step of the step table, from the built movie
};

struct PublishOutputInfo {
    PublishOutput output;
    const wchar_t* element; // the project file's element
    const char* publishAttribute; // its attribute holding the publish flag
    const char* nameAttribute; // and the one holding the file name
    const wchar_t* suffix; // a default name is the base name and this
    const wchar_t* untitled; // the name while default names are off
    PublishStepKind step;
    std::int32_t failureTextId; // the text of alert 8010 when it fails
};

extern const PublishOutputInfo kPublishOutputs[kPublishOutputCount];

// Builds the movie of the current document into the target; the QuickTime
// flag asks for the variant the video export reads. True when written;
// otherwise `why` (never null) says why, or stays empty when the user has
// been told already.
using SwfBuildCallback = bool (*)(const Path& target, bool quickTime, void* argument, std::wstring* why);

// Tells, before the run makes any file, whether the current document's
// movie can be built at all: false, with `why` (never null) saying why,
// when the project needs more than one movie holds.
using SwfCheckCallback = bool (*)(void* argument, std::wstring* why);

// Follows a publish run for the user: what is under way, in words ("…
// frame 12 of 654"), and how far it has come (done of total; total 0 while
// that is unknown). Step answers
// false to stop the run; Finished comes once the run's work is over,
// before any of its closing alerts.
class PublishProgress {
public:
    virtual ~PublishProgress() = default;
    virtual bool Step(const std::wstring& what, std::int64_t done, std::int64_t total) = 0;
    virtual void Finished() = 0;
};

// What one run made: the movie the outputs are made from, and the movie the
// QuickTime video export reads. Valid while the run lasts.
struct PublishTargets {
    Path movie;
    Path quicktime_source;
    // Set by a step that fails for a reason the user can act on: the second
    // line of its alert.
    std::wstring failure;
    // Told how the run goes; null when nobody follows it.
    PublishProgress* progress = nullptr;
    // The progress stopped the run: the step under way left its output as
    // it was, and the run ends without an alert.
    bool cancelled = false;

    // Tells the progress; false when it asked to stop (cancelled is then
    // set).
    bool Going(const std::wstring& what, std::int64_t done = 0, std::int64_t total = 0)
    {
        if (!cancelled && progress && !progress->Step(what, done, total))
            cancelled = true;
        return !cancelled;
    }
    void Finished()
    {
        if (progress)
            progress->Finished();
    }
};

class publish_data {
public:
    // Names and base name hold at most this many characters.
    static constexpr std::size_t kNameLimit = 127;

    publish_data();

    void SetBuildCallback(SwfBuildCallback callback, void* argument, SwfCheckCallback check = nullptr)
    {
        build_callback = callback;
        build_argument = argument;
        check_callback = check;
    }
    // Null keeps the base name; default names follow it when on.
    void SetBaseName(const wchar_t* text);
    void SetUseDefaultNames(bool on);
    // Default names from the base name when on, else the "Untitled" names.
    void ResetOutputNames();
    // Stores the full form, gives the page the current movie name and resets
    // the names.
    void SetOutputFolder(const Path& folder);
    // The stage's size, learnt at every commit of the panes. A page or a
    // QuickTime movie that matches the movie takes it as its own size, so
    // that a project saved now holds the size every output gets; a size the
    // user typed stays.
    void SetMovieWidth(std::int32_t pixels);
    void SetMovieHeight(std::int32_t pixels);

    void SetPublishSwf(bool on) { SetPublish(kPublishSwf, on); }
    void SetPublishHtml(bool on) { SetPublish(kPublishHtml, on); }
    void SetPublishMacProjector(bool on) { SetPublish(kPublishMacProjector, on); }
    void SetPublishWinProjector(bool on) { SetPublish(kPublishWinProjector, on); }
    void SetPublishQuickTime(bool on) { SetPublish(kPublishQuickTime, on); }
    void SetPublishScreenSaver(bool on) { SetPublish(kPublishScreenSaver, on); }
    void SetPublishInstaller(bool on) { SetPublish(kPublishInstaller, on); }

    void SetSwfFileName(const std::wstring& name) { SetFileName(kPublishSwf, name); }
    void SetHtmlFileName(const std::wstring& name) { SetFileName(kPublishHtml, name); }
    void SetMacProjectorFileName(const std::wstring& name) { SetFileName(kPublishMacProjector, name); }
    void SetWinProjectorFileName(const std::wstring& name) { SetFileName(kPublishWinProjector, name); }
    void SetQuickTimeFileName(const std::wstring& name) { SetFileName(kPublishQuickTime, name); }
    void SetScreenSaverFileName(const std::wstring& name) { SetFileName(kPublishScreenSaver, name); }
    void SetInstallerFileName(const std::wstring& name) { SetFileName(kPublishInstaller, name); }

    void SetPublish(PublishOutput output, bool on) { publish_[output] = on; }
    bool IsPublished(PublishOutput output) const { return publish_[output]; }
    // Cut to kNameLimit characters (CutName).
    void SetFileName(PublishOutput output, const std::wstring& name);
    // A file name cut to kNameLimit characters; a short extension stays at
    // its end, the part before it gives way.
    static std::wstring CutName(const std::wstring& name);
    const std::wstring& FileName(PublishOutput output) const { return names_[output]; }
    const std::wstring& BaseName() const { return base_name_; }
    bool UsesDefaultNames() const { return use_default_names_; }
    const Path& OutputFolder() const { return output_folder_; }
    SwfBuildCallback BuildCallback() const { return build_callback; }
    void* BuildArgument() const { return build_argument; }
    SwfCheckCallback CheckCallback() const { return check_callback; }

    bool WriteXml(XmlWriter& writer) const;
    // Overwrites what the element holds; names are taken as stored.
    bool ReadXml(const XmlElement& element);

    // The publish run: every selected output from the built movie. True when
    // no output failed (also when nothing was selected). Its alerts and
    // questions are shown over the parent.
    static bool Publish(PublishTargets& targets, publish_data& settings, toolbox::WindowRef parent);
    // The steps of the run.
    static bool PublishSwf(PublishTargets& targets, publish_data& settings);
    static bool PublishHtml(PublishTargets& targets, publish_data& settings, bool replace);
    static bool PublishMacProjector(PublishTargets& targets, publish_data& settings, bool replace);
    static bool PublishWinProjector(PublishTargets& targets, publish_data& settings, bool replace);
    static bool PublishQuickTime(PublishTargets& targets, publish_data& settings, bool replace);
    static bool PublishScreenSaver(PublishTargets& targets, publish_data& settings, bool replace);
    static bool PublishInstaller(PublishTargets& targets, publish_data& settings, bool replace);

    // The output's file inside the output folder; false for a name that
    // OutputNameProblem refuses.
    bool OutputTarget(PublishOutput output, Path& target) const;
    // Why a name cannot name an output's file, as the end of a sentence;
    // empty when it can. A published file is a plain, visible file inside
    // the output folder, whatever name a project brings along.
    static std::wstring OutputNameProblem(const std::wstring& name);
    // The same for the name of this output, which also holds no more than
    // OutputNameBytes: the run refuses a longer one before it writes
    // anything, rather than fail half-way.
    static std::wstring OutputNameProblem(PublishOutput output, const std::wstring& name);
    // The most bytes (UTF-8) an output's name may hold. A file system keeps
    // 255 bytes of a name, and what the run makes beside an output while it
    // writes it carries the name with more around it. The installer's is
    // counted on the bundle's name, with ".app".
    static std::size_t OutputNameBytes(PublishOutput output);

    html_swf html;
    quicktime_swf quicktime;
    swf_projector mac_projector;
    swf_projector win_projector;
    FlashTrackExportParams flash_track;
    screen_saver saver;
    // The folder of the outside components (players, templates) for this
    // run; empty for the default one. Handed over before each run, not saved.
    Path components_folder;

private:
    SwfBuildCallback build_callback = nullptr;
    void* build_argument = nullptr;
    SwfCheckCallback check_callback = nullptr;
    Path output_folder_;
    std::array<std::wstring, kPublishOutputCount> names_;
    std::wstring base_name_ = L"Untitled";
    bool use_default_names_ = false;
    std::array<bool, kPublishOutputCount> publish_{};
};
