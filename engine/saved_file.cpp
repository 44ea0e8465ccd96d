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
    keptAsItWas_ = false; // what counts is the file as it is now
    saidKept_ = false;
    switch (result.status) {
    case DataFolder::ReadResult::Status::Found:
        return std::move(result.bytes);
    case DataFolder::ReadResult::Status::Missing:
        return std::nullopt;
    case DataFolder::ReadResult::Status::Unreadable:
        break;
    }
    // Not damaged as far as anyone knows: it may well be readable at the next start, so it is
    // neither moved nor replaced.
    keptAsItWas_ = true;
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
    return problem.empty() || notSaved(problem);
}

bool SavedFile::notSaved(const std::string& why) {
    if (log_) log_->error(quoted() + " not saved: " + why + "; the old file is unchanged");
    return false;
}

} // namespace tapfall
