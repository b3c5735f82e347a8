#pragma once
// The roads a person takes through the application, as data: each road starts a screen with a
// service that answers every request well, then acts step by step as a person does. The tests of
// this folder walk them while the service answers broken (docs/hostile-answers.md):
//  - BrokenAnswersTest: from one break point on, every answer in one broken shape; nothing may
//    crash, wait for ever or lose a stored copy;
//  - FailedButtonsTest: a request a person started fails; "网络异常" shows once and the same
//    action works again once the service answers.
#include "support/BrokenAnswers.h"
#include "support/ScreenHarness.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace roads {

// What must survive any answer: the stored user record, the offline copies of the tillage and
// fruit mall tabs, and the owner's copy (the 庄主府 header's Userinfo row).
struct StoredCopies {
    bool user = false;        // a user record that decodes, with an openid
    std::size_t banners = 0;  // rows of the tillage copy's three tables
    std::size_t titles = 0;
    std::size_t goods = 0;
    std::size_t fruitBanners = 0;  // rows of the fruit mall copy's two tables
    std::size_t fruitGoods = 0;
    std::size_t owners = 0;   // rows of the owner's copy

    // Nothing of `before` is lost: a record may be replaced (a login that went through, a page of
    // the same size), never dropped or emptied.
    bool keeps(const StoredCopies& before) const {
        return (user || !before.user) && banners >= before.banners && titles >= before.titles && goods >= before.goods &&
               fruitBanners >= before.fruitBanners && fruitGoods >= before.fruitGoods && owners >= before.owners;
    }
};

class RoadFixture : public support::ScreenHarness {
public:
    RoadFixture();
    ~RoadFixture() override;

    // What the roads use of the harness.
    using ScreenHarness::alert;
    using ScreenHarness::alertMessage;
    using ScreenHarness::answerAlert;
    using ScreenHarness::command;
    using ScreenHarness::findView;
    using ScreenHarness::findViewAs;
    using ScreenHarness::showRoot;
    using ScreenHarness::tap;
    using ScreenHarness::topScreen;
    using ScreenHarness::topScreenAs;
    using ScreenHarness::type;
    using ScreenHarness::visibleScreen;
    using ScreenHarness::log;
    using ScreenHarness::screenText;
    using ScreenHarness::service;
    using ScreenHarness::settle;
    using ScreenHarness::setSetting;
    using ScreenHarness::home;

    // Whether the driver finds something called `handle` (a view, a bar button, a row) on screen.
    bool onScreen(std::string_view handle);
    template <class T>
    std::shared_ptr<T> visibleAs() {
        return std::dynamic_pointer_cast<T>(visibleScreen());
    }

    // Stores a logged-in user whose record carries `openid`.
    void storeUser(const std::string& openid);
    // Starts the application as a later start with that user: the tab frame.
    void launchLoggedIn(const std::string& openid);
    // Shows `screen` pushed over a stand-in root screen in a navigation stack.
    void showPushed(std::shared_ptr<kit::ui::ViewController> screen);
    // Fills the tillage tab's offline copy with two banners, a title image and three goods (fewer
    // than the good page of the tab brings); every road starts with it.
    void seedTillageCopy();
    // Fills the fruit mall tab's offline copy with a banner and three goods (fewer than the good
    // page brings); every road starts with it.
    void seedFruitCopy();
    // Fills the owner's copy with one record; every road starts with it.
    void seedOwnersCopy();
    StoredCopies storedCopies();
    // A small PNG picture file, for the avatar's picker.
    std::filesystem::path pictureFile();

    // Every sign of waiting left on any screen of the window, whether on top or underneath: a
    // progress overlay shown, a refresh header or footer still refreshing; and each of `buttons`
    // on screen that is switched off.
    std::vector<std::string> waitingLeft(const std::vector<std::string>& buttons);
};

struct Action {
    std::string name;
    std::function<void(RoadFixture&)> perform;
    // Whether the road goes on: the next action's screen is there. Asked before any alert the
    // action brought is answered, so it may read the alert.
    std::function<bool(RoadFixture&)> reached;
    // Its requests are started by the person (a button): a failed one says "网络异常".
    bool personStarted = false;
    // Buttons the action switches off while its request runs.
    std::vector<std::string> waitingButtons{};
};

// Where answers start to break: before `action` is performed. Requests to `keepGood` routes
// still get good answers, so a later request of the same action is the first broken one; when
// that request is the next screen's own load, `pageLoad` says so (no "网络异常" is due).
struct Break {
    std::string name;
    std::size_t action;
    std::vector<support::Route> keepGood{};
    bool pageLoad = false;
};

struct Road {
    std::string name;
    std::function<void(RoadFixture&)> start;  // good answers for every route, the first screen
    std::vector<Action> actions;
    std::vector<Break> breaks;
};

const std::vector<Road>& allRoads();

// What a broken walk did: the actions performed, each with the alerts it brought, in order.
struct Step {
    std::size_t action;
    std::vector<std::string> alerts;
};
using Walk = std::vector<Step>;

// Starts the road and performs the actions before the break with good answers; each must reach
// its screen.
void walkTo(RoadFixture& f, const Road& road, const Break& at);
// From now on the service answers in `shape`, but the break's `keepGood` routes.
void breakAnswers(RoadFixture& f, const Break& at, const support::BrokenShape& shape);
// From the break on, with every answer broken: performs the rest of the road, checks after each
// action that nothing waits, answers every alert with "确定"; stops where the road cannot go on.
Walk walkBroken(RoadFixture& f, const Road& road, const Break& at, const support::BrokenShape& shape);

}  // namespace roads
