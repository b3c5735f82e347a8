// The JSON reader of every answer: parseJson, and the member, element and value reads the screens
// do on what it gives.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kit::Json answer = kit::parseJson(fuzz::text(data, size));
    // Only an object or an array comes back; anything else is null.
    if (!answer.is_null() && !answer.is_structured()) std::abort();
    fuzz::forEachNode(answer, [](const kit::Json& node) {
        fuzz::readValue(node);
        for (const char* key : {"status", "result", "list", "message", "id", "total"})
            fuzz::readValue(kit::member(node, key));
        for (std::size_t i : {std::size_t{0}, std::size_t{1}, node.size()}) fuzz::readValue(kit::element(node, i));
        if (node.is_structured())
            for (const auto& child : node)
                if (!child.is_structured()) fuzz::readValue(child);
    });
    return 0;
}
