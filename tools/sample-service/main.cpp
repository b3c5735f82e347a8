// mivo-sample-service: the sample service on the loopback address, for trying the application
// without the real web service (scripts/run starts it when no service address is set). It says
// its address and the sample account on its first two lines, then one line for each request it has
// no answer for, and runs until it is sent SIGTERM or SIGINT (or the process that started it ends).
#include "SampleService.h"

#include "kit/foundation/AppPaths.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <sys/prctl.h>

namespace {

constexpr const char* kUsage =
    "usage: mivo-sample-service [--port N] [--answers DIR] [--verbose]\n"
    "  --port N       the loopback port to answer on (default: a free port the system chooses)\n"
    "  --answers DIR  the sample answers (default: the resources/sample folder of the application)\n"
    "  --verbose      say every request and the status it was answered with\n";

struct Options {
    int port = 0;
    std::filesystem::path answers = kit::AppPaths::resources() / "sample";
    bool verbose = false;
};

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--verbose") {
            options.verbose = true;
        } else if ((arg == "--port" || arg == "--answers") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--answers") {
                options.answers = value;
                continue;
            }
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 1 || port > 65535) {
                std::cerr << "the port must be a number from 1 to 65535\n" << kUsage;
                return std::nullopt;
            }
            options.port = static_cast<int>(port);
        } else {
            std::cerr << (arg == "--port" || arg == "--answers" ? "missing value after " : "unknown option ") << arg
                      << "\n" << kUsage;
            return std::nullopt;
        }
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
    }
    const auto options = parseOptions(argc, argv);
    if (!options) return 2;

    // The stopping signals are taken by sigwait below; blocked before any thread starts, so that
    // none of the server's threads receives them. The service ends with the process that started
    // it, should that one end without stopping it.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGTERM);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);

    std::mutex outputMutex;
    const auto say = [&outputMutex](const std::string& line) {
        std::lock_guard lock(outputMutex);
        std::cout << line << std::endl;
    };
    try {
        support::LoopbackService http(options->port);
        sample::SampleService service(http, options->answers, say, options->verbose);
        const sample::SampleAccount account = service.account();
        say("mivo-sample-service: answering on " + http.baseAddress());
        say("sample account: phone " + account.mobile + " or farm-owner number " + account.number + ", password " +
            account.password + "; every text-message code is " + account.smsCode);
        int signal = 0;
        sigwait(&stopping, &signal);
        say("mivo-sample-service: stopped");
    } catch (const std::exception& e) {
        std::cerr << "mivo-sample-service: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
