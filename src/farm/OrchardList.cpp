/*
 * Runs the shared open-a-tree flow: a progress overlay, then the caller's request, then either the
 * service's message or a new tree page pushed on the navigation stack.
 */
#include "farm/OrchardList.h"

#include "farm/MyFruitTreeDetailViewController.h"
#include "farm/MyTreeDetailModel.h"

#include "common/RequestFailure.h"
#include "common/TipAlert.h"

#include "kit/ui/NavigationController.h"

namespace orchard_list {

std::shared_ptr<kit::ui::ProgressOverlay> openTree(kit::ui::ViewController& screen, const TreeFetch& fetch,
                                                   GuardDog dog) {
    auto overlay = kit::ui::ProgressOverlay::show(*screen.view(), "Loading...");
    fetch(
        [weak = kit::ui::weakFrom(&screen), overlay, dog](const kit::Json& answer) {
            // The overlay is hidden first, on success and on failure alike, so it goes away even
            // when the screen has been released.
            overlay->hide(true);
            auto self = weak.lock();
            if (!self) return;
            const auto read = TreeAnswer::read(answer);
            if (!read.tree) {
                presentTipAlert(*self, read.message);
                return;
            }
            // The answer's record is const, so the dog is hidden on a copy before the page gets
            // it.
            auto tree = std::make_shared<MyTreeDetailModel>(*read.tree);
            if (dog == GuardDog::Hide) tree->dog = nullptr;
            auto page = std::make_shared<MyFruitTreeDetailViewController>();
            page->model = std::move(tree);
            // A screen outside a navigation controller gets no page.
            if (auto navigation = self->navigationController()) navigation->pushViewController(page, true);
        },
        failureAlert(screen, [overlay] { overlay->hide(true); }));
    return overlay;
}

}  // namespace orchard_list
