/*
 * Runs commands through the shell for tests: runCommand captures standard output and the exit
 * status, runMivoScript writes the script beside the home folder and builds the command line it
 * passes to runCommand, and readTextFile reads what a run left behind.
 */
#include "support/MivoProgram.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace support {

ProgramRun runCommand(const std::string& commandLine) {
    ProgramRun run;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    // A program ended by a signal has no exit status, so it reports -1, the same as one that could
    // not be started.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ProgramRun runMivoScript(const std::string& program, const std::filesystem::path& home, const std::string& script) {
    auto scriptFile = home;
    scriptFile += ".script";
    std::ofstream(scriptFile) << script;
    return runCommand("'" + program + "' --home '" + home.string() + "' --script '" + scriptFile.string() +
                      "' </dev/null 2>&1");
}

std::string readTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace support
