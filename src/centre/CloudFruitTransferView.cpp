/*
 * Builds the transfer form in one pass. The shared form-row helpers add the rows 40 points apart,
 * each field is set up for the kind of input it takes, and a confirm button spans the width, 20
 * points in from either edge, below the rows.
 */
#include "centre/CloudFruitTransferView.h"

#include "centre/FormRows.h"

using namespace wallet_form;

CloudFruitTransferView::CloudFruitTransferView(const kit::ui::Rect& frame) : View(frame) {
    backgroundColor = kit::ui::Color::white();
    moneyLabel = addValueRow(*this, "云果余额:", "moneyLabel", 10);
    transferNumberTF = addFieldRow(*this, "转账数量:", "transferNumberTF", 50, "请输入转账数量");
    transferNumberTF->keyboardType = kit::ui::KeyboardType::DecimalPad;
    transferIdTF = addFieldRow(*this, "庄主编号:", "transferIdTF", 90, "请输入对方庄主编号");
    transferIdTF->keyboardType = kit::ui::KeyboardType::NumberPad;
    passwordTF = addFieldRow(*this, "密码:", "passwordTF", 130, "请输入密码");
    passwordTF->secureTextEntry = true;
    confrimBtn = addConfirmButton(*this, "confrimBtn", "确认转账", {20, 185, frame.size.width - 40, 40});
}
