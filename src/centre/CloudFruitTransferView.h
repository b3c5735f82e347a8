#pragma once
// The transfer form of the cloud-fruit page (云果转账): the balance, the amount, the recipient's
// farm-owner number, the user's password and the confirm button, which the page connects.
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

#include <memory>

class CloudFruitTransferView : public kit::ui::View {
public:
    explicit CloudFruitTransferView(const kit::ui::Rect& frame);

    std::shared_ptr<kit::ui::Label> moneyLabel;             // the cloud-fruit balance
    std::shared_ptr<kit::ui::TextField> transferNumberTF;  // the amount
    std::shared_ptr<kit::ui::TextField> transferIdTF;      // the recipient's farm-owner number
    std::shared_ptr<kit::ui::TextField> passwordTF;
    std::shared_ptr<kit::ui::Button> confrimBtn;
};
