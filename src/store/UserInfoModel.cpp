/*
 * Fills the owner's-centre record from three places in one answer: levelname from the `level`
 * object, most fields from `member`, and toplevename from `result` itself.
 */
#include "store/UserInfoModel.h"

UserInfoModel UserInfoModel::fromCentre(const kit::Json& result) {
    using M = UserInfoModel;
    M m;
    kit::copyMembers(m, kit::member(result, "level"), {{&M::levelname, "levelname"}});
    // The answer key "id" lands in uid. Every other key here has the same name as its field.
    kit::copyMembers(m, kit::member(result, "member"),
                     {{&M::avatar, "avatar"}, {&M::nickname, "nickname"}, {&M::credit1, "credit1"},
                      {&M::credit2, "credit2"}, {&M::credit6, "credit6"}, {&M::credit7, "credit7"},
                      {&M::credit11, "credit11"}, {&M::credit12, "credit12"}, {&M::credit9, "credit9"},
                      {&M::credit16, "credit16"}, {&M::guquan, "guquan"}, {&M::uid, "id"},
                      {&M::createtime, "createtime"}, {&M::allmoney, "allmoney"}, {&M::city, "city"}});
    // toplevename is read from `result` directly, not from `member`.
    kit::copyMembers(m, result, {{&M::toplevename, "toplevename"}});
    return m;
}
