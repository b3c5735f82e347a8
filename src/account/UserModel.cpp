/*
 * Converts the user record to and from the service's JSON and a keyed archive kept in the user
 * defaults, all driven by one table of properties. Each table row names a field through a pointer
 * to member. fromJson, encode and decode walk the same rows in the same order, and std::visit
 * picks int, double or string handling by the pointer's type. store, read, isStored and remove all
 * work on the single "usermodel" key. answerFor reads that key again each time an answer arrives,
 * to decide whether the answer still belongs to the logged-in user.
 */
#include "account/UserModel.h"

#include "kit/foundation/Json.h"
#include "kit/foundation/KeyedArchive.h"
#include "kit/foundation/Log.h"

#include <variant>

namespace {

constexpr const char* kStoreKey = "usermodel";

using Member = std::variant<std::int32_t UserModel::*, double UserModel::*, std::string UserModel::*>;

// Each property, in order, under its own name in the answer and the archive unless said otherwise.
struct Property {
    const char* name;
    Member member;
    // Defaults to the row's own name through the member initialised before it. A row gives a third
    // value only where the answer's key differs: fid is read from "id" but archived as "fid".
    const char* jsonKey = name;
    // Rows set to false are read from the answer but skipped by encode and decode, so their fields
    // hold values only in a record built by fromJson.
    bool archived = true;
};

// A field takes part in reading, archiving and restoring only through a row here. The password and
// pwd rows repeat their key only because aggregate initialisation must fill the third value to
// reach the fourth.
const Property kProperties[] = {
    {"agentid", &UserModel::agentid},
    {"agentlevel", &UserModel::agentlevel},
    {"agentnotupgrade", &UserModel::agentnotupgrade},
    {"agentselectgoods", &UserModel::agentselectgoods},
    {"agenttime", &UserModel::agenttime},
    {"childtime", &UserModel::childtime},
    {"clickcount", &UserModel::clickcount},
    {"createtime", &UserModel::createtime},
    {"credit1", &UserModel::credit1},
    {"gender", &UserModel::gender},
    {"groupid", &UserModel::groupid},
    {"fid", &UserModel::fid, "id"},
    {"inviter", &UserModel::inviter},
    {"isagent", &UserModel::isagent},
    {"level", &UserModel::level},
    {"mobile", &UserModel::mobile},
    {"regtype", &UserModel::regtype},
    {"status", &UserModel::status},
    {"uid", &UserModel::uid},
    {"uniacid", &UserModel::uniacid},
    {"applyinfo", &UserModel::applyinfo},
    {"area", &UserModel::area},
    {"avatar", &UserModel::avatar},
    {"birthday", &UserModel::birthday},
    {"birthmonth", &UserModel::birthmonth},
    {"birthyear", &UserModel::birthyear},
    {"city", &UserModel::city},
    {"commission", &UserModel::commission},
    {"commission_pay", &UserModel::commission_pay},
    {"content", &UserModel::content},
    {"credit2", &UserModel::credit2},
    {"credit6", &UserModel::credit6},
    {"credit7", &UserModel::credit7},
    {"nickname", &UserModel::nickname},
    {"noticeset", &UserModel::noticeset},
    {"openid", &UserModel::openid},
    {"password", &UserModel::password, "password", false},
    {"province", &UserModel::province},
    {"pwd", &UserModel::pwd, "pwd", false},
    {"realname", &UserModel::realname},
    {"weixin", &UserModel::weixin},
};

// Merges the three lambdas into one callable whose overloads std::visit chooses among by the
// pointer type held in the variant.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Clang 14 does not deduce an aggregate's template arguments by itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

std::optional<UserModel> UserModel::fromJson(const nlohmann::json& userinfo) {
    // Anything but an object, such as null or an array, gives no record at all.
    if (!userinfo.is_object()) return std::nullopt;
    UserModel model;
    for (const Property& property : kProperties) {
        const nlohmann::json& value = kit::member(userinfo, property.jsonKey);
        std::visit(Overloaded{
                       [&](std::int32_t UserModel::*m) { model.*m = kit::intValue(value); },
                       [&](double UserModel::*m) { model.*m = kit::doubleValue(value); },
                       [&](std::string UserModel::*m) { model.*m = kit::textOf(value); },
                   },
                   property.member);
    }
    return model;
}

kit::Bytes UserModel::encode() const {
    kit::KeyedArchiver archiver;
    for (const Property& property : kProperties) {
        // Skipping the same rows here and in decode keeps the two in step, so each property
        // written by one is the one read back by the other.
        if (!property.archived) continue;
        std::visit(Overloaded{
                       [&](std::int32_t UserModel::*m) { archiver.encodeInt32(property.name, this->*m); },
                       [&](double UserModel::*m) { archiver.encodeDouble(property.name, this->*m); },
                       [&](std::string UserModel::*m) { archiver.encodeString(property.name, this->*m); },
                   },
                   property.member);
    }
    return archiver.finish();
}

std::optional<UserModel> UserModel::decode(const kit::Bytes& archive) {
    const auto unarchiver = kit::KeyedUnarchiver::open(archive);
    // Bytes that do not open as an archive give nullopt. Inside a valid archive, a missing string
    // entry becomes empty instead of failing the whole record.
    if (!unarchiver) return std::nullopt;
    UserModel model;
    for (const Property& property : kProperties) {
        if (!property.archived) continue;
        std::visit(Overloaded{
                       [&](std::int32_t UserModel::*m) { model.*m = unarchiver->decodeInt32(property.name); },
                       [&](double UserModel::*m) { model.*m = unarchiver->decodeDouble(property.name); },
                       [&](std::string UserModel::*m) {
                           model.*m = unarchiver->decodeString(property.name).value_or("");
                       },
                   },
                   property.member);
    }
    return model;
}

void UserModel::store() const {
    auto& defaults = kit::UserDefaults::standard();
    defaults.setData(kStoreKey, encode());
    defaults.synchronize();
}

std::optional<UserModel> UserModel::read() {
    const auto archive = kit::UserDefaults::standard().dataForKey(kStoreKey);
    // No data under the key and data that fails to decode both give nullopt; isStored tells only
    // the first case apart.
    return archive ? decode(*archive) : std::nullopt;
}

bool UserModel::isStored() { return kit::UserDefaults::standard().hasKey(kStoreKey); }

void UserModel::remove() {
    auto& defaults = kit::UserDefaults::standard();
    defaults.removeObjectForKey(kStoreKey);
    defaults.synchronize();
}

std::string UserModel::storedOpenid() {
    const auto model = read();
    return model ? model->openid : std::string();
}

std::function<void(const nlohmann::json&)> UserModel::answerFor(std::string openid,
                                                             std::function<void(const nlohmann::json&)> taken,
                                                             std::function<void()> dropped) {
    return [openid = std::move(openid), taken = std::move(taken),
            dropped = std::move(dropped)](const nlohmann::json& answer) {
        // The stored openid is read and decoded when the answer arrives, not when the handler is
        // made. For example, a handler made for "a", followed by a logout and a login by "b",
        // finds "b" and drops the answer. An empty openid never passes, so a request sent with no
        // user is always dropped.
        if (!openid.empty() && storedOpenid() == openid) {
            if (taken) taken(answer);
            return;
        }
        kit::log("答复已丢弃：发出请求的用户已不是登录的用户");
        if (dropped) dropped();
    };
}
