/*
 * Builds the friends screen with two tab buttons over two panes made on first use: an empty-state
 * picture for 我的好友, and a number field with a search button for 查找好友. friendBtn and findButton
 * each set the selected state and fill of both tabs and show one pane. The screen's touches reach
 * the search pane only while it shows.
 */
#include "centre/MyFriendViewController.h"

#include "common/TipAlert.h"

#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

using kit::ui::Button;
using kit::ui::Color;
using kit::ui::Rect;

namespace {

// Widths and centres come from the main screen, not from the view they sit in.
double screenWidth() { return kit::ui::mainScreenBounds().size.width; }

std::shared_ptr<Button> tabButton(const Rect& frame, const char* title) {
    auto button = std::make_shared<Button>(frame);
    button->layer.borderWidth = 1;
    button->layer.borderColor = Color::orange();
    button->layer.cornerRadius = 5;
    button->layer.masksToBounds = true;
    button->setTitle(title);
    button->setTitleColor(Color::black());
    button->setTitleColor(Color::white(), kit::ui::ControlState::Selected);
    return button;
}

}  // namespace

// --- the panes ---

MyFriendBtnView::MyFriendBtnView(const Rect& frame) : View(frame) { getUI(); }

void MyFriendBtnView::getUI() {
    const double w = screenWidth();
    // The picture is centred on the screen's mid-line at y 150, with the text 50 below it.
    auto picture = std::make_shared<kit::ui::ImageView>(Rect{0, 0, 150, 120}, kit::ui::Image::named("myfriendview"));
    picture->setCenter({w / 2, 150});
    addSubview(picture);
    auto text = std::make_shared<kit::ui::Label>(Rect{0, 0, 250, 20}, "您还没有好友哦，赶快去添加吧");
    text->setCenter({w / 2, 200});
    text->textColor = Color::black();
    addSubview(text);
}

FindFriendBtnView::FindFriendBtnView(const Rect& frame) : View(frame) { getUI(); }

void FindFriendBtnView::getUI() {
    textTF = std::make_shared<kit::ui::TextField>(Rect{10, 10, 290, 25});
    textTF->outletName = "textTF";
    textTF->layer.borderWidth = 1;  // the rounded-rectangle border
    textTF->layer.cornerRadius = 5;
    textTF->placeholder = "请输入对方的水果号";
    addSubview(textTF);
    findBtn = std::make_shared<Button>(Rect{300, 10, 40, 25});
    findBtn->outletName = "findBtn";
    findBtn->setImage("findBtn");
    findBtn->addTarget([this](kit::ui::Control&) { findButton(); });
    addSubview(findBtn);
}

void FindFriendBtnView::findButton() {
    // A typed number returns here with no search; only an empty field brings up the tip, shown on
    // the screen held in delegate.
    if (!textTF->text.empty()) return;
    if (auto screen = delegate.lock()) presentTipAlert(*screen, "请输入对方的水果号", true);
}

void FindFriendBtnView::touchesBegan() { textTF->resignFirstResponder(); }

// --- the screen ---

void MyFriendViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    title = "我的好友";
    view()->backgroundColor = Color::white();
    // This value is the tabs' height and also appears in the panes' frames: the tabs span y 70 to
    // 100, and the panes start at 30 + 5 + 70 = 105.
    top = 30;
    const double w = screenWidth();
    const auto weak = kit::ui::weakFrom(this);

    // Each tab is half the width less 10. On a 375-wide screen that is 177.5, placed at x 5 and
    // 192.5, which leaves 10 between them.
    myFriend = tabButton({5, 70, w / 2 - 10, top}, "我的好友");
    myFriend->outletName = "myFriend";
    myFriend->selected = true;
    myFriend->addTarget([weak](kit::ui::Control&) {
        if (auto self = weak.lock()) self->friendBtn();
    });
    view()->addSubview(myFriend);
    myFriend->backgroundColor = Color::orange();

    findFriend = tabButton({w / 2 + 5, 70, w / 2 - 10, top}, "查找好友");
    findFriend->outletName = "findFriend";
    findFriend->addTarget([weak](kit::ui::Control&) {
        if (auto self = weak.lock()) self->findButton();
    });
    view()->addSubview(findFriend);

    // Calling both accessors makes both panes now, so the search pane exists, hidden, before any
    // tab is tapped.
    friendView()->hidden = false;
    findView()->hidden = true;
}

std::shared_ptr<MyFriendBtnView> MyFriendViewController::friendView() {
    if (!friendView_) {
        friendView_ = std::make_shared<MyFriendBtnView>(
            Rect{0, top + 5 + 70, screenWidth(), kit::ui::mainScreenBounds().size.height - top});
        friendView_->delegate = kit::ui::weakFrom(this);
        view()->addSubview(friendView_);
    }
    return friendView_;
}

std::shared_ptr<FindFriendBtnView> MyFriendViewController::findView() {
    if (!findView_) {
        findView_ = std::make_shared<FindFriendBtnView>(
            Rect{0, top + 5 + 70, screenWidth(), kit::ui::mainScreenBounds().size.height - top});
        findView_->delegate = kit::ui::weakFrom(this);
        view()->addSubview(findView_);
    }
    return findView_;
}

void MyFriendViewController::friendBtn() {
    myFriend->selected = true;
    findFriend->selected = false;
    myFriend->backgroundColor = Color::orange();
    findFriend->backgroundColor = Color::white();
    friendView()->hidden = false;
    findView()->hidden = true;
    // Resigns the search field so no keyboard stays up for a hidden field.
    findView()->textTF->resignFirstResponder();
}

void MyFriendViewController::findButton() {
    myFriend->selected = false;
    findFriend->selected = true;
    findFriend->backgroundColor = Color::orange();
    myFriend->backgroundColor = Color::white();
    friendView()->hidden = true;
    findView()->hidden = false;
}

void MyFriendViewController::touchesBegan() {
    // Touches are passed on only while the search pane shows; findView() makes the pane if it does
    // not exist yet.
    if (!findView()->hidden) findView()->touchesBegan();
}

std::shared_ptr<kit::ui::ViewController> MyFriendViewController::inClosableStack() {
    // Builds the screen in its own navigation stack, with a 返回 item that dismisses the whole
    // stack.
    auto screen = std::make_shared<MyFriendViewController>();
    auto navigation = std::make_shared<kit::ui::NavigationController>(screen);
    screen->navigationItem.leftBarButtonItem = std::make_shared<kit::ui::BarButtonItem>(kit::ui::BarButtonItem{
        .title = "返回",
        .style = kit::ui::BarButtonItem::Style::Done,
        .action = [weak = std::weak_ptr<kit::ui::NavigationController>(navigation)](kit::ui::BarButtonItem&) {
            if (auto stack = weak.lock()) stack->dismissViewController(true);
        }});
    // Returns the stack rather than the screen; the screen stays reachable as the stack's root.
    return navigation;
}
