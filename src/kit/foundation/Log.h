#pragma once
// The debug log: lines for developers, never shown to users. The application sends them to a file
// in its home folder; tests capture them with LogCapture.
//
// Never write a password, a signature, an openid, an account number, a token or an app secret here,
// nor the query string of a request.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

using LogSink = std::function<void(const std::string& line)>;

// Writes one debug line (thread-safe).
void log(std::string_view line);
// Replaces the sink; returns the previous one. The default sink writes to standard error.
LogSink setLogSink(LogSink sink);
// Sends the log to `file`, appended to, from now on. The file is the user's alone: it is created
// with mode 0600, and a file already there with a wider mode is narrowed to 0600 before anything
// is written; a symbolic link in its place is refused. Returns false (after saying why in `error`)
// and keeps the current sink when the file cannot be used.
bool logToFile(const std::filesystem::path& file, std::string* error = nullptr);

// Collects every line written while it lives (and restores the previous sink after).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Lines that contain `needle`.
    std::vector<std::string> matching(std::string_view needle) const;
    bool contains(std::string_view needle) const { return !matching(needle).empty(); }
    std::string text() const;  // every line, each followed by '\n'
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace kit
