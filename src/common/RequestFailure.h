#pragma once
// How a request that a person started (a button, a tap on the dog's bowl, an alert's "确定") ends
// when it fails: a transport error, a time-out or another status, that is when the service client
// runs its failure handler. The screen's own waiting ends first (`ended`: switch the button on
// again, hide the overlay), then the tip alert "网络异常" (or the screen's own `message`) shows over
// the screen, once. The screen is held weakly: once it is gone only `ended` runs.
//
//     NetworkTool::getPickBtnWithOpenid(openid, orderid, onAnswer, failureAlert(*this));
//     NetworkTool::submitOrderWithOpenid(..., onAnswer, failureAlert(*this, [weak] { ...->enabled = true; }));
//
// Requests a screen sends by itself (a page load, a pull-down, a poll) end their waiting without
// an alert.
//
// A request that was not sent because a setting is missing says so instead of "网络异常":
// "请求未发送，缺少设置：<Name>" (NetworkTool::notSentMessage). Page loads, which show no failure of
// their own, tell it too: while the application runs, watchRequestsNotSent() shows it over the top
// screen, once for requests refused together (not over an alert already up).
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>

inline constexpr const char* kNetworkFailureMessage = "网络异常";

std::function<void()> failureAlert(const std::weak_ptr<kit::ui::ViewController>& screen, std::function<void()> ended = {},
                                   std::string message = kNetworkFailureMessage);
std::function<void()> failureAlert(kit::ui::ViewController& screen, std::function<void()> ended = {},
                                   std::string message = kNetworkFailureMessage);

// Shows "请求未发送，缺少设置：<Name>" over the key window's top screen whenever a request is not sent
// for want of a setting, unless an alert is up there already. Keep the token while the alerts are
// wanted (the application keeps it for its lifetime).
[[nodiscard]] kit::Observation watchRequestsNotSent();
