#pragma once
// What the two address forms share (the new address, ChooseLocationViewController, and the edit
// form, EditAddressViewController): the consignee field, the phone field, the area line with its
// button "选择地址", the street field and "确认".
//
// "选择地址" opens the area picker over a dimmed cover on the key window while the form shrinks to
// 95 %. A final choice (half a second after the last row) or a tap on the cover beside the picker
// closes it: the area line takes the picker's text and the form the three names of its final
// choice (both cleared when there was none yet), and the form is full size again. The names, not
// the shown text, are what a save sends, so a single-city province sends its one city.
//
// "确认" checks the form (the subclass's rule; then an area must be chosen: "请选择收货地址"),
// switches itself off and sends the save. An answer: "地址保存成功", whose "确定" pops the form; a
// refusal (any `status` 0) shows the service's text, else "地址保存失败"; a failure "网络异常".
// After either, "确认" is on again and the form keeps its contents. The cover leaves the key window when the form leaves its
// navigation stack.
#include "order/ChooseLocationCover.h"
#include "order/ChooseLocationView.h"

#include "service/NetworkTool.h"

#include "kit/foundation/Json.h"

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

class AddressFormViewController : public kit::ui::ViewController {
public:
    static constexpr const char* kSaved = "地址保存成功";
    static constexpr const char* kNotSaved = "地址保存失败";  // a refusal without the service's reason
    static constexpr const char* kNoArea = "请选择收货地址";

    std::shared_ptr<kit::ui::TextField> nameTF;
    std::shared_ptr<kit::ui::TextField> phoneTF;
    std::shared_ptr<kit::ui::Label> addressLabel;
    std::shared_ptr<kit::ui::Button> chooseAddressBtn;
    std::shared_ptr<kit::ui::TextField> detailAddressTF;
    std::shared_ptr<kit::ui::Button> yesBtn;
    // Made with the cover, on the first "选择地址".
    std::shared_ptr<ChooseLocationView> chooseLocationView;

    // The province, city and district a save sends: the picker's last final choice; for the edit
    // form, the address's own until then. Nothing when no area is chosen.
    std::optional<AddressNames> chosenArea;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // The area button's action: opens the picker (or closes it, when it shows).
    void chooseBtn();
    // The dimming cover with the picker, made on first use.
    ChooseLocationCover& cover();
    // A tap on the cover beside the picker: the picker's finish.
    void tapCover();
    // The confirm button's action.
    void clickbtn();

protected:
    struct Layout {
        double captionWidth;     // of the label "收货地址:"
        double labelGap;         // from that label to the area line
        double areaWidth;        // of the area line
        double chooseLeft;       // of "选择地址"
        double fontSize;         // of the caption and the area line
        bool placeholders;       // the fields show their placeholders
    };
    virtual Layout layout() const = 0;
    // Fills the controls after they are built (the edit form's address).
    virtual void fill() {}
    // A message when the form may not be sent as it stands; checked before the area.
    virtual std::optional<std::string> refusal() const { return std::nullopt; }
    // Sends the save with the stored user's openid and the form's texts.
    virtual void send(const std::string& openid, const AddressNames& area, NetworkTool::Callback done,
                      NetworkTool::Failure failed) = 0;

private:
    void getUI();
    void finish();
    void saved(const kit::Json& answer);
    void savingEnded();

    std::shared_ptr<ChooseLocationCover> cover_;
    bool saving_ = false;
};
