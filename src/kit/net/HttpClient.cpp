#include "kit/net/HttpClient.h"

#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Url.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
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

constexpr std::size_t kWorkers = 4;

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

// What a worker's curl handle points at: its error text and the sink of the answer body. The
// handle keeps the options every exchange starts from while `plain` holds, so that a GET after a
// GET sets only its address and time limit; any other exchange leaves options of its own (body,
// headers, form), and the next exchange starts from a reset handle. The open connections stay.
struct Transfer {
    CurlHandle handle;
    char errorText[CURL_ERROR_SIZE] = "";
    Sink sink;
    bool plain = false;
};

// One request on its way: run on a worker, then delivered on the main loop, where it is destroyed.
class Work {
public:
    virtual ~Work() = default;
    virtual void perform(Transfer& transfer) = 0;  // on a worker
    virtual void deliver() = 0;                    // on the main loop
};
using Job = std::shared_ptr<Work>;

// The worker threads. Each keeps one curl handle for as long as it runs, so the connections that
// handle opened are reused by the worker's next exchanges. An exchange goes to the worker that
// became idle last: one request after another then runs on one thread, over one connection, with
// that thread's caches warm, instead of going round every worker (and every connection) in turn.
// Never destroyed: a worker may still be finishing an exchange while the process exits.
class ExchangePool {
public:
    static ExchangePool& shared() {
        static ExchangePool* pool = [] {
            auto* made = new ExchangePool;
            started() = made;
            return made;
        }();
        return *pool;
    }
    // The pool when an exchange has started it, else null.
    static ExchangePool* ifStarted() { return started(); }

    void submit(Job job) {
        Worker* chosen = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                // Handed to that worker alone: a worker that comes round late (a thread just
                // started, a spurious wake-up) must not take it over another connection.
                chosen = idle_.back();
                idle_.pop_back();
                chosen->idle = false;
                chosen->assigned.push_back(std::move(job));
            } else {
                jobs_.push_back(std::move(job));
            }
        }
        // After the lock is let go, so that the worker does not wake only to wait for it. (A busy
        // worker takes the job when no idle one was there.)
        if (chosen) chosen->wake.notify_one();
    }

    void closeConnections(std::chrono::milliseconds patience) {
        std::unique_lock lock(mutex_);
        const std::uint64_t request = ++closeRequest_;
        for (const auto& worker : workers_) worker->wake.notify_one();
        closed_.wait_for(lock, patience, [&] {
            return std::all_of(workers_.begin(), workers_.end(), [&](const auto& w) { return w->closed >= request; });
        });
    }

private:
    struct Worker {
        Transfer transfer;
        std::uint64_t closed = 0;  // the last close request this worker carried out
        std::condition_variable wake;
        bool idle = false;  // in idle_ (under mutex_)
        std::deque<Job> assigned;  // the jobs handed to this worker alone (under mutex_)
    };

    ExchangePool() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        for (std::size_t i = 0; i < kWorkers; ++i) {
            workers_.push_back(std::make_unique<Worker>());
            std::thread([this, worker = workers_.back().get()] { run(*worker); }).detach();
        }
    }

    void run(Worker& worker) {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                while (worker.assigned.empty() && jobs_.empty() && worker.closed == closeRequest_) {
                    if (!worker.idle) {
                        // Only a worker without a connection gets here (just started, or its
                        // handle closed): it goes behind the warm ones, so that a thread that
                        // starts late does not take the next request from the worker whose
                        // connection is open.
                        idle_.insert(idle_.begin(), &worker);
                        worker.idle = true;
                    }
                    worker.wake.wait(lock);
                }
                if (worker.idle) {
                    std::erase(idle_, &worker);
                    worker.idle = false;
                }
                if (worker.closed != closeRequest_) {
                    const std::uint64_t request = closeRequest_;
                    CurlHandle closing = std::move(worker.transfer.handle);
                    lock.unlock();
                    closing.reset();
                    lock.lock();
                    worker.closed = request;
                    closed_.notify_all();
                    continue;
                }
                auto& from = worker.assigned.empty() ? jobs_ : worker.assigned;
                job = std::move(from.front());
                from.pop_front();
            }
            job->perform(worker.transfer);
            {
                // Idle again before the result is handed over, so that the request the result
                // leads to finds this worker.
                std::lock_guard lock(mutex_);
                idle_.push_back(&worker);
                worker.idle = true;
            }
            // The posted task is the job's only owner from here on: the job, with its handlers
            // and what they capture, is destroyed on the main thread, run or dropped.
            RunLoop::main().endExternalWork([job = std::move(job)] { job->deliver(); });
        }
    }

    static std::atomic<ExchangePool*>& started() {
        static std::atomic<ExchangePool*> pool{nullptr};
        return pool;
    }

    std::mutex mutex_;
    std::condition_variable closed_;
    std::deque<Job> jobs_;
    std::vector<std::unique_ptr<Worker>> workers_;
    // The idle workers: those without a connection at the front, the one that finished last at the back.
    std::vector<Worker*> idle_;
    std::uint64_t closeRequest_ = 0;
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

    Outcome perform(Transfer& transfer) const;
};

// Runs on a worker thread; touches nothing but its own data and the worker's transfer.
Outcome HttpClient::Exchange::perform(Transfer& transfer) const {
    const std::string* url = &target;  // the address of this hop
    std::string redirected;             // where a redirect led
    // The address as failures name it.
    const auto address = [&url] { return withoutQuery(*url); };
    if (!transfer.handle) {
        transfer.handle.reset(curl_easy_init());
        transfer.plain = false;
        if (!transfer.handle) return HttpError{0, "cannot start a request for " + address()};
    }
    CURL* h = transfer.handle.get();
    if (!transfer.plain) {
        curl_easy_reset(h);  // keeps the open connections
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);  // followed here, by the rule above
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, transfer.errorText);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer.sink);
        transfer.sink.handle = h;
        transfer.plain = true;
    }
    Sink& sink = transfer.sink;
    // A failed exchange leaves nothing of its answer with the worker (it may be up to the limit).
    struct Release {
        std::string& body;
        ~Release() { std::string().swap(body); }
    } release{sink.body};
    sink.limit = maximumBodySize;

    MimeBody mime;
    HeaderList headers;
    if (form != Form::Get) {
        transfer.plain = false;
        headers.reset(curl_slist_append(nullptr, "Expect:"));  // no 100-continue round trip
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    }
    if (form == Form::Post) {
        // libcurl's default content type for this is application/x-www-form-urlencoded.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
    } else if (form == Form::Multipart) {
        mime.reset(curl_mime_init(h));
        for (const auto& [key, value] : params) {
            curl_mimepart* part = curl_mime_addpart(mime.get());
            curl_mime_name(part, key.c_str());
            curl_mime_data(part, value.data(), value.size());
        }
        for (const auto& file : files) {
            curl_mimepart* part = curl_mime_addpart(mime.get());
            curl_mime_name(part, file.field.c_str());
            curl_mime_filename(part, file.fileName.c_str());
            if (!file.mimeType.empty()) curl_mime_type(part, file.mimeType.c_str());
            curl_mime_data(part, file.data.data(), file.data.size());
        }
        curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    }

    using SteadyClock = std::chrono::steady_clock;
    const auto deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                   std::chrono::duration<double>(std::max(timeout, 0.0)));
    Response response;
    for (int redirects = 0;; ++redirects) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) return HttpError{0, "timed out for " + address()};
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        curl_easy_setopt(h, CURLOPT_URL, url->c_str());
        transfer.errorText[0] = '\0';
        sink.body.clear();
        sink.exceeded = false;

        const CURLcode rc = curl_easy_perform(h);
        response.status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
        if (sink.exceeded) {
            return HttpError{response.status, "answer larger than " + std::to_string(maximumBodySize) +
                                                  " bytes for " + address()};
        }
        if (rc != CURLE_OK) {
            const char* what = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(rc);
            return HttpError{0, std::string(what) + " for " + address()};
        }
        if (!isRedirect(response.status)) break;

        const char* location = nullptr;
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
        if (!location) break;  // a redirect status without a place to go: fails below
        std::string next = location;
        if (redirects >= kMaximumRedirects) {
            return HttpError{response.status, "more than " + std::to_string(kMaximumRedirects) +
                                                  " redirects for " + address()};
        }
        if (!mayFollowRedirect(*url, next)) {
            return HttpError{response.status,
                             "redirect to " + withoutQuery(next) + " refused for " + address()};
        }
        if (response.status == 303 && form != Form::Get) curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        redirected = std::move(next);
        url = &redirected;
    }

    const char* contentType = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType);
    response.contentType = contentType ? contentType : "";
    response.body = std::move(sink.body);

    if (response.status < 200 || response.status > 299)
        return HttpError{response.status, "HTTP " + std::to_string(response.status) + " for " + address()};
    if (!acceptableTypes.empty()) {
        const std::string type = mediaType(response.contentType);
        if (std::find(acceptableTypes.begin(), acceptableTypes.end(), type) == acceptableTypes.end())
            return HttpError{response.status, "unacceptable content type \"" + type + "\" for " + address()};
    }
    if (readsJson) response.json = readJson(response.body);
    return response;
}

// An exchange with its handlers. The request holds its client, and the handlers with what they
// capture, until it is delivered (or dropped) on the main loop.
struct HttpClient::Request final : Work {
    Request(std::shared_ptr<HttpClient> client, Exchange exchange, Success onSuccess, Failure onFailure,
            std::optional<std::weak_ptr<const void>> owner)
        : client(std::move(client)),
          exchange(std::move(exchange)),
          onSuccess(std::move(onSuccess)),
          onFailure(std::move(onFailure)),
          owner(std::move(owner)) {}

    void perform(Transfer& transfer) override { outcome = exchange.perform(transfer); }

    void deliver() override {
        if (owner && owner->expired()) return;  // its screen went away: nothing to tell
        if (const auto* response = std::get_if<Response>(&outcome)) {
            if (onSuccess) onSuccess(*response);
        } else if (onFailure) {
            onFailure(std::get<HttpError>(outcome));
        }
    }

    std::shared_ptr<HttpClient> client;
    Exchange exchange;
    Success onSuccess;
    Failure onFailure;
    std::optional<std::weak_ptr<const void>> owner;
    Outcome outcome;
};

std::shared_ptr<HttpClient> HttpClient::create() { return std::make_shared<HttpClient>(Key{}); }

std::size_t HttpClient::workerCount() { return kWorkers; }

void HttpClient::closeIdleConnections() {
    if (auto* pool = ExchangePool::ifStarted()) pool->closeConnections(std::chrono::seconds(1));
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
    // Encoded here, so that the pairs themselves are not copied for the worker.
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
    RunLoop::main().beginExternalWork();
    std::optional<std::weak_ptr<const void>> owner;
    if (hasOwner_) owner = owner_;
    ExchangePool::shared().submit(std::make_shared<Request>(shared_from_this(), std::move(exchange),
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
