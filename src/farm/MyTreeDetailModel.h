#pragma once
// One adopted fruit tree as the tree answer describes it: its owner, growth stage and stage images,
// care count and next care time, expected harvest, ripeness, and its guard dog with the dog food.
// The tree page, its header and its information panel share one record; nothing changes it after
// it is read.
//
// Value fields hold what the service sent, unconverted: a text or a number as the answer had it
// (null when the answer did not give it). Read them with kit::textOf, kit::intValue or
// kit::equalsLiteral.
#include "kit/foundation/Json.h"

#include <memory>
#include <string>

struct MyTreeDetailModel {
    // --- guard dog (all empty when the tree has none) ---
    kit::Json dog;          // "1" when the answer's `dog` is an object
    kit::Json dogfoodimgs;  // the answer's `dogfoodimgs` as received
    kit::Json dogid;        // dog.id
    kit::Json dogstatus;    // dog.status
    kit::Json daynum;
    kit::Json level;
    kit::Json makenum;
    kit::Json maketotal;
    kit::Json uniacid;
    kit::Json total;        // dogfood.total: the portions of dog food left
    kit::Json dogfoodimg1;  // the food bowl
    kit::Json dogfoodimg2;  // the bowl after a meal
    kit::Json rightimg;     // the walking dog
    kit::Json leftimg;
    kit::Json eatimg;       // the eating dog

    // --- the tree ---
    kit::Json grownname;    // the name of the growth stage
    kit::Json openid;       // every tree action is sent under this openid
    kit::Json par;          // "default" for a fetch of one's own tree
    kit::Json seedmoney3;   // expected harvest, lowest
    kit::Json seedmoney4;   // expected harvest, highest
    kit::Json times_y, times_m, times_d, times_his;  // when the next care falls due
    kit::Json seedimg;      // which of seedimg01 … seedimg08 shows the current stage

    // --- its order ---
    kit::Json order_id;     // the id every tree action sends
    kit::Json isgrowned;    // "1": ripe
    kit::Json isseedover;   // "1": the growth cycle is over
    kit::Json order_openid; // the owner's openid
    kit::Json seedday;      // days grown
    kit::Json seednum;      // cares done

    // --- its seed ---
    kit::Json seedimg01, seedimg02, seedimg03, seedimg04, seedimg05, seedimg06, seedimg07, seedimg08;
    kit::Json seed_total;   // trees on the order

    // The most cells the tree page's grid lays out, one per tree on the order. The count comes
    // from the service (`seed_total`); a larger figure shows this many cells, while the
    // information panel still shows the figure as sent.
    static constexpr int kMaxTreeCells = 1000;
    // The tree page's cell count: `seed_total`'s integer value, 0 when it is below zero or no
    // number, at most kMaxTreeCells.
    int treeCells() const;

    // The tree is the user's own: `par` is "default" and `openid` equals `order_openid`.
    bool isOwnTree() const;
    // The stage image field that `seedimg` names; null when it names none of the eight.
    const kit::Json* currentStageImage() const;

    // Reads a tree object (the second element of a successful tree answer).
    static MyTreeDetailModel fromTree(const kit::Json& tree);
};

// A tree answer is a two-element array: the success flag (a number or a text holding one; 0 is
// failure) and the tree object, or on failure the message to show.
struct TreeAnswer {
    std::shared_ptr<const MyTreeDetailModel> tree;  // null on failure
    std::string message;                            // on failure: the service's message

    // Reads an answer; writes only its flag to the debug log (the tree carries openids).
    static TreeAnswer read(const kit::Json& answer);
};
