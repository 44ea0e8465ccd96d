#pragma once
// The data folder: where the game keeps what outlives it (the preferences store, the arcade's
// save file). It is the one seam between the game and the platform's storage: the engine declares
// it here, the desktop player and the headless runner keep the files in a folder on disk
// (DiskDataFolder), and the browser keeps them in IndexedDB. Nothing else in the engine or in a
// script opens a saved file; the store and the arcade manager reach theirs through SavedFile.
//
// Files are named by a plain name ("preferences.json"), never by a path. Every call is made from
// the game's own thread; an implementation may finish a write's durable part on a thread of its
// own, and finish() waits for it. Problems met there are never logged from that thread: they
// wait for takeProblems(), which the game calls once a frame and at its end.

#include <string>
#include <vector>

namespace tapfall {

class DataFolder {
public:
    virtual ~DataFolder() = default;

    struct ReadResult {
        enum class Status { Found, Missing, Unreadable };
        Status status = Status::Missing;
        std::string bytes;   // the whole file, when found
        std::string problem; // why it cannot be read, when unreadable ("permission denied")
    };
    // The whole content of a file: the content of the last write taken, even while that write's
    // durable part is still under way.
    virtual ReadResult read(const std::string& name) = 0;

    // Replaces a file's content with `bytes`, atomically: whatever stops the game at any moment (a
    // kill, a power cut), a later read finds the old content or the new one, never a mix. Returns
    // an empty string when the write was taken, or why it was not ("cannot create a temporary file
    // beside it (no space left on device)"); the old content is then unchanged. A problem met later
    // by the durable part of the write comes back from takeProblems().
    virtual std::string write(const std::string& name, const std::string& bytes) = 0;

    // Moves a damaged or unreadable file out of the way, to the first free name
    // "<name>.damaged-N" (N = 1, 2, ...), so that it is never written over. Returns the new name,
    // or an empty string with `problem` set when it cannot be moved.
    virtual std::string setAside(const std::string& name, std::string& problem) = 0;

    // Problems of writes that finished since the last call, one line each, for the game's log.
    virtual std::vector<std::string> takeProblems() = 0;

    // Waits until every write taken so far has reached storage for good.
    virtual void finish() = 0;

    // A file as log lines name it: its path on the desktop; by default the name itself.
    virtual std::string shown(const std::string& name) const { return name; }
};

} // namespace tapfall
