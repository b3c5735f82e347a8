#pragma once
// Page-by-page loading of a list (the orchard lists, the referral team's levels, and the orders and
// wallet lists).
// The pull-down header asks for page 1, whose rows replace the list; the load-more footer asks for
// the page after the last one loaded and appends its rows. Each request shows "Loading..." over
// the host view until it is answered or fails; the header or footer ends when the answer arrives or
// the request fails, or, for lists that say so, as soon as the request is sent.
//
// `flag` is the last page loaded. It moves only when a page arrives (an empty page counts), so a
// page that failed is asked for again, and nothing resets it while the rows stay: coming back to
// the list and loading more asks for the page after the last one shown, never a page twice.
//
// A list may say more (Options): that it has page 1 only (no footer), which answers it takes (an
// answer it refuses keeps the rows shown and the page counter), which rows it leaves out, and what
// else it reads from a page-1 answer it takes.
//
// Answers may come in any order; each ends its own overlay. A page-1 answer older than the last
// page-1 load sent is dropped. A later page is taken only when it follows the rows on show: its
// load-more was sent after the last page-1 load (a load-more sent while page 1 is on its way asks
// for page 2), the page-1 answer it follows has come, and its page is the one after `flag`;
// otherwise it is dropped (`flag` stays, so the page is asked for again), so no row shows twice
// and no page is skipped.
#include "service/NetworkTool.h"

#include "kit/foundation/Json.h"
#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/TableView.h"

#include <functional>
#include <memory>
#include <vector>

template <class Row>
class PagedList : public std::enable_shared_from_this<PagedList<Row>> {
public:
    // Sends the request of one page.
    using Fetch = std::function<void(int page, NetworkTool::Callback, NetworkTool::Failure)>;
    // Reads one element of the answer's result.list.
    using Read = std::function<Row(const kit::Json& element)>;
    enum class EndRefreshing { OnAnswer, OnSend };

    struct Options {
        EndRefreshing ending = EndRefreshing::OnAnswer;
        // False: the list shows page 1 only and has no load-more footer.
        bool pages = true;
        // Whether the rows of an answer are taken; a refused answer keeps the rows shown and the
        // page counter (it still ends the overlay and the header or footer). Empty: every answer.
        std::function<bool(const kit::Json& answer)> takes{};
        // Whether a row read from an answer joins the list. Empty: every row.
        std::function<bool(const Row&)> keeps{};
        // Runs with every page-1 answer that is taken, before its rows are read.
        std::function<void(const kit::Json& answer)> headerAnswer{};
    };

    std::vector<Row> rows;  // in the order the pages gave them
    int flag = 0;           // the last page loaded
    std::shared_ptr<kit::ui::ProgressOverlay> hud;  // the overlay shown last

    // Puts the header (and, for a list of pages, the footer) on `table` and starts the header,
    // which loads page 1. `host` carries the overlay; the table and the host are held weakly.
    static std::shared_ptr<PagedList> install(const std::shared_ptr<kit::ui::TableView>& table,
                                              const std::shared_ptr<kit::ui::View>& host, Fetch fetch, Read read,
                                              Options options) {
        const bool pages = options.pages;
        auto list =
            std::shared_ptr<PagedList>(new PagedList(table, host, std::move(fetch), std::move(read), std::move(options)));
        std::weak_ptr<PagedList> weak = list;
        table->setRefreshHeader(std::make_shared<kit::ui::RefreshHeader>([weak] {
            if (auto self = weak.lock()) self->load(false);
        }));
        if (pages) {
            table->setRefreshFooter(std::make_shared<kit::ui::RefreshFooter>([weak] {
                if (auto self = weak.lock()) self->load(true);
            }));
        }
        table->refreshHeader()->beginRefreshing();
        return list;
    }
    static std::shared_ptr<PagedList> install(const std::shared_ptr<kit::ui::TableView>& table,
                                              const std::shared_ptr<kit::ui::View>& host, Fetch fetch, Read read,
                                              EndRefreshing ending = EndRefreshing::OnAnswer) {
        return install(table, host, std::move(fetch), std::move(read), Options{.ending = ending});
    }

    // The row at `index`, or null when there is none (a tag from a cell a reload has outdated).
    Row* rowAt(int index) { return index >= 0 && static_cast<std::size_t>(index) < rows.size() ? &rows[index] : nullptr; }

    // Page 1 in place of the rows, or (`more`) the next page after them.
    void load(bool more) {
        auto table = table_.lock();
        auto host = host_.lock();
        if (!table || !host || (more && !options_.pages)) return;
        if (!more) {
            ++firstLoads_;
            firstPending_ = true;
        }
        const int page = !more ? 1 : firstPending_ ? 2 : flag + 1;
        const int after = firstLoads_;  // the page-1 load this request follows (or is)
        auto overlay = hud = kit::ui::ProgressOverlay::show(*host, "Loading...");
        std::weak_ptr<PagedList> weak = this->weak_from_this();
        fetch_(
            page,
            [weak, overlay, more, page, after](const kit::Json& answer) {
                overlay->hide(true);
                auto self = weak.lock();
                if (!self) return;
                const bool stale = after != self->firstLoads_;  // a page-1 load was sent since
                if (stale || (more && (self->firstPending_ || page != self->flag + 1))) {
                    if (more) self->endRefreshing(more);  // a dropped page 1 leaves the header to the later load
                    return;
                }
                self->arrived(answer, more, page);
            },
            [weak, overlay, more, after] {
                overlay->hide(true);
                auto self = weak.lock();
                if (!self) return;
                if (!more) {
                    if (after != self->firstLoads_) return;  // the later load ends the header
                    self->firstPending_ = false;
                }
                self->endRefreshing(more);
            });
        if (options_.ending == EndRefreshing::OnSend) endRefreshing(more);
    }

private:
    PagedList(const std::shared_ptr<kit::ui::TableView>& table, const std::shared_ptr<kit::ui::View>& host, Fetch fetch,
              Read read, Options options)
        : table_(table), host_(host), fetch_(std::move(fetch)), read_(std::move(read)), options_(std::move(options)) {}

    void arrived(const kit::Json& answer, bool more, int page) {
        if (!more) firstPending_ = false;
        if (!options_.takes || options_.takes(answer)) {
            if (!more && options_.headerAnswer) options_.headerAnswer(answer);
            if (!more) rows.clear();
            const kit::Json& list = kit::member(kit::member(answer, "result"), "list");
            if (list.is_array()) {
                for (const auto& element : list) {
                    Row row = read_(element);
                    if (!options_.keeps || options_.keeps(row)) rows.push_back(std::move(row));
                }
            }
            flag = page;
            if (auto table = table_.lock()) table->reloadData();
        }
        endRefreshing(more);
    }

    void endRefreshing(bool more) {
        auto table = table_.lock();
        if (!table) return;
        if (more) {
            if (auto footer = table->refreshFooter()) footer->endRefreshing();
        } else {
            table->refreshHeader()->endRefreshing();
        }
    }

    std::weak_ptr<kit::ui::TableView> table_;
    std::weak_ptr<kit::ui::View> host_;
    Fetch fetch_;
    Read read_;
    Options options_;
    int firstLoads_ = 0;         // page-1 loads sent
    bool firstPending_ = false;  // the last of them is still unanswered
};
