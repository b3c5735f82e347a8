/*
 * Makes the screen root in the presentation's completion, and only if the key window still shows
 * it then.
 */
#include "common/RootPresentation.h"

#include "kit/ui/Window.h"

void presentAsRoot(kit::ui::ViewController& presenter, std::shared_ptr<kit::ui::ViewController> screen) {
    if (!screen) return;
    presenter.presentViewController(screen, true, [screen] {
        if (auto window = kit::ui::Window::keyWindow(); window && window->isShowing(*screen)) {
            window->setRootViewController(screen);
        }
    });
}
