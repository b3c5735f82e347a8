// Typing a long text into a field: the driver's `type` (the old text deleted, then each character
// asked of the field's delegate and typed, then the terminal screen's text render, as a script
// shows it), and the same text typed on the web screen (Touches: the screen drawn, then the text
// typed). The floor is the least the work can cost: the same characters appended to a string one
// by one. Typing that stays linear keeps the ratio the same at any length.
//   BM_Typing_Project/20000     `type` of 20,000 characters    BM_Typing_Floor/20000     appending them
//   BM_WebTyping_Project/20000  the web screen's typing        BM_WebTyping_Floor/20000  appending them
#include "kit/foundation/RunLoop.h"
#include "kit/sim/Driver.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Utf8.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "kit/web/Touches.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace kit::ui;

// A note field whose delegate limits its length, reading the text at every character as the
// screens' delegates do.
class NoteScreen : public ViewController, public TextFieldDelegate {
public:
    std::shared_ptr<TextField> noteTF = std::make_shared<TextField>(Rect{20, 100, 335, 30});

    void viewDidLoad() override {
        noteTF->outletName = "noteTF";
        noteTF->delegate = weakFrom(this);
        view()->addSubview(noteTF);
    }
    bool shouldChangeCharactersInRange(TextField& field, Range range, const std::string& text) override {
        return field.text.size() - range.length + text.size() <= 1'000'000;
    }
};

// `characters` characters of one, three and four bytes.
std::string longText(long characters) {
    std::string text;
    for (long i = 0; i < characters; ++i) text += i % 3 == 0 ? "a" : i % 3 == 1 ? "梨" : "\U0001F34E";
    return text;
}

struct Shown {
    Shown() {
        kit::RunLoop::main().setClock(std::make_shared<kit::ManualClock>());
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        kit::sim::Driver::settle();
    }
    ~Shown() { kit::RunLoop::main().reset(); }
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<NoteScreen> screen = std::make_shared<NoteScreen>();
};

void appendOneByOne(benchmark::State& state) {
    const std::string text = longText(state.range(0));
    for (auto _ : state) {
        std::string typed;
        for (char32_t c : codePoints(text)) typed += toUtf8(c);
        benchmark::DoNotOptimize(typed);
    }
}

void BM_Typing_Project(benchmark::State& state) {
    Shown shown;
    kit::sim::Driver driver([window = shown.window] { return window; });
    const std::string command = "type noteTF " + longText(state.range(0));
    for (auto _ : state) {
        if (!driver.execute(command).empty()) state.SkipWithError("the field did not take the text");
        benchmark::DoNotOptimize(driver.screen().render());
    }
}
void BM_Typing_Floor(benchmark::State& state) { appendOneByOne(state); }

void BM_WebTyping_Project(benchmark::State& state) {
    Shown shown;
    kit::web::Touches touches([window = shown.window] { return window; });
    shown.screen->noteTF->becomeFirstResponder();
    const std::string text = longText(state.range(0));
    for (auto _ : state) {
        if (!touches.type(text).empty()) state.SkipWithError("the field did not take the text");
    }
}
void BM_WebTyping_Floor(benchmark::State& state) { appendOneByOne(state); }

BENCHMARK(BM_Typing_Project)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Typing_Floor)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebTyping_Project)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebTyping_Floor)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
