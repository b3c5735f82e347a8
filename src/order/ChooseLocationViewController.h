#pragma once
// The new-address form (新增地址), opened with no input by the address list's "新增地址" and by the
// fruit order confirmation. Beyond the shared form (AddressFormViewController.h): the phone must be
// exactly 11 characters ("手机号码不正确" otherwise, nothing sent), and a touch on the background
// closes the keyboard.
#include "order/AddressFormViewController.h"

class ChooseLocationViewController : public AddressFormViewController {
public:
    static constexpr const char* kWrongPhone = "手机号码不正确";

    void viewDidLoad() override;
    void touchesBegan() override;

protected:
    Layout layout() const override;
    std::optional<std::string> refusal() const override;
    void send(const std::string& openid, const AddressNames& area, NetworkTool::Callback done,
              NetworkTool::Failure failed) override;
};
