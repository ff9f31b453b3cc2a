// One database transaction per component call. A method that writes wraps its body:
//
//     return shared::in_one_transaction(u"", [&] { ...ExecuteSql, InsertAndGetIdentity...; return key; });
//
// While the body runs, the database helpers and the component's own Connection::Open of that
// connection string join the transaction, and so does a method it calls that wraps its own body the
// same way; the outermost call commits. A failing statement dooms the whole unit even when a caller
// traps its error (InsertAndGetIdentity's false, the debug convention): the outermost call then
// rolls back instead of committing, so the tables are as they were before the call.
//
// On PostgreSQL the transaction is SERIALIZABLE: when it loses to a concurrent one (a serialisation
// failure or a deadlock), the outermost call rolls back and runs its body again, a few times at most.
// A body that changes variables outside it (by-reference arguments) names them, so that each run
// starts from their values at the call:
//
//     return shared::in_one_transaction(u"", std::tie(Main, EditLink), [&] { ... });
#pragma once

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "automation/error.h"
#include "database/database.h"

namespace shared {

// The thread's part in one unit of work: the transaction's owner, or a call that joined it.
class UnitOfWork {
public:
    // Begins a transaction on connection_string (empty = the thread's shared one), or joins the one
    // this thread has open on it.
    // A unit run again after a conflict (run > 1) first takes its turn among those run again.
    explicit UnitOfWork(const std::u16string& connection_string, int run = 1);
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;
    // Without complete(): the whole unit rolls back (an inner call dooms the outermost).
    ~UnitOfWork();

    // The body ended normally: the outermost commits, or rolls back when a statement failed. When
    // the failure was a conflict with a concurrent transaction (which the body may have trapped),
    // it raises that conflict, so that the caller can run the body again.
    void complete();
    bool outermost() const { return !connection_.IsJoined(); }
    // Whether the transaction lost to a concurrent one, whatever error the body made of it.
    bool conflicted() const { return connection_.IsOpen() && connection_.TransactionConflicted(); }
    // Rolls the transaction back now (the outermost), as the destructor would.
    void roll_back();

private:
    db::Connection connection_;
    bool completed_ = false;
};

// How many times the outermost body runs at most before a conflict reaches the caller.
inline constexpr int kMostRuns = 16;

// Whether a run of the body that ended with this error runs again: the outermost unit's transaction
// lost to a concurrent one, and it has not run kMostRuns times. Then the unit is rolled back, and
// after a short pause that grows with the runs so far the caller runs the body again. A joined
// unit whose transaction lost raises the conflict (error 1205) in place of the body's own error, so
// that the outermost caller, a page's transaction too, knows to run its work again.
bool run_again_after(const automation::Error& error, UnitOfWork& unit, int runs);

// Runs body in one database transaction on connection_string (empty = the thread's shared one).
// A call made while one is open on the same connection string joins it; the outermost call commits;
// an exception rolls everything back and propagates.
template <class Body>
auto in_one_transaction(const std::u16string& connection_string, Body&& body) {
    for (int runs = 1;; ++runs) {
        UnitOfWork unit(connection_string, runs);
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
                body();
                unit.complete();
                return;
            } else {
                auto result = body();
                unit.complete();
                return result;
            }
        } catch (const automation::Error& e) {
            if (!run_again_after(e, unit, runs)) throw;
        }
    }
}

// The same, with the variables the body changes set back to their values at the call before each
// run after the first.
template <class... State, class Body>
auto in_one_transaction(const std::u16string& connection_string, std::tuple<State&...> state, Body&& body) {
    const std::tuple<State...> at_call = state;
    bool first = true;
    return in_one_transaction(connection_string, [&] {
        if (!first) state = at_call;
        first = false;
        return body();
    });
}

}  // namespace shared
