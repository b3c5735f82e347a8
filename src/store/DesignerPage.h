#pragma once
// A designer mall page as the service answers it (the tillage mall, the fruit mall, the health
// mall): an array of page blocks, each an object whose `data` member is an array of the block's
// entries (banners, a title image or notice, goods).
//
// A screen reads the whole answer before it shows or keeps any of it, so that a broken answer
// (`{"status":0}`, `[]`, not JSON, a block of the wrong type) leaves the screen and its offline
// copy as they were:
//
//   auto shown = takeDesignerPage(answer, {0, 2},
//       [](const DesignerPage& page) { return MallPage{...from page.data(0) and page.data(2)...}; },
//       [](const DesignerPage& page, const MallPage& shown) -> std::vector<FMDBsqlite::TableCopy> {
//           return {{"FruitMallScorllImages", ...}, {"FruitMallCommodity", ...}};
//       });
//   if (!shown) return;  // keep what is shown
//
// Nothing here copies the answer: the page refers to it.
#include "kit/foundation/Json.h"
#include "store/FMDBsqlite.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <utility>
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

private:
    explicit DesignerPage(const kit::Json& answer) : answer_(&answer) {}
    const kit::Json* answer_;
};

// A designer page for a screen that keeps an offline copy of it, taken in this order: the answer
// is read whole (DesignerPage::read with `blocks`); `make(page)` builds what the screen shows;
// then `copy(page, shown)` names the copy's tables and their rows, which replace the stored copy
// in one transaction (FMDBsqlite::replaceTables). Returns what `make` built, or nothing when the
// answer is not a whole page — the stored copy is then left untouched. A copy that cannot be
// written keeps the old one whole; the page is still returned for the screen to show.
template <class Make, class Copy>
auto takeDesignerPage(const kit::Json& answer, std::initializer_list<std::size_t> blocks, Make make, Copy copy)
    -> std::optional<std::invoke_result_t<Make&, const DesignerPage&>> {
    const auto page = DesignerPage::read(answer, blocks);
    if (!page) return std::nullopt;
    auto shown = make(*page);
    const std::vector<FMDBsqlite::TableCopy> tables = copy(*page, std::as_const(shown));
    FMDBsqlite::replaceTables(tables);
    return shown;
}
