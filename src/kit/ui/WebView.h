#pragma once
// A web view. There is no web engine here: loading records the address and, as a task on the main
// run loop, reports that the page has started and finished loading.
#include "kit/ui/View.h"

#include <memory>
#include <string>

namespace kit::ui {

class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
};

class WebView : public View {
public:
    using View::View;

    std::weak_ptr<WebViewDelegate> delegate;

    void loadRequest(const std::string& address);
    // The address of the page on show (the last one asked for).
    const std::string& address() const { return address_; }
    bool isLoading() const { return loading_; }

private:
    std::string address_;
    bool loading_ = false;
    unsigned loads_ = 0;
};

}  // namespace kit::ui
