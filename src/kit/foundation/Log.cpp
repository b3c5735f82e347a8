/*
 * Routes debug lines to one replaceable sink, guarded by a process-wide mutex that also serialises
 * the sink calls themselves. logToFile installs a sink that appends to a private file descriptor,
 * which stays open as long as copies of that sink exist. LogCapture swaps in a collecting sink for
 * its own lifetime and puts the previous sink back when destroyed.
 */
#include "kit/foundation/Log.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink = [](const std::string& line) { std::cerr << line << '\n'; };
    return sink;
}

}  // namespace

void log(std::string_view line) {
    std::lock_guard lock(sinkMutex());
    // The sink runs with the mutex held. A sink must therefore not call log or setLogSink itself,
    // or the thread would wait on its own lock.
    if (currentSink()) currentSink()(std::string(line));
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    // Swapping under the lock means a concurrent log call sees either the old sink or the new one,
    // never a half-assigned one.
    std::swap(currentSink(), sink);
    return sink;
}

bool logToFile(const std::filesystem::path& file, std::string* error) {
    const auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + " " + file.string() + ": " + std::strerror(errno);
        return false;
    };
    // O_NOFOLLOW makes open fail on a symbolic link. O_NONBLOCK keeps a pipe in the file's place
    // from blocking the open before the regular-file test rejects it.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return fail("cannot open");
    // An existing file keeps its mode through open(): narrow it before the first line.
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fchmod(fd, 0600) != 0) {
        // A file that is not regular fails without a system error, so EINVAL is reported for it.
        const int saved = S_ISREG(st.st_mode) ? errno : EINVAL;  // not a regular file
        ::close(fd);
        errno = saved;
        return fail("cannot make private");
    }
    // The descriptor closes when the last copy of the sink is destroyed, as happens after a later
    // setLogSink replaces it.
    auto closer = std::shared_ptr<int>(new int(fd), [](int* owned) {
        ::close(*owned);
        delete owned;
    });
    setLogSink([closer](const std::string& line) {
        std::string text = line + '\n';
        // One write per line, so concurrent writers never interleave inside a line.
        for (std::string_view rest = text; !rest.empty();) {
            const ssize_t written = ::write(*closer, rest.data(), rest.size());
            if (written < 0 && errno == EINTR) continue;
            // A failed or zero-byte write drops the rest of the line instead of retrying forever.
            if (written <= 0) return;
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
    });
    return true;
}

LogCapture::LogCapture() {
    // The sink captures this, so nested captures must end in reverse order, each restoring the
    // sink it replaced. Lines may arrive from any thread, hence mutex_, taken while the log mutex
    // is already held.
    previous_ = setLogSink([this](const std::string& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::matching(std::string_view needle) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos) out.push_back(l);
    return out;
}

std::string LogCapture::text() const {
    std::lock_guard lock(mutex_);
    std::string out;
    for (const auto& l : lines_) out += l + '\n';
    return out;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace kit
