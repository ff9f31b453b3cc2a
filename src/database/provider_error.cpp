#include "database/provider_error.h"

#include "automation/error.h"

namespace db {

bool is_transaction_conflict(const automation::Error& error) {
    return error.number() == kTransactionConflict && error.source() == u"PostgreSQL";
}

void raise_provider(int32_t number, const std::u16string& message, const std::u16string& source) {
    throw automation::Error(number, message, source);
}

}  // namespace db
