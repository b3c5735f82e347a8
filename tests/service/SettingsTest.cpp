// Reading the settings: the file, its comments, and the environment on top.
#include "service/Settings.h"

#include "kit/foundation/AppPaths.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

namespace {

// Runs with the harness home folder and log, writing settings files into that folder and loading
// them explicitly.
class SettingsTest : public support::AppHarness {
protected:
    // Reloads from a name that no test here writes, so the next test does not start from the file
    // values this test loaded.
    ~SettingsTest() override { Settings::load(home / "no-settings"); }

    // The temporary ofstream is destroyed at the end of the statement, which flushes and closes
    // the file before the path is returned and loaded.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const auto path = home / name;
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(SettingsTest, ReadsNameValueLinesAndTheEnvironmentWins) {
    const auto file = write("my.settings",
                            "# service\n"
                            "\n"
                            "  # WeChatAppSecret = indented comment\n"
                            "\t#WeChatInstalled = tabbed comment\n"
                            "  SmsAppKey =  key-1  \n"
                            "WeChatAppId=wx#not a comment after the value\n"
                            "ServiceToken = ab#cd\n"
                            "RegisterSignSuffix = #starts-with-hash \n"
                            "WeChatApiAddress = http://127.0.0.1:9000/a=b\n"
                            "ServiceBaseAddress = http://file.example\n"
                            "SmsAppSecret = line-secret-9\n"
                            "NoSuchName = line-secret-9\n"
                            "just text\n");
    // Let the file's values of these two show (the harness sets them in the environment).
    for (const char* name : {"MIVO_ServiceToken", "MIVO_RegisterSignSuffix"}) ::unsetenv(name);
    // The file exercises each parsing rule. Lines whose first non-blank character is `#` are
    // comments, values are trimmed, a later `#` or `=` belongs to the value, and unknown names or
    // lines without `=` are reported.
    Settings::load(file);
    const Settings settings = Settings::current();
    EXPECT_EQ(settings.SmsAppKey, "key-1");
    // A `#` after the first character of a value is kept as text, so "ab#cd" survives whole.
    EXPECT_EQ(settings.ServiceToken, "ab#cd");
    EXPECT_EQ(settings.WeChatAppId, "wx#not a comment after the value");
    EXPECT_EQ(settings.WeChatInstalled, "") << "a commented-out line sets nothing";
    // Only a `#` that begins the line, after blanks, starts a comment; one that begins the value
    // is kept and the trailing blank trimmed.
    EXPECT_EQ(settings.RegisterSignSuffix, "#starts-with-hash");
    EXPECT_EQ(settings.WeChatApiAddress, "http://127.0.0.1:9000/a=b");
    // The file sets this name too, but the harness's environment variable overrides it.
    EXPECT_EQ(settings.ServiceBaseAddress, service.baseAddress()) << "MIVO_ServiceBaseAddress wins";
    EXPECT_EQ(settings.WeChatAppSecret, "");

    // Two lines of the file are not understood, the NoSuchName line and "just text", and each
    // produces one log line naming the file.
    EXPECT_EQ(log.matching("my.settings").size(), 2u) << log.text();
    EXPECT_FALSE(log.contains("line-secret-9")) << "a line that is not understood is named, not quoted";

    // Shows that the environment is consulted at each current() call rather than captured by
    // load().
    setSetting("SmsAppKey", "from-env");
    EXPECT_EQ(Settings::current().SmsAppKey, "from-env") << "read on every call";
}

// Three sources in rising priority: the home folder's "settings", then the SETTINGS variable, then
// an explicit path given to load().
TEST_F(SettingsTest, FileComesFromTheVariableElseTheHomeFolder) {
    write("settings", "SmsAppKey = from-home\n");
    Settings::load();
    EXPECT_EQ(Settings::current().SmsAppKey, "from-home");

    setSetting("SETTINGS", write("elsewhere", "SmsAppKey = from-variable\n").string());
    Settings::load();
    EXPECT_EQ(Settings::current().SmsAppKey, "from-variable");

    Settings::load(write("given", "SmsAppKey = from-argument\n"));
    EXPECT_EQ(Settings::current().SmsAppKey, "from-argument");
}

TEST_F(SettingsTest, EveryChangeOfTheEnvironmentCountsFromTheNextCallOn) {
    Settings::load(write("my.settings", "SmsAppKey = from-file\n"));
    // A text given to putenv() stays the variable's, and may be changed in place.
    static char given[] = "MIVO_SmsAppKey=given";
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    const Step steps[] = {
        {"set", [&] { setSetting("SmsAppKey", "one"); }, "one"},
        {"changed", [&] { setSetting("SmsAppKey", "two"); }, "two"},
        {"back to an earlier value", [&] { setSetting("SmsAppKey", "one"); }, "one"},
        {"another variable set", [&] { setSetting("SmsAppSecret", "secret"); }, "one"},
        {"unset", [] { ::unsetenv("MIVO_SmsAppKey"); }, "from-file"},
        {"given", [] { ::putenv(given); }, "given"},
        {"changed in place", [] { std::memcpy(given + std::strlen("MIVO_SmsAppKey="), "moved", 5); }, "moved"},
        {"unset again", [] { ::unsetenv("MIVO_SmsAppKey"); }, "from-file"},
    };
    // Each step changes the environment in a different way: setting, resetting to an earlier
    // value, touching another name, unsetting, putenv, and an in-place edit of the putenv string.
    // After every step both current() and shared() must already reflect the change.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Two reads with no change in between must agree, so a cached or half-updated value shows
        // up here.
        EXPECT_EQ(Settings::current().SmsAppKey, Settings::current().SmsAppKey) << "asked twice";
        step.change();
        EXPECT_EQ(Settings::current().SmsAppKey, step.expected);
        EXPECT_EQ(Settings::shared()->SmsAppKey, step.expected);
    }
    // Confirms that the SmsAppSecret variable, set in the fourth step, still counts after the
    // later steps that unset only SmsAppKey.
    EXPECT_EQ(Settings::current().SmsAppSecret, "secret");
}

TEST_F(SettingsTest, SampleFileHasEveryNameAndNoUnknownLine) {
    Settings::load(kit::AppPaths::resources() / "settings.sample");
    const Settings settings = Settings::current();
    // An empty log means the sample file has no unknown names and no malformed lines.
    EXPECT_TRUE(log.lines().empty()) << log.text();
    // Each of these six names must be present in the sample with a non-empty value.
    for (const std::string* value : {&settings.SmsAppKey, &settings.SmsAppSecret, &settings.SmsServiceAddress,
                                     &settings.WeChatAppId, &settings.WeChatAppSecret, &settings.WeChatApiAddress}) {
        EXPECT_FALSE(value->empty());
    }
}

}  // namespace
