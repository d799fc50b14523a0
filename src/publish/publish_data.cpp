#include "publish/publish_data.h"

#include <algorithm>

#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "publish/installer_bundle.h"

const PublishOutputInfo kPublishOutputs[kPublishOutputCount] = {
    {kPublishSwf, L"swf", "publish", "filename", L".swf", L"Untitled.swf", PublishStepKind::kMovie, 8011},
    {kPublishFlv, L"flv", "publish", "filename", L".flv", L"Untitled.flv", PublishStepKind::kNever, 0},
    {kPublishF4v, L"f4v", "publish", "filename", L".f4v", L"Untitled.f4v", PublishStepKind::kNever, 0},
    {kPublishHtml, L"html", "publish", "filename", L".html", L"Untitled.html", PublishStepKind::kFromMovie, 8012},
    {kPublishMacProjector, L"mac_projector", "publish", "filename", L"", L"Untitled", PublishStepKind::kFromMovie,
        8013},
    {kPublishWinProjector, L"win_projector", "publish", "filename", L".exe", L"Untitled.exe",
        PublishStepKind::kFromMovie, 8014},
    {kPublishQuickTime, L"quicktime_mov", "publish", "filename", L".mov", L"Untitled.mov", PublishStepKind::kFromMovie,
        8015},
    {kPublishScreenSaver, L"screensaver", "publish", "filename", L".saver", L"Untitled.saver",
        PublishStepKind::kFromMovie, 8019},
    {kPublishInstaller, L"screensaver", "publish_installer", "installer_filename", L"_Installer", L"Untitled_Installer",
        PublishStepKind::kFromMovie, 8020},
};

namespace {

// The longest extension a cut name keeps: a longer tail after the last dot
// is part of the name, cut like the rest of it.
constexpr std::size_t kMostKeptExtension = 16;

// A name made from the base name keeps its whole suffix: the base gives way.
std::wstring CutWithSuffix(const std::wstring& base, const std::wstring& suffix)
{
    const std::size_t room = publish_data::kNameLimit - std::min(suffix.size(), publish_data::kNameLimit);
    return base.substr(0, room) + suffix.substr(0, publish_data::kNameLimit);
}

} // namespace

std::wstring publish_data::CutName(const std::wstring& text)
{
    if (text.size() <= kNameLimit)
        return text;
    // Cut in the middle, so "x…x.exe" stays a ".exe" and cannot become the
    // Mac projector's name.
    const std::size_t dot = text.rfind(L'.');
    if (dot == std::wstring::npos || dot == 0 || text.size() - dot > kMostKeptExtension)
        return text.substr(0, kNameLimit);
    return CutWithSuffix(text.substr(0, dot), text.substr(dot));
}

namespace {

std::wstring Cut(const std::wstring& text) { return publish_data::CutName(text); }

} // namespace

publish_data::publish_data()
{
    output_folder_ = Path::GetDesktopFolder();
    for (const PublishOutputInfo& info : kPublishOutputs)
        names_[info.output] = info.untitled;
}

void publish_data::SetFileName(PublishOutput output, const std::wstring& name) { names_[output] = Cut(name); }

void publish_data::SetBaseName(const wchar_t* text)
{
    if (text)
        base_name_ = Cut(text);
    if (use_default_names_)
        ResetOutputNames();
}

void publish_data::SetUseDefaultNames(bool on)
{
    use_default_names_ = on;
    if (on)
        ResetOutputNames();
}

void publish_data::ResetOutputNames()
{
    for (const PublishOutputInfo& info : kPublishOutputs)
        names_[info.output] = use_default_names_ ? CutWithSuffix(base_name_, info.suffix) : std::wstring(info.untitled);
}

void publish_data::SetOutputFolder(const Path& folder)
{
    output_folder_.AssignFull(folder);
    html.swf = names_[kPublishSwf];
    ResetOutputNames();
}

void publish_data::SetMovieWidth(std::int32_t pixels)
{
    html.orig_width = pixels;
    if (html.MatchesMovie())
        html.width = pixels;
    quicktime.swf_width = pixels;
    if (quicktime.match_movie_dimensions)
        quicktime.width = pixels;
    flash_track.swf_width = pixels;
}

void publish_data::SetMovieHeight(std::int32_t pixels)
{
    html.orig_height = pixels;
    if (html.MatchesMovie())
        html.height = pixels;
    quicktime.swf_height = pixels;
    if (quicktime.match_movie_dimensions)
        quicktime.height = pixels;
    flash_track.swf_height = pixels;
}

namespace {

// The longest name a Linux file system keeps, in bytes.
constexpr std::size_t kNameBytes = 255;
// What the run makes beside an output carries the output's name with more
// around it, and must fit too: a file that replaces one is written under
// "." + name + "." + six letters first; a sidecar is "._" + name; the run's
// own movie is the movie's name with "__" and up to three digits before
// its extension.
constexpr std::size_t kWrittenBeside = 8;
constexpr std::size_t kSidecar = 2;
constexpr std::size_t kRunMovie = 5;

} // namespace

std::size_t publish_data::OutputNameBytes(PublishOutput output)
{
    switch (output) {
    // The run's own movie, named after it, written beside itself.
    case kPublishSwf: return kNameBytes - kRunMovie - kWrittenBeside;
    // The projector is written beside itself with its sidecar, and that
    // sidecar ("._" and the hidden name) is written beside itself too.
    case kPublishMacProjector: return kNameBytes - kSidecar - 2 * kWrittenBeside;
    // A bundle is built in a folder of a name of its own and swapped in.
    case kPublishScreenSaver: return kNameBytes;
    // The bundle's name with ".app", which its sidecar carries.
    case kPublishInstaller: return kNameBytes - kSidecar;
    case kPublishFlv:
    case kPublishF4v: return kNameBytes;
    default: return kNameBytes - kWrittenBeside;
    }
}

namespace {

// What makes a name no name of a plain, visible file in the folder; empty
// when nothing does.
std::wstring FormProblem(const std::wstring& name)
{
    if (!IsSingleComponentName(name))
        return L"a name must not be empty, \u201C.\u201D or \u201C..\u201D, nor contain \u201C/\u201D";
    // A project from someone else must not drop files such as .profile into
    // a home folder, where nobody would see them.
    if (name[0] == L'.')
        return L"a name that begins with \u201C.\u201D would make a hidden file";
    return std::wstring();
}

} // namespace

std::wstring publish_data::OutputNameProblem(PublishOutput output, const std::wstring& name)
{
    std::wstring problem = FormProblem(name);
    if (!problem.empty())
        return problem;
    const bool installer = output == kPublishInstaller;
    const std::size_t bytes = WideToUtf8Lossy(installer ? InstallerBundleName(name) : name).size();
    const std::size_t most = OutputNameBytes(output);
    if (bytes <= most)
        return problem;
    // A user counts letters, the file system bytes: both are said.
    return std::wstring(installer ? L"the installer's name with \u201C.app\u201D" : L"this output's name")
        + L" may hold at most " + IntToWideString(std::int64_t(most)) + L" bytes, and this one has "
        + IntToWideString(std::int64_t(bytes)) + L" (a letter beyond ASCII takes 2 to 4 bytes)";
}

std::wstring publish_data::OutputNameProblem(const std::wstring& name)
{
    std::wstring problem = FormProblem(name);
    if (problem.empty() && WideToUtf8Lossy(name).size() > kNameBytes)
        problem = L"a name may hold at most 255 bytes";
    return problem;
}

bool publish_data::OutputTarget(PublishOutput output, Path& target) const
{
    return OutputNameProblem(output, names_[output]).empty() && target.Combine(names_[output], output_folder_);
}
