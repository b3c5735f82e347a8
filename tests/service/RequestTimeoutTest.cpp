// How long the service client waits: the RequestTimeout setting bounds a request whose answer does
// not come; without a usable setting the client keeps its own limit.
#include "service/NetworkTool.h"
#include "service/Settings.h"

#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

using namespace std::chrono_literals;

class RequestTimeoutTest : public support::AppHarness {
protected:
    // Sends one request to a service that holds every answer back for `stall`; returns whether
    // it failed (else it was answered) and how long that took.
    std::pair<bool, std::chrono::milliseconds> send(std::chrono::milliseconds stall) {
        service.on({}).handle([stall](const support::RecordedRequest&) {
            return support::Answer{.body = R"({"status":1})", .stall = stall};
        });
        int answers = 0, failures = 0;
        const auto start = std::chrono::steady_clock::now();
        NetworkTool::getTagsWithOpenid("o", [&](const nlohmann::json&) { ++answers; }, [&] { ++failures; });
        EXPECT_TRUE(pumpUntil([&] { return answers + failures > 0; }, 10s));
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_EQ(answers + failures, 1);
        return {failures == 1, took};
    }
};

TEST_F(RequestTimeoutTest, StalledAnswerFailsAfterTheSetting) {
    setSetting("RequestTimeout", "0.2");
    const auto [failed, took] = send(5s);
    EXPECT_TRUE(failed);
    EXPECT_GE(took, 150ms);
    EXPECT_LT(took, 3s);
    EXPECT_TRUE(log.contains("请求失败：")) << log.text();
}

TEST_F(RequestTimeoutTest, AnswerWithinTheSettingArrives) {
    setSetting("RequestTimeout", "5");
    EXPECT_FALSE(send(50ms).first);
}

TEST_F(RequestTimeoutTest, OnlyAPositiveNumberOfSecondsCounts) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"0.25", 0.25}, {"60", 60.0}, {"", std::nullopt},   {"0", std::nullopt},    {"-1", std::nullopt},
        {"abc", std::nullopt}, {"0.2s", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const auto& c : cases) {
        setSetting("RequestTimeout", c.text);
        EXPECT_EQ(Settings::current().requestTimeout(), c.seconds) << c.text;
    }
    // Without a usable setting the client keeps its own limit: a short stall is waited for.
    setSetting("RequestTimeout", "abc");
    EXPECT_FALSE(send(300ms).first);
}

}  // namespace
