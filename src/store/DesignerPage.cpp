/*
 * Checks a designer page answer before any use and reads its blocks in place; PageCopy posts at
 * most one pending write to the main run loop, whose row fillers read the screen's vectors only
 * when that write runs.
 */
#include "store/DesignerPage.h"

#include "kit/foundation/RunLoop.h"

#include <utility>

std::optional<DesignerPage> DesignerPage::read(const kit::Json& answer, std::initializer_list<std::size_t> blocks) {
    if (!answer.is_array()) return std::nullopt;
    for (const std::size_t i : blocks) {
        // A missing block or a data member of another type fails the whole page, e.g. blocks {0,
        // 2} on a two-block answer.
        if (!kit::member(kit::element(answer, i), "data").is_array()) return std::nullopt;
    }
    return DesignerPage(answer);
}

const kit::Json& DesignerPage::block(std::size_t i) const { return kit::element(*answer_, i); }

const kit::Json& DesignerPage::data(std::size_t i) const { return kit::member(block(i), "data"); }

std::vector<std::string> DesignerPage::imageAddresses(std::size_t i) const {
    const kit::Json& entries = data(i);
    std::vector<std::string> addresses;
    addresses.reserve(entries.size());
    // Each entry yields one address, so positions match the entries.
    for (const auto& entry : entries) addresses.push_back(kit::textOf(kit::member(entry, "imgurl")));
    return addresses;
}

void PageCopy::keepSoon(std::shared_ptr<const void> owner, Tables tables) {
    if (pending_) return;  // the write to come stores what is shown when it runs
    pending_ = true;
    kit::RunLoop::main().post([this, owner = std::move(owner), tables = std::move(tables)] {
        // Cleared before writing, so a page arriving after this task starts posts a fresh write.
        pending_ = false;
        FMDBsqlite::replaceTables(tables());
    });
}

FMDBsqlite::TableCopy bannerCopy(std::string_view table, const std::vector<std::string>& images) {
    return {table, [&images](FMDBsqlite::Rows& rows) {
                for (std::size_t position = 0; position < images.size(); ++position) {
                    rows.add({std::to_string(position), images[position]});
                }
            }};
}

FMDBsqlite::TableCopy goodsCopy(std::string_view table, const std::vector<CommodityModel>& tiles) {
    return {table, [&tiles](FMDBsqlite::Rows& rows) {
                for (const auto& t : tiles) rows.add({t.cid, t.img, t.goodid, t.name, t.priceold, t.pricenow});
            }};
}
