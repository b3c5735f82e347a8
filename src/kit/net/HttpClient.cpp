#include "kit/net/HttpClient.h"

#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Url.h"

#include <curl/curl.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>
#include <system_error>
#include <thread>
#include <variant>

namespace kit::net {
namespace {

using Outcome = std::variant<Response, HttpError>;

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using CurlHandle = std::unique_ptr<CURL, Deleter<CURL, curl_easy_cleanup>>;
using HeaderList = std::unique_ptr<curl_slist, Deleter<curl_slist, curl_slist_free_all>>;
using MimeBody = std::unique_ptr<curl_mime, Deleter<curl_mime, curl_mime_free>>;

constexpr long kMostConnections = 4;

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// "Application/JSON; charset=utf-8" → "application/json".
std::string mediaType(const std::string& contentType) {
    const std::string type = contentType.substr(0, contentType.find(';'));
    const auto first = type.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return lowercase(type.substr(first, type.find_last_not_of(" \t") - first + 1));
}

// The address as it may be logged: without query string or fragment.
std::string withoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

bool isRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// Appends the percent-encoded form of `text` (see percentEncode) to `out`.
void appendPercentEncoded(std::string& out, const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
}

// The longest the encoded pairs can be (every byte encoded, with the '=' and '&').
std::size_t mostEncoded(const Params& params) {
    std::size_t most = 0;
    for (const auto& [key, value] : params) most += 3 * (key.size() + value.size()) + 2;
    return most;
}

// Appends the joined "k=v&k=v" form of the pairs (see formEncode) to `out`.
void appendFormEncoded(std::string& out, const Params& params) {
    bool first = true;
    for (const auto& [key, value] : params) {
        if (!first) out += '&';
        first = false;
        appendPercentEncoded(out, key);
        out += '=';
        appendPercentEncoded(out, value);
    }
}

// The answer body of one hop, refused past its limit.
struct Sink {
    CURL* handle = nullptr;
    std::string body;
    std::size_t limit = 0;
    bool exceeded = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto* sink = static_cast<Sink*>(target);
    const std::size_t bytes = size * count;
    if (bytes > sink->limit - sink->body.size()) {
        sink->exceeded = true;
        return 0;  // less than given: curl ends the transfer (and closes its connection)
    }
    if (sink->body.empty()) {
        // Room for the length the answer announces, up to the limit, so that a large body is
        // received into one buffer instead of being copied into ever larger ones.
        curl_off_t announced = -1;
        if (curl_easy_getinfo(sink->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
            announced > 0) {
            sink->body.reserve(std::min(static_cast<std::size_t>(announced), sink->limit));
        }
    }
    sink->body.append(data, bytes);
    return bytes;
}

// A curl handle with what it points at: its error text and the sink of the answer body. The handle
// keeps the options every exchange starts from while `plain` holds, so that a GET after a GET sets
// only its address and time limit; any other exchange leaves options of its own (body, headers,
// form), and the next exchange starts from a reset handle.
struct Transfer {
    CurlHandle handle;
    char errorText[CURL_ERROR_SIZE] = "";
    Sink sink;
    bool plain = false;
};

// One request on its way: its hops run on the main loop's thread, then it is delivered there,
// where it is destroyed.
class Work {
public:
    virtual ~Work() = default;
    // Sets the transfer's handle up for the first hop. False when the exchange cannot start (a
    // handle curl could not make, a time limit already spent): the failure is then the outcome.
    virtual bool start(Transfer& transfer) = 0;
    // A hop ended with `rc`: true when the handle is set up for another hop (a redirect followed),
    // false when the outcome is known.
    virtual bool next(Transfer& transfer, CURLcode rc) = 0;
    // The size of the answer to read as JSON before it is delivered, if it is to be read.
    virtual std::optional<std::size_t> jsonToRead() const = 0;
    virtual void readJson() = 0;  // on any thread
    virtual void deliver() = 0;   // on the main loop
};
using Job = std::shared_ptr<Work>;

// The exchanges under way. They run on the main loop's thread through one curl multi handle, whose
// sockets the loop waits on while it sleeps (LoopSource): an answer reaches its handler with no
// thread in between. The multi handle keeps the open connections for the next exchanges, up to
// kMostConnections at once; exchanges beyond that wait their turn in the order they were started.
// Finished exchanges leave their curl handles here (up to kKeptHandles) for the next ones.
// Never destroyed: the loop may still point at it while the process exits.
class Exchanges final : public LoopSource {
public:
    static Exchanges& shared() {
        if (!started_) {
            started_ = new Exchanges;
            RunLoop::main().setSource(started_);
        }
        return *started_;
    }
    // The exchanges when one has started, else null.
    static Exchanges* ifStarted() { return started_; }

    void start(Job job) {
        RunLoop::main().beginExternalWork();
        Running started{std::move(job), takeTransfer()};
        if (!started.job->start(*started.transfer) || !add(started)) {
            finish(std::move(started));
            return;
        }
        running_.push_back(std::move(started));
        // Sent at once, not when the loop next looks.
        perform();
    }

    // Closes the connections kept open: at once when no exchange runs, else when the last ends.
    void closeConnections() {
        closeWhenIdle_ = true;
        if (running_.empty()) closeIdle();
    }

    // Drops every exchange under way: their handlers are destroyed unrun, their connections closed.
    void cancelAll() {
        auto running = std::move(running_);
        running_.clear();
        for (auto& r : running) {
            curl_multi_remove_handle(multi_, r.transfer->handle.get());
            r.transfer->plain = false;  // left half way: set up again from the start
            keep(std::move(r.transfer));
            r.job.reset();
            RunLoop::main().endExternalWork();
        }
        if (closeWhenIdle_) closeIdle();
    }

    bool busy() const override { return !running_.empty(); }

    void poll(std::chrono::milliseconds timeout) override {
        if (timeout.count() > 0) {
            curl_waitfd woken{wakeFd_, CURL_WAIT_POLLIN, 0};
            const int ms = static_cast<int>(std::min<std::chrono::milliseconds::rep>(timeout.count(), INT_MAX));
            curl_multi_poll(multi_, &woken, 1, ms, nullptr);
            if (woken.revents) {
                std::uint64_t count;
                [[maybe_unused]] const auto n = ::read(wakeFd_, &count, sizeof count);
            }
        }
        perform();
    }

    // An eventfd of its own rather than curl_multi_wakeup: the multi handle is made again when
    // the connections are closed, and a thread may wake the loop at any time.
    void wake() override {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
    }

private:
    struct Running {
        Job job;
        std::unique_ptr<Transfer> transfer;
    };
    static constexpr std::size_t kKeptHandles = 4;

    Exchanges() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = makeMulti();
    }

    static CURLM* makeMulti() {
        CURLM* multi = curl_multi_init();
        curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, kMostConnections);
        return multi;
    }

    std::unique_ptr<Transfer> takeTransfer() {
        if (!spare_.empty()) {
            auto transfer = std::move(spare_.back());
            spare_.pop_back();
            return transfer;
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->handle.reset(curl_easy_init());
        return transfer;
    }

    void keep(std::unique_ptr<Transfer> transfer) {
        // A failed exchange leaves nothing of its answer here (it may be up to the limit).
        std::string().swap(transfer->sink.body);
        if (transfer->handle && spare_.size() < kKeptHandles) spare_.push_back(std::move(transfer));
    }

    // Moves the transfers on, and each one whose hop ended to its next hop or to its end.
    void perform() {
        for (bool again = true; again;) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            again = false;
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg == CURLMSG_DONE) again |= hopEnded(message->easy_handle, message->data.result);
            }
        }
    }

    // Hands the transfer to curl for its next hop; if curl will not take it, the hop has failed.
    bool add(Running& r) {
        if (curl_multi_add_handle(multi_, r.transfer->handle.get()) == CURLM_OK) return true;
        r.job->next(*r.transfer, CURLE_FAILED_INIT);
        return false;
    }

    // True when the exchange goes on with another hop.
    bool hopEnded(CURL* handle, CURLcode rc) {
        const auto it = std::find_if(running_.begin(), running_.end(),
                                     [&](const Running& r) { return r.transfer->handle.get() == handle; });
        if (it == running_.end()) return false;
        curl_multi_remove_handle(multi_, handle);
        if (it->job->next(*it->transfer, rc) && add(*it)) return true;
        Running ended = std::move(*it);
        running_.erase(it);
        finish(std::move(ended));
        return false;
    }

    // Hands the outcome to the main loop, read as JSON first where asked: on a thread of its own
    // when the answer is large, so that reading it does not hold the screen.
    void finish(Running ended) {
        keep(std::move(ended.transfer));
        if (running_.empty() && closeWhenIdle_) closeIdle();
        const auto json = ended.job->jsonToRead();
        if (json && *json >= kReadAsideBytes) {
            try {
                std::thread([job = ended.job]() mutable {
                    job->readJson();
                    // The posted task is the job's only owner from here on: the job, with its
                    // handlers and what they capture, is destroyed on the main thread, run or dropped.
                    RunLoop::main().endExternalWork([job = std::move(job)] { job->deliver(); });
                }).detach();
                return;
            } catch (const std::system_error&) {
                // No thread to be had: read here.
            }
        }
        if (json) ended.job->readJson();
        RunLoop::main().endExternalWork([job = std::move(ended.job)] { job->deliver(); });
    }

    void closeIdle() {
        closeWhenIdle_ = false;
        curl_multi_cleanup(multi_);
        multi_ = makeMulti();
    }

    static inline Exchanges* started_ = nullptr;  // the loop's thread alone, as everything here

    // Answers from this size on are read as JSON away from the loop.
    static constexpr std::size_t kReadAsideBytes = 256 * 1024;

    const int wakeFd_;
    CURLM* multi_ = nullptr;
    std::vector<Running> running_;
    std::vector<std::unique_ptr<Transfer>> spare_;
    bool closeWhenIdle_ = false;
};

}  // namespace

bool mayFollowRedirect(std::string_view from, std::string_view to) {
    const Url a = Url::parse(from);
    const Url b = Url::parse(to);
    const std::string schemeA = a.normalizedScheme();
    const std::string schemeB = b.normalizedScheme();
    const auto web = [](const std::string& scheme) { return scheme == "http" || scheme == "https"; };
    if (!web(schemeA) || !web(schemeB)) return false;
    if (a.host.empty() || !equalsIgnoringCase(a.host, b.host)) return false;
    if (schemeA == schemeB) return a.effectivePort() != -1 && a.effectivePort() == b.effectivePort();
    return schemeA == "http" && schemeB == "https";
}

struct HttpClient::Exchange {
    enum class Form { Get, Post, Multipart } form;
    std::string target;  // the address; a GET's pairs already form (or end) its query string
    std::string body;    // a POST's encoded pairs
    Params params;       // a multipart POST's plain fields
    std::vector<FilePart> files;
    std::vector<std::string> acceptableTypes;
    double timeout;
    std::size_t maximumBodySize;
    bool readsJson;
};

// An exchange with its handlers and the state of its hops. The request holds its client, and the
// handlers with what they capture, until it is delivered (or dropped) on the main loop.
struct HttpClient::Request final : Work {
    using SteadyClock = std::chrono::steady_clock;

    Request(std::shared_ptr<HttpClient> client, Exchange exchange, Success onSuccess, Failure onFailure,
            std::optional<std::weak_ptr<const void>> owner)
        : client(std::move(client)),
          exchange(std::move(exchange)),
          onSuccess(std::move(onSuccess)),
          onFailure(std::move(onFailure)),
          owner(std::move(owner)) {}

    bool start(Transfer& transfer) override;
    bool next(Transfer& transfer, CURLcode rc) override;

    std::optional<std::size_t> jsonToRead() const override {
        const auto* response = std::get_if<Response>(&outcome);
        if (!exchange.readsJson || !response) return std::nullopt;
        return response->body.size();
    }

    void readJson() override {
        auto& response = std::get<Response>(outcome);
        response.json = kit::readJson(response.body);
    }

    void deliver() override {
        if (owner && owner->expired()) return;  // its screen went away: nothing to tell
        if (const auto* response = std::get_if<Response>(&outcome)) {
            if (onSuccess) onSuccess(*response);
        } else if (onFailure) {
            onFailure(std::get<HttpError>(outcome));
        }
    }

    // The address of the hop under way, as failures name it: without its query string.
    std::string address() const { return withoutQuery(url()); }
    const std::string& url() const { return redirects == 0 ? exchange.target : redirected; }
    bool fail(long status, std::string description) {
        outcome = HttpError{status, std::move(description) + " for " + address()};
        return false;
    }
    bool startHop(Transfer& transfer);
    void answered(Transfer& transfer, long status);

    std::shared_ptr<HttpClient> client;
    Exchange exchange;
    Success onSuccess;
    Failure onFailure;
    std::optional<std::weak_ptr<const void>> owner;
    Outcome outcome;

    MimeBody mime;
    HeaderList headers;
    SteadyClock::time_point deadline;
    int redirects = 0;
    std::string redirected;  // where the last redirect led
};

bool HttpClient::Request::start(Transfer& transfer) {
    CURL* h = transfer.handle.get();
    if (!h) return fail(0, "cannot start a request");
    if (!transfer.plain) {
        curl_easy_reset(h);  // the connections stay with the multi handle
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);  // followed here, by the rule above
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, transfer.errorText);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer.sink);
        transfer.sink.handle = h;
        transfer.plain = true;
    }
    transfer.sink.limit = exchange.maximumBodySize;

    if (exchange.form != Exchange::Form::Get) {
        transfer.plain = false;
        headers.reset(curl_slist_append(nullptr, "Expect:"));  // no 100-continue round trip
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    }
    if (exchange.form == Exchange::Form::Post) {
        // libcurl's default content type for this is application/x-www-form-urlencoded.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(exchange.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, exchange.body.c_str());
    } else if (exchange.form == Exchange::Form::Multipart) {
        mime.reset(curl_mime_init(h));
        for (const auto& [key, value] : exchange.params) {
            curl_mimepart* part = curl_mime_addpart(mime.get());
            curl_mime_name(part, key.c_str());
            curl_mime_data(part, value.data(), value.size());
        }
        for (const auto& file : exchange.files) {
            curl_mimepart* part = curl_mime_addpart(mime.get());
            curl_mime_name(part, file.field.c_str());
            curl_mime_filename(part, file.fileName.c_str());
            if (!file.mimeType.empty()) curl_mime_type(part, file.mimeType.c_str());
            curl_mime_data(part, file.data.data(), file.data.size());
        }
        curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    }
    deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                        std::chrono::duration<double>(std::max(exchange.timeout, 0.0)));
    return startHop(transfer);
}

// Points the handle at the hop's address with the time that is left.
bool HttpClient::Request::startHop(Transfer& transfer) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) return fail(0, "timed out");
    CURL* h = transfer.handle.get();
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    curl_easy_setopt(h, CURLOPT_URL, url().c_str());
    transfer.errorText[0] = '\0';
    transfer.sink.body.clear();
    transfer.sink.exceeded = false;
    return true;
}

bool HttpClient::Request::next(Transfer& transfer, CURLcode rc) {
    CURL* h = transfer.handle.get();
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (transfer.sink.exceeded)
        return fail(status, "answer larger than " + std::to_string(exchange.maximumBodySize) + " bytes");
    if (rc != CURLE_OK) return fail(0, transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(rc));

    const char* location = nullptr;
    if (isRedirect(status)) curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
    if (!location) {  // the answer (a redirect status without a place to go fails there)
        answered(transfer, status);
        return false;
    }
    std::string to = location;
    if (redirects >= kMaximumRedirects)
        return fail(status, "more than " + std::to_string(kMaximumRedirects) + " redirects");
    if (!mayFollowRedirect(url(), to)) return fail(status, "redirect to " + withoutQuery(to) + " refused");
    if (status == 303 && exchange.form != Exchange::Form::Get) curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    redirected = std::move(to);
    ++redirects;
    return startHop(transfer);
}

// The outcome of the last hop's answer.
void HttpClient::Request::answered(Transfer& transfer, long status) {
    if (status < 200 || status > 299) {
        fail(status, "HTTP " + std::to_string(status));
        return;
    }
    const char* contentType = nullptr;
    curl_easy_getinfo(transfer.handle.get(), CURLINFO_CONTENT_TYPE, &contentType);
    Response response;
    response.status = status;
    response.contentType = contentType ? contentType : "";
    if (!exchange.acceptableTypes.empty()) {
        const std::string type = mediaType(response.contentType);
        const auto& types = exchange.acceptableTypes;
        if (std::find(types.begin(), types.end(), type) == types.end()) {
            fail(status, "unacceptable content type \"" + type + "\"");
            return;
        }
    }
    response.body = std::move(transfer.sink.body);
    outcome = std::move(response);
}

std::shared_ptr<HttpClient> HttpClient::create() { return std::make_shared<HttpClient>(Key{}); }

std::size_t HttpClient::mostConnections() { return kMostConnections; }

void HttpClient::closeIdleConnections() {
    if (auto* exchanges = Exchanges::ifStarted()) exchanges->closeConnections();
}

void HttpClient::cancelAll() {
    if (auto* exchanges = Exchanges::ifStarted()) exchanges->cancelAll();
}

void HttpClient::setAcceptableContentTypes(std::vector<std::string> types) {
    for (auto& type : types) type = lowercase(std::move(type));
    acceptableTypes_ = std::move(types);
}

void HttpClient::setTimeout(double seconds) { timeout_ = seconds; }

void HttpClient::setMaximumBodySize(std::size_t bytes) { maximumBodySize_ = bytes; }

void HttpClient::setReadsJson(bool reads) { readsJson_ = reads; }

void HttpClient::setOwner(std::weak_ptr<const void> owner) {
    owner_ = std::move(owner);
    hasOwner_ = true;
}

void HttpClient::GET(const std::string& url, const Params& params, Success onSuccess, Failure onFailure) {
    // Encoded here, so that the pairs themselves are not copied into the exchange.
    std::string target;
    if (params.empty()) {
        target = url;
    } else {
        target.reserve(url.size() + 1 + mostEncoded(params));
        target = url;
        target += url.find('?') == std::string::npos ? '?' : '&';
        appendFormEncoded(target, params);
    }
    send({Exchange::Form::Get, std::move(target), {}, {}, {}, acceptableTypes_, timeout_, maximumBodySize_,
          readsJson_},
         std::move(onSuccess), std::move(onFailure));
}

void HttpClient::POST(const std::string& url, const Params& params, Success onSuccess, Failure onFailure) {
    send({Exchange::Form::Post, url, formEncode(params), {}, {}, acceptableTypes_, timeout_, maximumBodySize_,
          readsJson_},
         std::move(onSuccess), std::move(onFailure));
}

void HttpClient::POSTMultipart(const std::string& url, const Params& params, std::vector<FilePart> files,
                               Success onSuccess, Failure onFailure) {
    send({Exchange::Form::Multipart, url, {}, params, std::move(files), acceptableTypes_, timeout_,
          maximumBodySize_, readsJson_},
         std::move(onSuccess), std::move(onFailure));
}

void HttpClient::send(Exchange exchange, Success onSuccess, Failure onFailure) {
    std::optional<std::weak_ptr<const void>> owner;
    if (hasOwner_) owner = owner_;
    Exchanges::shared().start(std::make_shared<Request>(shared_from_this(), std::move(exchange),
                                                        std::move(onSuccess), std::move(onFailure),
                                                        std::move(owner)));
}

std::string HttpClient::percentEncode(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 3);
    appendPercentEncoded(out, text);
    return out;
}

std::string HttpClient::formEncode(const Params& params) {
    std::string out;
    out.reserve(mostEncoded(params));
    appendFormEncoded(out, params);
    return out;
}

}  // namespace kit::net
