#pragma once
// Saving a file so that a failure never destroys the file it replaces nor leaves a broken one.
#include <cstdint>
#include <string>
#include <vector>

namespace pipsnip::detail {

// Writes bytes to a new file in fileName's folder and, once the write, the flush to disk and
// the close have all succeeded, names it fileName: at once when there is no such file, else
// by a rename over it. Where the file system allows, the new file has no name until then but
// the hidden one it is renamed from (a hidden sibling from the start elsewhere), and the
// signals that end a program (TERM, INT, HUP, QUIT) wait while it exists; a hidden sibling
// that a KILL left behind goes at the next save into that folder (RemoveDeadSiblings). Raises EFCreateError
// ("ファイル %s を作成できません") before writing anything when fileName cannot be created:
// a missing folder, no right to write in it, or a read-only file or a folder of that name.
// Raises EWriteError ("ファイル %s に書き込めません") when writing fails (a full disk); the new
// file is removed and an existing fileName is left as it was. A replaced file's permission
// bits pass to its successor, without set-user-ID, set-group-ID or execution. fileName is
// examined without following a symbolic link: a link is replaced itself, never followed.
void WriteFileReplacing(const std::string& fileName, const std::vector<std::uint8_t>& bytes);

// Removes from folder the hidden siblings (".pipsnip-PID-N.tmp") of runs that have ended: the
// process they name is gone. Another user's files and a running process's stay.
void RemoveDeadSiblings(const std::string& folder);

}  // namespace pipsnip::detail
