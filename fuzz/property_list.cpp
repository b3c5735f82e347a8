// Property lists from files (the area data file, and any list the application is handed): parsed
// as XML or binary, then walked as the area picker walks its data, by key and index only.
#include "FuzzSupport.h"
#include "kit/foundation/PropertyList.h"
#include "order/ChooseLocationView.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto root = kit::PropertyList::fromBytes(fuzz::bytes(data, size));
    // Provinces, their cities, their districts: the three levels the picker shows.
    std::size_t names = 0;
    for (const auto& province : ChooseLocationView::addressDictToDataSouce(root.member("address"))) {
        for (const auto& city : ChooseLocationView::addressDictToDataSouce(province.sub)) {
            names += ChooseLocationView::districtsOf(city.sub).size();
        }
    }
    fuzz::keep(names);
    for (std::size_t i = 0; i < root.count() && i < 64; ++i) {
        const auto element = root.element(i);
        fuzz::keep(element.string());
        fuzz::keep(element.integer());
        fuzz::keep(element.real());
        fuzz::keep(element.boolean());
        fuzz::keep(element.data());
    }
    return 0;
}
