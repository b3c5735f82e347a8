#pragma once
// Running the built terminal application (or any command) from a test, as a person would run it.
#include <filesystem>
#include <string>

namespace support {

struct ProgramRun {
    int status = -1;     // the exit status; -1 when the program could not run or did not exit
    std::string output;  // what it wrote, standard output and error together
};

// Runs a shell command line and collects what it writes to standard output (the line redirects
// standard error itself when it wants it).
ProgramRun runCommand(const std::string& commandLine);

// Runs `program` (the mivo executable) with `home` as its application folder and `script` as its
// commands (kept in a file beside that folder); standard input is empty.
ProgramRun runMivoScript(const std::string& program, const std::filesystem::path& home, const std::string& script);

// The whole text of a file ("" when it cannot be read), e.g. the application's debug.log.
std::string readTextFile(const std::filesystem::path& file);

}  // namespace support
