#pragma once
// One place shown in a row of the area picker: its name and whether it is the chosen row of its
// level.
#include <memory>
#include <string>

class AddressItem {
public:
    std::string name;
    bool isSelected = false;

    static std::shared_ptr<AddressItem> initWithName(std::string name, bool isSelected) {
        auto item = std::make_shared<AddressItem>();
        item->name = std::move(name);
        item->isSelected = isSelected;
        return item;
    }
};
