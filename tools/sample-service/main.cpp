// mivo-sample-service: the sample service on the loopback address, for trying the application
// without the real web service (scripts/run starts it when no service address is set). It says
// its address and the sample account on its first two lines, then one line for each request it has
// no answer for, and runs until it is sent SIGTERM or SIGINT (or the process that started it ends).
#include "SampleService.h"

#include "kit/foundation/AppPaths.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/prctl.h>

namespace {

constexpr const char* kUsage =
    "usage: mivo-sample-service [--port N] [--answers DIR] [--verbose] [--slow ROUTE:SECONDS]...\n"
    "  --port N       the loopback port to answer on (default: a free port the system chooses)\n"
    "  --answers DIR  the sample answers (default: the resources/sample folder of the application)\n"
    "  --verbose      say every request and the status it was answered with\n"
    "  --slow ROUTE:SECONDS\n"
    "                 hold back the answers of ROUTE that long, ROUTE being route keys joined by commas\n"
    "                 (p=app_pay,op=complete; do, p, op, method, path; a key given as - must be absent)\n";

struct Options {
    int port = 0;
    std::filesystem::path answers = kit::AppPaths::resources() / "sample";
    bool verbose = false;
    std::vector<sample::SlowRoute> slow;
};

// "p=app_pay,op=complete:2.5", or nullopt.
std::optional<sample::SlowRoute> slowRoute(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    char* end = nullptr;
    const std::string time = text.substr(colon + 1);
    const double seconds = std::strtod(time.c_str(), &end);
    if (time.empty() || *end != '\0' || !(seconds >= 0 && seconds <= 3600)) return std::nullopt;
    sample::SlowRoute slow{.route = {}, .after = std::chrono::milliseconds(std::lround(seconds * 1000))};
    std::string_view keys = std::string_view(text).substr(0, colon);
    while (!keys.empty()) {
        const auto comma = keys.find(',');
        const std::string_view pair = keys.substr(0, comma);
        keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
        const auto equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0 || equals + 1 == pair.size()) return std::nullopt;
        const std::string_view key = pair.substr(0, equals);
        std::string* member = key == "do" ? &slow.route.do_ : key == "p" ? &slow.route.p : key == "op" ? &slow.route.op
                            : key == "method" ? &slow.route.method : key == "path" ? &slow.route.path : nullptr;
        if (!member) return std::nullopt;
        *member = pair.substr(equals + 1);
    }
    return slow;
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--slow" && i + 1 < argc) {
            const auto slow = slowRoute(argv[++i]);
            if (!slow) {
                std::cerr << "--slow takes route keys and seconds, as p=app_pay,op=complete:2.5\n" << kUsage;
                return std::nullopt;
            }
            options.slow.push_back(*slow);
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
            const bool valued = arg == "--port" || arg == "--answers" || arg == "--slow";
            std::cerr << (valued ? "missing value after " : "unknown option ") << arg << "\n" << kUsage;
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
        sample::SampleService service(http, options->answers, say, options->verbose, options->slow);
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
