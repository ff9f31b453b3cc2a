/*
 * Walks a shaped statement's slots in order and binds the literal each bound slot refers to,
 * stopping at the first SQLite error.
 */
#include "database/sqlite/shaped_binding.h"

#include "automation/strings.h"

namespace db::sqlite {

int bind_shaped(sqlite3_stmt* statement, const tsql::ShapedStatement& shaped,
                const std::vector<tsql::Literal>& literals, bool utf8_file) {
    auto bind_text = [&](int index, std::u16string_view text) {
        if (!utf8_file)
            return sqlite3_bind_text16(statement, index, text.data(), static_cast<int>(text.size() * 2),
                                       SQLITE_TRANSIENT);
        const std::string bytes = automation::to_utf8(text);
        // SQLite must take its own copy, since bytes is gone when the lambda returns.
        return sqlite3_bind_text(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    };
    int index = 0;
    for (const tsql::ShapedStatement::Slot& slot : shaped.slots) {
        // Only bound slots use up a parameter number: for slots bound, unbound, bound, the first
        // goes to parameter 1 and the third to parameter 2.
        if (!slot.bound) continue;
        const tsql::Literal& literal = literals[slot.literal];
        int rc;
        if (literal.kind == tsql::Literal::Integer)
            rc = sqlite3_bind_int64(statement, ++index, literal.integer);
        else if (slot.datetime)
            rc = bind_text(++index, tsql::ShapedStatement::slot_value(slot, literal));
        else
            rc = bind_text(++index, literal.text);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

}  // namespace db::sqlite
