// The logged-in user's record read from a login answer's `userinfo`, and its keyed archive: what
// is archived decodes to the same record (passwords are never archived; a stored text ends at an
// embedded NUL character).
#include "FuzzSupport.h"
#include "account/UserModel.h"

#include <cmath>

namespace {

UserModel asStored(UserModel m) {
    m.password.clear();
    m.pwd.clear();
    for (std::string* text :
         {&m.mobile, &m.applyinfo, &m.area, &m.avatar, &m.birthday, &m.birthmonth, &m.birthyear, &m.city, &m.commission,
          &m.commission_pay, &m.content, &m.credit2, &m.credit6, &m.credit7, &m.nickname, &m.noticeset, &m.openid,
          &m.province, &m.realname, &m.weixin})
        text->resize(std::min(text->size(), text->find('\0')));
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kit::Json answer = kit::parseJson(fuzz::text(data, size));
    fuzz::forEachNode(
        answer,
        [](const kit::Json& node) {
            const auto user = UserModel::fromJson(node);
            if (!user) return;
            const auto decoded = UserModel::decode(user->encode());
            if (!decoded) std::abort();
            const UserModel expected = asStored(*user);
            // Reals compare as values (a NaN stays a NaN).
            const bool sameTime = decoded->createtime == expected.createtime ||
                                  (std::isnan(decoded->createtime) && std::isnan(expected.createtime));
            UserModel a = *decoded, b = expected;
            a.createtime = b.createtime = 0;
            if (!sameTime || !(a == b)) std::abort();
        },
        64);
    return 0;
}
