#pragma once
// My fruit (我的果实): two pages side by side, chosen by the tab buttons at the top or by swiping.
// "我的果实" lists the harvested fruit page by page; each row with fruit left trades a chosen
// number of fruits back to the service. "偷窃果实" shows the balance of stolen fruit and trades an
// entered amount of it; a successful trade closes the screen. Typed numbers go to the service as
// they are: the service decides.
#include "farm/OrchardListCells.h"
#include "farm/OrchardListModels.h"
#include "common/PagedList.h"

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

class MyFruitFoodViewController;

// Page 0: the harvested fruit. Its alerts are presented by the screen (`delegate`).
class MyFruitFoodView : public kit::ui::View, public kit::ui::TableViewDataSource, public kit::ui::TableViewDelegate {
public:
    explicit MyFruitFoodView(const kit::ui::Rect& frame);

    std::weak_ptr<MyFruitFoodViewController> delegate;
    std::string openid;  // sent with the list and the trades
    std::shared_ptr<kit::ui::TableView> tv;
    std::shared_ptr<PagedList<FruitFoodModel>> pages;  // the rows (pages->rows) and the page counter

    // Builds the list and starts loading page 1; call once `delegate` and `openid` are set.
    void getTableView();
    // A row's trade button (its tag is its row): asks for the number of fruits, then trades.
    void tradBtn(kit::ui::Button& sender);

    int numberOfRowsInSection(kit::ui::TableView&, int) override {
        return pages ? static_cast<int>(pages->rows.size()) : 0;  // no pages before they are installed
    }
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;

private:
    // Sends the trade of `number` fruits of the order `orderid`; the answer updates the row of that
    // order, wherever a reload has put it.
    void trade(const kit::Json& orderid, const std::string& number);
    // A row's trade button is off from its tap until the trade is cancelled, answered or failed.
    bool isTrading(const kit::Json& orderid) const;
    void tradeEnded(const kit::Json& orderid);
    // The row of the order `orderid` among the rows shown; -1 when none.
    int rowOf(const kit::Json& orderid) const;

    std::vector<kit::Json> trading_;  // the orders whose trade is under way
};

// Page 1: the stolen-fruit balance and its trade.
class OtherFruitFoodView : public kit::ui::View {
public:
    explicit OtherFruitFoodView(const kit::ui::Rect& frame);

    std::weak_ptr<MyFruitFoodViewController> delegate;
    std::shared_ptr<kit::ui::Label> fruitfoodLabel;  // the balance
    std::shared_ptr<kit::ui::TextField> tradTF;      // the amount to trade
    std::shared_ptr<kit::ui::Button> tradingBtn;

    // Connects the button and asks for the balance; call once `delegate` is set.
    void awakeFromNib();
    void getdate();
    // Trades the typed amount; the button is off until the answer or the failure.
    void tradingBtnTapped();
};

class MyFruitFoodViewController : public kit::ui::ViewController, public kit::ui::ScrollViewDelegate {
public:
    std::string openid;  // input: the user's openid, handed to the fruit list

    double top = 30;  // the height of the tab buttons
    std::shared_ptr<kit::ui::Button> myFruit;     // "我的果实", tag 0
    std::shared_ptr<kit::ui::Button> otherFruit;  // "偷窃果实", tag 1
    std::shared_ptr<kit::ui::ScrollView> mySV;    // the pager
    std::shared_ptr<MyFruitFoodView> myFruitView1;
    std::shared_ptr<OtherFruitFoodView> otherFruitView1;

    void viewDidLoad() override;
    // A tab button: selects it, sets the title and slides the pager to its page.
    void clickAction(kit::ui::Button& sender);
    // After a swipe: selects the button of the page reached (the title stays).
    void scrollViewDidEndDecelerating(kit::ui::ScrollView& pager) override;

private:
    void getTopView();
};
