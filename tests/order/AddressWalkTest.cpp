// The delivery addresses in the terminal application: mivo, started as a person starts it with a
// logged-in user, driven by a script against a loopback service that keeps the addresses it is
// sent. The list has no address yet; "新增地址", a province, a city and a district from the shipped
// data file, "确认", and the list shows the new address.
#include "support/LoggedInHome.h"
#include "support/MivoProgram.h"
#include "support/AppHarness.h"

#include "account/UserModel.h"
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <mutex>

using testing::HasSubstr;
using testing::Not;

namespace {

using kit::Json;

const support::Route kListRoute{.do_ = "shop", .p = "app_address", .op = "-"};
const support::Route kSaveRoute{.do_ = "shop", .p = "app_address", .op = "submit"};

// The first three steps hold whether or not the machine has a network: "无网络连接" is shown
// either at the start or on `network none`.
const char* const kScript = R"(network none
alert 确定
network wifi
row 9
tap 新增地址
type nameTF 张三
type phoneTF 13800138000
type detailAddressTF "人民路 1 号"
tap chooseAddressBtn
row 2
row 1
row 0
wait 1
tap 确认
alert 确定
quit
)";

class AddressWalk : public support::AppHarness {
protected:
    AddressWalk() {
        service.on(kListRoute).handle([this](const support::RecordedRequest&) {
            std::lock_guard lock(mutex_);
            const Json answer = kept_.empty() ? Json{{"status", 2}, {"result", "没有地址"}}
                                              : Json{{"status", 1}, {"result", {{"list", kept_}}}};
            return support::Answer{.body = answer.dump()};
        });
        service.on(kSaveRoute).handle([this](const support::RecordedRequest& r) {
            std::lock_guard lock(mutex_);
            kept_.push_back({{"id", std::to_string(40 + kept_.size())}, {"realname", r.field("realname")},
                             {"mobile", r.field("mobile")}, {"province", r.field("province")},
                             {"city", r.field("city")}, {"area", r.field("area")}, {"address", r.field("address")},
                             {"isdefault", kept_.empty() ? "1" : "0"}});
            return support::Answer{.body = Json{{"status", 1}, {"result", "保存成功"}}.dump()};
        });
    }

    // mivo may quit with a request still being answered: its handler reads kept_.
    ~AddressWalk() override { stopService(); }

    std::string runMivo(const std::string& script) {
        const auto mivoHome = home / "mivo";
        support::prepareLoggedInHome(mivoHome, "oid-walk");
        const auto run = support::runMivoScript(MIVO_BINARY, mivoHome, script);
        EXPECT_EQ(run.status, 0) << run.output;
        debugLog = support::readTextFile(mivoHome / "debug.log");
        return run.output;
    }

    std::string debugLog;

private:
    std::mutex mutex_;
    Json kept_ = Json::array();
};

TEST_F(AddressWalk, ANewAddressFromTheEmptyListShowsInTheList) {
    const std::string output = runMivo(kScript);
    SCOPED_TRACE(output);

    const auto saved = service.requestsTo(kSaveRoute);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].field("openid"), "oid-walk");
    EXPECT_EQ(saved[0].field("realname"), "张三");
    EXPECT_EQ(saved[0].field("mobile"), "13800138000");
    EXPECT_EQ(saved[0].field("address"), "人民路 1 号");
    EXPECT_EQ(saved[0].field("province"), "河北省");
    EXPECT_EQ(saved[0].field("city"), "唐山市");
    EXPECT_EQ(saved[0].field("area"), "路南区");

    // The form showed the picker's line, then the list, read again, shows the address.
    EXPECT_THAT(output, HasSubstr("label addressLabel \"河北省 唐山市 路南区 \""));
    EXPECT_THAT(output, HasSubstr("message \"地址保存成功\""));
    const auto back = output.rfind("> alert 确定");
    ASSERT_NE(back, std::string::npos);
    const std::string last = output.substr(back);
    EXPECT_THAT(last, HasSubstr("nav \"地址管理\""));
    EXPECT_THAT(last, HasSubstr("label nameLabel \"张三  13800138000\""));
    EXPECT_THAT(last, HasSubstr("label datiladdressLabel \"人民路 1 号\""));
    EXPECT_GE(service.requestsTo(kListRoute).size(), 3u);
    EXPECT_THAT(debugLog, Not(HasSubstr("oid-walk")));
}

}  // namespace
