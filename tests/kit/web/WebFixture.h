#pragma once
// A clean run loop on a manual clock and a key window; `describe` writes a drawn shape as one line
// of a table ("text label [20,40,200,30] \"请登录\" 15pt rgba(51,51,51,1) center"), so tests
// compare what is drawn with a table of expected lines.
#include "kit/foundation/RunLoop.h"
#include "kit/sim/Driver.h"
#include "kit/sim/Screen.h"
#include "kit/ui/Window.h"
#include "kit/web/Drawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace webtest {

inline std::string rectText(const kit::ui::Rect& r) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "[%g,%g,%g,%g]", r.minX(), r.minY(), r.size.width, r.size.height);
    return buffer;
}

inline std::string describe(const kit::web::Shape& s) {
    using kit::ui::TextAlignment;
    std::ostringstream o;
    o << s.kind << " " << s.role;
    if (!s.name.empty()) o << " " << s.name;
    o << " " << rectText(s.frame);
    if (!s.text.empty()) o << " " << kit::sim::quote(s.text);
    if (s.kind == "text") {
        o << " " << s.fontSize << "pt " << kit::web::cssColor(s.textColor);
        o << (s.alignment == TextAlignment::Center ? " center" : s.alignment == TextAlignment::Right ? " right" : "");
        if (s.lines != 1) o << " lines=" << s.lines;
        if (s.bold) o << " bold";
    }
    if (s.fill.a > 0) o << " fill=" << kit::web::cssColor(s.fill);
    if (s.borderWidth > 0) o << " border=" << s.borderWidth << " " << kit::web::cssColor(s.borderColor);
    if (s.cornerRadius > 0) o << " radius=" << s.cornerRadius;
    if (s.clip) o << " clip=" << rectText(*s.clip);
    if (s.opacity < 1) o << " opacity=" << s.opacity;
    if (s.kind == "switch") o << (s.on ? " on" : " off");
    if (s.kind == "dots") o << " " << s.page + 1 << "/" << s.pages;
    if (!s.enabled) o << " disabled";
    if (s.selected) o << " selected";
    if (s.editing) o << " editing";
    return o.str();
}

// The lines of the drawing, without the window's own background.
inline std::vector<std::string> lines(const kit::web::Drawing& drawing) {
    std::vector<std::string> out;
    for (const auto& s : drawing.shapes) {
        if (s.role != "window") out.push_back(describe(s));
    }
    return out;
}

class WebTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::RunLoop::main().reset();
        kit::RunLoop::main().setClock(clock);
    }
    void TearDown() override {
        window.reset();
        kit::RunLoop::main().reset();
    }

    // Shows `root` in a new key window and settles.
    void show(std::shared_ptr<kit::ui::ViewController> root) {
        window = std::make_shared<kit::ui::Window>();
        window->setRootViewController(std::move(root));
        window->makeKeyAndVisible();
        kit::sim::Driver::settle();
    }
    std::vector<std::string> drawn() { return lines(kit::web::draw(window)); }

    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>();
    std::shared_ptr<kit::ui::Window> window;
};

}  // namespace webtest
