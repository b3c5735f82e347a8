// The delivery address list: its rows as the service lists them, the default mark, the edit and
// new forms, swipe deletion, and what each answer of a default or a deletion changes.
#include "AddressFixture.h"

#include "order/ChooseLocationViewController.h"
#include "order/EditAddressViewController.h"
#include "order/UserAddressListCell.h"
#include "order/UserAddressListViewController.h"

#include <gmock/gmock.h>

namespace address_test {
namespace {

using testing::ElementsAre;

// Fixture for the list: the list route answers from `rows`, which setRows may replace between
// requests, and the default and remove routes succeed unless a test installs another answer.
class AddressList : public AddressFixture {
protected:
    AddressList() {
        rows = Json::array({addressRow("11", "甲", "0"), addressRow("12", "乙", "1"), addressRow("13", "丙", "0")});
        service.on(kListRoute).handle([this](const support::RecordedRequest&) {
            // The same mutex guards `rows` against setRows while the handler builds an answer.
            std::lock_guard lock(mutex);
            return support::Answer{.body = listAnswer(rows).dump()};
        });
        service.on(kDefaultRoute).reply({{"status", 1}, {"result", "设置成功"}});
        service.on(kRemoveRoute).reply({{"status", 1}, {"result", "删除成功"}});
    }

    // The service is stopped here because the members `rows` and `mutex` are destroyed before the
    // base fixture that owns it.
    ~AddressList() override { stopService(); }  // before the rows its handler reads

    void setRows(const Json& newRows) {
        std::lock_guard lock(mutex);
        rows = newRows;
    }

    std::shared_ptr<UserAddressListViewController> show(const std::string& comefor = "") {
        auto screen = std::make_shared<UserAddressListViewController>();
        screen->comefor = comefor;
        list = push(screen);
        screenText();
        return list;
    }

    std::shared_ptr<UserAddressListCell> cell(int row) {
        // Yields null when the row's cell is not a UserAddressListCell.
        return std::dynamic_pointer_cast<UserAddressListCell>(list->myTV->cellForRowAtIndexPath({0, row}));
    }
    // The consignee and phone of each row on show.
    std::vector<std::string> shown() {
        std::vector<std::string> names;
        // Each label reads as name, two spaces, phone, for example "甲  13800000011".
        for (int i = 0; i < list->myTV->numberOfRowsInSection(0); ++i) names.push_back(cell(i)->nameLabel.lock()->text);
        return names;
    }
    // The rows whose default mark is selected.
    std::vector<int> marked() {
        std::vector<int> out;
        for (int i = 0; i < list->myTV->numberOfRowsInSection(0); ++i)
            if (cell(i)->defaultaddressBtn.lock()->selected) out.push_back(i);
        return out;
    }
    // The `id` field of each request to `route`, in the order the requests were sent.
    std::vector<std::string> aidsSent(const support::Route& route) const {
        std::vector<std::string> aids;
        for (const auto& request : service.requestsTo(route)) aids.push_back(request.field("id"));
        return aids;
    }

    std::mutex mutex;
    Json rows;
    std::shared_ptr<UserAddressListViewController> list;
};

TEST_F(AddressList, RowsShowConsigneePhoneStreetAndTheDefault) {
    show();
    EXPECT_NE(screenText().find("nav \"地址管理\""), std::string::npos);
    // Loaded when the view loads and again as it appears: the same rows.
    const auto asked = service.requestsTo(kListRoute);
    // Two list requests: one when the view loads and one as it appears.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].field("openid"), "o-me");
    EXPECT_THAT(shown(), ElementsAre("甲  13800000011", "乙  13800000012", "丙  13800000013"));
    EXPECT_EQ(cell(1)->datiladdressLabel.lock()->text, "乙的街");
    EXPECT_THAT(marked(), ElementsAre(1));
    EXPECT_EQ(list->addressArr.size(), 3u);
    EXPECT_EQ(cell(0)->defaultaddressBtn.lock()->currentImage(), "Unselected");
    EXPECT_EQ(cell(1)->defaultaddressBtn.lock()->currentImage(), "Selected");
    EXPECT_NE(screenText().find("button newaddressBtn \"新增地址\""), std::string::npos) << screenText();
}

// Status 5 leaves the rows as they are; status 2 empties the table while addressArr still holds
// the three old records; status 1 replaces the rows.
TEST_F(AddressList, OnlyStatusOneReplacesTheRowsAndStatusTwoShowsNone) {
    show();
    service.on(kListRoute).reply({{"status", 5}, {"result", "忙"}});
    list->getAddressList();
    settle();
    EXPECT_EQ(shown().size(), 3u) << "another status keeps the rows";

    service.on(kListRoute).reply({{"status", 2}, {"result", "没有地址"}});
    list->getAddressList();
    settle();
    EXPECT_EQ(list->myTV->numberOfRowsInSection(0), 0);
    EXPECT_EQ(list->addressArr.size(), 3u);
    EXPECT_FALSE(findView("defaultaddressBtn@0"));

    service.on(kListRoute).reply(listAnswer(Json::array({addressRow("21", "丁", "1")})));
    list->getAddressList();
    settle();
    EXPECT_THAT(shown(), ElementsAre("丁  13800000021"));
}

TEST_F(AddressList, ADefaultPressSendsOneRequestForItsRowAndMovesTheMarkOnTheAnswer) {
    show();
    // The press on row 2 sends id 13; after the alert the mark moves to row 2.
    tap("defaultaddressBtn@2");
    EXPECT_THAT(aidsSent(kDefaultRoute), ElementsAre("13"));
    EXPECT_EQ(service.requestsTo(kDefaultRoute)[0].field("openid"), "o-me");
    EXPECT_EQ(alertMessage(), "设置默认地址成功");
    answerAlert("确定");
    EXPECT_THAT(marked(), ElementsAre(2));
    EXPECT_EQ(visibleScreen(), list);

    // After a deletion the press acts on the address now shown in the row.
    command("swipe-delete 0");
    answerAlert("确定");
    EXPECT_THAT(shown(), ElementsAre("乙  13800000012", "丙  13800000013"));
    // After 甲 is deleted, row 0 shows 乙, so the press sends 12: rows map to the records now shown.
    tap("defaultaddressBtn@0");
    EXPECT_THAT(aidsSent(kDefaultRoute), ElementsAre("13", "12"));
    answerAlert("确定");
    EXPECT_THAT(marked(), ElementsAre(0));
}

TEST_F(AddressList, MarksAreOffWhileTheDefaultIsBeingSet) {
    show();
    auto mark = cell(0)->defaultaddressBtn.lock();
    // The first press disables its own mark; the second press, made before any answer, sends no
    // request.
    list->defaultBtn(*mark);
    list->defaultBtn(*cell(2)->defaultaddressBtn.lock());
    EXPECT_FALSE(mark->enabled);
    settle();
    EXPECT_THAT(aidsSent(kDefaultRoute), ElementsAre("11"));
    EXPECT_TRUE(mark->enabled);
}

TEST_F(AddressList, FromTheConfirmationADefaultReturnsThere) {
    // With comefor "order", a successful default shows no alert and pops the list, leaving the
    // root on show.
    show("order");
    tap("defaultaddressBtn@0");
    EXPECT_THAT(aidsSent(kDefaultRoute), ElementsAre("11"));
    EXPECT_FALSE(alert());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(visibleScreen(), nav->viewControllers().front());
}

TEST_F(AddressList, ADeletionSendsTheRowsAidAndTheRowGoesOnTheAnswer) {
    show();
    command("swipe-delete 1");
    EXPECT_THAT(aidsSent(kRemoveRoute), ElementsAre("12"));
    EXPECT_EQ(service.requestsTo(kRemoveRoute)[0].field("openid"), "o-me");
    EXPECT_EQ(alertMessage(), "删除成功");
    answerAlert("确定");
    EXPECT_THAT(shown(), ElementsAre("甲  13800000011", "丙  13800000013"));

    // A row whose deletion is under way is not sent again.
    list->commitEditingStyle(*list->myTV, kit::ui::TableViewCellEditingStyle::Delete, {0, 0});
    list->commitEditingStyle(*list->myTV, kit::ui::TableViewCellEditingStyle::Delete, {0, 0});
    settle();
    EXPECT_THAT(aidsSent(kRemoveRoute), ElementsAre("12", "11"));
    answerAlert("确定");
    EXPECT_THAT(shown(), ElementsAre("丙  13800000013"));
}

// A refusal's non-empty string result becomes the alert; a missing, empty or object result falls
// back to the action's own refusal text, and HTTP 500 or 404 gives "网络异常".
TEST_F(AddressList, ARefusalOrFailureChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(support::LoopbackService&, const support::Route&)> answer;
        const char* alert;  // none: the action's own text of a refusal
    };
    const Case cases[] = {
        {"refused", [](auto& s, const auto& r) { s.on(r).reply({{"status", 0}, {"result", "操作失败"}}); }, "操作失败"},
        {"refused without a text", [](auto& s, const auto& r) { s.on(r).reply({{"status", 0}}); }, nullptr},
        {"refused, an empty text", [](auto& s, const auto& r) { s.on(r).reply({{"status", "0"}, {"result", ""}}); },
         nullptr},
        {"refused, an object", [](auto& s, const auto& r) { s.on(r).reply({{"status", 0}, {"result", {{"a", 1}}}}); },
         nullptr},
        {"failed", [](auto& s, const auto& r) { s.on(r).replyStatus(500); }, "网络异常"},
        {"dropped", [](auto& s, const auto& r) { s.on(r).reply({}, 404); }, "网络异常"},
    };
    struct Act {
        const char* name;
        support::Route route;
        const char* command;
        const char* done;
        const char* refused;
    };
    const Act acts[] = {
        {"default", kDefaultRoute, "tap defaultaddressBtn@2", "设置默认地址成功", "设置默认地址失败"},
        {"delete", kRemoveRoute, "swipe-delete 1", "删除成功", "删除失败"},
    };
    for (const auto& act : acts) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(act.name) + ", " + c.name);
            // A fresh list is pushed each round and popped by the final back; the answer is
            // installed afterwards, so only the action's route changes.
            show();
            c.answer(service, act.route);
            command(act.command);
            EXPECT_EQ(alertMessage(), c.alert ? c.alert : act.refused);
            answerAlert("确定");
            EXPECT_FALSE(alert());
            EXPECT_EQ(shown().size(), 3u);
            EXPECT_THAT(marked(), ElementsAre(1));
            EXPECT_EQ(visibleScreen(), list);

            // The same action goes through once the service answers.
            service.on(act.route).reply({{"status", 1}});
            command(act.command);
            EXPECT_EQ(alertMessage(), act.done);
            answerAlert("确定");
            command("back");
        }
    }
}

TEST_F(AddressList, FormsOpenFromTheListAndTheListIsReadAgainOnReturn) {
    show();
    tap("editBtn@1");
    auto edit = std::dynamic_pointer_cast<EditAddressViewController>(visibleScreen());
    ASSERT_TRUE(edit);
    // The edit form receives the very record held in addressArr, not a copy.
    EXPECT_EQ(edit->model, list->addressArr[1]) << "the row's own record";
    EXPECT_EQ(edit->nameTF->text, "乙");

    const std::size_t asked = service.requestsTo(kListRoute).size();
    // Changes what the next list request returns, so the reload on return shows "乙改".
    setRows(Json::array({addressRow("12", "乙改", "1")}));
    command("back");
    EXPECT_EQ(service.requestsTo(kListRoute).size(), asked + 1);
    EXPECT_THAT(shown(), ElementsAre("乙改  13800000012"));

    tap("新增地址");
    EXPECT_TRUE(std::dynamic_pointer_cast<ChooseLocationViewController>(visibleScreen()));
    EXPECT_NE(screenText().find("nav \"新增地址\""), std::string::npos);
}

TEST_F(AddressList, AnswersAfterTheListWasLeftChangeNothing) {
    show();
    // A default and a deletion are both started and the list is popped before either answer is
    // settled; afterwards no alert appears and addressArr still holds three records.
    list->defaultBtn(*cell(0)->defaultaddressBtn.lock());
    list->commitEditingStyle(*list->myTV, kit::ui::TableViewCellEditingStyle::Delete, {0, 1});
    nav->popViewController(false);
    settle();
    EXPECT_FALSE(alert());
    EXPECT_EQ(list->addressArr.size(), 3u);
}

}  // namespace
}  // namespace address_test
