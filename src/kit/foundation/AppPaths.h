#pragma once
// The application's folders. The home folder holds everything the application keeps:
//   <home>/Documents/                    the local database
//   <home>/Library/Preferences/          the user-defaults property list
//   <home>/Library/Keychain/             the keychain item store (readable by the user alone)
//   <home>/settings                      the default settings file
// The home comes from --home, else MIVO_HOME, else ~/.local/share/mivo.
#include <filesystem>

namespace kit {

class AppPaths {
public:
    // Sets the home folder and creates it with its subfolders (mode 0700).
    static void setHome(const std::filesystem::path& home);
    // The home chosen by setHome, or else from MIVO_HOME or the default (created on first use).
    static std::filesystem::path home();
    static std::filesystem::path documents();
    static std::filesystem::path preferences();
    static std::filesystem::path keychain();
    // The folder of the application's bundled resources (images, data files): MIVO_RESOURCES,
    // else the source tree's resources/ folder.
    static std::filesystem::path resources();
};

}  // namespace kit
