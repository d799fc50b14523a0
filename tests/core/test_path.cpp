/*
 * Tests the path type in three layers: plain text operations on paths that need not exist,
 * operations on real items in a scratch folder, and the choice, failure reasons and cleanup of the
 * private temporary folder. Text cases are mostly tables of input and expected result. Scratch
 * cases make their items through the fixture and compare against its root_ plus a suffix. The
 * private folder is state of the whole process, so cases that need a fresh one call
 * RemoveAppTempFolder once their environment is set or before forking. Child processes that are
 * killed stand for runs that ended without tidying up.
 */
#include <gtest/gtest.h>

#include <optional>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/file_ops.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "scoped_mount.h"
#include "test_support.h"

TEST(PathTextTest, StylesSlashesAndRelativity)
{
    struct StyleCase {
        const wchar_t* text;
        int style;
    } styles[] = {{L"Disk:Folder:File", 1}, {L"/Disk/a:b", 0}, {L"http://x:80", 0}, {L"", 0}, {L"plain", 0}};
    for (const StyleCase& c : styles)
        EXPECT_EQ(Path(c.text).GetPathStyle(), c.style) << c.text;

    struct SlashCase {
        const wchar_t* text;
        const wchar_t* expected;
    } slashes[] = {{L"/a/b//", L"/a/b/"}, {L"/a\\", L"/a/"}, {L"/a", L"/a/"}, {L"", L""}};
    // A run of slashes shrinks to one and a final backslash turns into a slash. Empty text stays
    // empty, since adding a slash would turn no path into the root.
    for (const SlashCase& c : slashes) {
        Path p(c.text);
        p.AddTrailingSlash();
        EXPECT_EQ(p.GetText(), c.expected) << c.text;
    }

    EXPECT_TRUE(Path(L"FX/x.fx").IsRelative());
    EXPECT_FALSE(Path(L"/FX").IsRelative());
    EXPECT_FALSE(Path(L"\\FX").IsRelative());
    // Empty text is no path at all, so it does not count as relative even though it lacks a
    // leading slash.
    EXPECT_FALSE(Path(L"").IsRelative());
}

TEST(PathTextTest, NamesExtensionsAndParents)
{
    Path movie(L"/a/movie.swf");
    EXPECT_EQ(movie.GetExtension(), L"swf");
    EXPECT_EQ(movie.GetExtension(true), L".swf");
    EXPECT_EQ(Path(L"/a/README").GetExtension(), L"");
    // The search for the dot must stop at the last slash, or "d/README" would pass for an
    // extension.
    EXPECT_EQ(Path(L"/a.d/README").GetExtension(), L"");
    EXPECT_EQ(movie.GetFileName(), L"movie.swf");
    EXPECT_EQ(movie.GetFileName(true), L"movie");
    EXPECT_EQ(movie.GetParent(false), L"/a");
    EXPECT_EQ(movie.GetParent(true), L"/a/");
    // A trailing slash belongs to the item's own name, so the parent of "/a/b/" is "/a/" and not
    // "/a/b".
    EXPECT_EQ(Path(L"/a/b/").GetParent(true), L"/a/");
    EXPECT_EQ(Path(L"/a").GetParent(true), L"/");
    EXPECT_EQ(Path(L"").GetParent(true), L"");

    // The new name replaces whatever follows the last slash. After "/a/" nothing follows, so the
    // name is simply added, and an empty path becomes the bare name.
    struct NameCase {
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* expected;
    } names[] = {{L"/a/b.txt", L"c.png", L"/a/c.png"}, {L"/a/", L"c.png", L"/a/c.png"}, {L"", L"c.png", L"c.png"}};
    for (const NameCase& c : names) {
        Path p(c.path);
        EXPECT_TRUE(p.SetFileName(c.name));
        EXPECT_EQ(p.GetText(), c.expected) << c.path;
    }
    // A name must stay one component: nothing may point outside the folder.
    for (const std::wstring& bad : {std::wstring(L"../x"), std::wstring(L"a/b"), std::wstring(L".."), std::wstring(L""),
             std::wstring(L"a\\b"), std::wstring(L"a\0b", 3)}) {
        // The name with a zero inside gives its length, 3, because a plain literal would end at
        // the zero and test the valid name "a" instead. A refused name must leave the path's text
        // untouched.
        Path p(L"/a/b.txt");
        EXPECT_FALSE(p.SetFileName(bad));
        EXPECT_EQ(p.GetText(), L"/a/b.txt");
        // Combine and MakeTempPath build paths from a name too, so they hold to the same
        // one-component rule as SetFileName.
        EXPECT_FALSE(p.Combine(bad, Path(L"/a")));
        EXPECT_FALSE(p.MakeTempPath(bad, true));
    }

    Path r(L"/a/movie.swf");
    // The new extension brings its own dot, and an empty one takes away the old extension together
    // with its dot.
    r.ReplaceExtension(L".html");
    EXPECT_EQ(r.GetText(), L"/a/movie.html");
    r.ReplaceExtension(L"");
    EXPECT_EQ(r.GetText(), L"/a/movie");
    // The folder's dot is not an extension, so ".swf" is added at the end instead of replacing
    // "b/movie".
    Path dotted(L"/a.b/movie");
    dotted.ReplaceExtension(L".swf");
    EXPECT_EQ(dotted.GetText(), L"/a.b/movie.swf");

    Path combined;
    // The folder's doubled slash is reduced to one before the name is joined on.
    EXPECT_TRUE(combined.Combine(L"x.fx", Path(L"/presets//")));
    EXPECT_EQ(combined.GetText(), L"/presets/x.fx");

    // Comparison ignores case throughout the path, in folders and extension alike, so these two
    // are not different.
    EXPECT_FALSE(Path(L"/A/B.qlt") != Path(L"/a/b.QLT"));
    EXPECT_TRUE(Path(L"/a/b") != Path(L"/a/c"));
}

TEST(PathTextTest, RelativePathsLieInTheDataFolder)
{
    setenv("QUILLET_RESOURCE_DIR", "/opt/q/share", 1);
    EXPECT_EQ(Path(L"FX/a.fx").GetFullPath(), L"/opt/q/share/FX/a.fx");
    // The argument 1 is the style number from the style test: the leading slash goes, the others
    // become colons, and the final one stays to mark a folder.
    EXPECT_EQ(Path(L"/x/y/").GetFullPath(1), L"x:y:");
    // The environment belongs to the whole process, so the variable is taken out again before
    // other tests run.
    unsetenv("QUILLET_RESOURCE_DIR");
}

TEST(PathTextTest, RelativeAndAbsoluteFormsOfTheExamples)
{
    // The base is a file, so its last component is dropped first. For "/a/b/doc.qlt" and
    // "/a/c/img.png" the folder is "/a/b", the shared part is "/a", and one step up gives
    // "../c/img.png". With no step up the result starts with "./".
    struct Case {
        const wchar_t* base;
        const wchar_t* target;
        const wchar_t* relative;
    } cases[] = {
        {L"/a/b/doc.qlt", L"/a/c/img.png", L"../c/img.png"},
        {L"/a/doc.qlt", L"/a/img.png", L"./img.png"},
        {L"/a/doc", L"/a/b/c/x", L"./b/c/x"},
        {L"/a/b/c/doc", L"/a/x", L"../../x"},
        {L"/a/doc", L"/x", L"../x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Path::MakeRelative(Path(c.base), Path(c.target)), c.relative) << c.base << " " << c.target;
        // The two are inverses (none of these items exists here).
        EXPECT_EQ(Path::MakeAbsolute(Path(c.relative), Path(c.base)), c.target) << c.relative;
    }
    EXPECT_EQ(Path::MakeRelative(Path(L"/a/doc"), Path(L"")), L"");
    // Written relative, a path reads back as the same file: empty and "."
    // components and ".." steps are resolved first.
    EXPECT_EQ(Path::MakeRelative(Path(L"/a/doc"), Path(L"/a//b/./c")), L"./b/c");
    // The target resolves to "/a/b/c" before it is compared, so the detour through "x" leaves no
    // trace in the result.
    EXPECT_EQ(Path::MakeRelative(Path(L"/a/b/doc"), Path(L"/a/x/../b/c")), L"./c");
    // Steps above the root are dropped, which leaves "/a/b/", and the final slash survives into
    // the relative form.
    EXPECT_EQ(Path::MakeRelative(Path(L"/a/doc"), Path(L"/../../a/b/")), L"./b/");
    // A path ending in ".." names a folder, here the base's own, so the result is "./" with its
    // slash.
    EXPECT_EQ(Path::MakeRelative(Path(L"/a/doc"), Path(L"/a/b/..")), L"./");
    // Only one of the three steps up from "/a" can be taken; the rest stop at the root.
    EXPECT_EQ(Path::MakeAbsolute(Path(L"../../../x"), Path(L"/a/doc")), L"/x");
    // Backslashes separate components here as well, so this is three steps up and not one odd file
    // name.
    EXPECT_EQ(Path::MakeAbsolute(Path(L"..\\..\\.."), Path(L"/a/doc")), L"/");
    // A path that is already absolute ignores the base.
    EXPECT_EQ(Path::MakeAbsolute(Path(L"/abs/x"), Path(L"/a/doc")), L"/abs/x");

    // No fixed-size working buffers: long paths survive whole.
    std::wstring deep;
    // Each "/folder" has 7 characters and the numbers 0 to 119 add 250 digits, so deep is 120 * 7
    // + 250 = 1090 characters long.
    for (int i = 0; i < 120; ++i)
        deep += L"/folder" + std::to_wstring(i);
    const std::wstring target = deep + L"/img.png";
    const std::wstring base = deep + L"/sub/doc.qlt";
    EXPECT_EQ(Path::MakeRelative(Path(base), Path(target)), L"../img.png");
    EXPECT_EQ(Path::MakeAbsolute(Path(L"../img.png"), Path(base)), target);
}

TEST_F(ScratchTest, MakeAbsoluteMarksExistingFoldersAndUsesFolderBases)
{
    ASSERT_TRUE(At(L"a/").CreateFolder());
    ASSERT_TRUE(At(L"a/b").CreateFolder());
    // Unlike the text-only cases, "a/b" exists as a folder, so the result gains a trailing slash.
    // The base "a/doc.qlt" does not exist and is taken as a file, which makes "a" the starting
    // folder.
    EXPECT_EQ(Path::MakeAbsolute(Path(L"./b"), At(L"a/doc.qlt")), root_ + L"/a/b/");
    // A folder base is the folder itself, not its parent.
    EXPECT_EQ(Path::MakeAbsolute(Path(L"x.png"), At(L"a")), root_ + L"/a/x.png");
}

TEST_F(ScratchTest, MakeUniqueInsertsUnderscoresThenNumbers)
{
    Path unique;
    // The underscores are added even though "x.swf" itself is free. MakeUnique only picks a name,
    // so the test writes each picked file to force the next choice: "x__", then "x__0", then
    // "x__1".
    ASSERT_TRUE(unique.MakeUnique(At(L"x.swf")));
    EXPECT_EQ(unique.GetText(), root_ + L"/x__.swf");
    WriteFile(L"x__.swf", "");
    ASSERT_TRUE(unique.MakeUnique(At(L"x.swf")));
    EXPECT_EQ(unique.GetText(), root_ + L"/x__0.swf");
    WriteFile(L"x__0.swf", "");
    ASSERT_TRUE(unique.MakeUnique(At(L"x.swf")));
    EXPECT_EQ(unique.GetText(), root_ + L"/x__1.swf");
    // With no extension to stay in front of, the underscores go at the very end.
    ASSERT_TRUE(unique.MakeUnique(At(L"noext")));
    EXPECT_EQ(unique.GetText(), root_ + L"/noext__");
}

TEST_F(ScratchTest, BackupAppendsTildeAndRespectsReplace)
{
    WriteFile(L"x.swf", "new");
    WriteFile(L"x.swf~", "old");
    Path backup;
    // With replace off, an existing backup blocks the whole operation: neither file may be moved
    // or changed.
    EXPECT_FALSE(backup.RenameToBackup(At(L"x.swf"), false));
    EXPECT_EQ(ReadFile(L"x.swf"), "new");
    EXPECT_EQ(ReadFile(L"x.swf~"), "old");

    // The object calling RenameToBackup receives the backup's path, while the file named by the
    // argument is moved away and replaces the older backup.
    EXPECT_TRUE(backup.RenameToBackup(At(L"x.swf"), true));
    EXPECT_EQ(backup.GetText(), root_ + L"/x.swf~");
    EXPECT_FALSE(ExistsAt(L"x.swf"));
    EXPECT_EQ(ReadFile(L"x.swf~"), "new");
    // Permission to replace does not help when there is nothing to back up.
    EXPECT_FALSE(backup.RenameToBackup(At(L"missing"), true));
}

TEST_F(ScratchTest, CreateRenameAndDelete)
{
    Path file = At(L"f.txt");
    // The second argument allows replacing. The first call creates the file, the second fails
    // because it now exists, and the third may overwrite it.
    EXPECT_TRUE(file.CreateFile(nullptr, false));
    EXPECT_FALSE(file.CreateFile(nullptr, false));
    EXPECT_TRUE(file.CreateFile(nullptr, true));
    // Replacing does not extend to making folders: a missing parent fails, and so does a name
    // whose final slash marks a folder.
    EXPECT_FALSE(At(L"missing/f.txt").CreateFile(nullptr, true));
    EXPECT_FALSE(At(L"dir/").CreateFile(nullptr, true));

    WriteFile(L"g.txt", "g");
    EXPECT_TRUE(file.Rename(L"g.txt")); // the other item of that name goes
    // The object follows its file to the new name, so later calls on it act on "g.txt".
    EXPECT_EQ(file.GetText(), root_ + L"/g.txt");
    // "f.txt" was empty and the old "g.txt" held "g", so empty content shows which of the two
    // files survived.
    EXPECT_EQ(ReadFile(L"g.txt"), "");
    EXPECT_FALSE(file.Rename(L"../escape.txt"));
    EXPECT_TRUE(ExistsAt(L"g.txt"));

    Path folder = At(L"d");
    ASSERT_TRUE(folder.CreateFolder());
    WriteFile(L"d/inner.txt", "x");
    // Without the flag a folder that still holds something is refused; with it the contents go
    // too.
    EXPECT_FALSE(folder.Delete(false));
    EXPECT_TRUE(folder.Delete(true));
    EXPECT_FALSE(ExistsAt(L"d"));
    // Deleting a file that is not there counts as success, since the wanted state already holds.
    EXPECT_TRUE(At(L"nothing").DeleteFile(false));
}

TEST_F(ScratchTest, ListingGivesEveryItemOnceAndHidesSidecars)
{
    WriteFile(L"a.fx", "");
    WriteFile(L".hidden", "");
    ASSERT_TRUE(At(L"sub").CreateFolder());
    FileTypeInfo info;
    info.type = FourCC("TEXT");
    ASSERT_TRUE(CreateFileAt(At(L"typed.txt"), &info, false));
    // The type is kept in a sidecar beside the file. Its presence is checked first, or the listing
    // below could pass without having hidden anything.
    ASSERT_TRUE(ExistsAt(L"._typed.txt"));

    // A set makes the comparison independent of the order in which the file system lists its
    // items.
    std::set<std::wstring> seen;
    Path item;
    bool isFolder = false;
    // FindNextItem is static and takes no folder: it continues the listing that FindFirstItem
    // began, so a second FindFirstItem must not come in between.
    for (bool more = At(L"").FindFirstItem(item, &isFolder); more; more = Path::FindNextItem(item, &isFolder)) {
        seen.insert(item.GetFileName() + (isFolder ? L"/" : L""));
    }
    EXPECT_EQ(seen, (std::set<std::wstring>{L"a.fx", L".hidden", L"sub/", L"typed.txt"}));
    // Closing succeeds even after the listing has run to its end.
    EXPECT_TRUE(CloseFolderIterator());
    // A missing folder and an empty one both answer false, so a caller cannot tell them apart by
    // this result.
    EXPECT_FALSE(At(L"missing").FindFirstItem(item));
    EXPECT_FALSE(At(L"sub").FindFirstItem(item)); // empty
}

TEST(PathListTest, SortsByFileNameIgnoringCase)
{
    PathList list;
    list.Add(Path(L"/z/b.fx"));
    list.Add(Path(L"/a/C.fx"));
    list.Add(Path(L"/m/A.fx"));
    // Only file names count: by whole path "/a/C.fx" would come first, and with case respected
    // "C.fx" would come before "b.fx".
    list.Sort();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->GetText(), L"/m/A.fx");
    EXPECT_EQ(list[1]->GetText(), L"/z/b.fx");
    EXPECT_EQ(list[2]->GetText(), L"/a/C.fx");
    list.Clear();
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(ScratchTest, PrivateTemporaryFolderIsMadeFreshAndClosed)
{
    const std::string cache = WideToUtf8Lossy(root_);
    const std::string tmp = cache + "/tmp";
    std::filesystem::create_directories(tmp);
    // With the runtime folder unset, the choice falls to the cache folder, which lies inside the
    // scratch folder.
    const EnvironmentFor env(
        {{"XDG_CACHE_HOME", cache.c_str()}, {"TMPDIR", tmp.c_str()}, {"XDG_RUNTIME_DIR", nullptr}});
    // A private folder made earlier in this process would otherwise be used again and lie outside
    // this environment.
    Path::RemoveAppTempFolder();
    // Someone else's item of the plain name must not be used.
    ASSERT_TRUE(At(L"quillet").CreateFolder());
    ASSERT_TRUE(At(L"quillet/_quillet").CreateFolder());

    ASSERT_TRUE(Path::CreateAppTempFolder(L"_quillet"));
    Path temp;
    ASSERT_TRUE(temp.MakeTempPath(L"preview.swf", true));
    Path folder(temp.GetParent(false));
    EXPECT_NE(folder.GetText(), root_ + L"/quillet/_quillet");
    EXPECT_EQ(folder.GetParent(false), root_ + L"/quillet");
    // Searching backwards from position 0 can match only at 0, so this asks whether the name
    // starts with the prefix.
    EXPECT_EQ(folder.GetFileName().rfind(L"_quillet-", 0), 0u);
    struct stat st;
    ASSERT_EQ(stat(WideToUtf8Lossy(folder.GetText()).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // MakeTempPath made the folder but not the file: creating it with replace off would fail if it
    // were already there.
    EXPECT_TRUE(temp.CreateFile(nullptr, false));
    Path::RemoveAppTempFolder();
    EXPECT_FALSE(folder.Exists());
}

// Private folders go only where nobody else and no unpacked archive puts
// things: the runtime folder when it is the user's alone, else a folder of
// ours in the user's cache folder, made for the user alone; never the
// shared temporary folder.
TEST_F(ScratchTest, PrivateFoldersLiveOnlyInTheUsersOwnPlace)
{
    // Letters beyond ASCII in every path also test the conversion between UTF-8 and wide text.
    const std::string base = WideToUtf8Lossy(root_) + "/Grüße";
    const std::string runtime = base + "/run", open = base + "/offen", tmp = base + "/tmp", cache = base + "/cache";
    const std::string linked = base + "/link", none = base + "/none", others = base + "/fremd";
    for (const std::string& folder : {runtime, open, tmp, others})
        std::filesystem::create_directories(folder);
    ::chmod(runtime.c_str(), 0700);
    ::chmod(open.c_str(), 0755);
    ::chmod(others.c_str(), 0700);
    // Giving a folder to another user takes root's rights, and the case ends here without them.
    // Its mode is already 0700, so the owner is the only thing wrong with it.
    ASSERT_EQ(::chown(others.c_str(), 4242, 4242), 0);
    // The link leads to the one acceptable folder, so being a link is the only ground for passing
    // it over.
    std::filesystem::create_directory_symlink(runtime, linked);
    const std::string ours = cache + "/quillet/";
    struct Case {
        const char* what;
        const char* runtime;
        std::string expected;
    };
    for (const Case& c : {Case{"a runtime folder of the user's alone", runtime.c_str(), runtime + "/"},
             Case{"no runtime folder", nullptr, ours}, Case{"a runtime folder others may enter", open.c_str(), ours},
             Case{"a runtime folder through a link", linked.c_str(), ours},
             Case{"a runtime folder of another user's", others.c_str(), ours},
             Case{"a runtime folder that is not there", none.c_str(), ours}}) {
        SCOPED_TRACE(c.what);
        // TMPDIR names a usable folder each time, so a fall back to it would show up as a wrong
        // path below.
        const EnvironmentFor env(
            {{"XDG_RUNTIME_DIR", c.runtime}, {"TMPDIR", tmp.c_str()}, {"XDG_CACHE_HOME", cache.c_str()}});
        EXPECT_EQ(Path::GetTempFolder().GetText(), Utf8ToWide(c.expected));
    }
    struct stat st;
    ASSERT_EQ(::lstat(ours.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask 07777 takes in the set-user, set-group and sticky bits, so none of those may be set
    // either.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    {
        SCOPED_TRACE("a cache folder of ours that others may enter is made the user's alone");
        ::chmod(ours.c_str(), 0755);
        const EnvironmentFor env({{"XDG_RUNTIME_DIR", nullptr}, {"XDG_CACHE_HOME", cache.c_str()}});
        // An open runtime folder is passed over, but the program's own cache folder is narrowed to
        // 0700 and used.
        EXPECT_EQ(Path::GetTempFolder().GetText(), Utf8ToWide(ours));
        ASSERT_EQ(::lstat(ours.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
    {
        SCOPED_TRACE("a cache folder of ours that is a link is not used");
        // The real folder has to go first, because a link cannot be made over an existing item.
        std::filesystem::remove_all(ours);
        std::filesystem::create_directory_symlink(runtime, cache + "/quillet");
        const EnvironmentFor env({{"XDG_RUNTIME_DIR", nullptr}, {"XDG_CACHE_HOME", cache.c_str()}});
        EXPECT_TRUE(Path::GetTempFolder().IsEmpty());
        Path temp;
        // With both places ruled out there is no third choice, so no temporary path can be given.
        EXPECT_FALSE(temp.MakeTempPath(L"x", true));
    }
}

// Without a private folder, the reason names each place looked at: the
// runtime folder and why it was passed over, then the cache folder and
// what stood in its way.
TEST_F(ScratchTest, WithoutAPrivateFolderTheReasonNamesEachPlaceLookedAt)
{
    // A private folder still held by this process would satisfy MakeTempPath without a look at
    // either place.
    Path::RemoveAppTempFolder();
    const std::string base = WideToUtf8Lossy(root_) + "/Grüße";
    const std::string open = base + "/offen", others = base + "/fremd", file = base + "/datei";
    const std::string linked = base + "/link", cache = base + "/cache", readOnly = base + "/nur-lesen";
    for (const std::string& folder : {open, others, cache, readOnly})
        std::filesystem::create_directories(folder);
    ::chmod(open.c_str(), 0755);
    ::chmod(others.c_str(), 0700);
    // Adding to the own user number makes sure the owner differs. Where the change is not
    // permitted, that one row is left out and the others still run.
    const bool othersMade = ::chown(others.c_str(), ::getuid() + 4242, ::getgid()) == 0;
    std::ofstream(file) << "no folder";
    std::filesystem::create_directory_symlink(open, linked);
    // The link blocks the cache folder in every row, so its line of the reason stays the same and
    // only the runtime line varies.
    std::filesystem::create_directory_symlink(open, cache + "/quillet");
    const std::wstring head = L"No private folder for temporary files could be made.\n";
    const std::wstring cacheLine = L"\n\u201C" + Utf8ToWide(cache) + L"/quillet\u201D is a link.";
    const auto runtime = [](const std::string& folder) {
        return L"The runtime folder \u201C" + Utf8ToWide(folder) + L"\u201D ($XDG_RUNTIME_DIR) ";
    };
    struct Case {
        const char* value;
        std::wstring line;
    };
    // An empty variable is reported just like an unset one. The rows keep pointers into the
    // strings above, which outlive the table.
    std::vector<Case> cases = {{nullptr, L"$XDG_RUNTIME_DIR is not set."}, {"", L"$XDG_RUNTIME_DIR is not set."},
        {"lauf/zeit", runtime("lauf/zeit") + L"is not a full path."},
        {"/nowhere/Grüße", runtime("/nowhere/Grüße") + L"cannot be used. The file or folder does not exist."},
        {linked.c_str(), runtime(linked) + L"is a link."}, {file.c_str(), runtime(file) + L"is not a folder."},
        {open.c_str(), runtime(open) + L"may be entered by other users."}};
    if (othersMade)
        cases.push_back({others.c_str(), runtime(others) + L"belongs to another user."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        const EnvironmentFor env({{"XDG_RUNTIME_DIR", c.value}, {"XDG_CACHE_HOME", cache.c_str()}});
        std::wstring why;
        EXPECT_TRUE(Path::GetTempFolder(&why).IsEmpty());
        EXPECT_EQ(why, head + c.line + cacheLine);
        std::wstring made;
        Path temp;
        EXPECT_FALSE(temp.MakeTempPath(L"movie.swf", true, &made));
        // MakeTempPath passes on the same text that GetTempFolder gives, so a caller can show
        // either.
        EXPECT_EQ(made, why);
    }
    {
        SCOPED_TRACE("a cache folder below a file, and no cache folder at all");
        // A path that runs through a file fails when the folder is made, and the system's reason
        // ends up in the text.
        const std::string below = file + "/cache";
        const EnvironmentFor env({{"XDG_RUNTIME_DIR", nullptr}, {"XDG_CACHE_HOME", below.c_str()}});
        std::wstring why;
        EXPECT_FALSE(Path::CreateAppTempFolder(L"_quillet", &why));
        EXPECT_EQ(why,
            head + L"$XDG_RUNTIME_DIR is not set.\n\u201C" + Utf8ToWide(below)
                + L"/quillet\u201D could not be made. A part of the path is not a folder.");
        // The outer environment is still in force here, so the runtime folder stays unset while
        // both sources of a cache folder are taken away.
        const EnvironmentFor homeless({{"XDG_CACHE_HOME", nullptr}, {"HOME", nullptr}});
        EXPECT_TRUE(Path::GetTempFolder(&why).IsEmpty());
        EXPECT_EQ(why,
            head
                + L"$XDG_RUNTIME_DIR is not set.\nNo cache folder is known: neither $XDG_CACHE_HOME nor $HOME "
                  L"names one.");
    }
    {
        SCOPED_TRACE("a runtime folder of the user's alone that can only be read");
        ::chmod(readOnly.c_str(), 0700);
        // The folder passes the checks on owner and mode, and the failure comes only when
        // something is to be made in it. That gives a different wording from the rows above.
        const ScopedMount mount(readOnly, std::string(), true);
        // Mounting needs rights the test run may lack, and then this part is left out.
        if (mount.Mounted()) {
            const EnvironmentFor env({{"XDG_RUNTIME_DIR", readOnly.c_str()}, {"XDG_CACHE_HOME", cache.c_str()}});
            std::wstring why;
            EXPECT_FALSE(Path::CreateAppTempFolder(L"_quillet", &why));
            EXPECT_EQ(why,
                head + L"\u201C" + Utf8ToWide(readOnly)
                    + L"\u201D could not hold one. The disk can only be read, not written." + cacheLine);
        }
    }
}

namespace {

// A process that makes its private temporary folder, puts a file in it and
// waits; reads back the folder's name.
pid_t StartTempUser(std::string& folder)
{
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        Path temp;
        if (temp.MakeTempPath(L"movie.dat", true) && temp.CreateFile(nullptr, false)) {
            const std::string name = WideToUtf8Lossy(temp.GetParent(false)) + "\n";
            // The name is sent only once the file exists, and the newline marks its end. The child
            // then waits, so its folder stays in use until it is killed.
            if (write(pipefd[1], name.data(), name.size()) == static_cast<ssize_t>(name.size()))
                pause();
        }
        // _exit ends the child without running the exit handlers and destructors it copied from
        // the test process. The parent then reads no name, which the callers check for.
        _exit(1);
    }
    // While the parent held its own copy of the write end, read could not report the end of input
    // if the child failed, and the loop would hang.
    close(pipefd[1]);
    folder.clear();
    char c = 0;
    // The waiting child keeps the pipe open, so the loop must end at the newline and not wait for
    // the end of input.
    while (read(pipefd[0], &c, 1) == 1 && c != '\n')
        folder += c;
    close(pipefd[0]);
    return pid;
}

// SIGKILL cannot be caught, so the process gets no chance to remove its folder. Waiting for it
// ensures that it has ended and is no longer listed as a process when the test goes on.
void Stop(pid_t pid)
{
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

} // namespace

TEST_F(ScratchTest, PrivateFoldersOfEndedProcessesGoAtTheNextStart)
{
    const std::string cache = WideToUtf8Lossy(root_);
    const EnvironmentFor env({{"XDG_CACHE_HOME", cache.c_str()}, {"XDG_RUNTIME_DIR", nullptr}});
    // The children start without a folder of their own.
    Path::RemoveAppTempFolder();

    std::string running, killed, next;
    const pid_t a = StartTempUser(running);
    ASSERT_GT(a, 0);
    const pid_t b = StartTempUser(killed);
    ASSERT_GT(b, 0);
    Stop(b); // a build killed half-way
    ASSERT_FALSE(running.empty());
    ASSERT_FALSE(killed.empty());
    // The kill must really have left something behind, or its absence later would prove nothing.
    EXPECT_TRUE(std::filesystem::exists(killed + "/movie.dat"));
    // Only folders of the private folder's own name shape are judged.
    ASSERT_TRUE(At(L"quillet/_quillet-abcdefg").CreateFolder());
    ASSERT_TRUE(At(L"quillet/other").CreateFolder());

    // The next process to start clears what the killed one left, and leaves
    // the folder of the one still running.
    const pid_t c = StartTempUser(next);
    ASSERT_GT(c, 0);
    Stop(c);
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(running + "/movie.dat"));
    // This process was killed as well, but none has started since, so its folder is still there.
    EXPECT_TRUE(std::filesystem::exists(next + "/movie.dat"));
    EXPECT_TRUE(ExistsAt(L"quillet/_quillet-abcdefg"));
    EXPECT_TRUE(ExistsAt(L"quillet/other"));
    // The first child has to live until here, since the checks above depend on its folder being in
    // use.
    Stop(a);
}

// A runtime folder that is the user's alone but can hold no private folder
// (mounted read-only) gives way to the cache folder's place, with no word;
// a private folder a killed run left there goes at the next start, also
// once the runtime folder can hold one again.
TEST_F(ScratchTest, ARuntimeFolderThatCannotHoldOneGivesWayToTheCacheFolder)
{
    const std::string base = WideToUtf8Lossy(root_) + "/Grüße";
    const std::string runtime = base + "/run", cache = base + "/cache", ours = cache + "/quillet";
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    ScopedMount readOnly(runtime, std::string(), true);
    if (!readOnly.Mounted())
        GTEST_SKIP() << "no file system that can only be read can be mounted here";
    const EnvironmentFor env({{"XDG_RUNTIME_DIR", runtime.c_str()}, {"XDG_CACHE_HOME", cache.c_str()}});
    Path::RemoveAppTempFolder();
    std::wstring why;
    Path temp;
    ASSERT_TRUE(temp.MakeTempPath(L"preview.swf", true, &why)) << WideToUtf8Lossy(why);
    // The first parent is the private folder, and the second is the place it was made in.
    EXPECT_EQ(Path(temp.GetParent(false)).GetParent(false), Utf8ToWide(ours));
    // A forked child would inherit this process's folder and use it instead of making one of its
    // own.
    Path::RemoveAppTempFolder();
    std::string killed;
    const pid_t pid = StartTempUser(killed);
    ASSERT_GT(pid, 0);
    Stop(pid);
    EXPECT_EQ(std::filesystem::path(killed).parent_path().string(), ours);

    // Lifting the mount makes the runtime folder writable again, so the next private folder should
    // go there.
    readOnly.Undo();
    ASSERT_TRUE(Path::CreateAppTempFolder(L"_quillet"));
    ASSERT_TRUE(temp.MakeTempPath(L"preview.swf", true));
    EXPECT_EQ(Path(temp.GetParent(false)).GetParent(false), Utf8ToWide(runtime));
    // The new folder was made in the runtime folder, yet the leftover lay in the cache folder:
    // cleaning covers both places, not just the chosen one.
    EXPECT_FALSE(std::filesystem::exists(killed)) << "the killed run's folder goes at the next start";
    Path::RemoveAppTempFolder();
}

TEST_F(ScratchTest, UrlsAndLinksResolveToPaths)
{
    ASSERT_TRUE(At(L"my folder").CreateFolder());
    WriteFile(L"my folder/caf\u00e9.qlt", "");
    const std::string rootUtf8 = WideToUtf8Lossy(root_);
    Path p;
    // "%C3%A9" is the two UTF-8 bytes of one letter, so the escapes must be joined as bytes before
    // they are turned into wide text.
    ASSERT_TRUE(p.AssignFromURL(L"file://" + Utf8ToWide(rootUtf8) + L"/my%20folder/caf%C3%A9.qlt"));
    EXPECT_EQ(p.GetText(), root_ + L"/my folder/caf\u00e9.qlt");
    ASSERT_TRUE(p.AssignFromURL(L"file://localhost" + root_ + L"/my%20folder"));
    EXPECT_EQ(p.GetText(), root_ + L"/my folder/"); // a folder gets its slash
    // Refused are another scheme, another host, an escape cut short, an escaped zero byte and text
    // without a scheme. In each case the old path must remain.
    for (const wchar_t* bad : {L"http://host/x", L"file://other/x", L"file:///a%2", L"file:///a%00b", L"relative"}) {
        Path unchanged(L"/keep");
        EXPECT_FALSE(unchanged.AssignFromURL(bad)) << bad;
        EXPECT_EQ(unchanged.GetText(), L"/keep");
    }

    // The link's target is relative, so it has to be resolved from the folder that holds the link
    // and not from the working folder.
    ASSERT_EQ(symlink("my folder", NativeAt(L"link").c_str()), 0);
    ASSERT_TRUE(p.AssignFromFSRef(At(L"link")));
    // Here the folder comes back without a trailing slash, unlike the one read from a URL above.
    EXPECT_EQ(p.GetText(), root_ + L"/my folder");
    EXPECT_FALSE(p.AssignFromFSRef(At(L"missing")));
}
