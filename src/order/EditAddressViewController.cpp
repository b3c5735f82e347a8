/*
 * Fills the shared address form with an existing address and saves changes to it under that
 * address's aid. It uses a wider layout at 17-point type with no placeholders.
 */
#include "order/EditAddressViewController.h"

void EditAddressViewController::viewDidLoad() {
    title = "编辑地址";
    // A screen pushed without a model gets an empty record, so fill() and send() never dereference
    // a null pointer.
    if (!model) model = std::make_shared<AddressModel>();
    AddressFormViewController::viewDidLoad();
}

AddressFormViewController::Layout EditAddressViewController::layout() const {
    return {.captionWidth = 87, .labelGap = 8, .areaWidth = 200, .chooseLeft = 303, .fontSize = 17, .placeholders = false};
}

void EditAddressViewController::fill() {
    nameTF->text = kit::textOf(model->realname);
    phoneTF->text = kit::textOf(model->mobile);
    detailAddressTF->text = kit::textOf(model->address);
    // chosenArea starts as the record's own names, so a save made before choosing another area
    // sends them back unchanged. For example, province A, city B and area C give the line "A B C".
    chosenArea = AddressNames{kit::textOf(model->province), kit::textOf(model->city), kit::textOf(model->area)};
    addressLabel->text = chosenArea->province + " " + chosenArea->city + " " + chosenArea->area;
}

void EditAddressViewController::send(const std::string& openid, const AddressNames& area, NetworkTool::Callback done,
                                     NetworkTool::Failure failed) {
    // The record's aid picks which stored address the request overwrites. All other values come
    // from the form, not from the record.
    NetworkTool::saveEditAddressWithOpenid(openid, kit::textOf(model->aid), nameTF->text, phoneTF->text,
                                           detailAddressTF->text, area.province, area.city, area.area, std::move(done),
                                           std::move(failed));
}
