#pragma once
// The wallet pages no screen opens, reached by links of the host `host` (mivo://points,
// mivo://oldwithdraw): the page is pushed, without the tab bar, on the navigation stack on show, as
// an opener would push it. 积分返现 takes the stored user's openid.
// Returns whether `host` names one of them; without a stack on show (the login or the intro pages)
// or, for the points, without a stored user, the page is not opened.
#include <string>

bool openWalletLink(const std::string& host);
