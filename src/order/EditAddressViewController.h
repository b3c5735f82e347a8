#pragma once
// The edit form (编辑地址) of one address, opened by the address list's edit button with the row's
// record as `model` (read, never changed). Beyond the shared form (AddressFormViewController.h):
// the fields and the area line ("province city district") start with the address's values, and
// until another area is chosen a save sends the address's own province, city and district. The
// phone is not checked.
#include "order/AddressFormViewController.h"

#include "common/AddressModel.h"

#include <memory>

class EditAddressViewController : public AddressFormViewController {
public:
    std::shared_ptr<AddressModel> model;  // set before the push

    void viewDidLoad() override;

protected:
    Layout layout() const override;
    void fill() override;
    void send(const std::string& openid, const AddressNames& area, NetworkTool::Callback done,
              NetworkTool::Failure failed) override;
};
