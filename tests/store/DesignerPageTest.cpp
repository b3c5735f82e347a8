// Reading a designer page whole: only the blocks a screen asks for are checked, and nothing is
// copied.
#include "store/DesignerPage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using kit::Json;

TEST(DesignerPageTest, ReadsOnlyAnArrayWhoseAskedBlocksHoldDataArrays) {
    // The health mall's page: banners in block 0, a notice in block 1's params, goods in block 4.
    const Json health = Json::array({{{"data", {{{"imgurl", "b.jpg"}}}}},
                                     {{"params", {{"notice", "新品"}}}},
                                     "not a block",
                                     nullptr,
                                     {{"data", Json::array()}}});
    struct Case {
        const char* name;
        Json answer;
        std::initializer_list<std::size_t> blocks;
        bool whole;
    };
    const Case cases[] = {
        {"the blocks asked for", health, {0, 4}, true},
        {"a block without data", health, {0, 1, 4}, false},
        {"a block that is no object", health, {2}, false},
        {"a missing block", health, {5}, false},
        {"no blocks asked", Json::array(), {}, true},
        {"an object", {{"status", 0}}, {}, false},
        {"data of another type", Json::array({{{"data", {{"imgurl", "b.jpg"}}}}}), {0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesignerPage::read(c.answer, c.blocks).has_value(), c.whole);
    }

    const auto page = DesignerPage::read(health, {0, 4});
    ASSERT_TRUE(page);
    EXPECT_EQ(&page->data(0), &health[0]["data"]);  // the answer itself, not a copy
    EXPECT_EQ(kit::textOf(kit::member(kit::member(page->block(1), "params"), "notice")), "新品");
    EXPECT_TRUE(page->data(3).is_null());
    EXPECT_TRUE(page->block(9).is_null());

    // Image addresses as text, one per entry, in order; none for a block without entries.
    const Json banners = Json::parse(R"([{"data": [{"imgurl": "b.jpg"}, {"imgurl": 7}, {"img": "x"}, "entry"]}])");
    EXPECT_THAT(DesignerPage::read(banners, {0})->imageAddresses(0), testing::ElementsAre("b.jpg", "7", "", ""));
    EXPECT_TRUE(page->imageAddresses(3).empty());
}

}  // namespace
