// The owner's centre beyond its header: profile, wallet (transfer, withdrawal, records), team,
// commission, share code, points and equity.
#include "SampleState.h"

#include <ctime>

namespace sample {
namespace {

// Local wall time as "YYYY-MM-DD HH:MM:SS" for new withdrawal records. localtime_r is the
// reentrant POSIX form.
std::string now() {
    const std::time_t at = std::time(nullptr);
    std::tm local{};
    localtime_r(&at, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

Json SampleService::State::profilePage(const RecordedRequest&) { return done({{"member", profile}}); }

Json SampleService::State::saveProfile(const RecordedRequest& r) {
    if (r.field("realname").empty()) return refused(0, "姓名不能为空");
    // Each of the ten listed fields is replaced by the request's value, including password.
    // withdraw, checkReceiver and cashPoints compare against that profile password, not the
    // sign-in passwords.
    for (const char* key : {"realname", "nickname", "mobile", "password", "applynum", "applyname", "bankname",
                            "bankusername", "banknum", "bankaddress"})
        profile[key] = r.field(key);
    return {{"status", 200}, {"result", "修改成功"}};
}

Json SampleService::State::avatar(const RecordedRequest&) {
    return done({{"avatar", "{{base}}/attachment/images/avatar.png"}});
}

// Starts from wallet.json's withdraw rules and adds the live balance and the profile's realname.
Json SampleService::State::wallet(const RecordedRequest&) {
    Json result = walletFile.value("withdraw", Json::object());
    result["credit"] = money(cloudFruit);
    result["member"] = {{"realname", profile.value("realname", Json(""))}};
    return done(std::move(result));
}

Json SampleService::State::withdraw(const RecordedRequest& r) {
    const Json& rules = walletFile.value("withdraw", Json::object());
    // applytype "1" requires the applynum/applyname pair. Any other value requires the four bank
    // fields.
    const bool alipay = r.field("applytype") == "1";
    if (r.field("password") != textOf(profile.value("password", Json()))) return refused(111, "密码有误");
    if (alipay && (r.field("applynum").empty() || r.field("applyname").empty())) return refused(103, "支付宝信息不能为空");
    if (!alipay && (r.field("bankname").empty() || r.field("bankusername").empty() || r.field("banknum").empty() ||
                    r.field("bankaddress").empty()))
        return refused(104, "银行卡信息不能为空");
    const std::string text = r.field("money");
    if (text.empty()) return refused(108, "申请金额为空");
    // wholeOr gives -1 for any text that is not a whole number (for example "1.5"), so only whole
    // amounts get past the next check.
    const long long amount = wholeOr(text, -1);
    if (amount <= 0) return refused(110, "提现金额错误");
    // The multiple comes from withdrawmoney_beishu and is 1 when that value is missing or not
    // whole; a multiple of 0 or less skips the check. With 100, the amount 250 is refused with 107
    // and 300 passes.
    const long long multiple = wholeOr(textOf(rules.value("withdrawmoney_beishu", Json())), 1);
    if (multiple > 0 && amount % multiple != 0) return refused(107, "申请金额必须是'100'的倍数");
    // A missing maximum reads as 0, which refuses every positive amount.
    if (amount > wholeOr(textOf(rules.value("withdrawmoneymax", Json())), 0)) return refused(112, "提现金额最高为2000元");
    // The amount is in whole units and cloudFruit in cents, hence ×100: withdrawing 300 needs
    // 30000 cents.
    if (amount * 100 > cloudFruit) return refused(109, "提现金额过大");
    cloudFruit -= amount * 100;
    // Inserted at the front, so withdrawRecords lists the newest first.
    withdrawals.insert(withdrawals.begin(), Json{{"createtime", now()}, {"money", money(amount * 100)},
                                                 {"status", "0"}, {"type", "1"}});
    return {{"status", 200}, {"result", "提现成功"}};
}

Json SampleService::State::cloudFruitCount(const RecordedRequest&) { return done({{"credit2", money(cloudFruit)}}); }

Json SampleService::State::checkReceiver(const RecordedRequest& r) {
    const std::string number = r.field("bianhao");
    // Rejects an empty, non-numeric, zero or negative receiver number before checking the
    // password.
    if (wholeOr(number, -1) <= 0) return refused(102, "对方庄主编号有误");
    if (r.field("password") != textOf(profile.value("password", Json()))) return refused(104, "密码有误");
    // Looks for the number's text among account.json's receivers and names the first match. No
    // balance changes here.
    for (const Json& receiver : accountFile.value("receivers", Json::array()))
        if (textOf(receiver.value("number", Json())) == number)
            return {{"status", 200}, {"result", {{"user", receiver.value("name", Json(""))}}}};
    return refused(103, "转移用户不存在");
}

Json SampleService::State::transfer(const RecordedRequest& r) {
    // zhongzi is read as money, so "1.5" is 150 cents. Only the sender's balance changes here.
    const Cents amount = centsOf(std::string_view(r.field("zhongzi")));
    if (amount <= 0 || amount > cloudFruit) return refused(106, "自身水果数量不够");
    cloudFruit -= amount;
    return done("转让成功");
}

// Through listPage, page 1 gets the whole list and any later page an empty one.
Json SampleService::State::withdrawRecords(const RecordedRequest& r) { return listPage(r, withdrawals); }

Json SampleService::State::team(const RecordedRequest& r) {
    // wallet.json's team object is keyed by the request's level; an unknown level gives an empty
    // list.
    return listPage(r, walletFile.value("team", Json::object()).value(r.field("level"), Json::array()));
}

Json SampleService::State::commission(const RecordedRequest& r) {
    const Json& file = walletFile.value("commission", Json::object());
    Json answer = listPage(r, file.value("list", Json::array()));
    // answer["result"] is the object listPage built, so the total sits beside its list.
    answer["result"]["commissioncount"] = file.value("commissioncount", Json("0.00"));
    return answer;
}

Json SampleService::State::promote(const RecordedRequest&) { return done(walletFile.value("promote", Json(""))); }

Json SampleService::State::pointsPage(const RecordedRequest&) { return done({{"credit", money(points)}}); }

Json SampleService::State::cashPoints(const RecordedRequest& r) {
    if (r.field("password") != textOf(profile.value("password", Json()))) return refused(0, "密码有误");
    const Cents amount = centsOf(std::string_view(r.field("money")));
    // Points are kept in cents like cloudFruit; "10.50" takes 1050.
    if (amount <= 0 || amount > points) return refused(0, "积分不足");
    if (r.field("ylnum").empty()) return refused(0, "账号不能为空");
    points -= amount;
    return done("提现成功");
}

Json SampleService::State::equityPage(const RecordedRequest&) {
    const Json& file = walletFile.value("equity", Json::object());
    return done({{"credit", money(cloudFruit)},
                 {"guquan", std::to_string(equity)},
                 {"noinfo", file.value("noinfo", Json(1))},
                 {"gq", file.value("gq", Json("0"))}});
}

Json SampleService::State::subscribe(const RecordedRequest& r) {
    const long long shares = wholeOr(r.field("money"), 0);
    // The price per share is equity.gq in cents: "2.50" is 250, so 4 shares cost 1000 cents.
    const Cents price = centsOf(walletFile.value("equity", Json::object()).value("gq", Json("0")));
    // A count that is not a whole number reads as 0 and is refused.
    if (shares <= 0) return refused(0, "认购数量必须为整数");
    if (shares * price > cloudFruit) return refused(0, "您的账户不足认购此股权");
    cloudFruit -= shares * price;
    equity += shares;
    return done("认购成功");
}

Json SampleService::State::bonus(const RecordedRequest& r) { return listPage(r, walletFile.value("bonus", Json::array())); }

}  // namespace sample
