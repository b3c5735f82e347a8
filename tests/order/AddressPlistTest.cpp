// The area data file the application ships (resources/address.plist), read as the picker reads it.
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/PropertyList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

struct City {
    std::string name;
    std::vector<std::string> districts;
};
struct Province {
    std::string name;
    std::vector<City> cities;
};

// The whole file as plain records; a missing "name" reads as "?" and a non-text district as "?".
std::vector<Province> shippedAreas() {
    // Reads the file from the folder `kit::AppPaths::resources()` names, so the test sees the same
    // copy the application loads rather than a copy in the source tree.
    const auto root = kit::PropertyList::readFile(kit::AppPaths::resources() / "address.plist");
    std::vector<Province> provinces;
    // Walks "address", then each province's "sub", then each city's "sub", keeping file order,
    // which the order test below depends on.
    for (const auto& p : root.member("address").elements()) {
        Province province{p.member("name").string().value_or("?"), {}};
        for (const auto& c : p.member("sub").elements()) {
            City city{c.member("name").string().value_or("?"), {}};
            // A district that is not text still gets a row, as "?", so the naming test below
            // reports it instead of the reader dropping it unseen.
            for (const auto& d : c.member("sub").elements()) city.districts.push_back(d.string().value_or("?"));
            province.cities.push_back(std::move(city));
        }
        provinces.push_back(std::move(province));
    }
    return provinces;
}

// Shares one parsed copy of the file across every test in the suite, read in `SetUpTestSuite` and
// freed in `TearDownTestSuite`.
class ShippedAreas : public ::testing::Test {
protected:
    // Parses the file once for the whole suite, before any test runs; each test reads `areas` and
    // none changes it.
    static void SetUpTestSuite() { areas = new std::vector<Province>(shippedAreas()); }
    static void TearDownTestSuite() {
        // Deleting and then nulling leaves no dangling pointer if the suite is set up again in the
        // same process.
        delete areas;
        areas = nullptr;
    }
    // Looks a province up by exact name; throwing on a miss turns a mistyped name in a test into a
    // failure instead of a dereference of `end()`.
    static const Province& province(const std::string& name) {
        auto it = std::find_if(areas->begin(), areas->end(), [&](const auto& p) { return p.name == name; });
        if (it == areas->end()) throw std::runtime_error("no province " + name);
        return *it;
    }
    static std::vector<std::string> cityNames(const Province& p) {
        std::vector<std::string> names;
        for (const auto& c : p.cities) names.push_back(c.name);
        return names;
    }
    // An inline static member, so it can be initialised here with no definition outside the class.
    static inline std::vector<Province>* areas = nullptr;
};

TEST_F(ShippedAreas, HoldsTheProvincesInTheDataSetsOrder) {
    std::vector<std::string> names;
    for (const auto& p : *areas) names.push_back(p.name);
    // `ElementsAre` also fails on an extra or a missing province, so this pins both the count (31)
    // and the order.
    EXPECT_THAT(names,
                ElementsAre("北京市", "天津市", "河北省", "山西省", "内蒙古自治区", "辽宁省", "吉林省", "黑龙江省", "上海市",
                            "江苏省", "浙江省", "安徽省", "福建省", "江西省", "山东省", "河南省", "湖北省", "湖南省", "广东省",
                            "广西壮族自治区", "海南省", "重庆市", "四川省", "贵州省", "云南省", "西藏自治区", "陕西省",
                            "甘肃省", "青海省", "宁夏回族自治区", "新疆维吾尔自治区"));
}

TEST_F(ShippedAreas, EveryPlaceHasANameThatSplitsCleanlyAndNoCityIsAGrouping) {
    // Names that label a group of places rather than a city; any city carrying one of them fails
    // the test.
    const std::vector<std::string> groupings = {"市辖区", "县", "省直辖县级行政区划", "自治区直辖县级行政区划"};
    // Rejects empty names, "?" (what `shippedAreas` gives a missing or non-text name), ASCII
    // whitespace, and the ideographic space U+3000, which `find_first_of` with ASCII characters
    // would not catch.
    auto usable = [](const std::string& name) {
        return !name.empty() && name != "?" && name.find_first_of(" \t\r\n") == std::string::npos &&
               name.find("\u3000") == std::string::npos;
    };
    std::size_t cities = 0, districts = 0;
    for (const auto& p : *areas) {
        EXPECT_TRUE(usable(p.name)) << p.name;
        EXPECT_FALSE(p.cities.empty()) << p.name << " has no city";
        for (const auto& c : p.cities) {
            ++cities;
            EXPECT_TRUE(usable(c.name)) << p.name << " " << c.name;
            // `std::count` counts exact matches, so a city named "县" gives 1 and fails, while
            // "城口县" gives 0 and passes.
            EXPECT_EQ(std::count(groupings.begin(), groupings.end(), c.name), 0) << p.name << " keeps " << c.name;
            EXPECT_FALSE(c.districts.empty()) << p.name << " " << c.name << " has no district";
            for (const auto& d : c.districts) {
                ++districts;
                EXPECT_TRUE(usable(d)) << p.name << " " << c.name << " '" << d << "'";
            }
        }
    }
    // Expected totals for the whole file: adding or dropping even one city or district anywhere
    // changes them.
    EXPECT_EQ(cities, 369u);
    EXPECT_EQ(districts, 3056u);
}

TEST_F(ShippedAreas, MunicipalitiesAreTheOnlySingleCityProvinces) {
    std::vector<std::string> single;
    for (const auto& p : *areas) {
        // Records every single-city province, so the list checked below fails if any province
        // other than the four has exactly one city.
        if (p.cities.size() == 1) {
            single.push_back(p.name);
            EXPECT_EQ(p.cities.front().name, p.name) << "a municipality is one city of its own name";
        }
    }
    EXPECT_THAT(single, ElementsAre("北京市", "天津市", "上海市", "重庆市"));

    // 重庆市's districts and counties in one city, districts first, each group in code order.
    const auto& chongqing = province("重庆市").cities.front().districts;
    // `ASSERT` stops the test here, so `front()`, `back()` and the searches below never run on a
    // list of the wrong size.
    ASSERT_EQ(chongqing.size(), 38u);
    EXPECT_EQ(chongqing.front(), "万州区");
    const auto yuzhong = std::find(chongqing.begin(), chongqing.end(), "渝中区");
    const auto chengkou = std::find(chongqing.begin(), chongqing.end(), "城口县");
    ASSERT_NE(yuzhong, chongqing.end());
    ASSERT_NE(chengkou, chongqing.end());
    // Comparing the two iterators checks order: the district 渝中区 must come before the county 城口县.
    EXPECT_LT(yuzhong, chengkou);
    EXPECT_EQ(chongqing.back(), "彭水苗族土家族自治县");
}

TEST_F(ShippedAreas, CountyLevelCitiesStandAsCitiesOfTheirOwn) {
    struct Case {
        const char* province;
        const char* city;
        std::size_t position;  // among the province's cities, as the data set orders them
    };
    const Case cases[] = {
        {"河南省", "济源市", 17},     {"湖北省", "仙桃市", 13},     {"湖北省", "神农架林区", 16},
        {"海南省", "五指山市", 4},    {"海南省", "琼中黎族苗族自治县", 18}, {"新疆维吾尔自治区", "石河子市", 14},
        {"新疆维吾尔自治区", "白杨市", 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.province) + " " + c.city);
        const auto& cities = province(c.province).cities;
        // Keeps the index in range before `cities[c.position]` is read.
        ASSERT_LT(c.position, cities.size());
        EXPECT_EQ(cities[c.position].name, c.city);
        // The city's only entry is the city itself, e.g. 济源市 at index 17 of 河南省 lists just 济源市.
        EXPECT_THAT(cities[c.position].districts, ElementsAre(c.city));
    }
    // With 18 cities the last index is 17, which agrees with the 济源市 case above sitting at the
    // end.
    EXPECT_EQ(province("河南省").cities.size(), 18u);
    EXPECT_EQ(cityNames(province("河南省")).back(), "济源市");
}

TEST_F(ShippedAreas, CitiesWithoutDistrictsKeepTheirTowns) {
    struct Case {
        const char* province;
        const char* city;
        const char* firstTown;
    };
    const Case cases[] = {
        {"广东省", "东莞市", "东城街道"},
        {"广东省", "中山市", "石岐街道"},
        {"海南省", "儋州市", "那大镇"},
        {"甘肃省", "嘉峪关市", "雄关街道"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.city);
        const auto& cities = province(c.province).cities;
        // Finds the city by name, not by position, so these cases hold whatever order the province
        // lists its cities in.
        auto it = std::find_if(cities.begin(), cities.end(), [&](const City& city) { return city.name == c.city; });
        ASSERT_NE(it, cities.end());
        // `ASSERT_FALSE` on empty guards the `front()` call on the next line.
        ASSERT_FALSE(it->districts.empty());
        EXPECT_EQ(it->districts.front(), c.firstTown);
    }
}

}  // namespace
