#include "store/DesignerPage.h"

std::optional<DesignerPage> DesignerPage::read(const kit::Json& answer, std::initializer_list<std::size_t> blocks) {
    if (!answer.is_array()) return std::nullopt;
    for (const std::size_t i : blocks) {
        if (!kit::member(kit::element(answer, i), "data").is_array()) return std::nullopt;
    }
    return DesignerPage(answer);
}

const kit::Json& DesignerPage::block(std::size_t i) const { return kit::element(*answer_, i); }

const kit::Json& DesignerPage::data(std::size_t i) const { return kit::member(block(i), "data"); }
