// The user record: built from answers of every shape, archived without its passwords, and kept
// in the user defaults across restarts.
#include "account/UserModel.h"

#include "kit/foundation/KeyedArchive.h"
#include "kit/foundation/UserDefaults.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using nlohmann::json;

// Mixes texts and numbers across fields. It also includes password and pwd, so the archive and
// store tests can show these two are left out.
const json kFullAnswer = {
    {"id", "15"},          {"fid", 99},          {"agentid", 3},       {"agentlevel", "2"},
    {"createtime", 1500000000.5}, {"credit1", "120"}, {"mobile", 13812345678LL},
    {"credit2", 12.5},     {"credit6", "30"},    {"nickname", "小明"}, {"openid", "oX12ab"},
    {"password", "pw-1"},  {"pwd", "pwd-1"},     {"weixin", "wx-9"},   {"status", 1},
    {"uniacid", 61},
};

struct ShapeCase {
    const char* label;
    json userinfo;
    std::function<void(const UserModel&)> check;
};

TEST(UserModelFromJson, ReadsEveryAnswerShape) {
    // Each case builds a record from one userinfo and checks only the fields its label names.
    const ShapeCase cases[] = {
        {"id goes to fid, an answer's fid is not read", {{"id", 15}, {"fid", 99}},
         [](const UserModel& m) { EXPECT_EQ(m.fid, 15); }},
        {"no id", {{"fid", 99}}, [](const UserModel& m) { EXPECT_EQ(m.fid, 0); }},
        {"numbers as texts",
         {{"agentid", "3"}, {"agentlevel", "2"}, {"createtime", "1500000000.5"}, {"credit1", "120"}},
         [](const UserModel& m) {
             EXPECT_EQ(m.agentid, 3);
             EXPECT_EQ(m.agentlevel, 2);
             EXPECT_DOUBLE_EQ(m.createtime, 1500000000.5);
             EXPECT_EQ(m.credit1, 120);
         }},
        {"numbers where texts belong", {{"credit2", 12.5}, {"credit6", 30}, {"mobile", 13812345678LL}},
         [](const UserModel& m) {
             // A number in a text field is written out: 12.5 becomes "12.5", and the 11-digit
             // number keeps every digit.
             EXPECT_EQ(m.credit2, "12.5");
             EXPECT_EQ(m.credit6, "30");
             EXPECT_EQ(m.mobile, "13812345678");
         }},
        {"11-digit mobile as text", {{"mobile", "13812345678"}},
         [](const UserModel& m) { EXPECT_EQ(m.mobile, "13812345678"); }},
        {"missing and null members", {{"openid", "o1"}, {"nickname", nullptr}, {"agentid", json::array()}},
         [](const UserModel& m) {
             EXPECT_EQ(m.openid, "o1");
             EXPECT_EQ(m.nickname, "");
             // An array where a number belongs gives 0 rather than failing the whole record.
             EXPECT_EQ(m.agentid, 0);
             EXPECT_EQ(m.realname, "");
         }},
        {"passwords are kept in memory", {{"password", "pw-1"}, {"pwd", "pwd-1"}},
         [](const UserModel& m) {
             EXPECT_EQ(m.password, "pw-1");
             EXPECT_EQ(m.pwd, "pwd-1");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto model = UserModel::fromJson(c.userinfo);
        // Every shape in the table must yield a record.
        ASSERT_TRUE(model);
        c.check(*model);
    }
}

TEST(UserModelFromJson, NoDictionaryNoRecord) {
    // Only a JSON object yields a record. Null, an array (even one holding an object), a string
    // and a number yield none, while an empty object yields a record with defaults.
    for (const json& userinfo : {json(), json::array({{{"openid", "o"}}}), json("openid"), json(5)}) {
        EXPECT_FALSE(UserModel::fromJson(userinfo)) << userinfo.dump();
    }
    EXPECT_TRUE(UserModel::fromJson(json::object()));
}

TEST(UserModelArchive, HoldsThirtyNineEntriesWithoutPasswords) {
    const auto model = UserModel::fromJson(kFullAnswer);
    ASSERT_TRUE(model);
    const auto archive = kit::KeyedUnarchiver::open(model->encode());
    ASSERT_TRUE(archive);
    const char* names[] = {
        "agentid",  "agentlevel", "agentnotupgrade", "agentselectgoods", "agenttime",      "childtime", "clickcount",
        "createtime", "credit1",  "gender",          "groupid",          "fid",            "inviter",   "isagent",
        "level",    "mobile",     "regtype",         "status",           "uid",            "uniacid",   "applyinfo",
        "area",     "avatar",     "birthday",        "birthmonth",       "birthyear",      "city",      "commission",
        "commission_pay", "content", "credit2",      "credit6",          "credit7",        "nickname",  "noticeset",
        "openid",   "province",   "realname",        "weixin",
    };
    // The static_assert pins the count, so a dropped or added name fails the build.
    static_assert(std::size(names) == 39);
    for (const char* name : names) EXPECT_TRUE(archive->containsKey(name)) << name;
    // Neither password is archived, and neither is id, which is stored under fid instead.
    for (const char* name : {"password", "pwd", "id"}) EXPECT_FALSE(archive->containsKey(name)) << name;
    // Each entry is archived with its field's type: createtime as a double, fid as int32 (15 from
    // the text "15"), and mobile as a string built from the number.
    EXPECT_EQ(archive->decodeDouble("createtime"), 1500000000.5);
    EXPECT_EQ(archive->decodeInt32("fid"), 15);
    EXPECT_EQ(archive->decodeString("mobile"), "13812345678");
}

class UserModelStoreTest : public support::AppHarness {};

TEST_F(UserModelStoreTest, StoredRecordSurvivesARestartWithoutItsPasswords) {
    auto model = UserModel::fromJson(kFullAnswer);
    ASSERT_TRUE(model);
    EXPECT_FALSE(UserModel::isStored());
    model->store();

    // Reloading rereads the stored defaults, as a restart would.
    kit::UserDefaults::standard().reload();
    ASSERT_TRUE(UserModel::isStored());
    const auto read = UserModel::read();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->password, "");
    EXPECT_EQ(read->pwd, "");
    // The original's passwords are cleared so the equality check covers every other field.
    model->password.clear();
    model->pwd.clear();
    EXPECT_EQ(*read, *model);
    EXPECT_EQ(read->mobile, "13812345678");
    EXPECT_EQ(read->agentid, 3);
    EXPECT_EQ(read->agentlevel, 2);
    EXPECT_EQ(UserModel::storedOpenid(), "oX12ab");
}

TEST_F(UserModelStoreTest, RecordWithoutNicknameStoresAndReads) {
    // fromJson is dereferenced directly because an object always yields a record.
    UserModel::fromJson({{"openid", "o1"}, {"mobile", "13900001111"}})->store();
    const auto read = UserModel::read();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->nickname, "");
    EXPECT_EQ(read->openid, "o1");
}

TEST_F(UserModelStoreTest, PresenceIsTestedWithoutDecoding) {
    // Three bytes that are no archive still count as stored, since presence is tested on the key
    // alone. Reading them fails, and storedOpenid is empty.
    kit::UserDefaults::standard().setData("usermodel", kit::Bytes{'n', 'o', 't'});
    EXPECT_TRUE(UserModel::isStored());
    EXPECT_FALSE(UserModel::read());
    EXPECT_EQ(UserModel::storedOpenid(), "");

    // A string under the key also counts as stored but cannot be read.
    kit::UserDefaults::standard().setString("usermodel", "text");
    EXPECT_TRUE(UserModel::isStored());
    EXPECT_FALSE(UserModel::read());
}

TEST_F(UserModelStoreTest, RemoveLogsOutAcrossARestart) {
    UserModel::fromJson({{"openid", "o1"}})->store();
    UserModel::remove();
    kit::UserDefaults::standard().reload();
    EXPECT_FALSE(UserModel::isStored());
    EXPECT_EQ(UserModel::storedOpenid(), "");
}

// An answer for a user is taken only while that user is still the stored one.
TEST_F(UserModelStoreTest, AnAnswerForAUserIsTakenOnlyWhileThatUserIsStored) {
    struct Case {
        const char* name;
        const char* asker;                  // the user the request was sent for
        std::optional<const char*> stored;  // the stored user when the answer arrives
        bool taken;
    };
    const Case cases[] = {
        {"still logged in", "o1", "o1", true},
        {"logged out", "o1", std::nullopt, false},
        {"another user logged in", "o1", "o2", false},
        {"asked without a user", "", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int taken = 0;
        int dropped = 0;
        // The wrapper made here remembers the asker. When the answer comes, it passes the value on
        // only if the stored openid still matches that asker; otherwise it runs the drop callback
        // once.
        const auto answer = UserModel::answerFor(
            c.asker, [&](const nlohmann::json& value) { taken += value == nlohmann::json{{"status", 1}}; },
            [&] { ++dropped; });
        // The stored user is changed after the wrapper is made and before the answer, as it would
        // be between sending a request and receiving its reply.
        if (c.stored) UserModel::fromJson({{"openid", *c.stored}})->store();
        else UserModel::remove();
        answer({{"status", 1}});
        EXPECT_EQ(taken, c.taken ? 1 : 0);
        EXPECT_EQ(dropped, c.taken ? 0 : 1);
    }
}

}  // namespace
