#pragma once
// Links that lead into the account pages:
//   <WeChatAppId>://oauth?code=...&state=...   the WeChat app's answer to a sign-in request
//   mivo://welcome                            opens the welcome page over the top screen
//   mivo://wxlogin                            opens the WeChat sign-in page over the top screen, in a
//                                             navigation stack whose bar button "返回" closes it
//   mivo://areapicker                         opens a screen for trying the area picker, the same way
//   mivo://friends                            opens the friends page (我的好友), the same way
// Returns whether the link was one of them.
#include <string>

bool openAccountLink(const std::string& url);
