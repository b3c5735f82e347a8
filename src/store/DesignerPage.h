#pragma once
// A designer mall page as the service answers it (the tillage mall, the fruit mall, the health
// mall): an array of page blocks, each an object whose `data` member is an array of the block's
// entries (banners, a title image or notice, goods).
//
// A screen reads the whole answer before it shows or keeps any of it, so that a broken answer
// (`{"status":0}`, `[]`, not JSON, a block of the wrong type) leaves the screen and its offline
// copy as they were; it shows the page, and only then keeps its copy (PageCopy):
//
//   const auto page = DesignerPage::read(answer, {0, 2});
//   if (!page) return;                            // keep what is shown
//   mallmodel.imgurl = page->imageAddresses(0);
//   CommodityModel::replaceTiles(dataArray, page->data(2));
//   coll->reloadData();
//   copy_.keepSoon(kit::ui::sharedFrom(this), [this] {
//       return std::vector{bannerCopy("FruitMallScorllImages", mallmodel.imgurl),
//                          goodsCopy("FruitMallCommodity", dataArray)};
//   });
//
// Nothing here copies the answer: the page refers to it.
#include "kit/foundation/Json.h"
#include "store/CommodityModel.h"
#include "store/FMDBsqlite.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DesignerPage {
public:
    // The page, when `answer` is an array whose blocks at each of the positions `blocks` are
    // objects with a `data` array; nothing otherwise. The page refers to `answer`, which must
    // outlive it.
    static std::optional<DesignerPage> read(const kit::Json& answer, std::initializer_list<std::size_t> blocks);

    // Block `i`; null when the answer has no such block.
    const kit::Json& block(std::size_t i) const;
    // Block `i`'s `data` member: an array for every block `read` checked; null when absent.
    const kit::Json& data(std::size_t i) const;
    // The `imgurl` of each entry of block `i`'s data, as text (banners, a title image).
    std::vector<std::string> imageAddresses(std::size_t i) const;

private:
    explicit DesignerPage(const kit::Json& answer) : answer_(&answer) {}
    const kit::Json* answer_;
};

// The offline copy of the page a screen shows, kept after the screen has shown it, so that the
// first render does not wait for the disk. keepSoon() posts the write as a later task of the main
// run loop, once however many pages arrive before it runs; the write then stores the tables
// `tables()` names at that time (what the screen shows then) in one FMDBsqlite::replaceTables, so
// a process killed before or during it leaves the old copy whole.
class PageCopy {
public:
    using Tables = std::function<std::vector<FMDBsqlite::TableCopy>()>;

    // `owner` (the screen that holds this copy) is kept until the write has run.
    void keepSoon(std::shared_ptr<const void> owner, Tables tables);

private:
    bool pending_ = false;
};

// The copy tables of a mall page, rows in display order. They refer to `images` and `tiles`,
// which must live until the copy is written.
// A banner table: (position as decimal text, address) per image.
FMDBsqlite::TableCopy bannerCopy(std::string_view table, const std::vector<std::string>& images);
// A goods table: (cid, img, goodid, name, priceold, pricenow) per tile; `dog` is not kept.
FMDBsqlite::TableCopy goodsCopy(std::string_view table, const std::vector<CommodityModel>& tiles);
