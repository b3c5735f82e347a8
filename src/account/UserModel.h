#pragma once
// The logged-in user as the service describes it (the `userinfo` member of a login or registration
// answer's `result`), and its stored copy under the user-defaults key "usermodel". While a record is
// stored, a user is logged in; screens read only `openid` from it.
#include "kit/foundation/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class UserModel {
public:
    std::int32_t agentid = 0;
    std::int32_t agentlevel = 0;
    std::int32_t agentnotupgrade = 0;
    std::int32_t agentselectgoods = 0;
    std::int32_t agenttime = 0;
    std::int32_t childtime = 0;
    std::int32_t clickcount = 0;
    double createtime = 0;
    std::int32_t credit1 = 0;  // fruit (果实)
    std::int32_t gender = 0;
    std::int32_t groupid = 0;
    std::int32_t fid = 0;  // the user's number in the service: answer key "id"
    std::int32_t inviter = 0;
    std::int32_t isagent = 0;
    std::int32_t level = 0;
    std::string mobile;  // the phone number, digits as the service sends them
    std::int32_t regtype = 0;
    std::int32_t status = 0;
    std::int32_t uid = 0;
    std::int32_t uniacid = 0;
    std::string applyinfo;
    std::string area;
    std::string avatar;
    std::string birthday;
    std::string birthmonth;
    std::string birthyear;
    std::string city;
    std::string commission;
    std::string commission_pay;
    std::string content;
    std::string credit2;  // cloud fruit (云果)
    std::string credit6;  // seeds (种子)
    std::string credit7;
    std::string nickname;
    std::string noticeset;
    std::string openid;  // the user's identity in every request
    std::string password;  // never stored
    std::string province;
    std::string pwd;  // never stored
    std::string realname;
    std::string weixin;

    bool operator==(const UserModel&) const = default;

    // Builds a record from an answer's `userinfo`; nullopt when it is not an object. Every member
    // is optional (absent: 0 or empty). Numbers and texts of digits become the integer properties
    // and `createtime`; numbers become text where the property is text.
    static std::optional<UserModel> fromJson(const nlohmann::json& userinfo);

    // The keyed archive of the record: 39 entries, without `password` and `pwd`.
    kit::Bytes encode() const;
    // nullopt when the bytes are not an archive.
    static std::optional<UserModel> decode(const kit::Bytes& archive);

    // Archives the record under "usermodel" and writes the user defaults out at once.
    void store() const;
    // The stored record; nullopt when none is stored or it does not decode.
    static std::optional<UserModel> read();
    // Whether anything is stored under "usermodel" (whether it decodes or not).
    static bool isStored();
    // Removes the stored record (logout) and writes the user defaults out at once.
    static void remove();
    // The stored record's openid; empty when no record is stored or it does not decode.
    static std::string storedOpenid();

    // The answer handler of a request sent for the user `openid`: `taken` runs only while that user
    // is still the stored one; an answer that arrives after a logout, or after another user logged
    // in, is dropped and `dropped` (when given) runs instead, to end what waited for it. Every
    // answer that writes a copy of a user's data goes through it, so a late answer never writes
    // one user's data where the next one will see it.
    static std::function<void(const nlohmann::json&)> answerFor(std::string openid,
                                                                std::function<void(const nlohmann::json&)> taken,
                                                                std::function<void()> dropped = {});
};
