#pragma once
// Our side of the WeChat app's authorisation. The application hands the WeChat app an authorisation
// request as a link; the WeChat app answers by opening the application's own link, which carries an
// authorisation code and the state of the request it answers.
//
//   request: weixin://app/<WeChatAppId>/auth/?scope=<scope>&state=<state>
//   answer:  <WeChatAppId>://oauth?code=<code>&state=<state>   (no code: the person declined)
//
// Whether the WeChat app is installed is the WeChatInstalled setting ("true"); there is no WeChat
// app on Linux, so it reads false unless set.
#include <functional>
#include <string>

struct WeChatAuthRequest {
    std::string scope;
    std::string state;
};

struct WeChatAuthResponse {
    std::string code;  // empty when the person declined
    std::string state;
};

class WeChatAuthDelegate {
public:
    virtual ~WeChatAuthDelegate() = default;
    virtual void onAuthResponse(const WeChatAuthResponse& response) = 0;
};

class WeChatClient {
public:
    // Where an outgoing link goes: to the WeChat app on a phone; here, by default, to the debug log.
    using LinkOpener = std::function<void(const std::string& link)>;

    WeChatClient() = delete;

    static bool isWXAppInstalled();
    // Hands the request to the WeChat app; false (and nothing sent) when it is not installed or no
    // WeChatAppId is set.
    static bool sendAuthRequest(const WeChatAuthRequest& request);
    // Takes an opened link: an answer to an authorisation request goes to `delegate` and the result
    // is true; any other link is left alone (false).
    static bool handleOpenURL(const std::string& url, WeChatAuthDelegate& delegate);

    // Replaces the opener of outgoing links (tests watch what is sent); an empty one restores the
    // default.
    static void setLinkOpener(LinkOpener opener);
};
