/*
 * Ties a transaction's end to a scope: the constructor begins or joins one, complete() settles it,
 * and the destructor undoes a unit whose body never reached complete().
 */
#include "shared/unit_of_work.h"

#include "shared/db_helpers.h"

namespace shared {

UnitOfWork::UnitOfWork(const std::u16string& connection_string)
    : connection_(db::Connection::Open(connection_string.empty() ? GetConnectionString() : connection_string)) {
    if (connection_.IsJoined()) return;
    connection_.BeginTrans();
    connection_.ShareWithThread();
}

UnitOfWork::~UnitOfWork() {
    if (completed_) return;
    if (!connection_.IsOpen()) return;
    if (outermost()) {
        try {
            connection_.RollbackTrans();
        } catch (...) {
            // closing the connection rolls back what is still open
        }
    } else {
        connection_.MarkTransactionFailed();
    }
}

void UnitOfWork::complete() {
    // Set before the commit, so that a commit that throws is not followed by a rollback from the
    // destructor.
    completed_ = true;
    if (!outermost()) return;
    if (connection_.TransactionFailed())
        connection_.RollbackTrans();
    else
        connection_.CommitTrans();
}

}  // namespace shared
