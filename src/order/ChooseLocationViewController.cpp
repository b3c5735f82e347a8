/*
 * Supplies the new-address form's own parts to the shared address form: its title, a compact
 * layout with placeholders, a phone-length check, and the request that creates a new address from
 * the form's fields.
 */
#include "order/ChooseLocationViewController.h"

#include "kit/ui/Utf8.h"

void ChooseLocationViewController::viewDidLoad() {
    // The title is set before the base load runs, so it is in place when the shared form is built.
    title = "新增地址";
    AddressFormViewController::viewDidLoad();
}

void ChooseLocationViewController::touchesBegan() { view()->endEditing(true); }

AddressFormViewController::Layout ChooseLocationViewController::layout() const {
    return {.captionWidth = 70, .labelGap = 5, .areaWidth = 150, .chooseLeft = 225, .fontSize = 14, .placeholders = true};
}

// Length is counted in UTF-16 units. An 11-digit number passes, while a 10- or 12-digit number, or
// an empty field (0), returns kWrongPhone.
std::optional<std::string> ChooseLocationViewController::refusal() const {
    // Characters as the platform counts them, not bytes.
    if (kit::ui::utf16Length(phoneTF->text) != 11) return kWrongPhone;
    return std::nullopt;
}

// Creates the address from the three fields and the chosen area's names, moving done and failed on
// to the request unchanged.
void ChooseLocationViewController::send(const std::string& openid, const AddressNames& area, NetworkTool::Callback done,
                                        NetworkTool::Failure failed) {
    NetworkTool::saveaddressWithOpenid(openid, nameTF->text, phoneTF->text, detailAddressTF->text, area.province, area.city,
                                       area.area, std::move(done), std::move(failed));
}
