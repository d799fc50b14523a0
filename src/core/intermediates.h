#pragma once
// Items made in the user's own folders on the way to an output: hidden
// build folders and temporary files beside their target, and the movie a
// publish run builds beside its outputs. Each one is recorded in this
// process's private temporary folder before it is made, with which item it
// is (device, inode and birth time, and its size and modification time
// then) as soon as that is known, and marked done once it is in place or
// gone. When the process dies first, the next start (or the next publish)
// finds the record in a private folder that nobody holds any more and
// removes what it lists, so a killed run leaves nothing the user keeps
// seeing.
//
// A record read back is not trusted: it could have been put there by
// anyone who could make a folder of that name. Each line is sealed with a
// keyed hash under a key only the user can read, bound to the private
// folder it is in; a record that fails the proof is left alone. A key that
// cannot be trusted is replaced by a fresh one when the next record is
// made; where none can be made, standard error says so once and nothing
// is recorded. Even then,
// only an item of a name this program makes (a hidden one with one of its
// prefixes and its random part, or a run's movie "name__.swf" or
// "name__N.swf") that is still the very item recorded is removed; anything
// else at a recorded name is kept.
#include <string>
#include <sys/types.h>
#include <vector>

// Records an item about to be made at the native path: hidden (its name
// begins with "." and ends in a random part of our own making, removed with
// its "._" sidecar and whatever it holds) or a run's movie (a plain file).
void RecordIntermediate(const std::string& native, bool hidden);
// The item now at the recorded path is the one made: only that very item
// is ever removed for it.
void IntermediateMade(const std::string& native);
// The file open at fd is about to take the recorded path's name (linked or
// renamed there): recorded before the name is taken, so that no moment
// shows the file at that name without the record knowing it.
void IntermediateIsFile(const std::string& native, int fd);
// The item now at other is about to take the recorded path's name (the two
// are swapped): either may be removed for it.
void IntermediateWillHold(const std::string& native, const std::string& other);
// The item is in place or gone: nothing is left to remove for it.
void IntermediateDone(const std::string& native);
// The "._" sidecar beside the recorded hidden item at native was written:
// it is removed after the item even when the item itself is gone.
void IntermediateSidecarMade(const std::string& native);

// The random part of a hidden name: six letters and digits, at least one
// of them a capital, one a small letter and one a digit.
std::string RandomNamePart();
// Makes the folder with its missing parents for the user alone (mode
// 0700); true when it is a real folder of the user's that nobody else may
// enter, else false with errno set.
bool MakeOwnFolder(const std::string& folder);

// Makes "<parent>/<prefix>XXXXXX" (the X's RandomNamePart; the prefix is
// one of the program's own, ".saver-build-", ".installer-" or
// ".quillet-tmp-", or "." and the name of the item written followed by
// "."; EINVAL for any other), recorded as a hidden intermediate first. The folder is
// made with mode 0700; the file is opened for reading and writing with mode
// 0600 and its descriptor returned (-1 on failure, errno set).
bool MakeHiddenFolder(const std::string& parent, const std::string& prefix, std::string* made);
int MakeHiddenFile(const std::string& parent, const std::string& prefix, std::string* made);

// Moves the item at target out of the way, to "<folder>/.replaced-XXXXXX",
// so that the item at replacement can take its name. Until it is marked
// done, a process that dies leaves the next start to put the old item back
// where nothing stands at its name, or to remove it once the replacement
// stands there. False (errno set, nothing moved) when it cannot be done.
bool StepAside(const std::string& target, const std::string& replacement, std::string* aside);

// The name of the record inside a private temporary folder.
inline constexpr char kIntermediatesRecord[] = "intermediates";

// Removes what the record in a private folder (open at the descriptor, of
// that name; found from the descriptor when empty) lists as not done, and
// puts back what stepped aside. Only for the folder of a process that no
// longer runs. False when a record stands there that does not prove to be
// this user's program's own: nothing was done, and the folder is best left
// as it is.
bool RemoveRecordedIntermediates(int privateFolder, const std::string& folderName = std::string());

// Removes what earlier versions of the program left in the user's state
// folder when they were killed while they wrote the key of the records.
// For the start.
void RemoveUnfinishedKeys();

// The program is to end (called from a handler of SIGTERM or SIGINT, safe
// there): a wait for another process that holds the key's folder locked
// ends at once, and none begins; the records go on unsealed.
void StopWaitingForTheKey();

// For a program that makes nothing but the outputs it is asked for (the
// build's own generators): nothing is recorded, so no private folder and
// no key are made in the user's folders. Its files are still written
// beside their targets and renamed over them.
void KeepNoRecords();

// For tests: items are seen as on a file system that keeps no birth times.
void SetNoBirthTimesForTests(bool none);
// For tests: appends a sealed line of that kind to this process's record,
// as the program writes them, whatever it says.
void AppendRecordLineForTests(char kind, const std::vector<unsigned long long>& numbers, const std::string& path);
