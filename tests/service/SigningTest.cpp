// Signed requests, their date stamp and the digest they use.
#include "service/KXMD5.h"
#include "service/NetworkTool.h"
#include "service/Time.h"

#include "kit/crypto/Digest.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace {

// Each check copies these defaults and changes one field, so any difference in the sign comes from
// that field alone.
struct Inputs {
    std::string phone = "13800001111";
    std::string password = "newpass1";
    std::string oldPassword = "oldpass1";
};

// Pairs an operation that sends a signed request with the name of the setting that holds its sign
// suffix.
struct SignedOperation {
    const char* label;
    const char* suffixSetting;
    std::function<void(const Inputs&)> send;
};

// Registration reads RegisterSignSuffix, and both password operations share PasswordSignSuffix.
const SignedOperation kSigned[] = {
    {"uploadUserInfoDataWithPhone", "RegisterSignSuffix",
     [](const Inputs& in) { NetworkTool::uploadUserInfoDataWithPhone(in.phone, in.password, "1234", {}); }},
    {"changepassworkWithPhone", "PasswordSignSuffix",
     [](const Inputs& in) { NetworkTool::changepassworkWithPhone(in.phone, in.password, in.oldPassword, {}); }},
    {"forgetpasswordWithPhone", "PasswordSignSuffix",
     [](const Inputs& in) { NetworkTool::forgetpasswordWithPhone(in.phone, in.password, {}); }},
};

class SigningTest : public support::AppHarness {
protected:
    // Every request gets a reply with status 1, so each send can run to its end while the test
    // pumps.
    SigningTest() { service.on({}).reply({{"status", 1}}); }

    // The `sign` and `ts` of the request that `send` makes.
    std::pair<std::string, std::string> signAndDate(const std::function<void()>& send) {
        // Clearing first makes lastRequest the request this send made, not one left from an
        // earlier check.
        service.clear();
        send();
        // The test waits for a request to arrive and then for all work to settle; with no request
        // it returns two empty strings, so the comparisons fail instead of crashing.
        EXPECT_TRUE(pumpUntil([&] { return !service.requests().empty(); }));
        EXPECT_TRUE(pumpUntilIdle());
        const auto request = service.lastRequest();
        return request ? std::pair{request->field("sign"), request->field("ts")} : std::pair<std::string, std::string>{};
    }
};

TEST_F(SigningTest, EachSignedInputChangesTheSignAndTheOldPasswordDoesNot) {
    for (const auto& op : kSigned) {
        SCOPED_TRACE(op.label);
        // The clock and the suffix are set again on each pass because the checks below change
        // both.
        setNow(2024, 5, 20, 10);
        setSetting(op.suffixSetting, "suffixword");
        const Inputs base;
        const auto [sign, ts] = signAndDate([&] { op.send(base); });
        EXPECT_EQ(ts, "2024-05-20");
        // For registration this is md5Hex("13800001111" + "newpass1" + "2024-05-20" +
        // "suffixword"): phone, new password, date stamp and suffix, joined in that order.
        EXPECT_EQ(sign, kit::crypto::md5Hex(base.phone + base.password + ts + "suffixword"));

        Inputs phone = base;
        phone.phone = "13800002222";
        EXPECT_NE(signAndDate([&] { op.send(phone); }).first, sign) << "phone";
        Inputs password = base;
        password.password = "newpass2";
        EXPECT_NE(signAndDate([&] { op.send(password); }).first, sign) << "password";
        Inputs oldPassword = base;
        oldPassword.oldPassword = "oldpass2";
        // The old password is sent but is not signed, so changing it must leave the sign the same.
        EXPECT_EQ(signAndDate([&] { op.send(oldPassword); }).first, sign) << "old password";

        setNow(2024, 5, 21, 10);
        EXPECT_NE(signAndDate([&] { op.send(base); }).first, sign) << "date";
        // The date is put back before the suffix changes, so that only the suffix differs from the
        // base sign.
        setNow(2024, 5, 20, 10);
        setSetting(op.suffixSetting, "otherword");
        EXPECT_NE(signAndDate([&] { op.send(base); }).first, sign) << "suffix";
    }
}

// Runs with a time zone far from UTC, so that the local date differs from the UTC date.
class LocalDateTest : public support::AppHarness {
protected:
    LocalDateTest() {
        // Any TZ already set is saved, so the destructor can restore it; an unset TZ is unset
        // again.
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "Asia/Shanghai", 1);
        // tzset makes the C library's local-time conversion use the new TZ right away.
        tzset();
    }
    ~LocalDateTest() override {
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> savedTz_;
};

TEST_F(LocalDateTest, DateStampFollowsTheLocalDateAcrossMidnight) {
    // 23:59 plus 120 seconds is 00:01, which crosses local midnight, so both the date stamp and
    // the full time must roll over to the 21st.
    setNow(2024, 5, 20, 23, 59);
    EXPECT_EQ(Time::getNowTime(), "2024-05-20");
    EXPECT_EQ(Time::getTime(), "2024-05-20 23:59:00");
    advance(120);
    EXPECT_EQ(Time::getNowTime(), "2024-05-21");
    EXPECT_EQ(Time::getTime(), "2024-05-21 00:01:00");

    service.on({}).reply({{"status", 1}});
    NetworkTool::changepassworkWithPhone("13800001111", "newpass1", "oldpass1", {});
    ASSERT_TRUE(pumpUntil([&] { return !service.requests().empty(); }));
    // The stamp in a real request comes from the same local date, 2024-05-21 and not the 20th.
    EXPECT_EQ(service.requests()[0].field("ts"), "2024-05-21");
}

TEST(KXMD5Test, DigestsTheTextUpToItsFirstZeroByte) {
    EXPECT_EQ(KXMD5::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    // The text "abc\0def" has seven bytes, but the digest stops at the zero byte, so it equals the
    // digest of "abc".
    EXPECT_EQ(KXMD5::md5(std::string("abc\0def", 7)), KXMD5::md5("abc"));
    EXPECT_EQ(KXMD5::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
