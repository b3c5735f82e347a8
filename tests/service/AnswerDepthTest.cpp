// Answers nested past the JSON depth limit are refused as failures, before any callback, copy or
// log line walks them.
#include "service/NetworkTool.h"

#include "kit/foundation/Json.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Builds `levels` opening brackets followed by as many closing ones, so nestedArrays(2) is "[[]]",
// an array nested two deep.
std::string nestedArrays(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

class AnswerDepthTest : public support::AppHarness {
protected:
    int answers = 0;
    int failures = 0;
    nlohmann::json answer;

    // Resets both counts, sends with handlers that count calls and keep the last answer, then
    // waits for the first outcome and after it for the loop to go idle, so a second, late call
    // would still be counted.
    void run(const std::function<void(NetworkTool::Callback, NetworkTool::Failure)>& send) {
        answers = failures = 0;
        send([this](const nlohmann::json& value) { ++answers, answer = value; }, [this] { ++failures; });
        ASSERT_TRUE(pumpUntil([&] { return answers + failures > 0; }));
        ASSERT_TRUE(pumpUntilIdle());
    }
};

TEST_F(AnswerDepthTest, DeepAnswersFailWithoutTheirBodyInTheLog) {
    struct Case {
        const char* label;
        std::function<void(NetworkTool::Callback, NetworkTool::Failure)> send;
    };
    const Case cases[] = {
        // the sign-in writes its answer line: the refusal comes before it
        {"sign-in", [](auto done, auto failed) { NetworkTool::loginUserWithPhone("13800001111", "pw", done, failed); }},
        {"mall page", [](auto done, auto failed) { NetworkTool::getMallWithPageid("34", done, failed); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Three bodies past the limit: 300000 balanced levels, 600 KB of opening brackets that
        // never close, and a single level more than kit::kJsonDepthLimit.
        for (const std::string& body : {nestedArrays(300000), std::string(600 * 1024, '['),
                                        nestedArrays(kit::kJsonDepthLimit + 1)}) {
            service.on({}).replyRaw(body, "application/json");
            log.clear();
            run(c.send);
            EXPECT_EQ(answers, 0);
            EXPECT_EQ(failures, 1);
            // The one line must be the failure line and hold no "[[", so no piece of the refused
            // body was written.
            ASSERT_EQ(log.lines().size(), 1u) << log.text().substr(0, 200);
            EXPECT_TRUE(log.lines()[0].starts_with("请求失败：")) << log.lines()[0].substr(0, 200);
            EXPECT_EQ(log.lines()[0].find("[["), std::string::npos);
        }

        // at the limit it is an answer like any other
        service.on({}).replyRaw(nestedArrays(kit::kJsonDepthLimit), "application/json");
        run(c.send);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(failures, 0);
        EXPECT_TRUE(answer.is_array());
    }
}

}  // namespace
