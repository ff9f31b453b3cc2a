// The transactions of one PostgreSQL connection, and the gate that lets a unit of work run alone.
//
// A transaction holds one lock of its database, the gate, shared to its end, and runs SERIALIZABLE:
// when it loses to a concurrent one, the caller runs it again. A run again holds the gate alone: it
// begins once every other transaction of the database has ended, and the others begin once it has
// ended (one that finds the gate taken or awaited gives up its snapshot and waits), so it overlaps
// none of them and cannot lose again. It therefore needs none of the server's serialisable checks
// and runs REPEATABLE READ. Those checks are kept for the whole cluster at once: with many
// serialisable transactions running across its databases while one of them stays open, the server
// merges the records of older transactions and reports conflicts between transactions that never
// overlapped, which would make a run alone under them lose again and again.
#pragma once

#include <libpq-fe.h>

namespace db::postgresql {

class Transactions {
public:
    explicit Transactions(PGconn* connection = nullptr) : conn_(connection) {}

    // SERIALIZABLE, the gate shared. Raises when a transaction is already open.
    void begin();
    // REPEATABLE READ, the gate alone: for a transaction run again after it lost to a concurrent one.
    void begin_alone();
    // Raises when the commit fails, and when the server rolled the transaction back instead (a
    // statement of it failed): as a conflict when that failure was one.
    void commit();
    // Rolls back what is open and lets go of the gate; nothing when neither is held.
    void rollback();

    // Notes a failed statement of the open transaction (before its error is raised).
    void note_failure(const PGresult* result);
    // Whether the open transaction, or the last one, lost to a concurrent one (a serialisation
    // failure or a deadlock), whatever error its caller made of that.
    bool conflicted() const { return conflicted_; }

private:
    enum class Gate { None, Alone };  // the gate held by the session, past its transaction

    PGconn* conn_;
    Gate gate_ = Gate::None;
    bool conflicted_ = false;
};

}  // namespace db::postgresql
