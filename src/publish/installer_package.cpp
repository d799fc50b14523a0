/*
 * Builds a tree of install items from disk and writes it out as payload files and an XML
 * description, and fills a bundle from a template. Adding paths grows the tree, which the package
 * owns; writing then walks the top items twice, first for payloads and then for XML. The payload
 * counter and the too-deep flag are shared between the scan and the write, so Reset has to come
 * before a second package is scanned. BuildBundle is a separate route that calls virtual steps a
 * derived class can replace.
 */
#include "publish/installer_package.h"

#include <algorithm>
#include <filesystem>

#include "core/file_ops.h"
#include "core/image.h"
#include "core/offscreen.h"
#include "core/text_encoding.h"
#include "core/xml_writer.h"
#include "platform/media/qt_movie.h"
#include "publish/archive_records.h"
#include "publish/archive_writer.h"
#include "publish/qt_movie_drawing.h"

namespace {

namespace fs = std::filesystem;

const wchar_t kDescriptionFile[] = L"installer.dat";
const wchar_t kSplashFile[] = L"splash.png";

// A sidecar holds an item's forks and Finder information; it is part of
// that item, never an entry of its own.
bool IsSidecarName(const std::string& name) { return name.size() > 2 && name.compare(0, 2, "._") == 0; }

} // namespace

InstallerPackage::InstallerPackage() { Reset(); }

InstallerPackage::~InstallerPackage() = default;

// Destroys the items, so pointers returned by the Add methods are dead afterwards. The base
// folder, picture and template folder keep their values.
void InstallerPackage::Reset()
{
    payload_counter_ = 0;
    incomplete_ = false;
    items.clear();
    config = InstallerConfig();
}

std::wstring InstallerPackage::NextDataFileName()
{
    // Counts up before use, so a reset counter of 0 gives data1.dat first.
    ++payload_counter_;
    return L"data" + std::to_wstring(payload_counter_) + L".dat";
}

// The returned pointer stays owned by the package. It survives further additions, because the
// vector moves only the owning pointers and not the items.
install_item* InstallerPackage::AddItem(std::int32_t location, std::int32_t domain)
{
    auto item = std::make_unique<install_item>();
    item->location = location;
    item->domain = domain;
    item->replace = kReplaceAlways;
    items.push_back(std::move(item));
    return items.back().get();
}

install_item* InstallerPackage::Attach(std::unique_ptr<install_item> made, install_item* parent)
{
    if (parent) {
        parent->children.push_back(std::move(made));
        return parent->children.back().get();
    }
    // A file or folder never stands at the top level by itself here: a plain item wraps it, and
    // the caller gets that wrapper.
    auto holder = std::make_unique<install_item>();
    holder->children.push_back(std::move(made));
    items.push_back(std::move(holder));
    return items.back().get();
}

install_item* InstallerPackage::AddPath(const Path& path, install_item* parent)
{
    if (path.IsFolder())
        return AddFolder(path, parent);
    if (path.IsRegularFile())
        return AddFile(path, parent);
    return nullptr;
}

install_item* InstallerPackage::AddFile(const Path& path, install_item* parent)
{
    auto file = std::make_unique<install_file>();
    file->InitFromPath(path, *this);
    return Attach(std::move(file), parent);
}

install_item* InstallerPackage::AddFolder(const Path& path, install_item* parent)
{
    return AddFolderAt(path, parent, 0);
}

install_item* InstallerPackage::AddFolderAt(const Path& path, install_item* parent, int depth)
{
    auto made = std::make_unique<install_folder>();
    made->InitFromPath(path);
    // Kept apart from the result, which is the wrapper when there is no parent. The entries found
    // below must join the folder itself.
    install_folder* folder = made.get();
    install_item* result = Attach(std::move(made), parent);
    std::string native;
    if (!path.GetNativePath(native))
        return result;
    // The starting folder has depth 0, so one at depth 32 is still added but its entries are not
    // read. The flag then makes WritePackage return false.
    if (depth >= kMaxFolderDepth) {
        incomplete_ = true;
        return result;
    }
    // Sorted by name, so that the payload numbers are the same on every
    // machine whatever order the file system lists them in.
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (IsSidecarName(name))
            continue;
        const fs::path entry = fs::path(native) / name;
        const Path child(Utf8ToWide(entry.string()));
        // Looks at the entry itself and not at a link's target, so a link to a folder fails the
        // directory test below.
        const fs::file_status own = fs::symlink_status(entry, ec);
        if (ec)
            continue;
        if (fs::is_directory(own)) {
            AddFolderAt(child, folder, depth + 1);
        } else if (fs::is_regular_file(own)) {
            AddFile(child, folder);
        } else if (fs::is_symlink(own) && fs::is_regular_file(fs::status(entry, ec))) {
            // A link to a file is taken as that file; links to folders are
            // not followed, so no loop of links can hold the scan.
            AddFile(child, folder);
        }
    }
    return result;
}

bool InstallerPackage::WritePackage(const Path& folder)
{
    base_folder = folder;
    bool ok = !incomplete_;
    // The call stands left of the && so that a failed item does not stop the later ones from
    // writing their payloads.
    for (auto& item : items)
        ok = item->WritePayloads(folder) && ok;
    // The description is written even after a payload failed; the result is still false.
    return WriteDescription() && ok;
}

bool InstallerPackage::WriteDescription()
{
    Path file;
    return file.Combine(kDescriptionFile, base_folder) && WriteDescriptionFile(file);
}

bool InstallerPackage::WriteDescriptionFile(const Path& path)
{
    XmlWriter writer;
    if (!writer.Open(path, XmlWriterOptions(), true))
        return false;
    writer << L"<installer steps=\"" << static_cast<unsigned long>(config.steps) << L"\" min_os_version=\""
           << static_cast<long>(config.min_os_version) << L"\" silent=\"" << static_cast<unsigned long>(config.silent)
           << L"\" run_end_script=\"" << static_cast<unsigned long>(config.run_end_script) << L"\" >\n";
    bool ok = true;
    for (const auto& item : items)
        ok = item->WriteXml(writer) && ok;
    writer << L"</installer>\n";
    // Close comes first so that the writer is closed even when an item's XML failed.
    return writer.Close() && ok;
}

bool InstallerPackage::BuildBundle(const Path& contents, void* argument)
{
    // Both preparation steps run before either subfolder is made, and the first step that fails
    // ends the build.
    if (!PrepareContents(contents) || !PrepareBundle(contents))
        return false;
    Path macOS, resources;
    if (!macOS.Combine(L"MacOS", contents) || !resources.Combine(L"Resources", contents))
        return false;
    // A MacOS folder that already exists is filled as it is; it is created only when absent.
    if ((!macOS.IsFolder() && !macOS.CreateFolder()) || !FillMacOS(macOS, argument))
        return false;
    if ((!resources.IsFolder() && !resources.CreateFolder()) || !FillResources(resources, argument))
        return false;
    return true;
}

bool InstallerPackage::FillMacOS(const Path&, void*) { return true; }

bool InstallerPackage::PrepareContents(const Path&) { return true; }

bool InstallerPackage::PrepareBundle(const Path&) { return true; }

bool InstallerPackage::FillResources(const Path& folder, void*)
{
    std::string native;
    if (!template_folder.GetNativePath(native))
        return false;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // A listing that broke off would give a partial set of names, so nothing is copied from it.
    if (ec)
        return false;
    std::sort(names.begin(), names.end());
    bool ok = true;
    for (const std::string& name : names) {
        const fs::path entry = fs::path(native) / name;
        if (entry.extension() != ".lproj" && name != "installer.icns")
            continue;
        // Zero from the copy means success. One failed entry makes the result false, but the
        // remaining ones are still copied.
        ok = CopyObjectTree(Path(Utf8ToWide(entry.string())), folder, 1) == 0 && ok;
    }
    return ok;
}

// On true the caller holds the offscreen world and must dispose of it; a failed drawing disposes
// of it here.
bool InstallerPackage::DrawSplash(GWorld*& world)
{
    std::string native;
    if (!picture.GetNativePath(native))
        return false;
    QtMovie movie;
    if (!movie.OpenFile(native))
        return false;
    if (!CreateOffscreen(&world, kSplashWidth, kSplashHeight, 32))
        return false;
    QtMovieRect box;
    box.bottom = kSplashHeight;
    box.right = kSplashWidth;
    if (!DrawToGWorld(movie, world, &box, nullptr)) {
        DisposeOffscreen(&world);
        return false;
    }
    return true;
}

bool InstallerPackage::WriteSplash(const Path& folder)
{
    GWorld* world = nullptr;
    if (!DrawSplash(world))
        return false;
    Path file;
    const bool ok = file.Combine(kSplashFile, folder) && WriteGWorldPng(*world, file);
    // Reached whether or not the PNG was written, so the world is released on both paths.
    DisposeOffscreen(&world);
    return ok;
}

bool InstallerPackage::AddSplashToArchive(ArchiveWriter& archive)
{
    GWorld* world = nullptr;
    if (!DrawSplash(world))
        return false;
    auto* record = new ArchiveImageRecord;
    const bool captured = record->image.CaptureGWorld(*world);
    DisposeOffscreen(&world);
    // The record has not been handed to the archive yet, so it is deleted here.
    if (!captured) {
        delete record;
        return false;
    }
    return WriteArchiveRecord(archive, record, true) > 0;
}
