#include "engine/disk_data_folder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace tapfall {

namespace {

constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporaryLetters = 6; // after the infix

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

// A plain name of a file in the folder; anything else would reach outside it.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

// write() until every byte is out; the errno of the failure, or 0.
int writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// A temporary file of its own beside `name`, created exclusively (O_EXCL, and O_NOFOLLOW so that
// not even a dangling link planted there is followed); its name goes to `temporary`.
int createTemporary(int at, const std::string& name, std::string& temporary) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = name + std::string(kTemporaryInfix);
        for (std::size_t i = 0; i < kTemporaryLetters; ++i)
            temporary += kLetters[letter(random)];
        const int fd = ::openat(at, temporary.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

DiskDataFolder::DiskDataFolder(std::filesystem::path directory) : directory_(std::move(directory)) {
    // Beyond the file size limit (ulimit -f) the system would kill the game with SIGXFSZ in the
    // middle of a write, leaving its temporary file; ignored, the write fails with EFBIG and the
    // save fails as on a full disk.
    ::signal(SIGXFSZ, SIG_IGN);
    folderFd_ = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ >= 0) {
        // A lock on the folder itself, so that nothing is added to it. flock rather than a
        // record lock: another folder of this same process conflicts too, and closing any other
        // descriptor of the folder does not drop it.
        int locked;
        do {
            locked = ::flock(folderFd_, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0 && errno == EWOULDBLOCK) {
            ::close(folderFd_);
            throw DataFolderInUse("the data folder \"" + directory_.string() +
                                  "\" is in use by another game; one game at a time keeps its "
                                  "saves there");
        }
        // A folder that cannot be locked at all (a file system without locks) cannot be
        // locked by another game either; but only an owner clears what others may be writing.
        if (locked == 0) removeStaleTemporaries();
    }
    worker_ = std::thread([this] { work(); });
}

DiskDataFolder::~DiskDataFolder() {
    {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return queue_.empty() && !underWay_; });
        ending_ = true;
    }
    wake_.notify_one();
    worker_.join();
    if (folderFd_ >= 0) ::close(folderFd_);
}

std::string DiskDataFolder::shownTemporary(const std::string& temporary) const {
    return folderFd_ >= 0 ? path(temporary) : temporary;
}

int DiskDataFolder::at() const {
    return folderFd_ >= 0 ? folderFd_ : AT_FDCWD;
}

std::string DiskDataFolder::inFolder(const std::string& name) const {
    return folderFd_ >= 0 ? name : path(name);
}

std::string DiskDataFolder::path(const std::string& name) const {
    return (directory_ / name).string();
}

std::string DiskDataFolder::shown(const std::string& name) const {
    return path(name);
}

void DiskDataFolder::removeStaleTemporaries() {
    // A save killed between creating its temporary file and renaming it leaves that file behind.
    // The lock is ours, so no other game is writing one: every such file is stale.
    std::error_code ec;
    std::filesystem::directory_iterator it(directory_, ec);
    if (ec) return;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) return;
        const std::string name = it->path().filename().string();
        const auto infix = name.rfind(kTemporaryInfix);
        const std::size_t suffix = infix + kTemporaryInfix.size();
        if (infix != std::string::npos && infix > 0 && name.size() == suffix + kTemporaryLetters &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(suffix), name.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
            ::unlinkat(at(), name.c_str(), 0);
        }
    }
}

DataFolder::ReadResult DiskDataFolder::read(const std::string& name) {
    ReadResult result;
    if (!isPlainName(name)) {
        result.status = ReadResult::Status::Unreadable;
        result.problem = "not a plain file name";
        return result;
    }
    {
        // The last write taken wins over what is on the disk until it is renamed there.
        std::lock_guard lock(mutex_);
        for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
            if (it->name == name) {
                result.status = ReadResult::Status::Found;
                result.bytes = it->bytes;
                return result;
            }
        if (underWay_ && underWay_->name == name) {
            result.status = ReadResult::Status::Found;
            result.bytes = underWay_->bytes;
            return result;
        }
    }
    // O_NONBLOCK so that a FIFO at this name cannot hang the game; O_NOFOLLOW so that a link
    // planted at this name is not read through.
    const int fd =
        ::openat(at(), inFolder(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return result;
        result.status = ReadResult::Status::Unreadable;
        result.problem = error == ELOOP ? "a symbolic link" : errnoText(error);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        result.problem = errnoText(errno);
    else if (!S_ISREG(info.st_mode))
        result.problem = "not a regular file";
    char buffer[16384];
    while (result.problem.empty()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.problem = errnoText(errno);
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (result.problem.empty()) {
        result.status = ReadResult::Status::Found;
    } else {
        result.status = ReadResult::Status::Unreadable;
        result.bytes.clear();
    }
    return result;
}

std::string DiskDataFolder::write(const std::string& name, const std::string& bytes) {
    if (!isPlainName(name)) return "not a plain file name";
    {
        // One write of a file at a time on its way to the disk, so that a kill never loses more
        // than the last save: the one before it is there for good before this one is taken.
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] {
            return (!underWay_ || underWay_->name != name) &&
                   std::none_of(queue_.begin(), queue_.end(),
                                [&](const Taken& t) { return t.name == name; });
        });
    }
    Taken taken{name, {}, -1, bytes};
    // Under a name of its own: two writers never share a temporary file, and nothing planted
    // beside the file is written through.
    taken.fd = createTemporary(at(), inFolder(name), taken.temporary);
    if (taken.fd < 0) return "cannot create a temporary file beside it (" + errnoText(errno) + ")";
    if (const int error = writeAll(taken.fd, bytes); error != 0) {
        ::close(taken.fd);
        ::unlinkat(at(), taken.temporary.c_str(), 0);
        return "cannot write the temporary file \"" + shownTemporary(taken.temporary) + "\" (" +
               errnoText(error) + ")";
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(taken));
    }
    wake_.notify_one();
    return "";
}

void DiskDataFolder::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !queue_.empty(); });
        if (queue_.empty()) return; // ending, with everything done
        Taken taken = std::move(queue_.front());
        queue_.pop_front();
        underWay_ = &taken;
        lock.unlock();
        std::string problem = complete(taken);
        lock.lock();
        underWay_ = nullptr;
        if (problem.empty())
            failing_.erase(taken.name);
        else if (failing_.insert(taken.name).second)
            problems_.push_back(std::move(problem));
        finished_.notify_all();
    }
}

std::string DiskDataFolder::complete(const Taken& taken) {
    const std::string file = path(taken.name);
    const auto notSaved = [&](const std::string& why) {
        return "\"" + file + "\" not saved: " + why + "; the old file is unchanged";
    };
    // The content first, then the name: a power cut between the two leaves the old file.
    int error = ::fsync(taken.fd) == 0 ? 0 : errno;
    if (::close(taken.fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlinkat(at(), taken.temporary.c_str(), 0);
        return notSaved("cannot write it to the disk (" + errnoText(error) + ")");
    }
    // Within the folder this game locked, even if another now stands at its path.
    if (::renameat(at(), taken.temporary.c_str(), at(), inFolder(taken.name).c_str()) != 0) {
        error = errno;
        ::unlinkat(at(), taken.temporary.c_str(), 0);
        return notSaved("cannot rename \"" + shownTemporary(taken.temporary) + "\" over it (" +
                        errnoText(error) + ")");
    }
    // The rename itself reaches the disk with the folder.
    if (folderFd_ >= 0 && ::fsync(folderFd_) != 0)
        return "\"" + file + "\" saved, but the folder could not be synced (" + errnoText(errno) +
               "): a power cut may still bring back the old file";
    return "";
}

std::string DiskDataFolder::setAside(const std::string& name, std::string& problem) {
    if (!isPlainName(name)) {
        problem = "not a plain file name";
        return "";
    }
    finish(); // nothing of this file is still on its way to the disk
    // The first free name, so that no earlier set-aside file is ever replaced.
    for (int n = 1; n <= 100000; ++n) {
        const std::string candidate = name + ".damaged-" + std::to_string(n);
        struct stat info {};
        if (::fstatat(at(), inFolder(candidate).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (errno != ENOENT ||
            ::renameat(at(), inFolder(name).c_str(), at(), inFolder(candidate).c_str()) != 0) {
            problem = "cannot rename it to \"" + path(candidate) + "\" (" + errnoText(errno) + ")";
            return "";
        }
        if (folderFd_ >= 0) ::fsync(folderFd_);
        return candidate;
    }
    problem = "found no free name to set it aside";
    return "";
}

std::vector<std::string> DiskDataFolder::takeProblems() {
    std::lock_guard lock(mutex_);
    return std::exchange(problems_, {});
}

void DiskDataFolder::finish() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return queue_.empty() && !underWay_; });
}

} // namespace tapfall
