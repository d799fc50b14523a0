#include "publish/install.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "core/file_ops.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "core/xml_document.h"

InstallProgressProc InstallProgressCallback = nullptr;
std::uint32_t InstallProgressContext = 0;

namespace {

const wchar_t kDescriptionFile[] = L"installer.dat";
const wchar_t kScreenSavers[] = L"Screen Savers";

void Progress()
{
    if (InstallProgressCallback)
        InstallProgressCallback(InstallProgressContext);
}

std::wstring Quoted(const std::wstring& text) { return L"\u201C" + text + L"\u201D"; }

bool Fail(InstallContext& context, const std::wstring& why, int error = 0)
{
    if (context.failure.empty())
        context.failure = WithSystemReason(why, error);
    return false;
}

std::string NativeOf(const Path& path)
{
    std::string native;
    return path.GetNativePath(native) ? native : std::string();
}

// What stands at the path itself, links not followed; false when nothing.
bool LookAt(const std::string& native, struct stat& st) { return !native.empty() && ::lstat(native.c_str(), &st) == 0; }

bool IsFolderItself(const std::string& native)
{
    struct stat st;
    return LookAt(native, st) && S_ISDIR(st.st_mode);
}

// One path component, as the description's reader takes it.
bool IsInstallName(const std::wstring& name)
{
    return !name.empty() && name.size() <= 255 && name != L"." && name != L".."
        && name.find_first_of(std::wstring(L"/\0", 2)) == std::wstring::npos;
}

std::string SidecarOf(const std::string& native) { return NativeOf(SidecarPath(Path(Utf8ToWide(native)))); }

// Removes a file or a whole folder with the sidecar beside it.
void RemoveItem(const std::string& native)
{
    struct stat st;
    if (!LookAt(native, st))
        return;
    if (S_ISDIR(st.st_mode)) {
        DeleteFolderTree(Path(Utf8ToWide(native)));
    } else {
        ::unlink(native.c_str());
        ::unlink(SidecarOf(native).c_str());
    }
}

// A fresh name in the folder for an item that is built before it is put
// in place; the item is made by `make`, which fails with EEXIST when the
// name is taken.
template <class Make> bool MakeBeside(const std::string& folder, std::string& made, Make make)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        made = folder + "/.installing-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        if (make(made))
            return true;
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

// The bytes of a payload file of the package; false with a reason.
bool ReadPayload(InstallContext& context, const std::wstring& name, std::vector<std::uint8_t>& bytes)
{
    Path file;
    if (!IsInstallName(name) || !file.Combine(name, context.package_folder))
        return Fail(context, L"The payload " + Quoted(name) + L" is not the name of a file in the package.");
    const std::string native = NativeOf(file);
    struct stat st;
    if (!LookAt(native, st))
        return Fail(context, L"The payload " + Quoted(name) + L" is missing from the package.", errno);
    // Compressed forks may come out a little larger than the forks.
    const std::uint64_t cap = context.max_fork_bytes + context.max_fork_bytes / 64 + 1024;
    if (!S_ISREG(st.st_mode) || std::uint64_t(st.st_size) > cap
        || !ReadRegularFile(native, static_cast<std::int64_t>(cap), &bytes))
        return Fail(context, L"The payload " + Quoted(name) + L" cannot be read as a file of the package.");
    return true;
}

// The zlib stream expanded, no larger than the cap.
bool Inflate(const std::vector<std::uint8_t>& packed, std::uint64_t cap, std::string& out)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    out.clear();
    stream.next_in = const_cast<Bytef*>(packed.data());
    std::size_t fed = 0;
    int rc = Z_OK;
    char chunk[64 * 1024];
    while (rc == Z_OK) {
        if (stream.avail_in == 0 && fed < packed.size()) {
            const std::size_t n = std::min<std::size_t>(packed.size() - fed, 1u << 30);
            stream.next_in = const_cast<Bytef*>(packed.data() + fed);
            stream.avail_in = static_cast<uInt>(n);
            fed += n;
        }
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof chunk - stream.avail_out;
        if (out.size() + produced > cap) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, produced);
        if (rc == Z_BUF_ERROR && stream.avail_in == 0 && fed == packed.size())
            break; // the stream ends before its end
        if (rc == Z_BUF_ERROR)
            rc = Z_OK;
    }
    inflateEnd(&stream);
    return rc == Z_STREAM_END;
}

bool ExpandPayload(
    InstallContext& context, const std::wstring& name, const std::vector<std::uint8_t>& packed, std::string& fork)
{
    if (Inflate(packed, context.max_fork_bytes, fork))
        return true;
    return Fail(context,
        L"The payload " + Quoted(name) + L" is damaged or expands beyond the largest fork an installer takes ("
            + std::to_wstring(context.max_fork_bytes) + L" bytes).");
}

bool WriteWhole(int fd, const char* bytes, std::size_t length)
{
    for (std::size_t done = 0; done < length;) {
        const ssize_t n = ::write(fd, bytes + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

bool CheckAt(const install_item& item, int depth, std::wstring* failure)
{
    const auto fail = [failure](const std::wstring& why) {
        if (failure)
            *failure = L"The package cannot be installed: " + why + L".";
        return false;
    };
    if (depth > install_item::kMaxDepth)
        return fail(L"its folders are nested deeper than " + std::to_wstring(install_item::kMaxDepth) + L" levels");
    if (!item.refused.empty())
        return fail(item.refused);
    if (item.kind == kInstallFolderKind) {
        const auto& folder = static_cast<const install_folder&>(item);
        if (!IsInstallName(folder.name))
            return fail(L"the folder name " + Quoted(folder.name.substr(0, 64)) + L" is not the name of one item");
    } else if (item.kind == kInstallFileKind) {
        const auto& file = static_cast<const install_file&>(item);
        if (!IsInstallName(file.name))
            return fail(L"the file name " + Quoted(file.name.substr(0, 64)) + L" is not the name of one item");
        if ((file.has_data_payload && !IsInstallName(file.data_payload))
            || (file.has_resource_payload && !IsInstallName(file.resource_payload)))
            return fail(L"a payload of " + Quoted(file.name) + L" is not the name of a file in the package");
    }
    for (const auto& child : item.children)
        if (!CheckAt(*child, depth + 1, failure))
            return false;
    return true;
}

// The Finder information a file without a sidecar reads as: written only
// when it says more than that.
bool IsUnknownFileInfo(std::uint32_t type, std::uint32_t creator, std::uint16_t flags)
{
    return type == FourCC("????") && creator == FourCC("????") && flags == 0;
}

} // namespace

std::int32_t InstallFolderDomain(std::int32_t domain)
{
    return domain >= kDomainSystem && domain <= kDomainClassic ? domain : kDomainCurrentUser;
}

bool CheckInstallable(const install_item& item, std::wstring* failure) { return CheckAt(item, 0, failure); }

InstallFolderResolver RootedInstallFolders(const Path& root)
{
    return [root](std::int32_t location, std::int32_t domain, Path& folder) {
        const wchar_t* name = location == kLocationApplication ? L"Applications"
            : location == kLocationScreenSaver                 ? L"Library"
                                                               : nullptr;
        Path candidate;
        if (!name || domain != kDomainCurrentUser || !root.IsFolder() || !candidate.Combine(name, root))
            return false;
        const std::string native = NativeOf(candidate);
        struct stat st;
        if (location == kLocationScreenSaver && !LookAt(native, st) && ::mkdir(native.c_str(), 0777) != 0)
            return false;
        if (!IsFolderItself(native))
            return false;
        folder = candidate;
        return true;
    };
}

bool install_item::InstallChildren(const Path& folder, InstallContext& context)
{
    for (auto& child : children)
        if (!child->Install(folder, context))
            return false;
    return true;
}

bool install_item::Install(const Path& folder, InstallContext& context)
{
    if (!CheckInstallable(*this, &context.failure))
        return false;
    const std::int32_t folderDomain = InstallFolderDomain(domain);
    Path destination = folder;
    if (location == kLocationApplication || location == kLocationScreenSaver) {
        const std::wstring what = location == kLocationApplication ? L"Applications" : L"Library";
        if (!context.resolver || !context.resolver(location, folderDomain, destination))
            return Fail(context, L"There is no " + what + L" folder to install into.");
    }
    if (location == kLocationScreenSaver) {
        Path savers;
        if (!savers.Combine(kScreenSavers, destination))
            return Fail(context, L"There is no Library folder to install into.");
        const std::string native = NativeOf(savers);
        struct stat st;
        if (!LookAt(native, st) && ::mkdir(native.c_str(), 0777) != 0)
            return Fail(context, L"The folder " + Quoted(savers.GetFullPath()) + L" could not be made.", errno);
        if (!IsFolderItself(native))
            return Fail(context, Quoted(savers.GetFullPath()) + L" is no folder to install into.");
        destination = savers;
    }
    if (!IsFolderItself(NativeOf(destination)) && !destination.IsFolder())
        return Fail(context, Quoted(destination.GetFullPath()) + L" is no folder to install into.");
    if (!InstallChildren(destination, context))
        return false;
    Progress();
    return true;
}

bool install_folder::Install(const Path& parent, InstallContext& context)
{
    Path target;
    if (!IsInstallName(name) || !target.Combine(name, parent))
        return Fail(context, L"The folder name " + Quoted(name.substr(0, 64)) + L" is not the name of one item.");
    const std::string native = NativeOf(target);
    struct stat st;
    const bool exists = LookAt(native, st);
    if (exists && replace == kReplaceNever) {
        if (!S_ISDIR(st.st_mode))
            return Fail(context, Quoted(target.GetFullPath()) + L" is there and is no folder to install into.");
        if (!InstallChildren(target, context))
            return false;
        Progress();
        return true;
    }
    // Built beside the old folder and swapped in when whole.
    std::string built;
    if (!MakeBeside(NativeOf(parent), built, [](const std::string& n) { return ::mkdir(n.c_str(), 0777) == 0; }))
        return Fail(context, L"The folder " + Quoted(target.GetFullPath()) + L" could not be made.", errno);
    const Path builtPath(Utf8ToWide(built));
    bool ok = true;
    if (finder_flags != 0) {
        ForkRef fork;
        FolderFinderInfo info;
        info.mask = FolderFinderInfo::kFlags;
        info.finderFlags = finder_flags;
        ok = fork.SetPath(builtPath) && SetFolderFinderInfo(fork, info);
        if (!ok)
            Fail(context, L"The Finder flags of " + Quoted(target.GetFullPath()) + L" could not be set.", errno);
    }
    ok = ok && InstallChildren(builtPath, context);
    if (ok && !PutItemInPlace(Path(Utf8ToWide(built)), target, true)) {
        ok = false;
        Fail(context, L"The folder " + Quoted(target.GetFullPath()) + L" could not be put in place.", errno);
    }
    if (!ok) {
        RemoveItem(built);
        return false;
    }
    Progress();
    return true;
}

bool install_file::Install(const Path& parent, InstallContext& context)
{
    Path target;
    if (!IsInstallName(name) || !target.Combine(name, parent))
        return Fail(context, L"The file name " + Quoted(name.substr(0, 64)) + L" is not the name of one item.");
    const std::string native = NativeOf(target);
    struct stat st;
    const bool exists = LookAt(native, st);
    if (exists && replace == kReplaceNever) {
        Progress();
        return true;
    }
    // Every payload is read and expanded before anything is made, so a
    // damaged one leaves no file cut short behind.
    std::vector<std::uint8_t> bytes;
    std::string data, resource;
    if (has_data_payload) {
        if (!ReadPayload(context, data_payload, bytes))
            return false;
        if (cmp) {
            if (!ExpandPayload(context, data_payload, bytes, data))
                return false;
        } else if (bytes.size() > context.max_fork_bytes) {
            return Fail(context, L"The payload " + Quoted(data_payload) + L" is larger than a fork may be.");
        } else {
            data.assign(bytes.begin(), bytes.end());
        }
    }
    if (has_resource_payload) {
        // Resource payloads are always compressed.
        if (!ReadPayload(context, resource_payload, bytes)
            || !ExpandPayload(context, resource_payload, bytes, resource))
            return false;
    }
    std::string built;
    int fd = -1;
    if (!MakeBeside(NativeOf(parent), built, [&fd](const std::string& n) {
            fd = ::open(n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            return fd >= 0;
        }))
        return Fail(context, L"The file " + Quoted(target.GetFullPath()) + L" could not be made.", errno);
    bool ok = WriteWhole(fd, data.data(), data.size());
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    const Path builtPath(Utf8ToWide(built));
    // The type, creator and flags are set even for a file without forks,
    // which would lose them otherwise.
    if (ok && !IsUnknownFileInfo(file_type, creator_type, finder_flags)) {
        ForkRef fork;
        FileFinderInfo info;
        info.mask = FileFinderInfo::kType | FileFinderInfo::kCreator | FileFinderInfo::kFlags;
        info.type = file_type;
        info.creator = creator_type;
        info.finderFlags = finder_flags;
        ok = fork.SetPath(builtPath) && SetFileFinderInfo(fork, info);
        error = errno;
    }
    if (ok && has_resource_payload) {
        ok = WriteResourceFork(builtPath, resource);
        error = errno;
    }
    if (ok && !PutItemInPlace(Path(Utf8ToWide(built)), target, true)) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        RemoveItem(built);
        return Fail(context, L"The file " + Quoted(target.GetFullPath()) + L" could not be written.", error);
    }
    Progress();
    return true;
}

bool ReadInstallerDescription(
    const Path& file, std::vector<std::unique_ptr<install_item>>& items, std::wstring* failure)
{
    const auto fail = [failure](const std::wstring& why) {
        if (failure)
            *failure = why;
        return false;
    };
    items.clear();
    const std::string native = NativeOf(file);
    struct stat st;
    if (!LookAt(native, st) || !S_ISREG(st.st_mode))
        return fail(L"The package has no description " + Quoted(kDescriptionFile) + L".");
    if (st.st_size > kMaxDescriptionBytes)
        return fail(L"The package description is larger than an installer reads.");
    XmlDocument document;
    XmlElement root;
    if (!document.Load(file) || !document.GetRoot(root))
        return fail(L"The package description cannot be read.");
    // The pseudo-root "xml" holds the "installer" element.
    XmlElement installer;
    WString rootName;
    if (root.GetName(rootName) && rootName.Get() && std::wstring(rootName.Get()) == L"installer") {
        installer = root;
    } else {
        XmlChildren top;
        root.GetChildren(top);
        for (std::int32_t i = 0; i < top.Count() && installer.IsEmpty(); ++i) {
            XmlElement child;
            WString name;
            if (top.At(i, child) && child.GetName(name) && name.Get() && std::wstring(name.Get()) == L"installer")
                installer = child;
        }
    }
    if (installer.IsEmpty())
        return fail(L"The package description holds no installer.");
    XmlChildren list;
    installer.GetChildren(list);
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        XmlElement child;
        WString name;
        if (list.At(i, child) && child.GetName(name) && name.Get() && std::wstring(name.Get()) == L"install_item") {
            auto item = std::make_unique<install_item>();
            item->ReadXml(child);
            items.push_back(std::move(item));
        }
    }
    return true;
}

bool InstallPackage(const Path& folder, InstallContext& context)
{
    Path description;
    std::vector<std::unique_ptr<install_item>> items;
    if (!description.Combine(kDescriptionFile, context.package_folder))
        return Fail(context, L"There is no package folder.");
    if (!ReadInstallerDescription(description, items, &context.failure))
        return false;
    for (const auto& item : items)
        if (!CheckInstallable(*item, &context.failure))
            return false;
    for (const auto& item : items)
        if (!item->Install(folder, context))
            return false;
    return true;
}
