// Start and memory, measured on processes of their own.
//   BM_Start_Project   `mivo` from exec to its first screen printed and its exit (a home that has
//                      been started once, a script that ends at once)
//   BM_Start_Floor     a bare process linked with the same libraries (mivo_bare)
//   BM_Memory_Project  peak resident memory over a tour of 200 screens (mivo_screen_tour)
//   BM_Memory_Floor    resident memory of the same process right after its start
// The memory pair reports bytes in the counter `resident_bytes` (its time is the tour's).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs `argv` with its output to /dev/null; whether it exited with 0.
bool run(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The standard output of `command` (a shell command line).
std::string output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
        pclose(pipe);
    }
    return out;
}

// A home for the application that has seen its first start (the introduction pages done).
const fs::path& startedHome() {
    static const fs::path home = [] {
        std::string pattern = (fs::temp_directory_path() / "mivo-start-XXXXXX").string();
        fs::path dir = mkdtemp(pattern.data());
        run({MIVO_APP_PROGRAM, "--home", dir.string(), "--script", "/dev/null"});
        return dir;
    }();
    return home;
}

void BM_Start_Project(benchmark::State& state) {
    const std::string home = startedHome().string();
    for (auto _ : state) {
        if (!run({MIVO_APP_PROGRAM, "--home", home, "--script", "/dev/null"})) {
            state.SkipWithError("mivo did not start and end cleanly");
            break;
        }
    }
}
void BM_Start_Floor(benchmark::State& state) {
    for (auto _ : state) {
        if (!run({MIVO_BARE_PROGRAM})) {
            state.SkipWithError("the bare process failed");
            break;
        }
    }
}
BENCHMARK(BM_Start_Project)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Start_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

// One tour per iteration; `key` picks its figure.
void tour(benchmark::State& state, const char* key) {
    double bytes = 0;
    for (auto _ : state) {
        const auto answer = nlohmann::json::parse(output(std::string(MIVO_TOUR_PROGRAM) + " --screens 200"), nullptr,
                                                  false);
        if (!answer.is_object() || answer.value("screens", 0) != 200 || !answer.contains(key)) {
            state.SkipWithError("the screen tour did not open 200 screens");
            break;
        }
        bytes = answer[key].get<double>();
    }
    state.counters["resident_bytes"] = bytes;
}
void BM_Memory_Project(benchmark::State& state) { tour(state, "peak_bytes"); }
void BM_Memory_Floor(benchmark::State& state) { tour(state, "after_start_bytes"); }
BENCHMARK(BM_Memory_Project)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Memory_Floor)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
