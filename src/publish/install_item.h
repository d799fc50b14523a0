#pragma once
// The model of an installer package: an item names where to install (a
// location in a domain) and holds a tree of folders and files to create
// there. Files carry the names of the payload files their forks are stored
// in. The model is written as and read from the package's description.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/path.h"

class ArchiveWriter;
class InstallerPackage;
struct InstallContext;
class XmlElement;
class XmlWriter;

enum InstallKind : std::int32_t { kInstallItemKind = 0, kInstallFileKind = 1, kInstallFolderKind = 2 };

enum InstallDomain : std::int32_t {
    kDomainSystem = 0,
    kDomainAllUsers = 1,
    kDomainCurrentUser = 2,
    kDomainNetwork = 3,
    kDomainClassic = 4,
};

enum InstallLocation : std::int32_t {
    kLocationCustom = 0,
    kLocationApplication = 1,
    kLocationDesktop = 2,
    kLocationScreenSaver = 3,
    kLocationStartup = 4,
    kLocationShutdown = 5,
};

enum InstallReplace : std::int32_t { kReplaceNever = 0, kReplaceAlways = 1, kReplaceIfNewer = 2 };

class install_item {
public:
    // A description nests no deeper than this; deeper elements are skipped.
    static constexpr int kMaxDepth = 32;

    install_item() = default;
    virtual ~install_item() = default;
    install_item(const install_item&) = delete;
    install_item& operator=(const install_item&) = delete;

    virtual void DeleteChildren() { children.clear(); }
    // Creates what the object describes in the folder (publish/install.h);
    // a top-level item puts its children where its location and domain say
    // and uses the folder for the locations that have none of their own.
    virtual bool Install(const Path& folder, InstallContext& context);
    // Each child's install in order; false at the first that fails.
    bool InstallChildren(const Path& folder, InstallContext& context);
    // Writes the payload files of every file below into the folder; false
    // when one of them could not be written whole.
    virtual bool WritePayloads(const Path& folder);
    // Appends every file below to the archive.
    virtual bool AddToArchive(ArchiveWriter& archive);
    virtual void ReadXml(const XmlElement& element, int depth = 0);
    virtual bool WriteXml(XmlWriter& writer) const;
    // Reads the "install_file" and "install_folder" children, in order.
    void ReadChildren(const XmlElement& element, int depth);

    std::int32_t kind = kInstallItemKind;
    std::int32_t domain = kDomainCurrentUser;
    std::int32_t location = kLocationApplication;
    std::int32_t replace = kReplaceAlways;
    std::vector<std::unique_ptr<install_item>> children;
    // What the description held that reading did not take (a name that is
    // no single component, folders nested too deep); empty when it took
    // everything. Such an object is never installed.
    std::wstring refused;

protected:
    bool WriteChildren(XmlWriter& writer) const;
};

class install_folder : public install_item {
public:
    install_folder() { kind = kInstallFolderKind; }
    void InitFromPath(const Path& path);
    bool Install(const Path& parent, InstallContext& context) override;
    void ReadXml(const XmlElement& element, int depth = 0) override;
    bool WriteXml(XmlWriter& writer) const override;

    std::wstring name;
    std::uint16_t finder_flags = 0;
};

class install_file : public install_item {
public:
    install_file() { kind = kInstallFileKind; }
    // Names a payload for each fork that holds bytes, data fork first.
    void InitFromPath(const Path& path, InstallerPackage& package);
    bool Install(const Path& parent, InstallContext& context) override;
    bool WritePayloads(const Path& folder) override;
    bool AddToArchive(ArchiveWriter& archive) override;
    void ReadXml(const XmlElement& element, int depth = 0) override;
    bool WriteXml(XmlWriter& writer) const override;

    Path source;
    std::wstring name;
    std::uint32_t file_type = 0;
    std::uint32_t creator_type = 0;
    std::uint16_t finder_flags = 0;
    std::wstring data_payload;
    bool has_data_payload = false;
    std::wstring resource_payload;
    bool has_resource_payload = false;
    bool cmp = true; // the data payload is zlib-compressed
};

// Names in a description name items in one folder: one path component,
// never a way out of it, short enough in bytes that the item's "._" sidecar
// can stand beside it (a file system takes 255 bytes of a name).
inline constexpr std::size_t kMaxFileNameBytes = 255;
bool IsInstallName(const std::wstring& name);

// The words the description uses for the enumerations; null outside them.
const wchar_t* InstallDomainWord(std::int32_t domain);
const wchar_t* InstallLocationWord(std::int32_t location);
const wchar_t* InstallReplaceWord(std::int32_t replace);
