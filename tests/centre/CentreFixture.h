#pragma once
// Screen tests of the owner's centre: a logged-in user "oid-1" whose tab frame shows the 庄主府 tab,
// and the service's routes of the centre.
#include "app/AppTest.h"

#include "centre/UserViewController.h"
#include "store/FMDBsqlite.h"

#include "kit/foundation/Json.h"
#include "kit/image/ImageCodec.h"
#include "kit/ui/ImageLoader.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Window.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace centre_test {

using kit::Json;

const support::Route kCentre{.do_ = "member", .p = "app_center"};
const support::Route kShareCode{.do_ = "member", .p = "app_qr"};
const support::Route kProfile{.do_ = "member", .p = "app_info", .op = "-"};
const support::Route kSave{.do_ = "member", .p = "app_info", .op = "edit"};
const support::Route kAvatar{.do_ = "member", .p = "app_info", .op = "img"};
const support::Route kTeam{.do_ = "plugin", .p = "commission", .method = "app_team"};

// The owner's-centre answer of a whole record; `member` members can be replaced or dropped.
inline Json centreAnswer(const Json& memberChanges = Json::object(), const std::vector<std::string>& dropped = {}) {
    Json member = {{"avatar", "http://img/a.png"}, {"nickname", "老王"}, {"credit1", "10"}, {"credit2", "20.5"},
                   {"credit6", 3},  {"credit7", "7"}, {"credit9", "9"}, {"credit11", "11"}, {"credit12", "12"},
                   {"credit16", "16"}, {"guquan", "100"}, {"id", 1024}, {"createtime", "2016-05-01"},
                   {"allmoney", 12.5}, {"city", "成都"}};
    member.update(memberChanges);
    for (const auto& key : dropped) member.erase(key);
    return {{"status", 1},
            {"result", {{"level", {{"levelname", "金牌庄主"}}}, {"member", member}, {"toplevename", "老李"}}}};
}

class CentreFixture : public AppTest {
protected:
    CentreFixture() {
        service.on(kCentre).reply(centreAnswer());
        kit::ui::ImageLoader::shared().clearCache();
        kit::ui::ImageLoader::shared().setFetch([](const std::string&, std::function<void(bool)> done) {
            kit::RunLoop::main().post([done] { done(true); });
        });
    }
    ~CentreFixture() override {
        kit::ui::ImageLoader::shared().setFetch({});
        kit::ui::ImageLoader::shared().clearCache();
    }

    // Starts the application with the stored user: the tab frame on 庄主府, its first load done.
    void start(const std::string& openid = "oid-1") {
        launchLoggedIn(openid);
        // The window's root (an alert may stand over it).
        frame = std::dynamic_pointer_cast<MainViewController>(kit::ui::Window::keyWindow()->rootViewController());
        ASSERT_TRUE(frame);
    }

    // The 庄主府 tab's screen.
    std::shared_ptr<UserViewController> centre() const {
        auto stack = std::dynamic_pointer_cast<kit::ui::NavigationController>(frame->viewControllers().at(2));
        return std::dynamic_pointer_cast<UserViewController>(stack->viewControllers().front());
    }
    std::shared_ptr<UserHeadView> head() const { return centre()->userHead(); }

    // The rows of the owner's copy.
    static std::vector<UserInfoModel> copyRows() {
        std::vector<UserInfoModel> rows;
        FMDBsqlite::selectWithUserinfoMySQLCallback([&](const auto& r) { rows = r; });
        return rows;
    }

    // A picture file in the test's home: `format` decides the bytes, `name` the extension.
    std::filesystem::path pictureFile(const std::string& name, kit::image::Format format) const {
        kit::image::Bitmap bitmap{8, 8, kit::Bytes(8 * 8 * 4, 200)};
        const auto bytes = format == kit::image::Format::PNG ? *kit::image::encodePNG(bitmap)
                                                            : *kit::image::encodeJPEG(bitmap, 90);
        const auto file = home / name;
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (format == kit::image::Format::PNG) out << "trailing bytes a camera left";  // not part of the picture
        return file;
    }

    std::shared_ptr<MainViewController> frame;
};

}  // namespace centre_test
