#pragma once
// The fixture of the store tests: a fresh application home for each case, removed afterwards, and
// ways to read the file behind the store's back.
#include "store/FMDBsqlite.h"

#include "kit/foundation/AppPaths.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "mivo-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        kit::AppPaths::setHome(home_);
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    static std::filesystem::path databaseFile() { return kit::AppPaths::documents() / "mivo.sqlite"; }

    // One column of every row, straight from the file, as "NULL" or the stored type and text; a
    // missing table reads as {"<no table>"}.
    static std::vector<std::string> rawColumn(const std::string& sql) {
        SQLite::Database db(databaseFile().string());
        try {
            SQLite::Statement query(db, sql);
            std::vector<std::string> out;
            while (query.executeStep()) {
                const auto c = query.getColumn(0);
                out.push_back(c.isNull() ? "NULL" : (c.isInteger() ? "int:" : c.isFloat() ? "real:" : "text:") + c.getString());
            }
            return out;
        } catch (const SQLite::Exception&) {
            return {"<no table>"};
        }
    }

    // The tillage banner images as the store reads them back ({"<no call>"} when it never calls back).
    static std::vector<std::string> tillageImages() {
        std::vector<std::string> out{"<no call>"};
        FMDBsqlite::selectWithTillageMallScrollimageMySQLCallback([&](const auto& rows) { out = rows; });
        return out;
    }

    std::filesystem::path home_;
};
