#pragma once
// What the fuzz targets share: the input as text, a bounded walk over a parsed answer, the value
// reads every screen does, a private home folder for the readers of files, and a quiet debug log.
//
// A target is one file, <name>.cpp, defining LLVMFuzzerTestOneInput (and, when it needs a home or
// settings, LLVMFuzzerInitialize). See docs/fuzzing.md.
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Bytes.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline kit::Bytes bytes(const std::uint8_t* data, std::size_t size) { return kit::Bytes(data, data + size); }

// Keeps a computed value alive, so that the reads that made it are not optimised away.
template <class T>
inline void keep(const T& value) {
    asm volatile("" : : "r"(&value) : "memory");
}

// Calls `visit` on `root` and on the objects and arrays below it, breadth first, at most `limit`
// nodes: a record filler is tried on every object of an answer, wherever the service put it. The
// walk itself keeps no recursion (so a deep answer costs the target no stack of its own).
template <class Visit>
void forEachNode(const kit::Json& root, Visit&& visit, std::size_t limit = 256) {
    std::vector<const kit::Json*> queue{&root};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const kit::Json& node = *queue[i];
        visit(node);
        if (!node.is_structured()) continue;
        for (const auto& child : node) {
            if (queue.size() >= limit) break;
            if (child.is_structured()) queue.push_back(&child);
        }
    }
}

// The reads a screen does on a value the service sent: its integer, real and text forms and the
// literal comparisons.
inline void readValue(const kit::Json& v) {
    keep(kit::intValue(v));
    keep(kit::integerValue(v));
    keep(kit::doubleValue(v));
    keep(kit::textOf(v));
    keep(kit::equalsLiteral(v, "1"));
    keep(kit::equalsLiteral(v, "0"));
    keep(kit::isScalar(v));
}

// Calls readValue on each of a record's fields.
template <class Record>
void readFields(const Record& record, std::initializer_list<kit::Json std::type_identity_t<Record>::*> fields) {
    for (auto field : fields) readValue(record.*field);
}

// The debug log goes nowhere (readers log what they refuse, and the fuzzer runs millions of
// inputs), unless MIVO_FUZZ_LOG is set: to see what a reader said about one input.
inline void quietLog() {
    if (!std::getenv("MIVO_FUZZ_LOG")) kit::setLogSink([](const std::string&) {});
}

// A fresh home folder for this process, removed at exit; the readers of files (user defaults,
// keychain, settings, local database) find their files below it.
inline const std::filesystem::path& privateHome() {
    // Never destroyed: the removal at exit runs after the static objects are gone.
    static const auto* home = [] {
        // In memory where there is such a folder: the stores write their files through fsync.
        std::error_code error;
        const auto base = std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0
                              ? std::filesystem::path("/dev/shm")
                              : std::filesystem::temp_directory_path();
        std::string pattern = (base / "mivo-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        auto* path = new std::filesystem::path(pattern);
        kit::AppPaths::setHome(*path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(privateHome(), ignored);
        });
        return path;
    }();
    return *home;
}

}  // namespace fuzz
