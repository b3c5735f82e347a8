#include "store/UserInfoModel.h"

UserInfoModel UserInfoModel::fromCentre(const kit::Json& result) {
    const kit::Json& member = kit::member(result, "member");
    UserInfoModel m;
    m.levelname = kit::member(kit::member(result, "level"), "levelname");
    m.avatar = kit::member(member, "avatar");
    m.nickname = kit::member(member, "nickname");
    m.credit1 = kit::member(member, "credit1");
    m.credit2 = kit::member(member, "credit2");
    m.credit6 = kit::member(member, "credit6");
    m.credit7 = kit::member(member, "credit7");
    m.credit11 = kit::member(member, "credit11");
    m.credit12 = kit::member(member, "credit12");
    m.credit9 = kit::member(member, "credit9");
    m.credit16 = kit::member(member, "credit16");
    m.guquan = kit::member(member, "guquan");
    m.uid = kit::member(member, "id");
    m.createtime = kit::member(member, "createtime");
    m.allmoney = kit::member(member, "allmoney");
    m.toplevename = kit::member(result, "toplevename");
    m.city = kit::member(member, "city");
    return m;
}
