#include "kit/foundation/Log.h"

#include <iostream>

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
    if (currentSink()) currentSink()(std::string(line));
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    std::swap(currentSink(), sink);
    return sink;
}

LogCapture::LogCapture() {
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
