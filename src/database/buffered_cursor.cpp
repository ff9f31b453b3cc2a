/*
 * Holds another cursor's remaining rows in memory and hands them out in the order they were read,
 * moving each one out.
 */
#include "database/buffered_cursor.h"

namespace db {

std::unique_ptr<BufferedCursor> BufferedCursor::drain(Cursor& source) {
    auto out = std::make_unique<BufferedCursor>(source.Columns());
    std::vector<Variant> row;
    while (source.Fetch(row)) out->add(row);
    return out;
}

bool BufferedCursor::Fetch(std::vector<Variant>& row) {
    if (rows_.empty()) return false;
    row = std::move(rows_.front());
    rows_.pop_front();
    return true;
}

}  // namespace db
