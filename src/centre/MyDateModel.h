#pragma once
// A plain mirror of the service's member data, kept beside the profile editor; no screen fills or
// reads it. Texts, but `content`, `noticeset` and `regtype`, which hold any value the service sends.
#include "kit/foundation/Json.h"

#include <string>

struct MyDateModel {
    std::string agentid, agentlevel, agentnotupgrade, agentselectgoods, agenttime;
    std::string applyinfo, applyname, applynum, area, avatar;
    std::string bankaddress, bankname, banknum, bankusername;
    std::string birthday, birthmonth, birthyear, childtime, city, clickcount;
    std::string commission, commissionPay;
    kit::Json content;
    std::string createtime, credit1, credit11, credit12, credit2, credit6;
    std::string gender, groupid, headimgurl, idField, inviter, isagent, isbindmobile, isold, level;
    std::string mobile, nickname;
    kit::Json noticeset;
    std::string openid, password, province, pwd, realname;
    kit::Json regtype;
    std::string sex, status, uid, uniacid, weixin;
};
