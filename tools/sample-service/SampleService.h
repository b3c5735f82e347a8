#pragma once
// The sample service: a stand-in for the web service that a person trying the application (and the
// walks in tests/walks) can reach. It answers every operation the screens send, on the loopback
// service of tests/support, from the sample answers in resources/sample, for one sample account,
// and keeps in memory the little state a walk changes: the cart, the addresses, the orders (created,
// paid, received), the trees' care and harvest, the balances. Nothing is written anywhere; a new
// service starts from the files again.
//
// A request it has no answer for is answered 404 with a JSON body that names its route, and said
// on its output ("unanswered: ..."). An image address under it (a path ending in .png, .jpg, .jpeg
// or .gif) is answered with a small picture.
//
//   support::LoopbackService http(0);
//   sample::SampleService service(http, kit::AppPaths::resources() / "sample", say);
#include "support/LoopbackService.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sample {

// The account a person signs in with, as the start line names it.
struct SampleAccount {
    std::string mobile;    // the phone number of the phone login
    std::string number;    // the farm-owner number of the number login
    std::string password;  // the password of both
    std::string smsCode;   // the code every text message "sends"
};

// The answers of one route held back a while: a slow service, to try what a screen does while it
// waits (its state changes at once; only the answer waits).
struct SlowRoute {
    support::Route route;  // as the service matches routes ("-": the key is absent)
    std::chrono::milliseconds after{0};
};

class SampleService {
public:
    // A line for the service's output; called on the server's threads, one call at a time.
    using Say = std::function<void(const std::string& line)>;

    // Reads the sample answers in `folder` and answers on `http` from now on. Throws
    // std::runtime_error naming the file when a sample file is missing or is not the JSON it should
    // be. With `verbose`, every request is said with the status it was answered with. The routes in
    // `slow` are answered after their time.
    SampleService(support::LoopbackService& http, const std::filesystem::path& folder, Say say, bool verbose = false,
                  std::vector<SlowRoute> slow = {});
    ~SampleService();
    SampleService(const SampleService&) = delete;
    SampleService& operator=(const SampleService&) = delete;

    SampleAccount account() const;
    // How many requests were answered with the 404 of "no answer" so far.
    std::size_t unanswered() const;

    struct State;

private:
    std::shared_ptr<State> state_;  // shared with the handlers installed on the loopback service
};

}  // namespace sample
