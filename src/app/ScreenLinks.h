#pragma once
// The links into the application, in one table: the WeChat app's answer to a sign-in request, and
// links to screens that no screen opens, for trying them and for scripts (`open LINK`):
//   <WeChatAppId>://oauth?code=...&state=...   the WeChat app's answer to a sign-in request
//   mivo://welcome                            the welcome page over the top screen
//   mivo://wxlogin                            the WeChat sign-in page over the top screen, in a
//                                             navigation stack whose bar button "返回" closes it
//   mivo://areapicker                         a screen for trying the area picker, the same way
//   mivo://evaluation                         the evaluation screen with a sample adoption order
//   mivo://friends                            the friends page, in a stack of its own
//   mivo://points, mivo://oldwithdraw         the points cash-back and the older withdrawal page,
//                                             pushed on the navigation stack on show
//   mivo://healthmall                         the health mall as the root of a stack of its own,
//                                             the same way
// Returns whether the link was one of them.
#include <string>

bool openScreenLink(const std::string& url);
