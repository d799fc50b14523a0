/*
 * Runs the file operations against real items in the scratch folder of the ScratchTest fixture and
 * reads the results back through the same API, through POSIX calls or byte by byte. Finder data
 * such as type, creator and flags lives in a sidecar named "._" plus the item's name, so several
 * tests check that it is made, moved, copied or removed along with its item. Where an operation is
 * refused or fails, the tests often look at what is left on the disk as well as at the result.
 * Saves are also cut short by killing a forked child, to see what an unfinished one leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/file_ops.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "core/xml_writer.h"
#include "scoped_mount.h"
#include "test_support.h"

namespace {

// Reads through a new ForkRef on each call, so the result comes from the disk and not from an
// object the test used for writing. The check is EXPECT_TRUE because the ASSERT macros return
// without a value and cannot be used in a function that returns one.
FileFinderInfo InfoOf(const Path& p)
{
    ForkRef fork;
    fork.SetPath(p);
    FileFinderInfo info;
    EXPECT_TRUE(GetFileFinderInfo(fork, info));
    return info;
}

// lstat describes a symbolic link itself and not its target, which is what lets the copy test
// recognise a copied link. A failed call gives 0, which matches none of the S_IS... file kinds.
mode_t ModeOf(const std::string& native)
{
    struct stat st;
    return lstat(native.c_str(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

TEST_F(ScratchTest, CreationRecordsTypeOnlyWhenGiven)
{
    ASSERT_TRUE(CreateFileAt(At(L"plain.bin"), nullptr, false));
    EXPECT_FALSE(ExistsAt(L"._plain.bin"));
    EXPECT_EQ(InfoOf(At(L"plain.bin")).type, FourCC("????"));
    EXPECT_EQ(InfoOf(At(L"plain.bin")).creator, FourCC("????"));

    FileTypeInfo info;
    info.type = FourCC("SWFL");
    info.creator = FourCC("SWF2");
    info.invisible = true;
    ASSERT_TRUE(CreateFileAt(At(L"movie.swf"), &info, false));
    const FileFinderInfo read = InfoOf(At(L"movie.swf"));
    EXPECT_EQ(read.type, FourCC("SWFL"));
    EXPECT_EQ(read.creator, FourCC("SWF2"));
    EXPECT_EQ(read.finderFlags, kFinderFlagInvisible);
    // The sidecar is an AppleDouble file: magic, version, then the entries.
    const std::string sidecar = ReadFile(L"._movie.swf");
    // An AppleDouble header takes 26 bytes and each entry descriptor 12. With one entry its data
    // starts at 26 + 12 = 38, and the Finder information there is 32 bytes long.
    ASSERT_GE(sidecar.size(), 26u + 12u + 32u);
    // The explicit length is needed because the bytes contain zeros: a string built from the bare
    // literal would end at the first one and here be empty.
    EXPECT_EQ(sidecar.substr(0, 8), std::string("\x00\x05\x16\x07\x00\x02\x00\x00", 8));
    // The descriptor begins with the entry's id; 9 is the Finder information.
    EXPECT_EQ(sidecar.substr(26, 4), std::string("\x00\x00\x00\x09", 4));
    EXPECT_EQ(sidecar.substr(38, 8), "SWFLSWF2");

    // Replacing the file starts it afresh, sidecar included.
    ASSERT_TRUE(CreateFileAt(At(L"movie.swf"), nullptr, true));
    EXPECT_FALSE(ExistsAt(L"._movie.swf"));
    // The last argument is the permission to replace. Without it a name that is taken makes the
    // call fail.
    EXPECT_FALSE(CreateFileAt(At(L"movie.swf"), nullptr, false));

    // Starting from a fresh record drops the type, creator and invisible flag set above, so that
    // only the lock is asked for.
    info = FileTypeInfo();
    info.locked = true;
    ASSERT_TRUE(CreateFileAt(At(L"locked.txt"), &info, false));
    EXPECT_TRUE(IsLocked(At(L"locked.txt")));
    EXPECT_TRUE(SetLocked(At(L"locked.txt"), false));
    EXPECT_FALSE(IsLocked(At(L"locked.txt")));
}

TEST_F(ScratchTest, FinderInfoMaskSelectsFields)
{
    ASSERT_TRUE(CreateFileAt(At(L"f"), nullptr, false));
    ForkRef fork;
    fork.SetPath(At(L"f"));
    FileFinderInfo all;
    // The mask names the fields to store. Only the flags and the location are written here, type
    // and creator being left alone.
    all.mask = FileFinderInfo::kFlags | FileFinderInfo::kLocation;
    all.finderFlags = 0x0400;
    all.location[0] = 10;
    all.location[1] = -20;
    ASSERT_TRUE(SetFileFinderInfo(fork, all));

    FileFinderInfo typeOnly;
    // With this mask the type and creator get through and nothing else, as the reads below show.
    typeOnly.mask = 3;
    typeOnly.type = FourCC("TEXT");
    typeOnly.creator = FourCC("ttex");
    typeOnly.finderFlags = 0xFFFF; // not selected: must stay as it was
    ASSERT_TRUE(SetFileFinderInfo(fork, typeOnly));
    const FileFinderInfo read = InfoOf(At(L"f"));
    EXPECT_EQ(read.type, FourCC("TEXT"));
    EXPECT_EQ(read.creator, FourCC("ttex"));
    EXPECT_EQ(read.finderFlags, 0x0400);
    // The location came from the first call and survives the second. The negative value also shows
    // that the coordinate is read back with its sign.
    EXPECT_EQ(read.location[1], -20);

    // Both setters add their own bit to the stored flags, so the 0x0400 from the first call has to
    // be there after each of them.
    EXPECT_TRUE(SetHasBundle(fork));
    EXPECT_EQ(InfoOf(At(L"f")).finderFlags, 0x0400 | kFinderFlagHasBundle);
    EXPECT_TRUE(SetInvisible(At(L"f"), true));
    EXPECT_EQ(InfoOf(At(L"f")).finderFlags, 0x0400 | kFinderFlagHasBundle | kFinderFlagInvisible);

    ForkRef missing;
    missing.SetPath(At(L"missing"));
    EXPECT_FALSE(SetFileFinderInfo(missing, typeOnly));
}

namespace {

// Runs save in a child process, which writes a byte to ready once it is
// half-way through and then waits there; the child is killed with SIGKILL.
void KillSaveHalfWay(const std::function<void(int ready)>& save)
{
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // After the fork both processes hold both ends of the pipe. The child keeps only the end
        // it writes to.
        close(pipefd[0]);
        save(pipefd[1]);
        // Ends the child at once. Returning instead would let it carry on with the rest of the
        // test as a second process in the same scratch folder.
        _exit(1); // the save did not reach its middle
    }
    // The parent must give up its copy of the write end before it reads. Otherwise a child that
    // exits without signalling would never produce an end of file, and the read below would wait
    // for ever.
    close(pipefd[1]);
    char c = 0;
    // Blocks until the child has written its byte, giving 1, or has exited without one, giving 0.
    const bool halfWay = read(pipefd[0], &c, 1) == 1;
    close(pipefd[0]);
    // SIGKILL cannot be caught, so no destructor or other cleanup runs in the child. If it has
    // already exited, its pid stays reserved until waitpid, and the signal reaches no other
    // process.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Checked only after waitpid, because a failed assertion returns at once and would leave the
    // child unreaped.
    ASSERT_TRUE(halfWay);
    EXPECT_TRUE(WIFSIGNALED(status));
}

// Called from inside the save while its writer is still in scope. Since pause does not return
// before the kill, the writer's destructor gets no chance to tidy up. If the byte cannot be
// written, the child falls through to _exit(1).
void Signal(int ready)
{
    if (write(ready, "!", 1) == 1)
        pause();
}

// Lists hidden names too, so a temporary file starting with a dot would show up. The iterator's
// order is unspecified, hence the sort before any comparison.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_F(ScratchTest, AKilledSaveLeavesNothingBesideItsTarget)
{
    WriteFile(L"old.qlt", "old");
    // One mebibyte, so that a good amount of data is under way when the child dies. A short write
    // is enough, since the test only needs an uncommitted file with something in it.
    const std::string big(1 << 20, 'x');
    // Over an old file, and at a new name.
    for (const wchar_t* name : {L"old.qlt", L"new.qlt"}) {
        // Capturing by reference works across the fork because the child has its own copy of the
        // parent's memory, the lambda's variables included.
        KillSaveHalfWay([&](int ready) {
            AtomicFile file;
            if (file.Open(At(name), nullptr, true) && ::write(file.FileDescriptor(), big.data(), big.size()) > 0)
                Signal(ready);
        });
    }
    // A project written through the XML writer.
    KillSaveHalfWay([&](int ready) {
        XmlWriter writer;
        if (writer.Open(At(L"old.qlt"), XmlWriterOptions(), true)) {
            writer << L"<quillet>";
            Signal(ready);
        }
    });
    // The scratch folder itself is listed. A single name means that new.qlt never appeared and
    // that none of the three killed saves left a file of its own.
    EXPECT_EQ(Names(NativeAt(L"")), std::vector<std::string>{"old.qlt"});
    EXPECT_EQ(ReadFile(L"old.qlt"), "old");
}

TEST_F(ScratchTest, FolderFinderInfoKeepsItsFieldsInTheSidecar)
{
    ASSERT_TRUE(At(L"folder").CreateFolder());
    ForkRef fork;
    fork.SetPath(At(L"folder"));
    FolderFinderInfo set;
    // The flags are left out of the mask although finderFlags is filled in below, which shows that
    // the mask decides and not the value.
    set.mask = FolderFinderInfo::kWindowBounds | FolderFinderInfo::kLocation;
    const std::int16_t bounds[4] = {10, 20, 300, 400};
    std::copy(bounds, bounds + 4, set.windowBounds);
    set.location[0] = -5;
    set.location[1] = 7;
    set.finderFlags = 0xFFFF; // not selected: must stay 0
    ASSERT_TRUE(SetFolderFinderInfo(fork, set));

    FolderFinderInfo read;
    ASSERT_TRUE(GetFolderFinderInfo(fork, read));
    EXPECT_EQ(std::vector<std::int16_t>(read.windowBounds, read.windowBounds + 4),
        std::vector<std::int16_t>(bounds, bounds + 4));
    EXPECT_EQ(read.finderFlags, 0);
    EXPECT_EQ(read.location[0], -5);
    EXPECT_EQ(read.location[1], 7);
    // The finder information entry, big-endian: the window's top, left,
    // bottom and right, the flags, then the location.
    const std::string sidecar = ReadFile(L"._folder");
    // The entry starts at 38; the part checked is 8 bytes of window bounds, 2 of flags and 4 of
    // location, 14 in all.
    ASSERT_GE(sidecar.size(), 38u + 14u);
    // Each value is a 16-bit word: 10 is 000A, 20 is 0014, 300 is 012C, 400 is 0190, the flags are
    // 0, -5 is FFFB in two's complement and 7 is 0007.
    EXPECT_EQ(sidecar.substr(38, 14), std::string("\x00\x0A\x00\x14\x01\x2C\x01\x90\x00\x00\xFF\xFB\x00\x07", 14));

    // A second write that selects only the flags must merge into the stored entry: the 400 from
    // the first write is still the last bound afterwards.
    FolderFinderInfo flags;
    flags.mask = FolderFinderInfo::kFlags;
    flags.finderFlags = kFinderFlagInvisible;
    ASSERT_TRUE(SetFolderFinderInfo(fork, flags));
    ASSERT_TRUE(GetFolderFinderInfo(fork, read));
    EXPECT_EQ(read.finderFlags, kFinderFlagInvisible);
    EXPECT_EQ(read.windowBounds[3], 400);

    ForkRef missing;
    missing.SetPath(At(L"missing"));
    EXPECT_FALSE(SetFolderFinderInfo(missing, flags));
}

TEST_F(ScratchTest, ForksOpenOnlyExistingFilesWithAPermission)
{
    ForkRef fork;
    fork.SetPath(At(L"nothing"));
    EXPECT_FALSE(fork.OpenDataFork(0));
    EXPECT_EQ(fork.lastError, kFileParamError); // refused before any look at the disk
    // With a valid permission the open gets as far as the disk and reports the missing file.
    // Opening for writing does not create one.
    EXPECT_FALSE(fork.OpenDataFork(ForkRef::kWrite));
    EXPECT_EQ(fork.lastError, kFileNotFound);
    // Neither open succeeded, so there is nothing to close and Close says so. The same ForkRef can
    // be pointed at another path afterwards.
    EXPECT_FALSE(fork.Close());

    WriteFile(L"data", "0123456789");
    fork.SetPath(At(L"data"));
    ASSERT_TRUE(fork.OpenDataFork(ForkRef::kWrite));
    EXPECT_EQ(fork.Write("ab", 2), 2);
    EXPECT_TRUE(fork.Close());
    EXPECT_EQ(ReadFile(L"data"), "ab23456789"); // opening does not truncate

    // The file has no resource fork yet, and opening one for reading and writing succeeds all the
    // same. The data fork has to stay as it was, which the last line checks.
    ASSERT_TRUE(fork.OpenResourceFork(ForkRef::kReadWrite));
    EXPECT_EQ(fork.Write("RSRC", 4), 4);
    EXPECT_TRUE(fork.Close());
    std::string rsrc;
    EXPECT_TRUE(ReadResourceFork(At(L"data"), rsrc));
    EXPECT_EQ(rsrc, "RSRC");
    EXPECT_EQ(ReadFile(L"data"), "ab23456789");
}

TEST_F(ScratchTest, RenameNeverReplacesAndCarriesTheSidecar)
{
    FileTypeInfo info;
    info.type = FourCC("APPL");
    ASSERT_TRUE(CreateFileAt(At(L"a"), &info, false));
    WriteFile(L"taken", "keep");
    // Plain POSIX rename would silently overwrite the target, so the refusal has to come from
    // RenameAtPath itself.
    EXPECT_FALSE(RenameAtPath(At(L"a"), L"taken"));
    EXPECT_EQ(ReadFile(L"taken"), "keep");
    // The second argument is a new name within the same folder. One with a separator in it would
    // move the item elsewhere and is refused.
    EXPECT_FALSE(RenameAtPath(At(L"a"), L"../up"));
    ASSERT_TRUE(RenameAtPath(At(L"a"), L"b"));
    EXPECT_FALSE(ExistsAt(L"._a"));
    // The type can be read under the new name only if "._a" has become "._b".
    EXPECT_EQ(InfoOf(At(L"b")).type, FourCC("APPL"));
}

TEST_F(ScratchTest, CopyTreeCopiesEverythingWithSidecars)
{
    ASSERT_TRUE(At(L"src").CreateFolder());
    ASSERT_TRUE(At(L"src/deep").CreateFolder());
    ASSERT_TRUE(At(L"dst").CreateFolder());
    // The bytes run through i × 7 modulo 256: 36 gives 252 and 37 wraps to 3. All 256 values
    // occur, zero included, so text handling or a shifted block would show in the copy.
    std::string thousand(1000, '\0');
    for (size_t i = 0; i < thousand.size(); ++i)
        thousand[i] = static_cast<char>(i * 7);
    WriteFile(L"src/deep/data.bin", thousand);
    FileTypeInfo info;
    info.type = FourCC("APPL");
    ASSERT_TRUE(CreateFileAt(At(L"src/app"), &info, false));
    ASSERT_TRUE(WriteResourceFork(At(L"src/app"), "fork bytes"));
    // The target is relative to the link's own folder, so it also resolves inside the copied tree.
    ASSERT_EQ(symlink("deep/data.bin", NativeAt(L"src/link").c_str()), 0);

    Path copy;
    // The destination is the folder that receives the item, not the item's new path: src arrives
    // as dst/src, and that path is handed back in copy. The 0 means no replacing.
    ASSERT_EQ(CopyObjectTree(At(L"src"), At(L"dst"), 0, &copy), kFileOk);
    EXPECT_EQ(copy.GetText(), root_ + L"/dst/src");
    EXPECT_EQ(ReadFile(L"dst/src/deep/data.bin"), thousand);
    EXPECT_EQ(InfoOf(At(L"dst/src/app")).type, FourCC("APPL"));
    std::string rsrc;
    ASSERT_TRUE(ReadResourceFork(At(L"dst/src/app"), rsrc));
    EXPECT_EQ(rsrc, "fork bytes");
    EXPECT_TRUE(S_ISLNK(ModeOf(NativeAt(L"dst/src/link"))));

    // The name is taken now.
    EXPECT_EQ(CopyObjectTree(At(L"src"), At(L"dst"), 0, nullptr), kFileDuplicateName);
    EXPECT_EQ(CopyObjectTree(At(L"src/app"), At(L"src/app"), 0, nullptr), kFileDestinationNotAFolder);
    EXPECT_EQ(CopyObjectTree(Path(), At(L"dst"), 0, nullptr), kFileParamError);
    EXPECT_TRUE(At(L"src/app").Copy(At(L"dst"), 0));
    EXPECT_TRUE(ExistsAt(L"dst/._app"));
}

TEST_F(ScratchTest, ABuiltItemTakesTheTargetsPlaceWithItsSidecar)
{
    // A new folder where nothing was.
    ASSERT_TRUE(At(L".built").CreateFolder());
    WriteFile(L".built/inside", "new");
    ForkRef fork;
    fork.SetPath(At(L".built"));
    // Gives the built folder a sidecar, "._.built", which has to move along with it and take the
    // target's name.
    ASSERT_TRUE(SetHasBundle(fork));
    ASSERT_TRUE(PutItemInPlace(At(L".built"), At(L"Target.app"), false));
    EXPECT_FALSE(ExistsAt(L".built"));
    EXPECT_FALSE(ExistsAt(L"._.built"));
    EXPECT_EQ(InfoOf(At(L"Target.app")).finderFlags, kFinderFlagHasBundle);
    EXPECT_EQ(ReadFile(L"Target.app/inside"), "new");

    // Without replace an item there stays, and so does the built one.
    ASSERT_TRUE(At(L".second").CreateFolder());
    WriteFile(L".second/inside", "second");
    // A refusal must lose neither side: the old contents stay at the target and the built folder
    // keeps its own name, so the caller can still decide what to do with it.
    EXPECT_FALSE(PutItemInPlace(At(L".second"), At(L"Target.app"), false));
    EXPECT_EQ(ReadFile(L"Target.app/inside"), "new");
    EXPECT_TRUE(ExistsAt(L".second/inside"));

    // With replace the old folder goes, its sidecar with it, and a file may
    // take a folder's place.
    ASSERT_TRUE(PutItemInPlace(At(L".second"), At(L"Target.app"), true));
    EXPECT_EQ(ReadFile(L"Target.app/inside"), "second");
    EXPECT_FALSE(ExistsAt(L"._Target.app"));
    EXPECT_FALSE(ExistsAt(L".second"));
    WriteFile(L".file", "a file");
    ASSERT_TRUE(PutItemInPlace(At(L".file"), At(L"Target.app"), true));
    EXPECT_EQ(ReadFile(L"Target.app"), "a file");
    // Even with replace allowed, a built item that does not exist gives a failure.
    EXPECT_FALSE(PutItemInPlace(At(L".gone"), At(L"Other"), true));
    EXPECT_FALSE(PutItemInPlace(At(L"Target.app"), At(L"x/.."), true));
}

TEST_F(ScratchTest, CopyIntoItselfIsRefusedBeforeAnythingIsMade)
{
    ASSERT_TRUE(At(L"top").CreateFolder());
    ASSERT_TRUE(At(L"top/sub").CreateFolder());
    WriteFile(L"top/file", "x");
    // Copying a folder into its own subfolder would keep meeting its own output, so the
    // destination is compared with the source before anything is created.
    EXPECT_EQ(CopyObjectTree(At(L"top"), At(L"top/sub"), 0, nullptr), kFileCopyIntoItself);
    // The folder as its own destination is refused as well, also when replacing is allowed.
    EXPECT_EQ(CopyObjectTree(At(L"top"), At(L"top"), 1, nullptr), kFileCopyIntoItself);
    EXPECT_FALSE(ExistsAt(L"top/sub/top"));
    EXPECT_FALSE(ExistsAt(L"top/top"));
    EXPECT_EQ(ReadFile(L"top/file"), "x");
    // Copying an item onto itself with replace would delete the original.
    EXPECT_EQ(CopyObjectTree(At(L"top/file"), At(L"top"), 1, nullptr), kFileCopyIntoItself);
    EXPECT_EQ(ReadFile(L"top/file"), "x");
}

TEST_F(ScratchTest, FailedReplaceCopyKeepsTheOldItem)
{
    ASSERT_TRUE(At(L"src").CreateFolder());
    WriteFile(L"src/a.txt", "new");
    // A pipe cannot be copied (reading it could wait forever): the copy fails
    // part way through.
    ASSERT_EQ(mkfifo(NativeAt(L"src/pipe").c_str(), 0600), 0);
    ASSERT_TRUE(At(L"dst").CreateFolder());
    ASSERT_TRUE(At(L"dst/src").CreateFolder());
    WriteFile(L"dst/src/old.txt", "old");

    // Only failure is required, not a particular code. The old folder must come through whole, and
    // a.txt must not turn up in it even though it could be copied.
    EXPECT_NE(CopyObjectTree(At(L"src"), At(L"dst"), 1, nullptr), kFileOk);
    EXPECT_EQ(ReadFile(L"dst/src/old.txt"), "old");
    EXPECT_FALSE(ExistsAt(L"dst/src/a.txt"));
    EXPECT_FALSE(ExistsAt(L"dst/.DeleteMe"));

    // Without the pipe the same copy replaces the old item.
    ASSERT_EQ(unlink(NativeAt(L"src/pipe").c_str()), 0);
    EXPECT_EQ(CopyObjectTree(At(L"src"), At(L"dst"), 1, nullptr), kFileOk);
    // Replacing puts the new folder in the old one's place and does not merge the two, so a file
    // found only in the old one is gone.
    EXPECT_FALSE(ExistsAt(L"dst/src/old.txt"));
    EXPECT_EQ(ReadFile(L"dst/src/a.txt"), "new");
    EXPECT_FALSE(ExistsAt(L"dst/.DeleteMe"));
}

TEST_F(ScratchTest, ReadRegularFileTakesOnlyAPlainFileWithinItsCap)
{
    WriteFile(L"four.bin", "abcd");
    ASSERT_TRUE(At(L"folder").CreateFolder());
    // A pipe nobody writes to: opening it for reading without O_NONBLOCK would
    // wait for a writer for ever, before the file's kind could be checked.
    ASSERT_EQ(mkfifo(NativeAt(L"pipe").c_str(), 0600), 0);

    std::vector<uint8_t> bytes;
    // The cap is inclusive: four bytes pass with a cap of 4 and fail with a cap of 3.
    ASSERT_TRUE(ReadRegularFile(NativeAt(L"four.bin"), 4, &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcd");
    EXPECT_FALSE(ReadRegularFile(NativeAt(L"four.bin"), 3, &bytes));
    // The generous cap of 1 << 20 in these calls rules out size as the reason for the refusal.
    EXPECT_FALSE(ReadRegularFile(NativeAt(L"folder"), 1 << 20, &bytes));
    EXPECT_FALSE(ReadRegularFile(NativeAt(L"pipe"), 1 << 20, &bytes));
    EXPECT_FALSE(ReadRegularFile(NativeAt(L"missing"), 1 << 20, &bytes));
}

TEST_F(ScratchTest, DeleteTreeRemovesLockedItemsAndNeverFollowsLinks)
{
    ASSERT_TRUE(At(L"keep").CreateFolder());
    WriteFile(L"keep/precious", "p");
    ASSERT_TRUE(At(L"tree").CreateFolder());
    ASSERT_TRUE(At(L"tree/ro").CreateFolder());
    WriteFile(L"tree/ro/locked", "l");
    ASSERT_TRUE(SetLocked(At(L"tree/ro/locked"), true));
    // Mode 0500 takes away write permission on the folder, without which an ordinary user cannot
    // remove its entries. The delete has to overcome this as well as the file's lock.
    ASSERT_EQ(chmod(NativeAt(L"tree/ro").c_str(), 0500), 0);
    // The link leads out of the tree. Following it would empty keep, so only the link itself may
    // be removed.
    ASSERT_EQ(symlink(NativeAt(L"keep").c_str(), NativeAt(L"tree/link").c_str()), 0);

    EXPECT_EQ(DeleteFolderTree(At(L"tree")), kFileOk);
    EXPECT_FALSE(ExistsAt(L"tree"));
    EXPECT_EQ(ReadFile(L"keep/precious"), "p");
    EXPECT_EQ(DeleteFolderTree(At(L"keep/precious")), kFileNotADirectory);
}

// A file system mounted inside a tree (a tmpfs, or a bind mount that puts
// the user's own folder in view there) is never entered by a tree delete:
// what it holds stays, and so do the folders that hold it, while everything
// else goes, also what the folders list after it. A folder that is itself a
// mount point is not cleared at all.
TEST_F(ScratchTest, TreeDeletesNeverEnterAnotherFileSystem)
{
    ASSERT_TRUE(At(L"Dokumente").CreateFolder());
    WriteFile(L"Dokumente/Grüße.txt", "the user's");
    // Names beside the mount point's folders until one of them is listed
    // after it: a delete that stops there would leave that one.
    const auto fillAround = [this](const std::wstring& folder, const std::string& after) {
        // There is no fixed limit because the listing order belongs to the file system. Files are
        // added until the last name listed is no longer the given folder.
        for (int i = 0;; ++i) {
            WriteFile(folder + L"/lose " + std::to_wstring(i), "loose");
            std::vector<std::string> names;
            for (const auto& e : std::filesystem::directory_iterator(NativeAt(folder)))
                names.push_back(e.path().filename().string());
            // The names are deliberately not sorted: what counts is the order in which a delete
            // would meet them.
            if (names.back() != after)
                return;
        }
    };
    struct Case {
        const char* what;
        bool bind;
        bool byDescriptor; // EmptyFolderAt, else DeleteFolderTree
    };
    for (const Case& c :
        {Case{"tmpfs, tree delete", false, false}, Case{"bind mount, tree delete", true, false},
            Case{"tmpfs, emptied by descriptor", false, true}, Case{"bind mount, emptied by descriptor", true, true}}) {
        SCOPED_TRACE(c.what);
        for (const wchar_t* folder : {L"Baum", L"Baum/innen", L"Baum/innen/Grüße"})
            ASSERT_TRUE(At(folder).CreateFolder());
        fillAround(L"Baum", "innen");
        fillAround(L"Baum/innen", "Grüße");
        {
            // Lives until the end of this block, so the mount is there for both deletes below and
            // gone before the final one.
            ScopedMount mount(NativeAt(L"Baum/innen/Grüße"), c.bind ? NativeAt(L"Dokumente") : std::string());
            WriteFile(L"Baum/innen/Grüße/behalten", "kept");
            // Gives both ways of deleting one yes-or-no result. The descriptor is opened and
            // closed here, so EmptyFolderAt works on a folder its caller holds open.
            const auto clear = [&](const std::wstring& folder) {
                if (!c.byDescriptor)
                    return DeleteFolderTree(At(folder)) == kFileOk;
                const int fd = ::open(NativeAt(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                EXPECT_GE(fd, 0);
                const bool emptied = EmptyFolderAt(fd);
                ::close(fd);
                return emptied;
            };
            EXPECT_FALSE(clear(L"Baum/innen/Grüße")) << "the mount point itself";
            EXPECT_EQ(ReadFile(L"Baum/innen/Grüße/behalten"), "kept");
            EXPECT_FALSE(clear(L"Baum")) << "a folder holding a mount point is not empty";
            EXPECT_EQ(ReadFile(L"Baum/innen/Grüße/behalten"), "kept");
            // Everything else in it goes.
            std::vector<std::string> left;
            // Collects what is left outside the mount point as paths relative to Baum. Only
            // "/innen" may remain, since it holds the mount point; the loose files on both levels
            // must be gone.
            for (const auto& e : std::filesystem::recursive_directory_iterator(NativeAt(L"Baum")))
                if (e.path().string().find("/Grüße") == std::string::npos)
                    left.push_back(e.path().string().substr(NativeAt(L"Baum").size()));
            EXPECT_EQ(left, std::vector<std::string>{"/innen"});
            // The user's file lies behind the mount point only when a bind mount is really in
            // place.
            if (mount.Mounted() && c.bind)
                EXPECT_EQ(ReadFile(L"Dokumente/Grüße.txt"), "the user's");
        }
        // Nothing mounted there any more: the same delete takes the rest.
        EXPECT_EQ(DeleteFolderTree(At(L"Baum")), kFileOk);
        EXPECT_FALSE(ExistsAt(L"Baum"));
    }
    EXPECT_EQ(ReadFile(L"Dokumente/Grüße.txt"), "the user's");
}

TEST_F(ScratchTest, MemorySizesGoIntoTheSizeResource)
{
    // A resource fork holding one 'SIZE' resource of id -1, laid out by hand:
    // header (data at 256, map at 270), the resource data, then the map.
    std::string fork(256, '\0');
    // Four big-endian words begin the header: 0, 0, 1, 0 is the data offset 256 and 0, 0, 1, 14 is
    // the map offset 256 + 14 = 270. The third word, 14, is the length of the data.
    const unsigned char header[] = {0, 0, 1, 0, 0, 0, 1, 14, 0, 0, 0, 14, 0, 0, 0, 40};
    fork.replace(0, sizeof header, reinterpret_cast<const char*>(header), sizeof header);
    // A length word of 10 comes first, so the resource itself starts at 256 + 4 = 260: two bytes
    // of flags, then two 32-bit sizes, 1 and 2.
    const unsigned char data[] = {0, 0, 0, 10, 0x58, 0x80, 0, 0, 0, 1, 0, 0, 0, 2};
    fork.append(reinterpret_cast<const char*>(data), sizeof data);
    std::string map(24, '\0');
    // A resource map stores its counts less one, so a 0 stands for one type and for one resource.
    // The 10 is the distance from the type list to the resource's entry, which starts with id -1
    // as 0xFFFF.
    const unsigned char tail[] = {0, 28, 0, 40, // type list at 28, names at 40
        0, 0, 'S', 'I', 'Z', 'E', 0, 0, 0, 10, // one type, one resource
        0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    map.append(reinterpret_cast<const char*>(tail), sizeof tail);
    fork += map;
    ASSERT_TRUE(CreateFileAt(At(L"App"), nullptr, false));
    ASSERT_TRUE(WriteResourceFork(At(L"App"), fork));

    ASSERT_TRUE(SetApplicationMemorySize(At(L"App"), 0x01020304, 0x0A0B0C0D));
    std::string after;
    ASSERT_TRUE(ReadResourceFork(At(L"App"), after));
    // The flags 0x5880 stay and the sizes follow big-endian in argument order, at 262 and 266.
    // Eight different byte values make a swapped order or a mixed-up size visible.
    EXPECT_EQ(after.substr(260, 10), std::string("\x58\x80\x01\x02\x03\x04\x0A\x0B\x0C\x0D", 10));

    // 280 bytes keep the whole data part but only the first 10 bytes of the map at 270, so the
    // 'SIZE' resource cannot be looked up.
    ASSERT_TRUE(WriteResourceFork(At(L"App"), fork.substr(0, 280))); // truncated map
    EXPECT_FALSE(SetApplicationMemorySize(At(L"App"), 1, 2));
    EXPECT_FALSE(SetApplicationMemorySize(At(L"none"), 1, 2));
}

TEST_F(ScratchTest, AtomicFileLeavesTheOldFileWhenASaveFails)
{
    WriteFile(L"doc.qlt", "old");
    {
        // Each attempt has its own block, so the AtomicFile is destroyed before the target is read
        // again.
        AtomicFile file;
        ASSERT_TRUE(file.Open(At(L"doc.qlt"), nullptr, true));
        ASSERT_EQ(write(file.FileDescriptor(), "half", 4), 4);
        // Marks the save as failed although the bytes were written. Commit then refuses, and the
        // half-written content does not reach the target.
        file.SetFailed();
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(ReadFile(L"doc.qlt"), "old");
    {
        AtomicFile file;
        // Without replace an existing target is refused at Open, before any data is written. The
        // same object can then be opened again.
        EXPECT_FALSE(file.Open(At(L"doc.qlt"), nullptr, false));
        ASSERT_TRUE(file.Open(At(L"doc.qlt"), nullptr, true));
        ASSERT_EQ(write(file.FileDescriptor(), "new", 3), 3);
        EXPECT_TRUE(file.Commit());
    }
    EXPECT_EQ(ReadFile(L"doc.qlt"), "new");
    {
        AtomicFile abandoned; // destroyed without commit: nothing changes
        ASSERT_TRUE(abandoned.Open(At(L"doc.qlt"), nullptr, true));
    }
    EXPECT_EQ(ReadFile(L"doc.qlt"), "new");
    Path item;
    int count = 0;
    for (bool more = At(L"").FindFirstItem(item); more; more = Path::FindNextItem(item))
        ++count;
    EXPECT_EQ(count, 1); // no temporary file left behind
}
