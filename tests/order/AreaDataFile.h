#pragma once
// A small hand-made area data file for the picker and the address forms: written as
// <folder>/address.plist and made the application's resources folder (MIVO_RESOURCES) while the
// object lives.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace area_test {

// Provinces, each with its cities, each with its district names.
using Places = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::vector<std::string>>>>>;

inline std::string plistOf(const Places& places) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>address</key><array>)";
    for (const auto& [province, cities] : places) {
        xml += "<dict><key>name</key><string>" + province + "</string><key>sub</key><array>";
        for (const auto& [city, districts] : cities) {
            xml += "<dict><key>name</key><string>" + city + "</string><key>sub</key><array>";
            for (const auto& d : districts) xml += "<string>" + d + "</string>";
            xml += "</array></dict>";
        }
        xml += "</array></dict>";
    }
    return xml + "</array></dict></plist>\n";
}

class AreaDataFile {
public:
    AreaDataFile(const std::filesystem::path& folder, const Places& places) : path(folder / "address.plist") {
        if (const char* old = std::getenv("MIVO_RESOURCES")) oldResources_ = old;
        std::filesystem::create_directories(folder);
        ::setenv("MIVO_RESOURCES", folder.c_str(), 1);
        std::ofstream(path) << plistOf(places);
    }
    ~AreaDataFile() {
        if (oldResources_) ::setenv("MIVO_RESOURCES", oldResources_->c_str(), 1);
        else ::unsetenv("MIVO_RESOURCES");
    }
    AreaDataFile(const AreaDataFile&) = delete;
    AreaDataFile& operator=(const AreaDataFile&) = delete;

    const std::filesystem::path path;

private:
    std::optional<std::string> oldResources_;
};

}  // namespace area_test
