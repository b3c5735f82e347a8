#pragma once
// A temporary application home for the benchmarks that touch files, removed when the program
// ends; the debug log is dropped (its lines would cost more than the work measured).
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Log.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

// Makes the temporary home the application's home and returns it.
inline const std::filesystem::path& useTemporaryHome() {
    struct Home {
        std::filesystem::path path;
        Home() {
            std::string pattern = (std::filesystem::temp_directory_path() / "mivo-bench-XXXXXX").string();
            path = mkdtemp(pattern.data());
        }
        ~Home() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Home home;
    kit::setLogSink({});
    kit::AppPaths::setHome(home.path);
    return home.path;
}

}  // namespace bench
