#include "kit/net/HttpClient.h"

#include "kit/foundation/RunLoop.h"

#include <curl/curl.h>

#include <algorithm>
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

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

}  // namespace

struct HttpClient::Exchange {
    enum class Form { Get, Post, Multipart } form;
    std::string url;
    Params params;
    std::vector<FilePart> files;
    std::vector<std::string> acceptableTypes;
    double timeout;

    Outcome perform() const;
};

// Runs on the worker thread; touches nothing but its own data.
Outcome HttpClient::Exchange::perform() const {
    const std::string address = withoutQuery(url);
    CurlHandle curl(curl_easy_init());
    if (!curl) return HttpError{0, "cannot start a request for " + address};
    CURL* h = curl.get();

    char errorText[CURL_ERROR_SIZE] = "";
    std::string received;
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &received);

    std::string target = url;
    const std::string encoded = form == Form::Multipart ? std::string() : formEncode(params);
    MimeBody mime;
    HeaderList headers;
    if (form == Form::Get) {
        if (!encoded.empty()) target += (target.find('?') == std::string::npos ? '?' : '&') + encoded;
    } else {
        headers.reset(curl_slist_append(nullptr, "Expect:"));  // no 100-continue round trip
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    }
    if (form == Form::Post) {
        // libcurl's default content type for this is application/x-www-form-urlencoded.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(encoded.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, encoded.c_str());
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
    curl_easy_setopt(h, CURLOPT_URL, target.c_str());

    if (const CURLcode rc = curl_easy_perform(h); rc != CURLE_OK)
        return HttpError{0, std::string(errorText[0] ? errorText : curl_easy_strerror(rc)) + " for " + address};

    Response response;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    const char* contentType = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType);
    response.contentType = contentType ? contentType : "";
    response.body = std::move(received);

    if (response.status < 200 || response.status > 299)
        return HttpError{response.status, "HTTP " + std::to_string(response.status) + " for " + address};
    const std::string type = mediaType(response.contentType);
    if (!acceptableTypes.empty() &&
        std::find(acceptableTypes.begin(), acceptableTypes.end(), type) == acceptableTypes.end())
        return HttpError{response.status, "unacceptable content type \"" + type + "\" for " + address};
    return response;
}

std::shared_ptr<HttpClient> HttpClient::create() {
    [[maybe_unused]] static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    return std::shared_ptr<HttpClient>(new HttpClient);
}

void HttpClient::setAcceptableContentTypes(std::vector<std::string> types) {
    for (auto& type : types) type = lowercase(std::move(type));
    acceptableTypes_ = std::move(types);
}

void HttpClient::setTimeout(double seconds) { timeout_ = seconds; }

void HttpClient::GET(const std::string& url, const Params& params, Success onSuccess, Failure onFailure) {
    send({Exchange::Form::Get, url, params, {}, acceptableTypes_, timeout_}, std::move(onSuccess),
         std::move(onFailure));
}

void HttpClient::POST(const std::string& url, const Params& params, Success onSuccess, Failure onFailure) {
    send({Exchange::Form::Post, url, params, {}, acceptableTypes_, timeout_}, std::move(onSuccess),
         std::move(onFailure));
}

void HttpClient::POSTMultipart(const std::string& url, const Params& params, std::vector<FilePart> files,
                               Success onSuccess, Failure onFailure) {
    send({Exchange::Form::Multipart, url, params, std::move(files), acceptableTypes_, timeout_},
         std::move(onSuccess), std::move(onFailure));
}

void HttpClient::send(Exchange exchange, Success onSuccess, Failure onFailure) {
    RunLoop::main().beginExternalWork();
    // The worker moves the client and the handlers into the posted task, so they live until the
    // handler has run and die on the main thread.
    std::thread([self = shared_from_this(), exchange = std::move(exchange), onSuccess = std::move(onSuccess),
                 onFailure = std::move(onFailure)]() mutable {
        auto& loop = RunLoop::main();
        loop.post([self = std::move(self), outcome = exchange.perform(), onSuccess = std::move(onSuccess),
                   onFailure = std::move(onFailure)] {
            if (const auto* response = std::get_if<Response>(&outcome)) {
                if (onSuccess) onSuccess(*response);
            } else if (onFailure) {
                onFailure(std::get<HttpError>(outcome));
            }
        });
        loop.endExternalWork();
    }).detach();
}

std::string HttpClient::percentEncode(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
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
    return out;
}

std::string HttpClient::formEncode(const Params& params) {
    std::string out;
    for (const auto& [key, value] : params) {
        if (!out.empty()) out += '&';
        out += percentEncode(key) + '=' + percentEncode(value);
    }
    return out;
}

}  // namespace kit::net
