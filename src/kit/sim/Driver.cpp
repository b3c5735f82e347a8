#include "kit/sim/Driver.h"

#include "kit/foundation/RunLoop.h"
#include "kit/net/Reachability.h"
#include "kit/ui/Application.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/ImageCarousel.h"
#include "kit/ui/PickerView.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Touch.h"

#include <charconv>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace kit::sim {

using namespace kit::ui;

namespace {

// Reads the words of a command line; a word may be written in double quotes.
class Words {
public:
    explicit Words(std::string_view line) : s_(line) {}

    std::string next() {
        skipSpaces();
        if (pos_ < s_.size() && s_[pos_] == '"') return readQuoted();
        const auto start = pos_;
        while (pos_ < s_.size() && s_[pos_] != ' ' && s_[pos_] != '\t') ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }
    // Everything left, unquoted when it is one quoted word.
    std::string rest() {
        skipSpaces();
        if (pos_ < s_.size() && s_[pos_] == '"') {
            const auto save = pos_;
            std::string word = readQuoted();
            skipSpaces();
            if (pos_ == s_.size()) return word;
            pos_ = save;
        }
        auto end = s_.size();
        while (end > pos_ && (s_[end - 1] == ' ' || s_[end - 1] == '\t')) --end;
        std::string out(s_.substr(pos_, end - pos_));
        pos_ = s_.size();
        return out;
    }

private:
    void skipSpaces() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    }
    std::string readQuoted() {
        std::string out;
        for (++pos_; pos_ < s_.size() && s_[pos_] != '"'; ++pos_) {
            if (s_[pos_] == '\\' && pos_ + 1 < s_.size()) {
                ++pos_;
                out += s_[pos_] == 'n' ? '\n' : s_[pos_];
            } else {
                out += s_[pos_];
            }
        }
        if (pos_ < s_.size()) ++pos_;
        return out;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

std::optional<int> toInt(const std::string& s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

std::optional<double> toDouble(const std::string& s) {
    try {
        std::size_t used = 0;
        const double value = std::stod(s, &used);
        if (used == s.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::string error(const std::string& text) { return "error: " + text; }

constexpr const char* kAnswerAlert = "an alert is showing; answer it first (alert BUTTON)";

constexpr const char* kHelp =
    "tap HANDLE              tap a control: its outlet name, its visible text, or #N\n"
    "type HANDLE TEXT        replace a field's text\n"
    "switch HANDLE on|off    flip a switch\n"
    "row N [SECTION]         select a table or grid row\n"
    "swipe-delete N [SEC]    delete a row by swipe\n"
    "swipe left|right [H]    turn a paging scroll view or a carousel one page\n"
    "scroll H X Y            drag a scroll view to the offset (X, Y)\n"
    "pick H COMPONENT ROW    turn a picker\n"
    "choose FILE             answer the image picker with a picture file\n"
    "touch                   touch the screen's background\n"
    "pull | more             pull the list down, or drag it to its end\n"
    "back | tab N            go back; choose a tab (from 0, or its title)\n"
    "alert BUTTON [TEXT]     answer the alert (TEXT goes into its text field)\n"
    "wait SECONDS            let time pass\n"
    "open URL                open a link in the application\n"
    "network wifi|wwan|none  set the network state\n"
    "show | help | quit\n"
    "A control in a row is HANDLE@S.R (or HANDLE@R in section 0); quote texts with spaces.";

}  // namespace

Driver::Driver(Screen::WindowSource window) : screen_(std::move(window)) {}

void Driver::settle() {
    auto& loop = RunLoop::main();
    for (int round = 0; round < 100; ++round) {
        loop.pumpUntilIdle(std::chrono::seconds(70));
        const double left = animationTimeRemaining();
        if (left <= 0) return;
        loop.advance(left);
    }
}

std::string Driver::execute(std::string_view command) {
    std::string result;
    try {
        result = run(command);
    } catch (const std::exception& e) {
        result = error(e.what());
    }
    try {
        settle();
    } catch (const std::exception& e) {
        result += (result.empty() ? "" : "\n") + error(e.what());
    }
    return result;
}

std::string Driver::run(std::string_view command) {
    Words words(command);
    const std::string verb = words.next();
    screen_.refresh();
    if (verb == "tap") return tap(words.next());
    if (verb == "type") {
        const std::string handle = words.next();
        return type(handle, words.rest());
    }
    if (verb == "switch") {
        const std::string handle = words.next();
        return flip(handle, words.next());
    }
    if (verb == "row" || verb == "swipe-delete") {
        const std::string rowText = words.next();
        return row(rowText, words.next(), verb == "swipe-delete");
    }
    if (verb == "swipe") {
        const std::string direction = words.next();
        return swipe(direction, words.next());
    }
    if (verb == "scroll") {
        const std::string handle = words.next();
        const std::string x = words.next();
        return scroll(handle, x, words.next());
    }
    if (verb == "pick") {
        const std::string handle = words.next();
        const std::string component = words.next();
        return pick(handle, component, words.next());
    }
    if (verb == "choose") return choose(words.rest());
    if (verb == "touch") return touch();
    if (verb == "pull" || verb == "more") return pull(verb == "more");
    if (verb == "back") return back();
    if (verb == "tab") return tab(words.rest());
    if (verb == "alert") {
        const std::string button = words.next();
        return alert(button, words.rest());
    }
    if (verb == "wait") return wait(words.next());
    if (verb == "open") {
        Application::shared().openURL(words.rest());
        return {};
    }
    if (verb == "network") return network(words.next());
    if (verb == "show") return {};
    if (verb == "help") return kHelp;
    if (verb == "quit") {
        quit_ = true;
        return {};
    }
    return error("unknown command '" + verb + "'");
}

const Element* Driver::element(const std::string& handle, std::string& message) {
    if (handle.empty()) {
        message = error("a handle is missing");
        return nullptr;
    }
    const Element* e = screen_.find(handle);
    if (!e) {
        message = error("nothing called '" + handle + "' on the screen");
    } else if (e->inert) {
        message = error(kAnswerAlert);
        return nullptr;
    }
    return e;
}

template <class T>
std::shared_ptr<T> Driver::elementAs(const std::string& handle, const char* kind, std::string& message) {
    const Element* e = element(handle, message);
    if (!e) return nullptr;
    auto view = std::dynamic_pointer_cast<T>(e->view);
    if (!view) message = error("'" + handle + "' is not " + kind);
    return view;
}

std::string Driver::tapRefusal(const View& view, const std::string& handle) {
    const std::string why = touchRefusal(view);
    return why.empty() ? why : error("the tap does not reach '" + handle + "': " + why);
}

std::string Driver::tap(const std::string& handle) {
    std::string message;
    const Element* e = element(handle, message);
    if (!e) return message;
    if (e->activate) {
        e->activate();
        return {};
    }
    if (!e->view) return error("'" + handle + "' cannot be tapped");
    if (auto refused = tapRefusal(*e->view, handle); !refused.empty()) return refused;
    if (!e->view->handleTap()) return error("nothing responds to a tap on '" + handle + "'");
    return {};
}

std::string Driver::type(const std::string& handle, const std::string& text) {
    std::string message;
    auto field = elementAs<TextField>(handle, "a text field", message);
    if (!field) return message;
    if (auto refused = tapRefusal(*field, handle); !refused.empty()) return refused;
    field->handleTap();
    if (!field->typeText(text)) return error("'" + handle + "' does not take the keyboard");
    return {};
}

std::string Driver::flip(const std::string& handle, const std::string& state) {
    if (state != "on" && state != "off") return error("switch HANDLE on|off");
    std::string message;
    auto sw = elementAs<Switch>(handle, "a switch", message);
    if (!sw) return message;
    if (sw->isOn() == (state == "on")) return "'" + handle + "' is already " + state;
    if (auto refused = tapRefusal(*sw, handle); !refused.empty()) return refused;
    sw->handleTap();
    return {};
}

std::string Driver::row(const std::string& rowText, const std::string& sectionText, bool remove) {
    if (screen_.alert()) return error(kAnswerAlert);
    const auto r = toInt(rowText);
    const auto s = sectionText.empty() ? std::optional(0) : toInt(sectionText);
    if (!r || !s) return error(std::string(remove ? "swipe-delete" : "row") + " N [SECTION]");
    const IndexPath path{*s, *r};
    const std::string name = "row " + std::to_string(*r) + " of section " + std::to_string(*s);
    auto list = screen_.first<ScrollView>([](ScrollView& v) {
        return dynamic_cast<TableView*>(&v) != nullptr || dynamic_cast<CollectionView*>(&v) != nullptr;
    });
    if (!list) return error("there is no list on the screen");
    if (!isReachable(*list)) return error("the list takes no touches");
    auto table = std::dynamic_pointer_cast<TableView>(list);
    auto grid = std::dynamic_pointer_cast<CollectionView>(list);
    if (remove && !table) return error("a grid has no swipe deletion");
    // The finger lands on the row's cell: it must be on show and not under another view.
    const bool there = table ? table->revealRow(path) : grid->revealItem(path);
    if (!there) return error("there is no " + name);
    std::shared_ptr<View> cell = table ? std::shared_ptr<View>(table->cellForRowAtIndexPath(path))
                                       : std::shared_ptr<View>(grid->cellForItemAtIndexPath(path));
    if (auto why = cell ? touchRefusal(*cell) : "it has no cell"; !why.empty()) {
        return error("the tap does not reach " + name + ": " + why);
    }
    if (grid) return grid->userSelectItem(path) ? "" : error("there is no " + name);
    if (!remove) return table->userSelectRow(path) ? "" : error("selection is off in the list");
    auto title = table->swipeToDelete(path);
    return title ? "pressed " + quote(*title) : error(name + " offers no deletion");
}

std::string Driver::swipe(const std::string& direction, const std::string& handle) {
    if (direction != "left" && direction != "right") return error("swipe left|right [HANDLE]");
    const int step = direction == "left" ? 1 : -1;
    std::shared_ptr<View> target;
    if (!handle.empty()) {
        std::string message;
        const Element* e = element(handle, message);
        if (!e) return message;
        target = e->view;
    } else {
        if (screen_.alert()) return error(kAnswerAlert);
        target = screen_.first<View>([](View& v) {
            auto* scroll = dynamic_cast<ScrollView*>(&v);
            return (scroll && scroll->pagingEnabled) || dynamic_cast<ImageCarousel*>(&v) != nullptr;
        });
        if (!target) return error("there is nothing to swipe on the screen");
    }
    if (!target || !isReachable(*target)) return error("that takes no swipe");
    if (auto carousel = std::dynamic_pointer_cast<ImageCarousel>(target)) {
        return carousel->swipe(step) ? "" : error("the carousel has nothing to turn to");
    }
    auto scroll = std::dynamic_pointer_cast<ScrollView>(target);
    if (!scroll || !scroll->pagingEnabled) return error("that is not a paging scroll view");
    return scroll->swipePage(step) ? "" : "there is no page further " + std::string(step > 0 ? "right" : "left");
}

std::string Driver::scroll(const std::string& handle, const std::string& x, const std::string& y) {
    const auto px = toDouble(x);
    const auto py = toDouble(y);
    if (!px || !py) return error("scroll HANDLE X Y");
    std::string message;
    auto view = elementAs<ScrollView>(handle, "a scroll view", message);
    if (!view) return message;
    if (!isReachable(*view)) return error("'" + handle + "' takes no touches");
    view->drag({*px, *py});
    return {};
}

std::string Driver::pick(const std::string& handle, const std::string& component, const std::string& row) {
    const auto c = toInt(component);
    const auto r = toInt(row);
    if (!c || !r) return error("pick HANDLE COMPONENT ROW");
    std::string message;
    auto picker = elementAs<PickerView>(handle, "a picker", message);
    if (!picker) return message;
    if (!isReachable(*picker)) return error("'" + handle + "' takes no touches");
    return picker->userSelectRow(*r, *c) ? "" : error("the picker has no row " + row + " in component " + component);
}

std::string Driver::choose(const std::string& file) {
    auto picker = screen_.imagePicker();
    if (!picker || screen_.alert()) return error("no image picker is showing");
    if (file.empty()) return error("choose FILE");
    return picker->choose(file) ? "" : error("there is no file " + file);
}

std::string Driver::touch() {
    if (screen_.alert()) return error(kAnswerAlert);
    auto vc = screen_.visibleScreen();
    if (!vc) return error("there is no screen");
    vc->view()->touchesBegan();
    return {};
}

std::string Driver::pull(bool more) {
    if (screen_.alert()) return error(kAnswerAlert);
    auto list = screen_.first<ScrollView>(
        [more](ScrollView& v) { return more ? v.refreshFooter() != nullptr : v.refreshHeader() != nullptr; });
    if (!list) list = screen_.first<ScrollView>();
    if (!list) return error("there is no list on the screen");
    if (!isReachable(*list)) return error("the list takes no touches");
    if (more) {
        list->drag(list->maxContentOffset());
    } else {
        list->pullDown();
    }
    return {};
}

std::string Driver::back() {
    if (screen_.alert()) return error(kAnswerAlert);
    auto nav = screen_.navigation();
    if (!nav || nav->navigationBar.hidden || !nav->showsBackButton()) return error("there is no back button");
    nav->popViewController(true);
    return {};
}

std::string Driver::tab(const std::string& which) {
    if (screen_.alert()) return error(kAnswerAlert);
    auto tabs = screen_.tabs();
    if (!tabs || !tabs->isTabBarVisible()) return error("there is no tab bar");
    if (which.empty()) return error("tab N (from 0, or the tab's title)");
    const auto& controllers = tabs->viewControllers();
    auto index = toInt(which);
    for (int i = 0; !index && i < static_cast<int>(controllers.size()); ++i) {
        if (tabs->itemForTab(i).title == which) index = i;
    }
    if (!index || *index < 0 || *index >= static_cast<int>(controllers.size()))
        return error("there is no tab " + which);
    tabs->setSelectedIndex(*index);
    return {};
}

std::string Driver::alert(const std::string& button, const std::string& text) {
    auto alert = screen_.alert();
    if (!alert) return error("no alert is showing");
    if (!text.empty()) {
        if (alert->textFields().empty()) return error("the alert has no text field");
        auto field = alert->textFields().front();
        field->becomeFirstResponder();
        field->typeText(text);
    }
    return alert->answer(button) ? "" : error("the alert has no button '" + button + "'");
}

std::string Driver::wait(const std::string& seconds) {
    const auto s = toDouble(seconds);
    if (!s || *s < 0) return error("wait SECONDS");
    RunLoop::main().advance(*s);
    return {};
}

std::string Driver::network(const std::string& state) {
    using net::ReachabilityStatus;
    ReachabilityStatus status;
    if (state == "wifi") {
        status = ReachabilityStatus::ReachableViaWiFi;
    } else if (state == "wwan") {
        status = ReachabilityStatus::ReachableViaWWAN;
    } else if (state == "none") {
        status = ReachabilityStatus::NotReachable;
    } else {
        return error("network wifi|wwan|none");
    }
    net::Reachability::shared().setStatus(status);
    return {};
}

namespace {
// The screen's text; a fault while laying it out (a data source throwing) is shown, not thrown.
std::string shownScreen(Driver& driver) {
    try {
        return driver.screen().render();
    } catch (const std::exception& e) {
        return error(e.what()) + "\n";
    }
}
}  // namespace

void runScript(std::istream& in, std::ostream& out, Driver& driver) {
    out << "----\n" << shownScreen(driver) << std::flush;
    std::string line;
    while (!driver.quitRequested() && std::getline(in, line)) {
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        line = line.substr(start, line.find_last_not_of(" \t\r") - start + 1);
        out << "> " << line << "\n";
        const std::string result = driver.execute(line);
        if (!result.empty()) out << result << "\n";
        if (driver.quitRequested()) break;
        out << "----\n" << shownScreen(driver) << std::flush;
    }
}

void runScript(std::istream& in, std::ostream& out) {
    Driver driver;
    runScript(in, out, driver);
}

}  // namespace kit::sim
