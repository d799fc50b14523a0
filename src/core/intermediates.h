#pragma once
// Items made in the user's own folders on the way to an output: hidden
// build folders and temporary files beside their target, and the movie a
// publish run builds beside its outputs. Each one is recorded in this
// process's private temporary folder before it is made, with which item it
// is (device, inode and birth time) as soon as that is known, and marked
// done once it is in place or gone. When the process dies first, the next
// start (or the next publish) finds the record in a private folder that
// nobody holds any more and removes what it lists, so a killed run leaves
// nothing the user keeps seeing.
//
// A record read back is not trusted: it could have been put there by
// anyone who could make a folder of that name. Only an item of a name this
// program makes (a hidden one with its random part, or a run's movie
// "name__.ext") that is still the very item recorded is removed; anything
// else at a recorded name is kept.
#include <string>
#include <sys/types.h>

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

// Makes "<parent>/<prefix>XXXXXX" (the X's random letters; the prefix
// begins with "."), recorded as a hidden intermediate first. The folder is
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

// Removes what the record in a private folder (open at the descriptor)
// lists as not done, and puts back what stepped aside. Only for the folder
// of a process that no longer runs.
void RemoveRecordedIntermediates(int privateFolder);
