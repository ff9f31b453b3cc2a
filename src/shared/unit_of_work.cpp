#include "shared/unit_of_work.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "database/provider_error.h"
#include "shared/db_helpers.h"

namespace shared {

UnitOfWork::UnitOfWork(const std::u16string& connection_string, int run)
    : connection_(db::Connection::Open(connection_string.empty() ? GetConnectionString() : connection_string)) {
    if (connection_.IsJoined()) return;
    connection_.BeginTrans(run > 1);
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

namespace {

[[noreturn]] void raise_conflict() {
    db::raise_provider(db::kTransactionConflict,
                       u"The transaction was rolled back: it conflicted with a concurrent one", u"PostgreSQL");
}

}  // namespace

void UnitOfWork::complete() {
    completed_ = true;
    if (!outermost()) return;
    if (!connection_.TransactionFailed()) return connection_.CommitTrans();
    connection_.RollbackTrans();
    if (connection_.TransactionConflicted()) raise_conflict();
}

void UnitOfWork::roll_back() {
    if (completed_ || !connection_.IsOpen() || !outermost()) return;
    completed_ = true;
    connection_.RollbackTrans();
}

bool run_again_after(const automation::Error& error, UnitOfWork& unit, int runs) {
    const bool conflict = db::is_transaction_conflict(error);
    if (!conflict && !unit.conflicted()) return false;
    // A joined call leaves the run again to the outermost one, which may be a page's own
    // transaction: that hears of the conflict, whatever error this body made of it.
    if (!unit.outermost()) {
        if (!conflict) raise_conflict();
        return false;
    }
    if (runs >= kMostRuns) return false;
    unit.roll_back();
    // Apart from the transaction that won, at a random point of a window that grows with each run.
    thread_local std::minstd_rand random(
        static_cast<unsigned>(std::hash<std::thread::id>{}(std::this_thread::get_id())));
    const int window_us = 200 << std::min(runs, 5);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned>(window_us)));
    return true;
}

}  // namespace shared
