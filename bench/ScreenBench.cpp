// What the terminal screen costs after every command: lay out the key window and read a long
// list (the rows that fit on screen, reused cells) into text.
#include "kit/sim/Screen.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class ListScreen : public kit::ui::ViewController, public kit::ui::TableViewDataSource {
public:
    explicit ListScreen(int rows) : rows_(rows) {}
    std::shared_ptr<kit::ui::TableView> list;

    void viewDidLoad() override {
        list = std::make_shared<kit::ui::TableView>(view()->bounds());
        list->registerCell("row", [] { return std::make_shared<kit::ui::TableViewCell>(); });
        list->setDataSource(kit::ui::weakFrom(this));
        view()->addSubview(list);
    }
    int numberOfRowsInSection(kit::ui::TableView&, int) override { return rows_; }
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView& table, kit::ui::IndexPath path) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row", path);
        cell->textLabel()->text = "订单 " + std::to_string(path.row);
        return cell;
    }

private:
    int rows_;
};

void BM_RenderLongList(benchmark::State& state) {
    auto window = std::make_shared<kit::ui::Window>();
    auto screen = std::make_shared<ListScreen>(static_cast<int>(state.range(0)));
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    kit::sim::Screen text([window] { return window; });
    std::size_t offset = 0;
    for (auto _ : state) {
        // scroll a little each time so the list hands its cells to other rows
        screen->list->setContentOffset({0, static_cast<double>(offset++ % 400) * 44});
        benchmark::DoNotOptimize(text.render());
    }
}
BENCHMARK(BM_RenderLongList)->Arg(1000);

}  // namespace
