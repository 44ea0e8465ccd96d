#pragma once
// One file of the data folder as the game keeps it: read whole at start, written whole at each
// save, and never lost to a fault. The preferences store and the arcade save file both go through
// this one piece of code, so that both meet every fault the same way:
//
// - a missing file is a first start, without a word;
// - a damaged file (bytes its reader refuses) is set aside under a new name with one error line,
//   and the game starts fresh;
// - a file that cannot be read (no permission, an I/O error) is left where it is, with one error
//   line, and nothing this session writes replaces it: the next start may read it again;
// - a save that cannot be taken is one error line, and the old file stays as it was; the saves
//   of the file that fail after it (a full disk, every frame) are not told, until one is taken
//   again: one line says it is saved again. (A durable part that fails later is the data
//   folder's own line.)
//
// Without a data folder the file lives in memory only: nothing is read, and writes succeed.

#include "engine/data_folder.h"
#include "engine/log.h"

#include <optional>
#include <string>

namespace tapfall {

class SavedFile {
public:
    // `what` names the file in log lines ("preferences store"); `fresh` says what the game
    // does without it ("starting empty").
    SavedFile(DataFolder* folder, std::string name, std::string what, std::string fresh, Log* log);

    // The file's bytes; nothing when it is missing, unreadable (one error line; it is then kept
    // from being written over until a later read finds it readable or gone) or there is no
    // folder.
    std::optional<std::string> read();
    // Moves the file read() gave away, because its bytes are damaged (`why`), with one error line.
    void setAside(const std::string& why);
    // Writes the whole file. False when the write cannot be taken: one error line for the first
    // of a run of failures, and one info line at the write that ends it. False too when the
    // file is kept as it was because it could not be read: one error line the first time.
    bool write(const std::string& bytes);

    // The file was not saved, and why: one error line unless the last save failed too; false.
    bool notSaved(const std::string& why);

    // The file as log lines name it.
    std::string shown() const;

private:
    std::string quoted() const;

    DataFolder* folder_;
    std::string name_, what_, fresh_;
    Log* log_;
    bool keptAsItWas_ = false; // could not be read: never written over
    bool saidKept_ = false;
    std::string saidUnreadable_; // the problem last told of a read, while it lasts
    bool failing_ = false;       // the last save was not taken
};

} // namespace tapfall
