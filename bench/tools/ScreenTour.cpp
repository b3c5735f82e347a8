// mivo_screen_tour: starts the application in this process, as `mivo` does, with a logged-in user
// and the web service's address on a loopback port where nothing listens (every request fails at
// once, as with the network down), and opens screens one after another through the terminal
// driver: the tabs, rows of the lists on them and the screens those open, going back after each.
// The clock is a manual one, so that animations do not wait. It prints one line of JSON: the
// resident memory after the start and its peak over the tour.
//
//   mivo_screen_tour [--screens N] [--show]      (--show prints every screen on stderr)
#include "account/UserModel.h"
#include "app/AppDelegate.h"
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/sim/Driver.h"
#include "kit/ui/Application.h"
#include "service/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM"), in bytes.
long long statusBytes(std::string_view key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':') {
            return std::stoll(line.substr(key.size() + 1)) * 1024;  // "  1234 kB"
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    int screens = 200;
    bool show = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--screens" && i + 1 < argc) {
            screens = std::atoi(argv[++i]);
        } else if (arg == "--show") {
            show = true;
        } else {
            std::cerr << "usage: mivo_screen_tour [--screens N] [--show]\n";
            return 2;
        }
    }

    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "mivo-tour-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path home = pattern;
    kit::setLogSink({});
    kit::AppPaths::setHome(home);
    // Animations' completions come at once instead of after their time on the wall clock.
    kit::RunLoop::main().setClock(std::make_shared<kit::ManualClock>());
    setenv("MIVO_ServiceBaseAddress", "http://127.0.0.1:9", 1);
    setenv("MIVO_ServiceToken", "tour", 1);
    Settings::load();
    auto& defaults = kit::UserDefaults::standard();
    defaults.setBool("firstLaunch", true);
    UserModel user;
    user.openid = "tour";
    defaults.setData("usermodel", user.encode());
    defaults.synchronize();

    auto& application = kit::ui::Application::shared();
    application.launch(std::make_shared<AppDelegate>());
    kit::sim::Driver driver;
    auto step = [&](const std::string& command) {
        const std::string result = driver.execute(command);
        // A failed request leaves an alert: answer it with its first button.
        for (int i = 0; i < 4 && driver.screen().alert(); ++i) {
            const auto& actions = driver.screen().alert()->actions();
            if (actions.empty()) break;
            driver.execute("alert \"" + actions.front()->title() + "\"");
        }
        if (show) std::cerr << "> " << command << (result.empty() ? "" : "  (" + result + ")") << "\n"
                            << driver.screen().render();
        return result.rfind("error: ", 0) != 0;
    };
    step("show");
    const long long afterStart = statusBytes("VmRSS");

    // Each tab in turn, and on each the screen that the next row of its list opens (the owner's
    // centre has a dozen); a command counts when another screen shows after it.
    auto shown = [&] { return driver.screen().visibleScreen().get(); };
    int opened = 0;
    int rowOf[4] = {0, 0, 0, 0};
    for (int tries = 0; opened < screens && tries < 20 * screens; ++tries) {
        const int tab = tries % 4;
        auto* before = shown();
        step("tab " + std::to_string(tab));
        if (shown() != before) ++opened;
        if (opened == screens) break;
        before = shown();
        if (!step("row " + std::to_string(rowOf[tab]++))) {
            rowOf[tab] = 0;
        } else if (shown() != before) {
            ++opened;
            step("back");
        }
    }
    const long long peak = statusBytes("VmHWM");
    application.terminate();
    std::error_code ignored;
    fs::remove_all(home, ignored);
    std::cout << "{\"screens\": " << opened << ", \"after_start_bytes\": " << afterStart
              << ", \"peak_bytes\": " << peak << "}" << std::endl;
    return opened == screens ? 0 : 1;
}
