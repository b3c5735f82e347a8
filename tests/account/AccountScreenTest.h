#pragma once
// The fixture of the account screen tests: a screen harness whose service answers the routes the
// account screens use, with helpers for the user record they store.
#include "support/ScreenHarness.h"

#include "account/UserModel.h"
#include "app/AppDelegate.h"

#include <nlohmann/json.hpp>

#include <string>

// A login or registration answer that carries a user record.
inline nlohmann::json withUser(int status, const std::string& openid = "oUser42") {
    return {{"status", status},
            {"result", {{"userinfo", {{"id", 42}, {"openid", openid}, {"mobile", "13800138000"}, {"pwd", "x"}}}}}};
}

class AccountScreenTest : public support::ScreenHarness {
protected:
    AccountScreenTest() { AppDelegate::registerScreens(); }

    static std::string storedOpenid() { return UserModel::storedOpenid(); }

    // The service's requests on one page of the login area.
    std::vector<support::RecordedRequest> requestsTo(const std::string& page, const std::string& op = {}) const {
        return service.requestsTo("login", page, op);
    }
};
