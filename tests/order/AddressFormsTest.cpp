// The new-address and edit forms: what "确认" sends (the names of the picker's final choice, the
// fields as they stand), what it refuses to send, and what each answer brings.
#include "AddressFixture.h"

#include "order/ChooseLocationViewController.h"
#include "order/EditAddressViewController.h"

#include "kit/ui/Touch.h"

#include <gmock/gmock.h>

namespace address_test {
namespace {

// Fixture for the address forms: the save route answers status 1 unless a test installs another
// answer, and `form` always points at the form last pushed by newForm or editForm, so the helpers
// and checks read whichever form is on show.
class AddressForms : public AddressFixture {
protected:
    AddressForms() { service.on(kSaveRoute).reply({{"status", 1}, {"result", "ok"}}); }

    // Pushes a fresh new-address form and types name, phone and street, but picks no area, so a
    // save still needs choose() first or it meets the "请选择收货地址" alert.
    std::shared_ptr<ChooseLocationViewController> newForm(const char* phone = "13800138000") {
        form = push(std::make_shared<ChooseLocationViewController>());
        type("nameTF", "张三");
        type("phoneTF", phone);
        type("detailAddressTF", "人民路 1 号");
        // `form` is held as the base form type, so the cast gives callers the new-address screen
        // back.
        return std::static_pointer_cast<ChooseLocationViewController>(form);
    }
    // The form's fields and address line come from a record built from an answer row with
    // AddressModel::fromAnswer.
    std::shared_ptr<EditAddressViewController> editForm(const Json& row) {
        auto edit = std::make_shared<EditAddressViewController>();
        edit->model = std::make_shared<AddressModel>(AddressModel::fromAnswer(row));
        form = push(edit);
        return edit;
    }

    std::size_t saves() const { return service.requestsTo(kSaveRoute).size(); }
    // Province, city and district of the last save.
    std::vector<std::string> sentArea() const {
        // Reads the last save only and returns its three fields in province, city, area order,
        // matching the order of the ElementsAre checks; with no save it returns an empty list.
        const auto sent = service.requestsTo(kSaveRoute);
        if (sent.empty()) return {};
        const auto& last = sent.back();
        return {last.field("province"), last.field("city"), last.field("area")};
    }

    std::shared_ptr<AddressFormViewController> form;
};

using testing::ElementsAre;

// Phone length is counted in characters rather than bytes: the eleven CJK characters are 33 bytes
// and are still sent, and content is never checked.
TEST_F(AddressForms, NewFormPhoneMustBeElevenCharacters) {
    struct Case {
        const char* phone;
        bool sent;
    };
    const Case cases[] = {
        {"1380013800", false},             // 10
        {"13800138000", true},             // 11
        {"138001380001", false},           // 12
        {"一二三四五六七八九十百", true},  // 11 characters, 33 bytes
        {"abc-def ghi", true},             // any characters
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        // Cleared for each case, so saves() counts only this case's request.
        service.clear();
        newForm(c.phone);
        // Rows 0, 0, 0 give 甲省, 甲一市, 甲一区, a full choice, so only the phone decides whether the
        // save goes out.
        choose({0, 0, 0});
        tap("yesBtn");
        EXPECT_EQ(saves(), c.sent ? 1u : 0u);
        EXPECT_EQ(alertMessage(), c.sent ? "地址保存成功" : "手机号码不正确");
        answerAlert("确定");
        // A saved form is popped after the alert; a refused one stays on show with its fields as
        // typed.
        EXPECT_EQ(visibleScreen() == form, !c.sent) << "a refused form stays, a saved one goes";
        if (!c.sent) {
            EXPECT_EQ(form->phoneTF->text, c.phone);
            EXPECT_EQ(form->nameTF->text, "张三");
            // Pops the refused form so the next case pushes over the root again.
            command("back");
        }
    }
}

TEST_F(AddressForms, ProvinceCityDistrictAreSentWithTheFieldsAsTheyStand) {
    newForm();
    type("nameTF", " 李四 ");
    type("detailAddressTF", "");
    tap("chooseAddressBtn");
    // The form shrinks and one cover lies on the window as soon as the picker opens, before any
    // row is picked.
    EXPECT_EQ(form->view()->transform, kit::ui::Transform::scaleBy(0.95)) << "the form shrinks under the picker";
    EXPECT_EQ(coversOnWindow(), 1);
    // Rows 0, 1, 1 pick 甲省, then its second city 甲二市, then that city's second district 甲四区; the
    // address line ends each name with a space.
    command("row 0");
    command("row 1");
    command("row 1");
    command("wait 0.5");
    EXPECT_EQ(form->addressLabel->text, "甲省 甲二市 甲四区 ");
    EXPECT_EQ(form->view()->transform, kit::ui::Transform::identity());

    tap("yesBtn");
    const auto sent = service.requestsTo(kSaveRoute);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("openid"), "o-me");
    // The name is sent untrimmed, and an empty street is still sent as an empty field.
    EXPECT_EQ(sent[0].field("realname"), " 李四 ");
    EXPECT_EQ(sent[0].field("mobile"), "13800138000");
    EXPECT_TRUE(sent[0].has("address"));
    EXPECT_EQ(sent[0].field("address"), "");
    EXPECT_FALSE(sent[0].has("id"));
    EXPECT_THAT(sentArea(), ElementsAre("甲省", "甲二市", "甲四区"));
}

// Picking 乙市 skips the city step: rows 1, 1 choose the province and its second district, and the
// province's name is sent again as the city.
TEST_F(AddressForms, ASingleCityProvinceSendsItsCity) {
    newForm();
    choose({1, 1});
    EXPECT_EQ(form->addressLabel->text, "乙市 乙二区 ");
    tap("yesBtn");
    EXPECT_THAT(sentArea(), ElementsAre("乙市", "乙市", "乙二区"));
}

TEST_F(AddressForms, WithoutAFinalChoiceNothingIsSent) {
    newForm();
    tap("yesBtn");
    EXPECT_EQ(alertMessage(), "请选择收货地址");
    answerAlert("确定");

    // Picker opened and closed by a tap beside it before any final choice: the line is cleared.
    form->addressLabel->text = "旧的";
    // Only a province is picked before the cover is tapped, so the choice is not final; the
    // address line, which held "旧的", is emptied.
    tap("chooseAddressBtn");
    command("row 0");
    tap("cover");
    EXPECT_EQ(form->addressLabel->text, "");
    EXPECT_EQ(form->view()->transform, kit::ui::Transform::identity());
    tap("yesBtn");
    EXPECT_EQ(alertMessage(), "请选择收货地址");
    answerAlert("确定");
    EXPECT_EQ(saves(), 0u);
    EXPECT_EQ(visibleScreen(), form);
    EXPECT_EQ(form->nameTF->text, "张三");
}

TEST_F(AddressForms, TheNamesSentAreThoseOfTheLastFinalChoice) {
    newForm();
    choose({0, 0, 1});
    // Another city chosen through its tab, then the picker closed without a district.
    tap("chooseAddressBtn");
    // Tab 1 reopens the city step; picking 甲二市 and closing without a district leaves the line and
    // the sent names at the earlier final choice.
    ASSERT_TRUE(kit::ui::tap(*form->chooseLocationView->topTabbarItems.at(1)));
    command("row 1");
    tap("cover");
    EXPECT_EQ(form->addressLabel->text, "甲省 甲一市 甲二区 ");
    tap("yesBtn");
    EXPECT_THAT(sentArea(), ElementsAre("甲省", "甲一市", "甲二区"));

    // A new final choice replaces them.
    answerAlert("确定");
    newForm();
    // On a fresh form, rows 0, 1, 0 give 甲省, 甲二市, 甲三区.
    choose({0, 1, 0});
    tap("yesBtn");
    EXPECT_THAT(sentArea(), ElementsAre("甲省", "甲二市", "甲三区"));
}

TEST_F(AddressForms, EditFormStartsWithTheAddressAndSendsItsOwnValuesUntouched) {
    Json row = addressRow("7", "王五", "1");
    // The id comes in as a number and goes out as the text "7".
    row["id"] = 7;  // as a number
    row["mobile"] = "123";
    row["province"] = "丙省";
    row["city"] = "丙市";
    row["area"] = "丙区";
    auto edit = editForm(row);
    EXPECT_NE(screenText().find("nav \"编辑地址\""), std::string::npos) << screenText();
    EXPECT_EQ(edit->nameTF->text, "王五");
    EXPECT_EQ(edit->phoneTF->text, "123");
    EXPECT_EQ(edit->detailAddressTF->text, "王五的街");
    EXPECT_EQ(edit->nameTF->placeholder, "");
    // A line built from the record has no trailing space, unlike the picker's line.
    EXPECT_EQ(edit->addressLabel->text, "丙省 丙市 丙区");

    tap("yesBtn");  // a phone of any length is saved
    const auto sent = service.requestsTo(kSaveRoute);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("id"), "7");
    EXPECT_EQ(sent[0].field("openid"), "o-me");
    EXPECT_EQ(sent[0].field("realname"), "王五");
    EXPECT_EQ(sent[0].field("mobile"), "123");
    EXPECT_EQ(sent[0].field("address"), "王五的街");
    EXPECT_THAT(sentArea(), ElementsAre("丙省", "丙市", "丙区"));
    EXPECT_EQ(kit::textOf(edit->model->province), "丙省") << "the record is not changed";

    // Another area chosen on the edit form is sent instead.
    answerAlert("确定");
    // The same row again: the typed name and the picked area are sent, while the record keeps its
    // own values.
    edit = editForm(row);
    type("nameTF", "赵六");
    choose({1, 0});
    EXPECT_EQ(edit->addressLabel->text, "乙市 乙一区 ");
    tap("yesBtn");
    EXPECT_THAT(sentArea(), ElementsAre("乙市", "乙市", "乙一区"));
    EXPECT_EQ(service.requestsTo(kSaveRoute).back().field("realname"), "赵六");
    EXPECT_EQ(kit::textOf(edit->model->realname), "王五");
}

TEST_F(AddressForms, ADoublePressSendsOneRequest) {
    newForm();
    choose({0, 0, 0});
    // Both presses come before any answer is settled; the first disables the button, so the second
    // sends nothing.
    form->clickbtn();
    form->clickbtn();
    EXPECT_FALSE(form->yesBtn->enabled);
    settle();
    EXPECT_EQ(saves(), 1u);
    EXPECT_EQ(alertMessage(), "地址保存成功");
    EXPECT_TRUE(form->yesBtn->enabled);
}

// Status 0, given as a number or as text, is a refusal whose non-empty result text becomes the
// alert, with "地址保存失败" otherwise; an empty object counts as success, and HTTP 500 gives "网络异常".
TEST_F(AddressForms, EachAnswerHasItsAlertAndARefusalOrFailureKeepsTheForm) {
    struct Case {
        const char* name;
        std::function<void(support::LoopbackService&)> answer;
        const char* alert;
        bool pops;
    };
    const Case cases[] = {
        {"done", [](auto& s) { s.on(kSaveRoute).reply({{"status", 1}, {"result", "ok"}}); }, "地址保存成功", true},
        {"any answer", [](auto& s) { s.on(kSaveRoute).reply(Json::object()); }, "地址保存成功", true},
        {"refused without a text", [](auto& s) { s.on(kSaveRoute).reply({{"status", 0}}); }, "地址保存失败", false},
        {"refused, status as text, an empty text",
         [](auto& s) { s.on(kSaveRoute).reply({{"status", "0"}, {"result", ""}}); }, "地址保存失败", false},
        {"refused", [](auto& s) { s.on(kSaveRoute).reply({{"status", 0}, {"result", "地址数量已达上限"}}); },
         "地址数量已达上限", false},
        {"refused, status as text", [](auto& s) { s.on(kSaveRoute).reply({{"status", "0"}, {"result", "请填写完整"}}); },
         "请填写完整", false},
        {"failed", [](auto& s) { s.on(kSaveRoute).replyStatus(500); }, "网络异常", false},
    };
    // Each case runs on both forms; the answer is installed before the push so the save meets it.
    for (const bool editing : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (editing ? ", edit form" : ", new form"));
            c.answer(service);
            if (editing) {
                editForm(addressRow("3", "王五", "0"));
            } else {
                newForm();
                choose({0, 0, 0});
            }
            tap("yesBtn");
            EXPECT_EQ(alertMessage(), c.alert);
            answerAlert("确定");
            EXPECT_FALSE(alert()) << "one alert";
            EXPECT_EQ(visibleScreen() != form, c.pops);
            if (c.pops) {
                // A popped form leaves no cover behind on the window.
                EXPECT_EQ(coversOnWindow(), 0) << "the cover went with its form";
                continue;
            }
            EXPECT_TRUE(form->yesBtn->enabled);
            EXPECT_EQ(form->nameTF->text, editing ? "王五" : "张三");
            // "确认" works again once the service answers.
            service.on(kSaveRoute).reply({{"status", 1}});
            tap("yesBtn");
            EXPECT_EQ(alertMessage(), "地址保存成功");
            answerAlert("确定");
            EXPECT_NE(visibleScreen(), form);
        }
    }
}

TEST_F(AddressForms, NewFormTouchOnTheBackgroundClosesTheKeyboard) {
    newForm();
    ASSERT_TRUE(kit::ui::tap(*form->nameTF));
    EXPECT_TRUE(form->nameTF->isFirstResponder());
    // A touch on the background resigns the name field's first responder.
    command("touch");
    EXPECT_FALSE(form->nameTF->isFirstResponder());
}

TEST_F(AddressForms, TheCoverLeavesTheWindowWhenItsFormIsLeft) {
    newForm();
    choose({0, 0, 0});
    EXPECT_EQ(coversOnWindow(), 1);
    // `kept` keeps the form alive after the pop, so the cover's removal does not wait for the form
    // to be destroyed.
    auto kept = form;  // held elsewhere too
    command("back");
    EXPECT_EQ(coversOnWindow(), 0);
    EXPECT_EQ(screenText().find("所在地区"), std::string::npos);
}

}  // namespace
}  // namespace address_test
