#pragma once
// One mall goods tile; also the row of the local tables TillageMallCommodity and FruitMallCommodity.
//
// Value fields hold what the service sent, unconverted: a text or a number as the answer had it
// (null when the field was never set). Read them with kit::textOf, kit::intValue or
// kit::equalsLiteral. A record read back from the local store holds texts.
#include "kit/foundation/Json.h"

#include <vector>

struct CommodityModel {
    kit::Json cid;       // answer key "id"
    kit::Json img;       // image address
    kit::Json goodid;    // the goods id a goods detail is opened with
    kit::Json name;
    kit::Json priceold;
    kit::Json pricenow;
    kit::Json dog;       // set to "dog" by the tillage mall on dog tiles; never stored, never from an answer

    // A goods entry of a designer mall page: "id" into `cid`, the other five keys into the fields
    // of the same names; `dog` stays unset.
    static CommodityModel fromGoods(const kit::Json& entry);
    // Replaces `tiles` with a tile for each goods entry of a designer page's goods block, in
    // order (each as fromGoods makes it). The old tiles are refilled in place, each text into the
    // room of the text it replaces, and the vector keeps its room: a page that replaces another of
    // its size allocates next to nothing.
    static void replaceTiles(std::vector<CommodityModel>& tiles, const kit::Json& entries);
};
