#pragma once
// Each test starts from a clean main run loop on a manual clock.
#include "kit/foundation/RunLoop.h"
#include "kit/ui/ViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::RunLoop::main().reset();
        kit::RunLoop::main().setClock(clock);
    }
    void TearDown() override { kit::RunLoop::main().reset(); }
    static void pump() { kit::RunLoop::main().runPending(); }
    static void advance(double seconds) { kit::RunLoop::main().advance(seconds); }

    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>();
};

// A screen that writes its load and appearance calls to a shared log as "name:call".
class Recorder : public kit::ui::ViewController {
public:
    Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) { title = name_; }
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const char* what) { log_.push_back(name_ + ":" + what); }
    std::string name_;
    std::vector<std::string>& log_;
};

}  // namespace uitest
