// The coin rule of the fruit order confirmation as a function of maxima, switches and base.
#include "common/DeductcreditOrder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// F fruit, S seed, P preferential, C cloud.
PerCoin<bool> switches(const std::string& on) {
    return {on.find('F') != std::string::npos, on.find('S') != std::string::npos, on.find('P') != std::string::npos,
            on.find('C') != std::string::npos};
}

// What each coin takes, as "F10 P15 C-": a coin that is off after the rule shows "-".
std::string taken(const PerCoin<Cents>& maxima, const CoinDeductions& d) {
    std::string out;
    const char names[] = {'F', 'S', 'P', 'C'};
    for (std::size_t i = 0; i < kCoinCount; ++i) {
        if (maxima[i] == Cents()) continue;
        if (!out.empty()) out += ' ';
        out += names[i];
        out += d.on[i] ? (d.partial[i] ? *d.partial[i] : maxima[i]).plain() : "-";
    }
    return out;
}

const PerCoin<Cents> kMaxima = {Cents(1000), Cents(2000), Cents(3000), Cents(4000)};

TEST(CoinRule, TakesEachCoinInTurnAndNeverBelowZero) {
    struct Case {
        const char* on;
        const char* base;
        const char* taken;
        const char* payable;
    };
    const Case cases[] = {
        {"", "100", "F- S- P- C-", "100.00"},
        {"F", "100", "F10 S- P- C-", "90.00"},
        {"FPC", "100", "F10 S- P30 C40", "20.00"},
        {"FPC", "75", "F10 S- P30 C35", "0.00"},
        // The preferential coin uses the amount up: the cloud fruit is switched off.
        {"FPC", "25", "F10 S- P15 C-", "0.00"},
        {"SC", "45", "F- S20 P- C25", "0.00"},
        {"PC", "100", "F- S- P30 C40", "30.00"},
        {"P", "25", "F- S- P25 C-", "0.00"},
        {"C", "5", "F- S- P- C5", "0.00"},
        {"F", "5", "F5 S- P- C-", "0.00"},
        {"FC", "5", "F5 S- P- C0", "0.00"},
        // Exact to the cent.
        {"F", "112.50", "F10 S- P- C-", "102.50"},
        {"", "112.50", "F- S- P- C-", "112.50"},
        {"PC", "50.75", "F- S- P30 C20.75", "0.00"},
        {"FP", "40", "F10 S- P30 C-", "0.00"},  // a coin that takes exactly what is left
        // Fruit and seed coin exclude each other: fruit counts.
        {"FS", "100", "F10 S- P- C-", "90.00"},
        {"C", "-5", "F- S- P- C0", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.on) + " on " + c.base);
        const auto d = deductCoins(kMaxima, switches(c.on), Cents::of(c.base));
        EXPECT_EQ(taken(kMaxima, d), c.taken);
        EXPECT_EQ(d.payable.fixed2(), c.payable);
    }
}

TEST(CoinRule, CoinsWithoutAMaximumStayOff) {
    const PerCoin<Cents> maxima = {Cents(), Cents(50), Cents(), Cents(3050)};
    const auto d = deductCoins(maxima, switches("FSPC"), Cents(10000));
    EXPECT_EQ(d.on, switches("SC"));
    EXPECT_EQ(d.payable, Cents(10000 - 50 - 3050));
}

TEST(CoinRule, PreviewMaximaAreExactAndNeverNegative) {
    DeductcreditOrder preview;
    preview.deductcredit = "30.50";
    preview.deductcredit6 = -5;
    preview.deductcredit11 = "abc";
    preview.deductcredit2 = 0.5;
    const PerCoin<Cents> expected = {Cents(3050), Cents(), Cents(), Cents(50)};
    EXPECT_EQ(preview.coinMaxima(), expected);
    EXPECT_EQ(preview.coinMaximum(Coin::preferential), "abc");
    EXPECT_EQ(preview.coinMaximum(Coin::cloud), 0.5);
}

}  // namespace
