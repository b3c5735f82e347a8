#include "order/UserAddressListViewController.h"

#include "order/AddressAnswer.h"
#include "order/ChooseLocationViewController.h"
#include "order/EditAddressViewController.h"
#include "order/UserAddressListCell.h"

#include "account/UserModel.h"
#include "common/CustomColors.h"
#include "common/Outlets.h"
#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "service/NetworkTool.h"

#include <algorithm>

using namespace kit::ui;

namespace {

constexpr double kBarHeight = 50;
constexpr double kBarBottomGap = 5;

template <class Action>
void connect(Button& button, const std::weak_ptr<UserAddressListViewController>& owner, Action action) {
    button.removeTargets(ControlEvent::TouchUpInside);
    button.addTarget([owner, action](Control& sender) {
        if (auto self = owner.lock()) ((*self).*action)(static_cast<Button&>(sender));
    });
}

}  // namespace

void UserAddressListViewController::viewDidLoad() {
    title = "地址管理";
    btnArr.clear();
    getAddressList();
    getTableView();
    getnewaddressView();
}

void UserAddressListViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    getAddressList();
}

void UserAddressListViewController::getAddressList() {
    NetworkTool::getaddressListWithOpenid(UserModel::storedOpenid(), [weak = weakFrom(this)](const kit::Json& answer) {
        auto self = weak.lock();
        if (!self) return;
        self->status = kit::member(answer, "status");
        if (auto rows = AddressModel::listFromAnswer(answer)) {
            self->addressArr.clear();
            for (auto& row : *rows) self->addressArr.push_back(std::make_shared<AddressModel>(std::move(row)));
        }
        if (self->myTV) self->myTV->reloadData();
    });
}

void UserAddressListViewController::getTableView() {
    myTV = addOutlet<TableView>(*view(), "myTV", view()->bounds());
    myTV->separatorStyle = TableViewCellSeparatorStyle::None;
    myTV->contentInset.bottom = kBarHeight + kBarBottomGap;  // the last rows scroll above the bar
    myTV->setDelegate(weakFrom(this));
    myTV->setDataSource(weakFrom(this));
    myTV->registerCell(UserAddressListCell::kReuseIdentifier, [] { return std::make_shared<UserAddressListCell>(); });
}

void UserAddressListViewController::getnewaddressView() {
    if (newaddressView) return;
    const Rect screen = mainScreenBounds();
    newaddressView = addOutlet<View>(*view(), "newaddressView",
                                     {0, screen.size.height - kBarHeight - kBarBottomGap, screen.size.width, kBarHeight});
    auto button = addOutlet<Button>(*newaddressView, "newaddressBtn", {8, 0, screen.size.width - 16, kBarHeight});
    button->backgroundColor = CustomColors::customRedColor();
    button->layer.cornerRadius = 5;
    button->layer.masksToBounds = true;
    button->setTitle("新增地址");
    button->addTarget([this](Control&) { clicknewaddress(); });
}

bool UserAddressListViewController::rowsShown() const { return kit::intValue(status) != 2; }

int UserAddressListViewController::numberOfRowsInSection(TableView&, int) {
    return rowsShown() ? static_cast<int>(addressArr.size()) : 0;
}

double UserAddressListViewController::heightForRowAtIndexPath(TableView&, IndexPath) { return UserAddressListCell::kHeight; }

std::shared_ptr<TableViewCell> UserAddressListViewController::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell = std::static_pointer_cast<UserAddressListCell>(
        table.dequeueReusableCellWithIdentifier(UserAddressListCell::kReuseIdentifier, path));
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    const AddressModel& record = *addressArr.at(static_cast<std::size_t>(path.row));
    if (auto label = cell->nameLabel.lock()) label->text = kit::textOf(record.realname) + "  " + kit::textOf(record.mobile);
    if (auto label = cell->datiladdressLabel.lock()) label->text = kit::textOf(record.address);
    if (auto mark = cell->defaultaddressBtn.lock()) {
        mark->selected = false;
        mark->selected = record.isDefault();
        mark->enabled = !settingDefault_;
        connect(*mark, weakFrom(this), &UserAddressListViewController::defaultBtn);
        if (std::find(btnArr.begin(), btnArr.end(), mark) == btnArr.end()) btnArr.push_back(mark);
    }
    if (auto edit = cell->editBtn.lock()) connect(*edit, weakFrom(this), &UserAddressListViewController::editAddressBtn);
    return cell;
}

std::shared_ptr<AddressModel> UserAddressListViewController::recordOf(const Button& button) {
    for (const View* view = &button; view; view = view->superview()) {
        auto cell = dynamic_cast<const TableViewCell*>(view);
        if (!cell) continue;
        const auto path = myTV ? myTV->indexPathForCell(*cell) : std::nullopt;
        if (!path || !rowsShown() || path->row < 0 || static_cast<std::size_t>(path->row) >= addressArr.size()) return nullptr;
        return addressArr[static_cast<std::size_t>(path->row)];
    }
    return nullptr;
}

bool UserAddressListViewController::onStack() const { return navigationController() != nullptr; }

void UserAddressListViewController::tell(const std::string& message) {
    if (!presentedViewController()) presentTipAlert(*this, message);
}

void UserAddressListViewController::setMarksEnabled(bool enabled) {
    for (const auto& mark : btnArr) mark->enabled = enabled;
}

void UserAddressListViewController::defaultBtn(Button& mark) {
    if (settingDefault_) return;
    auto record = recordOf(mark);
    if (!record) return;
    settingDefault_ = true;
    setMarksEnabled(false);
    auto weak = weakFrom(this);
    NetworkTool::setupdefaultaddressWithOpenid(
        UserModel::storedOpenid(), kit::textOf(record->aid),
        [weak, record](const kit::Json& answer) {
            if (auto self = weak.lock()) self->defaultSet(record, answer);
        },
        failureAlert(*this, [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->settingDefault_ = false;
            self->setMarksEnabled(true);
        }));
}

void UserAddressListViewController::defaultSet(const std::shared_ptr<AddressModel>& chosen, const kit::Json& answer) {
    settingDefault_ = false;
    setMarksEnabled(true);
    if (!onStack()) return;
    if (auto reason = addressRefusal(answer, kDefaultNotSet)) {
        tell(*reason);
        return;
    }
    // The records follow the service, so a row shown again keeps the mark where it now is.
    const std::string aid = kit::textOf(chosen->aid);
    for (const auto& record : addressArr)
        record->isdefault = record == chosen || (!aid.empty() && kit::textOf(record->aid) == aid) ? "1" : "0";
    for (const auto& mark : btnArr) mark->selected = false;
    if (myTV) myTV->reloadData();

    if (comefor == "order") {
        auto stack = navigationController();
        if (stack->topViewController().get() == this) stack->popViewController(true);
        return;
    }
    tell(kDefaultSet);
}

void UserAddressListViewController::editAddressBtn(Button& edit) {
    auto record = recordOf(edit);
    if (!record) return;
    auto form = std::make_shared<EditAddressViewController>();
    form->model = record;
    pushScreen(form);
}

void UserAddressListViewController::clicknewaddress() { pushScreen(std::make_shared<ChooseLocationViewController>()); }

void UserAddressListViewController::pushScreen(std::shared_ptr<ViewController> screen) {
    if (auto stack = navigationController()) stack->pushViewController(std::move(screen), true);
}

void UserAddressListViewController::commitEditingStyle(TableView&, TableViewCellEditingStyle style, IndexPath path) {
    if (style != TableViewCellEditingStyle::Delete || !rowsShown() || path.row < 0 ||
        static_cast<std::size_t>(path.row) >= addressArr.size())
        return;
    auto record = addressArr[static_cast<std::size_t>(path.row)];
    if (!deleting_.insert(record).second) return;  // already under way
    auto weak = weakFrom(this);
    NetworkTool::deleteAddressWithOpenid(
        UserModel::storedOpenid(), kit::textOf(record->aid),
        [weak, record](const kit::Json& answer) {
            if (auto self = weak.lock()) self->deleted(record, answer);
        },
        failureAlert(*this, [weak, record] {
            if (auto self = weak.lock()) self->deleting_.erase(record);
        }));
}

void UserAddressListViewController::deleted(const std::shared_ptr<AddressModel>& gone, const kit::Json& answer) {
    deleting_.erase(gone);
    if (!onStack()) return;
    if (auto reason = addressRefusal(answer, kNotDeleted)) {
        tell(*reason);
        return;
    }
    // The record itself, or, after a reload, the row of the same address.
    auto row = std::find(addressArr.begin(), addressArr.end(), gone);
    const std::string aid = kit::textOf(gone->aid);
    if (row == addressArr.end() && !aid.empty())
        row = std::find_if(addressArr.begin(), addressArr.end(),
                           [&](const auto& record) { return kit::textOf(record->aid) == aid; });
    if (row != addressArr.end()) {
        const int index = static_cast<int>(row - addressArr.begin());
        const bool shown = rowsShown();
        addressArr.erase(row);
        if (shown && myTV) myTV->deleteRowsAtIndexPaths({{0, index}}, TableViewRowAnimation::Fade);
        else if (myTV) myTV->reloadData();
    }
    tell(kDeleted);
}
