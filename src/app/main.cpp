// mivo: the application in the terminal. It starts the application with the real clock and the
// real network, shows the top screen as text and takes commands (type `help`), from the
// keyboard or from a script file. A script (a file, or commands piped in) in which a command
// failed ends with exit status 1 and says how many failed. With --web it shows the screen in a
// browser instead, on a page served at 127.0.0.1 (kit/web/WebScreen.h).
#include "app/AppDelegate.h"
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Log.h"
#include "kit/sim/Driver.h"
#include "kit/ui/Application.h"
#include "kit/web/WebScreen.h"
#include "service/Settings.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: mivo [--home DIR] [--settings FILE] [--script FILE | --web [PORT]] | --commands | --help\n"
    "  --home DIR       the application's folder (default: $MIVO_HOME or ~/.local/share/mivo)\n"
    "  --settings FILE  the settings file (default: $MIVO_SETTINGS or <home>/settings)\n"
    "  --script FILE    read commands from FILE instead of the keyboard\n"
    "  --web [PORT]     show the screen in a browser (port 8375 by default); open the address\n"
    "                   it prints, http://127.0.0.1:PORT/?token=..., which only this run knows\n"
    "  --commands       print the command list (as the README shows it)\n";

struct Options {
    std::optional<fs::path> home;
    std::optional<fs::path> settings;
    std::optional<fs::path> script;
    std::optional<int> web;  // the port
};

constexpr int kWebPort = 8375;

bool isPort(std::string_view word) {
    return !word.empty() && word.size() <= 5 && word.find_first_not_of("0123456789") == std::string_view::npos &&
           std::stoi(std::string(word)) <= 65535;
}

// nullopt (after saying why) when the command line cannot be used.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--web") {
            options.web = i + 1 < argc && isPort(argv[i + 1]) ? std::stoi(argv[++i]) : kWebPort;
            continue;
        }
        std::optional<fs::path>* target = arg == "--home"       ? &options.home
                                          : arg == "--settings" ? &options.settings
                                          : arg == "--script"   ? &options.script
                                                                : nullptr;
        if (!target || i + 1 == argc) {
            std::cerr << (target ? "missing value after " : "unknown option ") << arg << "\n" << kUsage;
            return std::nullopt;
        }
        *target = argv[++i];
    }
    if (options.web && options.script) {
        std::cerr << "--web and --script do not go together\n" << kUsage;
        return std::nullopt;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (std::string_view(argv[i]) == "--commands") {
            std::cout << kit::sim::Driver::commandList();
            return 0;
        }
    }
    const auto options = parseOptions(argc, argv);
    if (!options) return 2;

    std::ifstream script;
    if (options->script) {
        script.open(*options->script);
        if (!script) {
            std::cerr << "cannot read the script " << options->script->string() << "\n";
            return 2;
        }
    }

    kit::AppPaths::setHome(options->home ? *options->home : kit::AppPaths::home());
    // The debug log goes to <home>/debug.log (the user's alone), never to the terminal.
    if (std::string error; !kit::logToFile(kit::AppPaths::home() / "debug.log", &error)) {
        kit::setLogSink({});
        std::cerr << "debug log off: " << error << "\n";
    }
    Settings::load(options->settings);

    auto& application = kit::ui::Application::shared();
    application.launch(std::make_shared<AppDelegate>());
    kit::sim::Driver driver;
    if (options->web) {
        const int status = kit::web::serve(driver, *options->web, std::cout, std::cerr);
        application.terminate();
        return status;
    }
    const auto summary =
        kit::sim::runScript(options->script ? static_cast<std::istream&>(script) : std::cin, std::cout, driver);
    application.terminate();
    const bool scripted = options->script || !isatty(STDIN_FILENO);
    if (scripted && summary.failed > 0) {
        std::cout << std::flush;
        std::cerr << "mivo: " << summary.failed << " of " << summary.commands
                  << (summary.commands == 1 ? " command" : " commands") << " failed\n";
        return 1;
    }
    return 0;
}
