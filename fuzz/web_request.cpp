// The web screen's server reading what a client sends: request lines, headers, bodies with a
// length or in chunks, trailers and requests sent ahead, arriving in pieces. The first input byte
// chooses where the rest is cut in two (the two pieces arrive one after the other, as from a
// socket). Whatever arrives, the reader stays inside its bounds.
#include "FuzzSupport.h"
#include "kit/web/HttpServer.h"

namespace {

constexpr kit::web::RequestReader::Limits kLimits{.header = 2048, .body = 4096};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input = fuzz::text(data + 1, size - 1);
    const std::size_t cut = input.empty() ? 0 : data[0] % (input.size() + 1);
    kit::web::RequestReader reader(kLimits);
    for (const std::string_view piece : {input.substr(0, cut), input.substr(cut)}) {
        reader.append(piece);
        for (;;) {
            const auto state = reader.next();
            if (state == kit::web::RequestReader::State::Failed) {
                const int status = reader.failure();
                if (status != 400 && status != 413 && status != 431 && status != 501 && status != 505) std::abort();
                return 0;
            }
            if (state == kit::web::RequestReader::State::Incomplete) break;
            const auto& request = reader.request();
            if (request.body.size() > kLimits.body || request.path.empty()) std::abort();
            (void)request.param("since");
            (void)request.cookie("mivo-8375");
            (void)request.header("Host");
        }
        if (reader.buffered() > kLimits.header + kLimits.body + 8) std::abort();
    }
    return 0;
}
