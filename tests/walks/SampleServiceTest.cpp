// The sample service without a connection: every operation of the service client has an answer,
// and the little state the walks change (cart, orders, payment, addresses, trees, balances) holds
// together from one request to the next.
#include "SampleService.h"
#include "SampleState.h"

#include "kit/foundation/AppPaths.h"
#include "service/Operations.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using sample::Json;
using support::RecordedRequest;
using testing::HasSubstr;

// The sample answer files in the application's resources; the file tests below copy this folder
// and change the copy.
const std::filesystem::path kAnswers = kit::AppPaths::resources() / "sample";

// Each test gets its own LoopbackService and SampleService, so state held in those objects does
// not carry from one test to the next.
class SampleServiceTest : public ::testing::Test {
protected:
    // service is given http, so http is declared before it, because members are constructed in
    // declaration order; each line the service says is kept in said for the tests to check.
    SampleServiceTest() : service(http, kAnswers, [this](const std::string& line) { said.push_back(line); }) {}

    // A request as the service client sends it: the fixed keys, then `fields`.
    static RecordedRequest request(std::map<std::string, std::string> fields, std::string method = "GET",
                                   std::string path = "/app/index.php") {
        RecordedRequest r;
        r.method = std::move(method);
        r.path = std::move(path);
        // The fixed keys are set first, so a field of the same name in fields overrides them.
        r.query = {{"i", "61"}, {"c", "entry"}, {"m", "ewei_shop"}};
        for (auto& [key, value] : fields) r.query[key] = value;
        return r;
    }

    // The answer's JSON (null when it is not JSON); the HTTP status in `status`.
    Json send(const RecordedRequest& r) {
        // answerFor computes the answer as the server would, without a connection and without
        // recording the request.
        const support::Answer answer = http.answerFor(r);
        status = answer.status;
        // With exceptions off, a body that is not JSON does not throw; the checks on the value's
        // type then fail instead.
        return Json::parse(answer.body, nullptr, false);
    }
    Json ask(std::map<std::string, std::string> fields) { return send(request(std::move(fields))); }

    support::LoopbackService http;
    std::vector<std::string> said;
    sample::SampleService service;
    // The HTTP status of the last send.
    int status = 0;
};

// A plausible value for each argument key of the client's operations.
std::string sampleValue(const std::string& key) {
    // Several values match data the other tests use, such as address 31, password sample1 and
    // bianhao 10010.
    static const std::map<std::string, std::string> values = {
        {"mobile", "13800138000"}, {"password", "sample1"}, {"id", "9001"},       {"orderid", "9101"},
        {"openid", "oSample-10086"}, {"page", "1"},         {"pageid", "35"},     {"goods", "201,0,1"},
        {"cartids", "c1"},         {"ids", "c1"},            {"addressid", "31"}, {"dispatchid", "7"},
        {"total", "1"},            {"code", "1234"},         {"act", "1"},        {"oid", "7001"},
        {"gsnum", "1"},            {"money", "1"},           {"level", "1"},      {"bianhao", "10010"},
    };
    const auto found = values.find(key);
    // A key that is not listed gets "1".
    return found == values.end() ? "1" : found->second;
}

TEST_F(SampleServiceTest, EveryOperationOfTheClientIsAnswered) {
    using service::Flag;
    int operations = 0;
    // Walks the operation table by index until operation() throws out_of_range, so new operations
    // are covered without being listed here.
    for (int i = 0;; ++i) {
        const service::Operation* row = nullptr;
        try {
            row = &service::operation(static_cast<service::Op>(i));
        } catch (const std::out_of_range&) {
            break;
        }
        ++operations;
        std::map<std::string, std::string> fields;
        // A sign-in poll carries no do/p route keys; every other operation names its area and
        // page, and also its action unless the action is "-".
        if (!(row->flags & Flag::signInPoll)) {
            fields = {{"do", row->area}, {"p", row->page}};
            // Plugin operations carry their action in "method" and the others in "op"; for
            // example, area "plugin" with action "x" sets method=x.
            if (row->action != "-") fields[row->area == "plugin" ? "method" : "op"] = row->action;
        }
        for (const auto& [key, value] : row->extras) fields[key] = value;
        // An operation that needs a token gets it under "to" when toToken is set, and otherwise
        // under "ap"; the value is only a sample.
        if (row->flags & (Flag::toToken | Flag::apToken)) fields[(row->flags & Flag::toToken) ? "to" : "ap"] = "sampled";
        for (const auto& key : row->keys) fields[key] = sampleValue(key);
        // Get-form operations go as GET and the rest as POST; the fields still travel in the
        // query, which route matching reads for both.
        RecordedRequest r = request(fields, row->form == service::Form::Get ? "GET" : "POST",
                                    (row->flags & Flag::signInPoll) ? "/wx/example/query.php" : "/app/index.php");
        // A sign-in poll's query is exactly its own fields, without the fixed i/c/m keys that
        // request() added.
        if (row->flags & Flag::signInPoll) r.query = fields;
        SCOPED_TRACE("operation " + std::to_string(i) + ": do=" + row->area + " p=" + row->page + " " + row->action);
        const Json answer = send(r);
        EXPECT_EQ(status, 200);
        // A 200 alone is not enough: the body must also be a JSON object or array, which rules out
        // a body that failed to parse.
        EXPECT_TRUE(answer.is_object() || answer.is_array()) << answer;
    }
    // A floor on the number of operations, so a loop that breaks early is noticed.
    EXPECT_GE(operations, 81);
    // No request fell through to the unanswered case; said is printed so a failure shows which
    // ones did.
    EXPECT_EQ(service.unanswered(), 0u) << testing::PrintToString(said);
}

TEST_F(SampleServiceTest, RequestsTheScreensBuildThemselvesAreAnswered) {
    // The avatar upload (a multipart form of the owner's centre), the SMS layer, the WeChat pages.
    RecordedRequest avatar = request({}, "POST");
    // The avatar upload is multipart, so its route keys travel as body fields in form rather than
    // in the query.
    avatar.form = {{"do", "member"}, {"p", "app_info"}, {"op", "img"}, {"openid", "oSample-10086"}};
    EXPECT_THAT(send(avatar).dump(), HasSubstr("avatar.png"));
    // The SMS layer reports its own status inside the JSON: code 1234 gets 200, and code 9999 gets
    // 468.
    EXPECT_EQ(send(request({{"phone", "13800138000"}, {"code", "1234"}}, "POST", "/sms/verify"))["status"], 200);
    EXPECT_EQ(send(request({{"phone", "13800138000"}, {"code", "9999"}}, "POST", "/sms/verify"))["status"], 468);
    EXPECT_EQ(send(request({{"phone", "13800138000"}}, "POST", "/sms/sendcode"))["status"], 200);
    // The WeChat page is checked by status only, because its body is HTML and send() would not
    // parse it.
    EXPECT_EQ(http.answerFor(request({{"to", "wx1"}}, "GET", support::kWeChatPagePath)).status, 200);
    EXPECT_EQ(service.unanswered(), 0u);
}

TEST_F(SampleServiceTest, AnUnknownRequestIsRefusedByNameAndSaidButPicturesAreServed) {
    // The openid is sent but does not appear in the said line below, which names only the method,
    // path, do and p.
    ask({{"do", "order"}, {"p", "app_nothing"}, {"openid", "secret-openid"}});
    EXPECT_EQ(status, 404);
    EXPECT_EQ(service.unanswered(), 1u);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "unanswered: GET /app/index.php do=order p=app_nothing");

    // A picture path under /attachment is served as a PNG file, while another unrouted path such
    // as /notes.txt still gets 404.
    const support::Answer picture = http.answerFor(request({}, "GET", "/attachment/images/seed/apple-1.png"));
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    EXPECT_TRUE(picture.body.starts_with("\x89PNG"));
    EXPECT_EQ(http.answerFor(request({}, "GET", "/notes.txt")).status, 404);
}

TEST_F(SampleServiceTest, LoginsAcceptTheSampleAccountOnly) {
    const sample::SampleAccount account = service.account();
    struct Case {
        std::map<std::string, std::string> fields;
        int status;
    };
    // Each case is one login form, and its status tells the cases apart: a wrong password gives
    // 108 and an unknown mobile or number gives 106.
    const std::vector<Case> cases = {
        {{{"p", "app_login"}, {"mobile", account.mobile}, {"password", account.password}}, 200},
        {{{"p", "app_login"}, {"mobile", account.mobile}, {"password", "wrong1"}}, 108},
        {{{"p", "app_login"}, {"mobile", "13900000000"}, {"password", account.password}}, 106},
        {{{"p", "app_oldlogin"}, {"id", account.number}, {"password", account.password}}, 200},
        {{{"p", "app_oldlogin"}, {"id", "99999"}, {"password", account.password}}, 106},
    };
    // c is a copy, so adding "do" leaves the table unchanged.
    for (auto c : cases) {
        c.fields["do"] = "login";
        const Json answer = ask(c.fields);
        EXPECT_EQ(answer["status"], c.status) << answer;
        if (c.status == 200) {
            EXPECT_EQ(answer["result"]["userinfo"]["openid"], "oSample-10086");
        }
    }
}

TEST_F(SampleServiceTest, ACartOrderIsPricedAsTheConfirmationShowsItAndPaidOnce) {
    // The cart holds 2 × 29.90; add 1 × 39.90 twice: one line of 2.
    ask({{"do", "shop"}, {"p", "app_cart"}, {"op", "add"}, {"id", "201"}, {"total", "1"}, {"optionid", "0"}});
    ask({{"do", "shop"}, {"p", "app_cart"}, {"op", "add"}, {"id", "201"}, {"total", "1"}, {"optionid", "0"}});
    Json lines = ask({{"do", "shop"}, {"p", "app_cart"}})["result"]["list"];
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["total"], "2");
    // The two cart ids joined with a comma, the form the confirmation and create requests take
    // them in.
    const std::string ids = lines[0]["id"].get<std::string>() + "," + lines[1]["id"].get<std::string>();

    const Json preview = ask({{"do", "order"}, {"p", "app_confirm1"}, {"cartids", ids}})["result"];
    // 2 × 29.90 + 2 × 39.90 = 59.80 + 79.80 = 139.60.
    EXPECT_EQ(preview["goods_price"], "139.60");
    EXPECT_EQ(preview["realprice"], "149.60");  // with the first delivery method, 10.00
    EXPECT_EQ(preview["goods"].size(), 2u);
    EXPECT_EQ(preview["fromcart"], 1);
    EXPECT_EQ(preview["address"]["id"], "31");

    // Fruit coin (2 per unit: 8.00) and cloud fruit (30.00) on, delivery 20.00.
    const Json created = ask({{"do", "order"}, {"p", "app_confirm1"}, {"op", "create"}, {"cartids", ids},
                              {"goods", "202,0,2|201,0,2"}, {"fromcart", "1"}, {"deduct", "1"}, {"deduct2", "1"},
                              {"deduct6", "1"}, {"deduct11", "0"}, {"addressid", "31"}, {"dispatchid", "8"},
                              {"dispatchtype", "0"}});
    // The orderid from the create answer is a JSON string, and it is reused as the orderid or id
    // field of later requests.
    const std::string orderid = created["result"]["orderid"];
    // Creating the order from the cart empties the cart.
    EXPECT_TRUE(ask({{"do", "shop"}, {"p", "app_cart"}})["result"]["list"].empty());

    const Json toPay = ask({{"do", "order"}, {"p", "app_pay"}, {"orderid", orderid}, {"openid", "o"}})["result"];
    EXPECT_EQ(toPay["order"]["price"], "121.60");  // 139.60 + 20.00 - 8.00 - 30.00
    // The balance before paying: 5000.00 − 121.60 − 30.00 gives the 4848.40 checked after payment.
    EXPECT_EQ(toPay["credit"]["current"], "5000.00");

    const Json paid = ask({{"do", "order"}, {"p", "app_pay"}, {"op", "complete"}, {"type", "credit"}, {"orderid", orderid}});
    EXPECT_EQ(paid["status"], 1);
    EXPECT_EQ(paid["result"]["order"]["id"], orderid);
    EXPECT_EQ(paid["result"]["address"]["realname"], "王小园");
    // A second complete on an order that is already paid is refused with 104, so each order is
    // paid only once.
    EXPECT_EQ(ask({{"do", "order"}, {"p", "app_pay"}, {"op", "complete"}, {"orderid", orderid}})["status"], 104);
    EXPECT_EQ(ask({{"do", "order"}, {"p", "app_pay"}, {"orderid", orderid}, {"openid", "o"}})["result"]["credit"]["current"],
              "4848.40");  // 121.60 paid and 30.00 of cloud fruit deducted

    // It waits for shipment: in the tab "1", not in "2"; receipt is refused until it is shipped.
    const auto inTab = [&](const std::string& tab) {
        // Lists one status tab; inTab scans its rows for the order's id.
        const Json rows = ask({{"do", "order"}, {"p", "app_list"}, {"status", tab}, {"page", "1"}})["result"]["list"];
        for (const Json& row : rows)
            if (row["id"] == orderid) return true;
        return false;
    };
    EXPECT_TRUE(inTab("1"));
    EXPECT_FALSE(inTab("2"));
    EXPECT_EQ(ask({{"do", "order"}, {"p", "app_op"}, {"op", "complete"}, {"orderid", orderid}})["status"], 0);
    const Json detail = ask({{"do", "order"}, {"p", "app_detail"}, {"id", orderid}})["result"];
    // The detail still shows status "1", matching the tab it is listed in, along with the 30.00 of
    // cloud fruit deducted at creation.
    EXPECT_EQ(detail["order"]["status"], "1");
    EXPECT_EQ(detail["order"]["deductcredit2"], "30.00");
    EXPECT_EQ(detail["goods"].size(), 2u);
}

TEST_F(SampleServiceTest, AnOrderIsRefusedWhatItCannotBe) {
    const auto create = [&](std::map<std::string, std::string> fields) {
        // map::insert keeps keys already present, so a case could still give its own dispatchid.
        fields.insert({{"do", "order"}, {"p", "app_confirm1"}, {"op", "create"}, {"dispatchid", "7"}});
        return ask(fields)["status"];
    };
    EXPECT_EQ(create({{"goods", "999,0,1"}, {"addressid", "31"}}), 205);  // no such goods
    EXPECT_EQ(create({{"goods", "201,0,0"}, {"addressid", "31"}}), 205);  // no quantity
    EXPECT_EQ(create({{"goods", "201,0,1"}, {"addressid", "77"}}), 205);  // no such address
    EXPECT_EQ(create({{"goods", "201,0,1"}}), 205);                       // goods need an address
    EXPECT_EQ(create({{"goods", "101,0,1"}}), 1);                         // a seedling does not
}

TEST_F(SampleServiceTest, APaidSeedlingOrderIsPlantedAndItsTreeCared) {
    const std::string orderid =
        ask({{"do", "order"}, {"p", "app_confirm1"}, {"op", "create"}, {"goods", "101,0,2"}, {"deduct6", "1"}})["result"]["orderid"];
    // This complete is sent without a type field, unlike the cart test's credit payment.
    const Json paid = ask({{"do", "order"}, {"p", "app_pay"}, {"op", "complete"}, {"orderid", orderid}});
    EXPECT_EQ(paid["result"]["order"]["price"], "196.00");  // 2 × 100.00 less 4 seed coins

    // The paid seedling order is the first row of the list under status "gs".
    const Json trees = ask({{"do", "order"}, {"p", "app_list"}, {"status", "gs"}, {"page", "1"}})["result"]["list"];
    ASSERT_FALSE(trees.empty());
    EXPECT_EQ(trees[0]["id"], orderid);
    // app_seed answers with a two-element array rather than an object: a flag first, then the tree
    // with its order, seed and owner.
    const Json tree = ask({{"do", "order"}, {"p", "app_seed"}, {"id", orderid}});
    EXPECT_EQ(tree[0], 1);
    EXPECT_EQ(tree[1]["order"]["id"], orderid);
    EXPECT_EQ(tree[1]["par"], "default");
    EXPECT_EQ(tree[1]["openid"], tree[1]["order"]["openid"]);
    EXPECT_EQ(tree[1]["seed"]["total"], "2");

    const auto care = [&](const std::string& act) {
        return ask({{"do", "order"}, {"p", "app_seed"}, {"id", orderid}, {"act", act}})["msg"];
    };
    // Each care act answers with its msg: act 1 gives "1" and then "-1" when repeated, and act 3
    // gives "1" and then "-3", so a repeated act answers a negative msg.
    EXPECT_EQ(care("1"), "1");
    EXPECT_EQ(care("1"), "-1");
    EXPECT_EQ(care("2"), "2");
    EXPECT_EQ(care("3"), "1");
    EXPECT_EQ(care("3"), "-3");
    EXPECT_EQ(ask({{"do", "order"}, {"p", "app_seed"}, {"id", orderid}})[1]["order"]["seednum"], "3");
    EXPECT_EQ(ask({{"do", "order"}, {"p", "app_seed"}, {"op", "pick"}, {"id", orderid}})["msg"], "-5");  // not ripe
}

TEST_F(SampleServiceTest, HarvestTheftAndDogFoodTellTheFirstTimeFromTheNext) {
    const auto msg = [&](std::map<std::string, std::string> fields) {
        fields.insert({{"do", "order"}, {"p", "app_seed"}});
        return ask(fields)["msg"];
    };
    // Picking tree 9002 answers "4" the first time and "-5" after that; the gshi list then holds
    // three rows.
    EXPECT_EQ(msg({{"op", "pick"}, {"id", "9002"}}), "4");
    EXPECT_EQ(msg({{"op", "pick"}, {"id", "9002"}}), "-5");
    EXPECT_EQ(ask({{"do", "order"}, {"p", "app_list"}, {"status", "gshi"}})["result"]["list"].size(), 3u);

    EXPECT_EQ(msg({{"op", "tou"}, {"par", "tou"}, {"id", "8002"}}), "-77");  // not ripe
    // Stealing from 8001 answers "44" with num 3, and a second try gives "-55"; app_tags then
    // reads credit 15.50.
    const Json stolen = ask({{"do", "order"}, {"p", "app_seed"}, {"op", "tou"}, {"par", "tou"}, {"id", "8001"}});
    EXPECT_EQ(stolen["msg"], "44");
    EXPECT_EQ(stolen["num"], 3);
    EXPECT_EQ(msg({{"op", "tou"}, {"par", "tou"}, {"id", "8001"}}), "-55");
    EXPECT_EQ(ask({{"do", "order"}, {"p", "app_tags"}})["result"]["credit"], "15.50");

    // Dog food on 9001 answers "1" once and "-2" after that.
    EXPECT_EQ(msg({{"op", "dogfood"}, {"id", "9001"}}), "1");
    EXPECT_EQ(msg({{"op", "dogfood"}, {"id", "9001"}}), "-2");
    EXPECT_EQ(msg({{"op", "dogfood"}, {"id", "9003"}}), "-1");  // no dog
}

TEST_F(SampleServiceTest, AddressesKeepOneDefault) {
    const auto list = [&] { return ask({{"do", "shop"}, {"p", "app_address"}}); };
    // Collects every id whose isdefault is "1", so comparing it with a single-element vector
    // checks that exactly one address is the default.
    const auto defaults = [&] {
        std::vector<std::string> ids;
        const Json rows = list()["result"]["list"];
        for (const Json& a : rows)
            if (a["isdefault"] == "1") ids.push_back(a["id"]);
        return ids;
    };
    EXPECT_EQ(defaults(), std::vector<std::string>{"31"});
    // Making 32 the default also clears the flag on 31.
    ask({{"do", "shop"}, {"p", "app_address"}, {"op", "setdefault"}, {"id", "32"}});
    EXPECT_EQ(defaults(), std::vector<std::string>{"32"});

    // A submit with an empty realname answers status 0 and adds nothing; the count of three below
    // (31, 32 and the new one) shows this.
    EXPECT_EQ(ask({{"do", "shop"}, {"p", "app_address"}, {"op", "submit"}, {"realname", ""}, {"mobile", "1"},
                   {"address", "a"}})["status"], 0);
    ask({{"do", "shop"}, {"p", "app_address"}, {"op", "submit"}, {"realname", "李"}, {"mobile", "13700137000"},
         {"address", "果园路 1 号"}, {"province", "河北省"}, {"city", "唐山市"}, {"area", "路南区"}});
    // A submit with an id edits that address in place: 31 stays first with its new address, and
    // the new address is appended last.
    ask({{"do", "shop"}, {"p", "app_address"}, {"op", "submit"}, {"id", "31"}, {"realname", "王"}, {"mobile", "1"},
         {"address", "人民路 9 号"}});
    Json rows = list()["result"]["list"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["address"], "人民路 9 号");
    EXPECT_EQ(rows[2]["realname"], "李");

    // Removing the default makes the first one left the default; none left is status 2.
    ask({{"do", "shop"}, {"p", "app_address"}, {"op", "remove"}, {"id", "32"}});
    EXPECT_EQ(defaults(), std::vector<std::string>{"31"});
    rows = list()["result"]["list"];
    // The rows are read before the loop removes them, so each removal uses an id from that
    // snapshot.
    for (const Json& a : rows)
        ask({{"do", "shop"}, {"p", "app_address"}, {"op", "remove"}, {"id", a["id"].get<std::string>()}});
    EXPECT_EQ(list()["status"], 2);
}

TEST_F(SampleServiceTest, WalletAnswersFollowTheBalance) {
    const auto withdraw = [&](const std::string& money, const std::string& password = "sample1") {
        return ask({{"do", "member"}, {"p", "app_withdraw"}, {"op", "submit"}, {"password", password}, {"money", money},
                    {"applytype", "1"}, {"applynum", "a@b"}, {"applyname", "王"}})["status"];
    };
    // The withdraw cases, checked in this order: a wrong password gives 111, an empty amount 108,
    // 150 gives 107, 3000 gives 112, and 200 is accepted.
    EXPECT_EQ(withdraw("100", "nope"), 111);
    EXPECT_EQ(withdraw(""), 108);
    EXPECT_EQ(withdraw("150"), 107);
    EXPECT_EQ(withdraw("3000"), 112);
    EXPECT_EQ(withdraw("200"), 200);
    // The starting 5000.00, less the 200 withdrawn, gives 4800.00.
    EXPECT_EQ(ask({{"do", "member"}, {"p", "app_withdraw"}})["result"]["credit"], "4800.00");
    EXPECT_EQ(ask({{"do", "member"}, {"p", "app_log"}, {"type", "1"}, {"page", "1"}})["result"]["list"][0]["money"], "200.00");
    // Paged lists end after their first page.
    EXPECT_TRUE(ask({{"do", "member"}, {"p", "app_log"}, {"type", "1"}, {"page", "2"}})["result"]["list"].empty());

    // The transfer check by member number: 10010 is known and names its user, while 55555 gives
    // 103.
    EXPECT_EQ(ask({{"do", "member"}, {"p", "app_ygzr"}, {"op", "check"}, {"bianhao", "10010"}, {"password", "sample1"}})["result"]["user"],
              "果园老王");
    EXPECT_EQ(ask({{"do", "member"}, {"p", "app_ygzr"}, {"op", "check"}, {"bianhao", "55555"}, {"password", "sample1"}})["status"], 103);
    EXPECT_EQ(ask({{"do", "member"}, {"p", "app_ygzr"}, {"op", "submit"}, {"zhongzi", "9999"}, {"bianhao", "10010"}})["status"], 106);
    EXPECT_EQ(ask({{"do", "member"}, {"p", "app_guquan"}, {"op", "submit"}, {"money", "2"}})["status"], 1);
    EXPECT_EQ(ask({{"do", "member"}, {"p", "app_center"}})["result"]["member"]["credit2"], "4600.00");
    EXPECT_EQ(ask({{"do", "member"}, {"p", "app_center"}})["result"]["member"]["guquan"], "5");
}

TEST(SampleTemplates, FillTextsOnly) {
    const std::time_t now = 1'700'000'000;  // 2023-11-14 22:13:20 UTC
    // Only strings are filled: the number stays 12, strings inside arrays are filled too, and an
    // unknown placeholder or a bad offset is left as written.
    const Json value = {{"image", "{{base}}/a.png"},
                        {"ripe", "{{epoch+3600}}"},
                        {"before", "{{epoch-60}}"},
                        {"year", "{{local+0 %Y}}"},
                        {"unknown", "{{later}} and {{epoch+x}}"},
                        {"number", 12},
                        {"list", {"{{base}}"}}};
    const Json filled = sample::expandTemplates(value, "http://127.0.0.1:9", now);
    EXPECT_EQ(filled["image"], "http://127.0.0.1:9/a.png");
    // epoch plus or minus an offset counts from now: 1700000000 + 3600 = 1700003600, and
    // 1700000000 − 60 = 1699999940.
    EXPECT_EQ(filled["ripe"], "1700003600");
    EXPECT_EQ(filled["before"], "1699999940");
    // The local year depends on the machine's time zone, so only its four digits are checked.
    EXPECT_EQ(filled["year"].get<std::string>().size(), 4u);
    EXPECT_EQ(filled["unknown"], "{{later}} and {{epoch+x}}");
    EXPECT_EQ(filled["number"], 12);
    EXPECT_EQ(filled["list"][0], "http://127.0.0.1:9");
}

TEST(SampleAmounts, CentsReadAndWrite) {
    // Amounts given as text or numbers become whole cents: "12.5" and "12.50" both give 1250,
    // while text that is not a number, and null, give 0.
    EXPECT_EQ(sample::centsOf(Json("12.50")), 1250);
    EXPECT_EQ(sample::centsOf(Json("12.5")), 1250);
    EXPECT_EQ(sample::centsOf(Json("7")), 700);
    EXPECT_EQ(sample::centsOf(Json(2.5)), 250);
    EXPECT_EQ(sample::centsOf(Json(3)), 300);
    EXPECT_EQ(sample::centsOf(Json("abc")), 0);
    EXPECT_EQ(sample::centsOf(Json(nullptr)), 0);
    // money writes two decimals, with a leading 0 below one unit and a sign for negatives: 5 gives
    // "0.05" and −250 gives "-2.50".
    EXPECT_EQ(sample::money(1250), "12.50");
    EXPECT_EQ(sample::money(5), "0.05");
    EXPECT_EQ(sample::money(-250), "-2.50");
}

TEST(SampleFiles, AMissingOrBrokenFileIsNamed) {
    // The process id keeps this folder apart from the folder of another run going on at the same
    // time.
    const auto folder = std::filesystem::temp_directory_path() / ("mivo-sample-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::copy(kAnswers, folder);
    support::LoopbackService http;
    // Builds a service from folder and reports whether its constructor threw a runtime_error whose
    // message contains needle; no throw counts as false.
    const auto fails = [&](const std::string& needle) {
        try {
            sample::SampleService service(http, folder, {});
        } catch (const std::runtime_error& e) {
            return std::string(e.what()).find(needle) != std::string::npos;
        }
        return false;
    };
    // Three breakages in turn, each repaired before the next: goods.json missing, shop.json not
    // JSON, and shop.json as valid JSON without a "cart" key; each message must name the fault it
    // meets.
    std::filesystem::remove(folder / "goods.json");
    EXPECT_TRUE(fails("goods.json"));
    std::filesystem::copy(kAnswers / "goods.json", folder / "goods.json");
    std::ofstream(folder / "shop.json") << "{ not json";
    EXPECT_TRUE(fails("shop.json"));
    std::ofstream(folder / "shop.json") << "{}";
    EXPECT_TRUE(fails("\"cart\""));
    std::filesystem::remove_all(folder);
}

TEST(SampleFiles, AnAnswerTheFilesCannotMakeIsRefusedAndSaid) {
    const auto folder = std::filesystem::temp_directory_path() / ("mivo-sample-shape-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::copy(kAnswers, folder);
    // goods.json now holds an entry for 202 without its record; the service still loads, and the
    // failure comes only when the cart answer is built.
    std::ofstream(folder / "goods.json") << R"({"202": {"title": "a goods entry without its record"}})";
    support::LoopbackService http;
    std::vector<std::string> said;
    sample::SampleService service(http, folder, [&](const std::string& line) { said.push_back(line); });
    RecordedRequest cart;
    cart.method = "GET";
    cart.path = "/app/index.php";
    cart.query = {{"do", "shop"}, {"p", "app_cart"}};
    // That failure is answered with 500, counted as unanswered, and said once.
    EXPECT_EQ(http.answerFor(cart).status, 500);
    EXPECT_EQ(service.unanswered(), 1u);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_THAT(said[0], testing::StartsWith("unanswered: GET /app/index.php do=shop p=app_cart (the sample answers failed"));
    std::filesystem::remove_all(folder);
}

}  // namespace
