#pragma once
// The data folder of the desktop player and the headless runner: plain files in a folder on disk.
//
// A write creates a temporary file of its own beside the file ("<name>.tmp-XXXXXX", created
// exclusively, so that nothing planted at that name is ever written through) and writes the bytes
// into it on the game's thread; that is all a save costs the frame. A thread of the folder's own
// then syncs the temporary file to the disk, renames it over the file and syncs the folder, so
// that the new content survives a power cut once there and the old content survives until then.
// One write of a file is on its way at a time: a write of a file whose last write is still on
// its way waits for it first, so that a kill at any moment leaves the last save or the one
// before it.
//
// One game owns a folder at a time: the folder holds a lock on itself for as long as it is open
// (the system drops it when the process ends, however it ends). Only the owner removes the
// temporary files that a killed save left behind.
//
// Opening one makes the process ignore SIGXFSZ: a write beyond the file size limit (ulimit -f)
// then fails with EFBIG, like a write to a full disk, instead of killing the game mid-save.

#include "engine/data_folder.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tapfall {

// Another game has the data folder open; the message names the folder.
class DataFolderInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DiskDataFolder final : public DataFolder {
public:
    // Takes the lock of `directory` and removes what killed saves left in it. Throws
    // DataFolderInUse when another game holds the lock. A folder that does not exist or cannot be
    // opened is not locked, and its reads and writes report why they fail.
    explicit DiskDataFolder(std::filesystem::path directory);
    // Finishes every write taken.
    ~DiskDataFolder() override;
    DiskDataFolder(const DiskDataFolder&) = delete;
    DiskDataFolder& operator=(const DiskDataFolder&) = delete;

    ReadResult read(const std::string& name) override;
    std::string write(const std::string& name, const std::string& bytes) override;
    std::string setAside(const std::string& name, std::string& problem) override;
    std::vector<std::string> takeProblems() override;
    void finish() override;
    std::string shown(const std::string& name) const override;

    const std::filesystem::path& directory() const { return directory_; }

private:
    // A write whose bytes are in its temporary file, waiting to be made durable and renamed.
    struct Taken {
        std::string name;
        std::string temporary; // as inFolder() gives it
        int fd = -1;
        std::string bytes; // for reads meanwhile
    };

    // The folder that every call works in: the one locked, even if another is put at its path
    // while the game runs; its path when it could not be opened, so that calls fail with why.
    int at() const;
    std::string inFolder(const std::string& name) const;
    std::string shownTemporary(const std::string& temporary) const;
    std::string path(const std::string& name) const;
    void removeStaleTemporaries();
    void work();
    // Syncs, renames and syncs the folder; the problem, or "" when the write is durable.
    std::string complete(const Taken& taken);

    std::filesystem::path directory_;
    int folderFd_ = -1; // the lock, what every call works in, and what is synced after a rename

    std::mutex mutex_;
    std::condition_variable wake_;     // work to do, or the end
    std::condition_variable finished_; // a write has reached the disk
    std::deque<Taken> queue_;
    const Taken* underWay_ = nullptr;
    bool ending_ = false;
    std::vector<std::string> problems_;
    // Files whose last write failed on its way to the disk: a failure again is not told again
    // (a full disk would otherwise say so at every save) until a write of the file gets through.
    std::set<std::string> failing_;
    std::thread worker_; // last: started once everything above is made
};

} // namespace tapfall
