/*
 * Tests reading property lists, both XML and binary, into PropertyList nodes. Nodes are walked
 * with member(key) and element(index) and read with typed accessors that return an empty optional
 * for any other kind. A failed lookup gives a Nothing node that is false and has a count of 0, and
 * every lookup on it is also Nothing, so chains need no checks. The tests also cover a node
 * keeping its tree alive, character references and lone surrogates, the binary file that
 * UserDefaults writes, and many files that must read as nothing.
 */
#include "FoundationFixture.h"

#include "kit/foundation/Files.h"
#include "kit/foundation/PropertyList.h"
#include "kit/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kit::test {
namespace {

namespace fs = std::filesystem;
using Kind = PropertyList::Kind;

// Nested dictionary, array, dictionary, array, plus one value of each scalar kind; a later test
// also uses its first 300 bytes as a list cut short.
constexpr const char* kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>address</key>
	<array>
		<dict>
			<key>name</key>
			<string>重庆市</string>
			<key>sub</key>
			<array>
				<string>渝中区</string>
				<string>城口县</string>
			</array>
		</dict>
	</array>
	<key>count</key>
	<integer>-7</integer>
	<key>ratio</key>
	<real>0.5</real>
	<key>on</key>
	<true/>
	<key>blob</key>
	<data>AAH/</data>
</dict>
</plist>
)";

class PropertyListTest : public FoundationTest {
protected:
    // Written in binary mode so the bytes reach the file unchanged.
    fs::path write(const std::string& name, const std::string& content) {
        const fs::path file = home_ / name;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
};

TEST_F(PropertyListTest, ReadsAnXmlFileByKeyAndIndex) {
    const PropertyList root = PropertyList::readFile(write("a.plist", kXml));
    ASSERT_TRUE(root.isDictionary());
    const PropertyList provinces = root.member("address");
    ASSERT_EQ(provinces.count(), 1u);
    const PropertyList city = provinces.element(0);
    EXPECT_EQ(city.member("name").string(), "重庆市");
    const auto districts = city.member("sub").elements();
    ASSERT_EQ(districts.size(), 2u);
    EXPECT_EQ(districts[0].string(), "渝中区");
    EXPECT_EQ(districts[1].string(), "城口县");

    EXPECT_EQ(root.member("count").integer(), -7);
    EXPECT_EQ(root.member("ratio").real(), 0.5);
    EXPECT_EQ(root.member("on").boolean(), true);
    // The base64 in the data element gives these three raw bytes.
    EXPECT_EQ(root.member("blob").data(), (Bytes{0x00, 0x01, 0xFF}));
}

TEST_F(PropertyListTest, AskingTheWrongThingGivesNothing) {
    const PropertyList root = PropertyList::readFile(write("a.plist", kXml));
    const PropertyList name = root.member("address").element(0).member("name");
    struct Case {
        const char* what;
        PropertyList node;
    };
    // Each case builds a node that must come out as Nothing: a lookup of the wrong kind or one
    // past the end, and lookups chained on a node that is already Nothing.
    const Case nothing[] = {
        {"a missing key", root.member("missing")},
        {"an index past the end", root.member("address").element(1)},
        {"an index of a dictionary", root.element(0)},
        {"a key of an array", root.member("address").member("name")},
        {"a key of a string", name.member("name")},
        {"more of nothing", root.member("missing").member("x").element(3)},
    };
    for (const auto& c : nothing) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.node);
        EXPECT_EQ(c.node.kind(), Kind::Nothing);
        EXPECT_EQ(c.node.count(), 0u);
        EXPECT_EQ(c.node.string(), std::nullopt);
    }
    // Values are not converted between kinds.
    EXPECT_EQ(name.integer(), std::nullopt);
    EXPECT_EQ(root.member("count").string(), std::nullopt);
    EXPECT_EQ(root.member("ratio").integer(), std::nullopt);
    EXPECT_EQ(root.string(), std::nullopt);
    // A dictionary counts as 0, so count() reports only array elements.
    EXPECT_EQ(root.count(), 0u);
    EXPECT_TRUE(name.elements().empty());
}

TEST_F(PropertyListTest, CharacterReferencesAreReadWhenTheyNameACharacter) {
    const auto read = [](const std::string& xml) {
        return PropertyList::fromBytes(Bytes(xml.begin(), xml.end()));
    };
    // Hex (&#x61;), decimal (&#24198;) and the predefined &amp; are all resolved, in keys as well
    // as values.
    const PropertyList named = read("<plist><dict><key>n&#x61;me</key><string>&#x91CD;&#24198;&amp;</string></dict></plist>");
    EXPECT_EQ(named.member("name").string(), "重庆&");
    // A lone surrogate is no character: such a list is damaged, wherever the reference stands.
    for (const char* xml : {"<plist><string>&#xD800;</string></plist>",
                            "<plist><dict><key>&#xDC00;</key><string>x</string></dict></plist>",
                            "<plist><array><string>ok</string><string>a&#55296;b</string></array></plist>"}) {
        SCOPED_TRACE(xml);
        // The whole list reads as nothing, even when the bad reference sits in a key or in a later
        // array element.
        EXPECT_FALSE(read(xml));
    }
}

TEST_F(PropertyListTest, ANodeKeepsItsTreeAlive) {
    PropertyList districts;
    {
        const PropertyList root = PropertyList::readFile(write("a.plist", kXml));
        // root goes out of scope here; districts must still reach its data.
        districts = root.member("address").element(0).member("sub");
    }
    ASSERT_EQ(districts.count(), 2u);
    EXPECT_EQ(districts.element(1).string(), "城口县");
}

TEST_F(PropertyListTest, ReadsTheBinaryFileOfTheUserDefaults) {
    // Reloading first makes the file hold only what this test sets.
    UserDefaults::standard().reload();
    UserDefaults::standard().setString("WXSaveOpenid", "o6_bm");
    UserDefaults::standard().setInteger("count", 3);
    // synchronize writes the defaults file, which readFile then reads as a binary list.
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    const PropertyList root = PropertyList::readFile(UserDefaults::standard().file());
    ASSERT_TRUE(root.isDictionary());
    EXPECT_EQ(root.member("WXSaveOpenid").string(), "o6_bm");
    EXPECT_EQ(root.member("count").integer(), 3);
}

TEST_F(PropertyListTest, FilesThatAreNotPropertyListsGiveNothing) {
    fs::create_directories(home_ / "folder.plist");
    const fs::path big = home_ / "big.plist";
    { std::ofstream(big) << "<plist>"; }
    // The file starts like a list and is one byte over kMaxFileSize, so only its size should cause
    // it to be refused.
    fs::resize_file(big, PropertyList::kMaxFileSize + 1);
    std::string damagedBinary = "bplist00";
    // The binary header followed by 40 bytes of 0xFF.
    damagedBinary += std::string(40, '\xFF');
    struct Case {
        const char* what;
        fs::path file;
    };
    const Case cases[] = {
        {"a missing file", home_ / "missing.plist"},
        {"a folder", home_ / "folder.plist"},
        {"an empty file", write("empty.plist", "")},
        {"text", write("text.plist", "name = 北京市\n")},
        {"JSON", write("json.plist", R"({"address": []})")},
        {"an XML list cut short", write("cut.plist", std::string(kXml).substr(0, 300))},
        {"a dictionary with a value where a key belongs", write("odd.plist", "<plist><dict><string>x</string></dict></plist>")},
        {"a damaged binary list", write("damaged.plist", damagedBinary)},
        {"a file over the size limit", big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must give a false node, not throw.
        EXPECT_FALSE(PropertyList::readFile(c.file));
    }
}

}  // namespace
}  // namespace kit::test
