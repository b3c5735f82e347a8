// Scrolling a long list: one screen on, then the terminal screen's text render (which lays the
// window out), as after every swipe. The floor is the same list at 100 rows: a list that lays
// out only what shows costs the same at 10,000.
//   BM_TableScroll_Project/10000  a table of 10,000 text rows     BM_TableScroll_Floor/10000  100 rows
//   BM_GridScroll_Project/10000   a grid of 10,000 goods tiles    BM_GridScroll_Floor/10000   100 tiles
#include "kit/sim/Screen.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

using namespace kit::ui;

constexpr int kFloorRows = 100;

class TableScreen : public ViewController, public TableViewDataSource {
public:
    explicit TableScreen(int rows) : rows_(rows) {}
    std::shared_ptr<TableView> list;

    void viewDidLoad() override {
        list = std::make_shared<TableView>(view()->bounds());
        list->registerCell("row", [] { return std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle); });
        list->setDataSource(weakFrom(this));
        view()->addSubview(list);
    }
    int numberOfRowsInSection(TableView&, int) override { return rows_; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath path) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row", path);
        cell->textLabel()->text = "订单 " + std::to_string(path.row);
        cell->detailTextLabel()->text = "¥" + std::to_string(path.row % 97) + ".00";
        cell->accessoryType = TableViewCellAccessoryType::DisclosureIndicator;
        return cell;
    }

private:
    int rows_;
};

class Tile : public CollectionViewCell {
public:
    Tile() {
        title->setFrame({0, 150, 170, 20});
        price->setFrame({0, 175, 170, 20});
        contentView()->addSubview(title);
        contentView()->addSubview(price);
    }
    std::shared_ptr<Label> title = std::make_shared<Label>();
    std::shared_ptr<Label> price = std::make_shared<Label>();
};

class GridScreen : public ViewController, public CollectionViewDataSource {
public:
    explicit GridScreen(int items) : items_(items) {}
    std::shared_ptr<CollectionView> list;

    void viewDidLoad() override {
        CollectionViewFlowLayout layout;  // two tiles a line, as the malls show goods
        layout.itemSize = {170, 200};
        layout.minimumInteritemSpacing = 5;
        layout.minimumLineSpacing = 5;
        layout.sectionInset = {5, 5, 5, 5};
        list = std::make_shared<CollectionView>(view()->bounds(), layout);
        list->registerCell("tile", [] { return std::make_shared<Tile>(); });
        list->setDataSource(weakFrom(this));
        view()->addSubview(list);
    }
    int numberOfItemsInSection(CollectionView&, int) override { return items_; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& grid, IndexPath path) override {
        auto tile = std::static_pointer_cast<Tile>(grid.dequeueReusableCellWithReuseIdentifier("tile", path));
        tile->title->text = "红富士苹果树苗 " + std::to_string(path.row);
        tile->price->text = "¥" + std::to_string(path.row % 97) + ".50";
        return tile;
    }

private:
    int items_;
};

// Five screens around the middle of the list, one screen on each time (back to the first after
// the fifth: that jump also replaces every cell).
template <class Screen>
void scrollOneScreen(benchmark::State& state, int rows) {
    auto window = std::make_shared<Window>();
    auto screen = std::make_shared<Screen>(rows);
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    kit::sim::Screen text([window] { return window; });
    text.render();
    auto& list = *screen->list;
    const double page = list.height();
    const double middle = list.contentSize.height / 2 - 2.5 * page;
    const double first = std::clamp(middle, 0.0, std::max(0.0, list.maxContentOffset().y - 4 * page));
    if (first + 4 * page > list.maxContentOffset().y) state.SkipWithError("the list is shorter than five screens");
    int step = 0;
    for (auto _ : state) {
        list.setContentOffset({0, first + (step++ % 5) * page});
        benchmark::DoNotOptimize(text.render());
    }
    state.SetLabel(std::to_string(rows) + " rows");
}

void BM_TableScroll_Project(benchmark::State& state) {
    scrollOneScreen<TableScreen>(state, static_cast<int>(state.range(0)));
}
void BM_TableScroll_Floor(benchmark::State& state) { scrollOneScreen<TableScreen>(state, kFloorRows); }
void BM_GridScroll_Project(benchmark::State& state) {
    scrollOneScreen<GridScreen>(state, static_cast<int>(state.range(0)));
}
void BM_GridScroll_Floor(benchmark::State& state) { scrollOneScreen<GridScreen>(state, kFloorRows); }

BENCHMARK(BM_TableScroll_Project)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableScroll_Floor)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridScroll_Project)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridScroll_Floor)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
