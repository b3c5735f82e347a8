#pragma once
// The owner's-centre header; eleven of its fields are also the row of the local Userinfo table.
//
// Value fields hold what the service sent, unconverted: a text or a number as the answer had it
// (null when the field was never set). Read them with kit::textOf, kit::intValue or
// kit::equalsLiteral. A record read back from the Userinfo table holds texts, `uid` and `allmoney`
// as numbers (0 for NULL), and no value in the six fields the table does not keep.
#include "kit/foundation/Json.h"

struct UserInfoModel {
    kit::Json levelname;    // `level`.levelname
    kit::Json avatar;       // image address
    kit::Json nickname;
    kit::Json credit1;      // fruit
    kit::Json credit2;      // cloud fruit
    kit::Json credit6;      // seeds
    kit::Json credit7;
    kit::Json credit11;     // not stored
    kit::Json credit12;     // not stored
    kit::Json credit9;
    kit::Json credit16;     // private fruit, not stored
    kit::Json guquan;       // equity, not stored
    kit::Json uid;          // answer key "id"; INTEGER column
    kit::Json createtime;
    kit::Json allmoney;     // INTEGER column
    kit::Json toplevename;  // the inviter, a member of `result` itself; not stored
    kit::Json city;         // not stored

    // The `result` of the owner's-centre answer: `levelname` from its `level` object,
    // `toplevename` from `result`, every other field from its `member` object ("id" into `uid`).
    static UserInfoModel fromCentre(const kit::Json& result);
};
