#include "engine/saved_file.h"

#include <utility>

namespace tapfall {

SavedFile::SavedFile(DataFolder* folder, std::string name, std::string what, std::string fresh,
                     Log* log)
    : folder_(folder), name_(std::move(name)), what_(std::move(what)), fresh_(std::move(fresh)),
      log_(log) {}

std::string SavedFile::shown() const {
    return folder_ ? folder_->shown(name_) : name_;
}

std::string SavedFile::quoted() const {
    return what_ + " \"" + shown() + "\"";
}

std::optional<std::string> SavedFile::read() {
    if (!folder_) return std::nullopt;
    DataFolder::ReadResult result = folder_->read(name_);
    if (result.status != DataFolder::ReadResult::Status::Unreadable) {
        // What counts is the file as it is now.
        keptAsItWas_ = saidKept_ = false;
        saidUnreadable_.clear();
        if (result.status == DataFolder::ReadResult::Status::Missing) return std::nullopt;
        return std::move(result.bytes);
    }
    // Not damaged as far as anyone knows: it may well be readable at the next start, so it is
    // neither moved nor replaced. Read again for the same reason, it is not said again.
    keptAsItWas_ = true;
    if (std::exchange(saidUnreadable_, result.problem) != result.problem)
        log_->error(quoted() + " cannot be read (" + result.problem + "); " + fresh_ +
                    ", and this session leaves the file as it is");
    return std::nullopt;
}

void SavedFile::setAside(const std::string& why) {
    const std::string damaged = quoted() + " is damaged (" + why + ")";
    std::string problem;
    const std::string newName = folder_->setAside(name_, problem);
    if (newName.empty()) {
        // It stays in the way: keep it rather than write over it.
        keptAsItWas_ = true;
        log_->error(damaged + "; could not set it aside (" + problem + "), " + fresh_ +
                    ", and this session leaves the file as it is");
        return;
    }
    log_->error(damaged + "; set aside as \"" + folder_->shown(newName) + "\", " + fresh_);
}

bool SavedFile::write(const std::string& bytes) {
    if (!folder_) return true;
    if (keptAsItWas_) {
        if (!std::exchange(saidKept_, true))
            log_->error(quoted() + " not saved: it could not be read at start and is kept as it "
                                   "was");
        return false;
    }
    const std::string problem = folder_->write(name_, bytes);
    if (!problem.empty()) return notSaved(problem);
    if (std::exchange(failing_, false) && log_) log_->info(quoted() + " saved again");
    return true;
}

bool SavedFile::notSaved(const std::string& why) {
    if (!std::exchange(failing_, true) && log_)
        log_->error(quoted() + " not saved: " + why + "; the old file is unchanged");
    return false;
}

} // namespace tapfall
