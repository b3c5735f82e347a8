#pragma once
// The rows of the orchard lists: my trees, friends' trees and my harvested fruit. Each is read from
// one element of the list answer's result.list; values are kept as the service sent them (read
// them with kit::textOf, kit::intValue or kit::equalsLiteral). The goods fields come from the
// element's first `goods` entry and are empty when it has none.
#include "kit/foundation/Json.h"

#include <optional>
#include <string>

// One of my tree orders.
struct MyTreeModel {
    kit::Json thumb, title, total;     // of the goods: image address, title, trees on the order
    kit::Json seedmoney1, seedmoney2;  // of the goods: lower and upper yield figures per tree
    kit::Json isseeding;               // "1" planted, "0" can still be planted
    kit::Json iskw;                    // "1" withered
    kit::Json isgrowned;               // "1" ripe
    kit::Json isseedover;              // "1" finished bearing
    kit::Json fid;                     // the tree order's id

    // What the row shows in its state: status text and button title.
    struct Display {
        const char* status;
        const char* buttonTitle;
    };
    // nullopt for a state the list has no words for.
    std::optional<Display> display() const;
    // The `dd` of the deletion when the row's button deletes the order (finished "1", withered
    // "0"); nullopt when the button opens the tree.
    std::optional<std::string> deletionDd() const;

    static MyTreeModel fromJson(const kit::Json& element);
};

// One of the friends' trees.
struct OtherFruitFoodModel {
    kit::Json orderid;                 // the tree's order id
    kit::Json userinfo;                // the owner
    kit::Json thumb, title, total;     // of the goods
    kit::Json seedmoney1, seedmoney2;  // kept, not shown
    kit::Json acttime;                 // the ripening time, seconds since 1970-01-01 00:00 UTC

    static OtherFruitFoodModel fromJson(const kit::Json& element);
};

// One batch of my harvested fruit.
struct FruitFoodModel {
    kit::Json ordersn;
    kit::Json goodsprice;  // the unit selling price
    kit::Json orderid;     // sent with a trade
    kit::Json seedmoney1;  // harvested in all
    kit::Json seedmoney2;  // left; a trade answer replaces it
    kit::Json isseedover;
    kit::Json thumb, title, total;  // of the goods

    static FruitFoodModel fromJson(const kit::Json& element);
};
