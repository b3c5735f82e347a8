// The avatar upload: the picked picture decoded and encoded again, PNG or JPEG by the photo's
// reference, always sent as the file part "file", "avatar.png", "image/png".
#include "centre/CentreFixture.h"

#include "kit/ui/ImagePickerController.h"

namespace centre_test {
namespace {

using kit::image::Format;

class AvatarTest : public CentreFixture {
protected:
    void SetUp() override {
        service.on(kAvatar).reply({{"status", 1}, {"result", "上传成功"}});
        start();
    }
    // Taps the avatar and answers the picker with `file`.
    void pick(const std::filesystem::path& file) {
        tap("userImage");
        ASSERT_TRUE(topScreenAs<kit::ui::ImagePickerController>()) << screenText();
        command("choose " + file.string());
    }
    static kit::Bytes bytesOf(const std::string& data) { return kit::Bytes(data.begin(), data.end()); }
};

TEST_F(AvatarTest, TheReferenceChoosesTheDataAndTheNamesStay) {
    struct Case {
        const char* file;
        Format bytes;  // what the file holds
        Format sent;   // what goes up
    };
    const Case cases[] = {
        {"photo.png", Format::PNG, Format::PNG},
        {"photo.jpg", Format::JPEG, Format::JPEG},
        {"shot.jpg", Format::PNG, Format::JPEG},   // a PNG whose reference names JPG
        {"scan.PNG", Format::JPEG, Format::PNG},   // a JPEG whose reference names PNG
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        service.clear();
        const auto file = pictureFile(c.file, c.bytes);
        pick(file);
        EXPECT_FALSE(topScreenAs<kit::ui::ImagePickerController>());  // the picker closed
        EXPECT_EQ(head()->userImage->image.name, file.string());     // the picked picture shows
        const auto sent = service.requestsTo(kAvatar);
        ASSERT_EQ(sent.size(), 1u);
        const auto& request = sent[0];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/app/index.php");
        EXPECT_EQ(request.form, (std::map<std::string, std::string>{{"c", "entry"}, {"do", "member"}, {"i", "61"},
                                                                    {"m", "ewei_shop"}, {"op", "img"},
                                                                    {"openid", "oid-1"}, {"p", "app_info"}}));
        ASSERT_EQ(request.files.size(), 1u);
        const auto& part = request.files[0];
        EXPECT_EQ(part.field, "file");
        EXPECT_EQ(part.fileName, "avatar.png");
        EXPECT_EQ(part.mimeType, "image/png");
        EXPECT_EQ(kit::image::sniff(bytesOf(part.data)), c.sent);
        // Encoded again from the pixels, never the file passed through.
        const auto decoded = kit::image::decode(bytesOf(part.data));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, 8u);
        std::ifstream original(file, std::ios::binary);
        EXPECT_NE(part.data, std::string(std::istreambuf_iterator<char>(original), {}));
        EXPECT_FALSE(alert());
    }
    EXPECT_TRUE(log.contains("上传成功")) << log.text();
    EXPECT_FALSE(log.contains("oid-1")) << log.text();
}

TEST_F(AvatarTest, APictureThatCannotBeDecodedSendsNothing) {
    const auto file = home / "broken.png";
    std::ofstream(file) << "not a picture";
    log.clear();
    pick(file);
    EXPECT_TRUE(service.requestsTo(kAvatar).empty());
    EXPECT_FALSE(topScreenAs<kit::ui::ImagePickerController>());
    EXPECT_EQ(head()->userImage->imageURL(), "http://img/a.png");  // the stored avatar stays
    EXPECT_TRUE(log.contains("头像未上传")) << log.text();
}

TEST_F(AvatarTest, AFailedUploadShowsTheStoredAvatarAgain) {
    service.on(kAvatar).replyStatus(500);
    log.clear();
    pick(pictureFile("photo.png", Format::PNG));
    EXPECT_EQ(alertMessage(), "网络异常");
    answerAlert("确定");
    EXPECT_EQ(head()->userImage->imageURL(), "http://img/a.png");
    EXPECT_TRUE(log.contains("error:HTTP 500")) << log.text();

    // A cancelled pick leaves everything as it was.
    tap("userImage");
    topScreenAs<kit::ui::ImagePickerController>()->cancel();
    settle();
    EXPECT_FALSE(topScreenAs<kit::ui::ImagePickerController>());
    EXPECT_EQ(service.requestsTo(kAvatar).size(), 1u);
}

}  // namespace
}  // namespace centre_test
