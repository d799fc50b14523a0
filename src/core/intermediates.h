#pragma once
// Items made in the user's own folders on the way to an output: hidden
// build folders and temporary files beside their target, and the movie a
// publish run builds beside its outputs. Each one is recorded in this
// process's private temporary folder before it is made and marked done once
// it is in place or gone. When the process dies first, the next start (or
// the next publish) finds the record in a private folder that nobody holds
// any more and removes what it lists, so a killed run leaves nothing the
// user keeps seeing.
#include <string>
#include <sys/types.h>

// Records an item about to be made at the native path. A hidden item (its
// name begins with "." and is of our own random making) is removed with its
// "._" sidecar whatever it holds by then; a named one only when it is still
// the plain file that was made (IntermediateMade), or, when the process died
// before that was noted, a plain file made after it was recorded.
void RecordIntermediate(const std::string& native, bool hidden);
// A named item now exists: which file it is (device and inode) is kept,
// so that only that very file is ever removed for it.
void IntermediateMade(const std::string& native);
// The item is in place or gone: nothing is left to remove for it.
void IntermediateDone(const std::string& native);

// Makes "<parent>/<prefix>XXXXXX" (the X's random letters; the prefix
// begins with "."), recorded as a hidden intermediate first. The folder is
// made with mode 0700; the file is opened for reading and writing with mode
// 0600 and its descriptor returned (-1 on failure, errno set).
bool MakeHiddenFolder(const std::string& parent, const std::string& prefix, std::string* made);
int MakeHiddenFile(const std::string& parent, const std::string& prefix, std::string* made);

// The name of the record inside a private temporary folder.
inline constexpr char kIntermediatesRecord[] = "intermediates";

// Removes what the record in a private folder lists as not done. Only for
// the folder of a process that no longer runs.
void RemoveRecordedIntermediates(const std::string& privateFolder);
