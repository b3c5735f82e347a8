#pragma once
// An application folder as the built mivo finds it on a later start: the intro pages already seen
// and a user with `openid` logged in. It becomes the folder of this process too, so a test can add
// rows to its local store before mivo runs.
#include "account/UserModel.h"
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/UserDefaults.h"

#include <filesystem>
#include <string>

namespace support {

inline void prepareLoggedInHome(const std::filesystem::path& home, const std::string& openid) {
    kit::AppPaths::setHome(home);
    kit::UserDefaults::standard().setBool("firstLaunch", true);
    UserModel user;
    user.openid = openid;
    user.store();
}

}  // namespace support
