/*
 * Stamps each written line with the log's current frame and hands it straight to the sink, a role
 * LogCapture takes over to collect entries.
 */
#include "engine/log.h"

namespace tapfall {

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only by a value outside the three enumerators.
    return "info";
}

void Log::write(LogLevel level, std::string message, std::string where) {
    if (sink_) sink_(LogEntry{frame_, level, std::move(message), std::move(where)});
}

LogCapture::LogCapture(Log& log) {
    // The sink keeps this object's address, so the capture must not move or die while the log may
    // still write.
    log.setSink([this](const LogEntry& entry) { entries_.push_back(entry); });
}

std::vector<std::string> LogCapture::messages() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_)
        out.push_back(e.message);
    return out;
}

} // namespace tapfall
