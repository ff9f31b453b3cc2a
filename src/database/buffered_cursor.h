// A cursor over rows already read: for a batch whose later statements must still run, for
// procedure results and for client-side recordsets.
#pragma once

#include <deque>

#include "database/database.h"

namespace db {

class BufferedCursor final : public Cursor {
public:
    BufferedCursor() = default;
    explicit BufferedCursor(std::vector<std::u16string> columns) : columns_(std::move(columns)) {}
    void add(std::vector<Variant> row) { rows_.push_back(std::move(row)); }
    // Reads every remaining row of another cursor.
    static std::unique_ptr<BufferedCursor> drain(Cursor& source);

    bool Fetch(std::vector<Variant>& row) override;
    const std::vector<std::u16string>& Columns() const override { return columns_; }

private:
    std::vector<std::u16string> columns_;
    std::deque<std::vector<Variant>> rows_;
};

}  // namespace db
