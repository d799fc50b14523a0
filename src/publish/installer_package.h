#pragma once
// An installer package: install items with their folders and files, built
// from disk and written as the description "installer.dat" with one payload
// file per fork that holds bytes, all in one folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/path.h"
#include "publish/install_item.h"
#include "publish/installer_config.h"

class ArchiveWriter;

class InstallerPackage {
public:
    // Folders are scanned no deeper than this.
    static constexpr int kMaxFolderDepth = 32;
    // The splash picture's size.
    static constexpr int kSplashWidth = 300;
    static constexpr int kSplashHeight = 200;

    InstallerPackage();
    virtual ~InstallerPackage();
    InstallerPackage(const InstallerPackage&) = delete;
    InstallerPackage& operator=(const InstallerPackage&) = delete;

    // No items, a zeroed configuration, payload names from data1.dat again.
    void Reset();
    install_item* AddItem(std::int32_t location, std::int32_t domain);
    // A folder or a file; with a parent the new object joins its children
    // and is returned, else a new item with the defaults holds it and the
    // item is returned. Null when the path is neither.
    install_item* AddPath(const Path& path, install_item* parent);
    install_item* AddFile(const Path& path, install_item* parent);
    // The folder's entries in the order of their names, depth first. Links
    // to folders are not followed, and sidecars ("._name") are no entries
    // of their own.
    install_item* AddFolder(const Path& path, install_item* parent);

    // The payloads, then the description, into the folder. False when a
    // part of the package could not be written (or a folder was deeper than
    // the package scans).
    bool WritePackage(const Path& folder);
    bool WriteDescriptionFile(const Path& path);
    bool WriteDescription();
    // "data1.dat", "data2.dat", … for this package.
    std::wstring NextDataFileName();

    virtual bool BuildBundle(const Path& contents, void* argument);
    virtual bool FillMacOS(const Path& folder, void* argument);
    // Copies the template's localisation folders and icon into the folder.
    virtual bool FillResources(const Path& folder, void* argument);
    virtual bool PrepareContents(const Path& contents);
    virtual bool PrepareBundle(const Path& contents);
    // The picture drawn into 300 × 200 pixels as folder/"splash.png"; false
    // (and no file) when the picture cannot be read.
    virtual bool WriteSplash(const Path& folder);
    virtual bool AddSplashToArchive(ArchiveWriter& archive);

    std::vector<std::unique_ptr<install_item>> items;
    Path base_folder;
    InstallerConfig config;
    Path picture; // the splash picture's source
    Path template_folder; // the installer template FillResources copies from

private:
    install_item* AddFolderAt(const Path& path, install_item* parent, int depth);
    install_item* Attach(std::unique_ptr<install_item> made, install_item* parent);
    bool DrawSplash(struct GWorld*& world);

    std::uint32_t payload_counter_ = 0;
    bool incomplete_ = false; // a folder was too deep to scan whole
};
