#pragma once
// Links that lead into the account pages:
//   <WeChatAppId>://oauth?code=...&state=...   the WeChat app's answer to a sign-in request
//   mivo://welcome                            opens the welcome page over the top screen
//   mivo://wxlogin                            opens the WeChat sign-in page over the top screen, in a
//                                             navigation stack whose bar button "返回" closes it
//   mivo://areapicker                         opens a screen for trying the area picker, the same way
//   mivo://points, mivo://oldwithdraw         push 积分返现 or the older withdrawal page (centre/WalletLinks.h)
// Returns whether the link was one of them.
#include <string>

bool openAccountLink(const std::string& url);
