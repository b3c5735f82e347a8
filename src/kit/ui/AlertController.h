#pragma once
// An alert or action sheet, presented like a screen (over the screen below, which stays shown).
// Answering it is triggering one action: the alert is dismissed, then the action's handler runs.
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit::ui {

enum class AlertControllerStyle { ActionSheet, Alert };
enum class AlertActionStyle { Default, Cancel, Destructive };

class AlertAction {
public:
    using Handler = std::function<void(AlertAction&)>;
    AlertAction(std::string title, AlertActionStyle style, Handler handler)
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
    static std::shared_ptr<AlertAction> actionWithTitle(std::string title, AlertActionStyle style,
                                                        Handler handler = {}) {
        return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
    }

    const std::string& title() const { return title_; }
    AlertActionStyle style() const { return style_; }
    bool enabled = true;

private:
    friend class AlertController;
    std::string title_;
    AlertActionStyle style_;
    Handler handler_;
};

class AlertController : public ViewController {
public:
    AlertController(std::string title, std::string message, AlertControllerStyle style);
    static std::shared_ptr<AlertController> alertControllerWithTitle(std::string title, std::string message,
                                                                     AlertControllerStyle style) {
        return std::make_shared<AlertController>(std::move(title), std::move(message), style);
    }

    std::string message;
    AlertControllerStyle preferredStyle() const { return style_; }

    // A second cancel action throws std::logic_error, as does a text field on an action sheet.
    void addAction(std::shared_ptr<AlertAction> action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    void addTextFieldWithConfigurationHandler(const std::function<void(TextField&)>& configure);
    const std::vector<std::shared_ptr<TextField>>& textFields() const { return textFields_; }

    // A person's answer: the enabled action titled `title`; false when there is none.
    bool answer(const std::string& title);

    void loadView() override;

protected:
    bool coversPresenter() const override { return false; }

private:
    AlertControllerStyle style_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::vector<std::shared_ptr<TextField>> textFields_;
};

}  // namespace kit::ui
