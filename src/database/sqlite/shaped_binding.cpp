#include "database/sqlite/shaped_binding.h"

namespace db::sqlite {

int bind_shaped(sqlite3_stmt* statement, const tsql::ShapedStatement& shaped,
                const std::vector<tsql::Literal>& literals) {
    int index = 0;
    for (const tsql::ShapedStatement::Slot& slot : shaped.slots) {
        if (!slot.bound) continue;
        const tsql::Literal& literal = literals[slot.literal];
        int rc;
        if (literal.kind == tsql::Literal::Integer) {
            rc = sqlite3_bind_int64(statement, ++index, literal.integer);
        } else if (slot.datetime) {
            const std::u16string text = tsql::ShapedStatement::slot_value(slot, literal);
            rc = sqlite3_bind_text16(statement, ++index, text.data(), static_cast<int>(text.size() * 2),
                                     SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_text16(statement, ++index, literal.text.data(), static_cast<int>(literal.text.size() * 2),
                                     SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

}  // namespace db::sqlite
