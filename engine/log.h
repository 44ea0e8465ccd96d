#pragma once
// The developer log: info, warning and error lines, each stamped with the frame it was
// written in. Not shown to the player; the runner prints it, the player writes it to stderr.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tapfall {

enum class LogLevel { Info, Warning, Error };

const char* levelName(LogLevel level);

struct LogEntry {
    std::int64_t frame = 0;
    LogLevel level = LogLevel::Info;
    std::string message;
    // For a script's error: the object and the field it came from ("ATE1/Canvas/Coin2:
    // CoinPickup.target", or only the object when the field is not known); empty otherwise. The
    // runner and the player print it in brackets after the message.
    std::string where;
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    void info(std::string message) { write(LogLevel::Info, std::move(message)); }
    void warning(std::string message) { write(LogLevel::Warning, std::move(message)); }
    void error(std::string message, std::string where = {}) {
        write(LogLevel::Error, std::move(message), std::move(where));
    }
    void write(LogLevel level, std::string message, std::string where = {});

    // Where the lines go; with no sink they are dropped.
    void setSink(Sink sink) { sink_ = std::move(sink); }
    void setFrame(std::int64_t frame) { frame_ = frame; }
    std::int64_t frame() const { return frame_; }

private:
    Sink sink_;
    std::int64_t frame_ = 0;
};

// Keeps every line written to a log, for tests and for the runner.
class LogCapture {
public:
    explicit LogCapture(Log& log);
    const std::vector<LogEntry>& entries() const { return entries_; }
    std::vector<std::string> messages() const;
    void clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
};

} // namespace tapfall
