// One database transaction per component call. A method that writes wraps its body:
//
//     return shared::in_one_transaction(u"", [&] { ...ExecuteSql, InsertAndGetIdentity...; return key; });
//
// While the body runs, the database helpers and the component's own Connection::Open of that
// connection string join the transaction, and so does a method it calls that wraps its own body the
// same way; the outermost call commits. A failing statement dooms the whole unit even when a caller
// traps its error (InsertAndGetIdentity's false, the debug convention): the outermost call then
// rolls back instead of committing, so the tables are as they were before the call.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "database/database.h"

namespace shared {

// The thread's part in one unit of work: the transaction's owner, or a call that joined it.
class UnitOfWork {
public:
    // Begins a transaction on connection_string (empty = the thread's shared one), or joins the one
    // this thread has open on it.
    explicit UnitOfWork(const std::u16string& connection_string);
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;
    // Without complete(): the whole unit rolls back (an inner call dooms the outermost).
    ~UnitOfWork();

    // The body ended normally: the outermost commits, or rolls back when a statement failed.
    void complete();
    bool outermost() const { return !connection_.IsJoined(); }

private:
    db::Connection connection_;
    bool completed_ = false;
};

// Runs body in one database transaction on connection_string (empty = the thread's shared one).
// A call made while one is open on the same connection string joins it; the outermost call commits;
// an exception rolls everything back and propagates.
template <class Body>
auto in_one_transaction(const std::u16string& connection_string, Body&& body) {
    UnitOfWork unit(connection_string);
    if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
        body();
        unit.complete();
    } else {
        auto result = body();
        unit.complete();
        return result;
    }
}

}  // namespace shared
