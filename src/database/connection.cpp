/*
 * Hands out database connections from per-thread pools and reads their results as recordsets. Open
 * joins a session shared on this thread, reuses an idle one or creates one; Close resets an owned
 * session and puts it back. A Link carries the open, transaction and failed flags between an owner
 * and the connections that joined it, while each connection's own open flag shuts its recordsets.
 * Statements run through noting_failure, so an error inside a transaction marks the Link. Pools
 * and shared sessions are thread-local, so a connection must stay on one thread.
 */
#include <unordered_map>
#include <utility>

#include "automation/error.h"
#include "automation/strings.h"
#include "base/scope_exit.h"
#include "database/backends.h"
#include "database/buffered_cursor.h"
#include "database/connection_string.h"
#include "database/database.h"
#include "database/provider_error.h"

namespace db {

namespace {

// Idle sessions of this thread per connection string. Sessions are used by one thread only, so
// nothing here locks.
constexpr size_t kIdlePerConnectionString = 4;

}  // namespace

// Connections hold their pool by shared_ptr, so it outlives its removal from the map and Close can
// still read listed.
struct Connection::Pool {
    const std::u16string key;
    std::vector<std::unique_ptr<Session>> idle;
    bool listed = true;  // false once CloseIdle dropped it: sessions coming back are then closed
};

namespace {

struct ThreadPools {
    std::unordered_map<std::u16string, std::shared_ptr<Connection::Pool>> by_key;
    // The pool of the last Open: a page or a merge opens the same string again and again, and one
    // comparison of the string finds it without hashing.
    std::shared_ptr<Connection::Pool> last;

    std::shared_ptr<Connection::Pool> find(const std::u16string& key) {
        if (last && last->key == key) return last;
        auto& pool = by_key[key];
        if (!pool) pool = std::make_shared<Connection::Pool>(Connection::Pool{key, {}});
        last = pool;
        return pool;
    }
    void drop(const std::shared_ptr<Connection::Pool>& pool) {
        pool->listed = false;
        pool->idle.clear();
        if (last == pool) last = nullptr;
    }
};

ThreadPools& thread_pools() {
    thread_local ThreadPools pools;
    return pools;
}

// A string that names neither built-in provider, or has no Provider at all, goes to ODBC.
std::unique_ptr<Session> new_session(const std::u16string& cs) {
    if (is_sqlite_provider(cs)) return open_sqlite_session(cs);
    if (is_postgresql_provider(cs)) return open_postgresql_session(cs);
    return open_odbc_session(cs);
}

// The connections of this thread that others of the same connection string join.
std::unordered_map<std::u16string, std::pair<Session*, std::shared_ptr<Connection::Link>>>& shared_sessions() {
    // The Session pointer does not own; the owner's Close erases its entry before the session is
    // pooled or destroyed.
    thread_local std::unordered_map<std::u16string, std::pair<Session*, std::shared_ptr<Connection::Link>>> shared;
    return shared;
}

[[noreturn]] void connection_closed() {
    raise_provider(err::ObjectClosed, u"Operation is not allowed when the connection is closed", u"Database");
}

}  // namespace

namespace {

// A connection's own open flag and the link it owns, in one allocation.
struct OwnedState {
    bool open = true;
    Connection::Link link;
};

}  // namespace

Connection::Connection(std::shared_ptr<Pool> pool, std::unique_ptr<Session> session)
    : pool_(std::move(pool)), owned_(std::move(session)), session_(owned_.get()) {
    // open_ and link_ both point into this one allocation, which lives until the last recordset or
    // joined connection releases it.
    auto state = std::make_shared<OwnedState>();
    Link* link = &state->link;
    open_ = std::shared_ptr<bool>(state, &state->open);
    link_ = std::shared_ptr<Link>(std::move(state), link);
}
// The open flag is new, so closing a joined connection shuts its own recordsets and not the
// owner's. owned_ stays null, which IsJoined tests.
Connection::Connection(std::shared_ptr<Pool> pool, Session* shared, std::shared_ptr<Link> link)
    : pool_(std::move(pool)), open_(std::make_shared<bool>(true)), session_(shared), link_(std::move(link)) {}
Connection::Connection(Connection&& other) noexcept
    : pool_(std::move(other.pool_)),
      open_(std::move(other.open_)),
      owned_(std::move(other.owned_)),
      session_(std::exchange(other.session_, nullptr)),
      link_(std::move(other.link_)),
      joined_levels_(std::exchange(other.joined_levels_, 0)) {}
Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        // Gives back the session held so far; merely overwriting owned_ would destroy it instead
        // of returning it to the pool.
        Close();
        pool_ = std::move(other.pool_);
        open_ = std::move(other.open_);
        owned_ = std::move(other.owned_);
        session_ = std::exchange(other.session_, nullptr);
        link_ = std::move(other.link_);
        joined_levels_ = std::exchange(other.joined_levels_, 0);
    }
    return *this;
}
Connection::~Connection() {
    Close();
}

// Tries a live session shared on this thread, then an idle one, then a new one. Strings are
// compared exactly, so two spellings of the same settings use separate pools and do not join.
Connection Connection::Open(const std::u16string& connection_string) {
    if (automation::ltrim_view(connection_string).empty())
        raise_provider(err::InvalidConnection, u"No connection string has been set for this thread", u"Database");
    std::shared_ptr<Pool> pool = thread_pools().find(connection_string);
    // Outside units of work the map is empty, and looking costs no hashing.
    if (auto& shared = shared_sessions(); !shared.empty()) {
        if (auto it = shared.find(connection_string); it != shared.end() && it->second.second->open)
            return Connection(std::move(pool), it->second.first, it->second.second);
    }
    if (!pool->idle.empty()) {
        auto session = std::move(pool->idle.back());
        pool->idle.pop_back();
        return Connection(std::move(pool), std::move(session));
    }
    std::unique_ptr<Session> session = new_session(connection_string);
    return Connection(std::move(pool), std::move(session));
}

// Sessions in use are left alone; their own Close finds listed false and drops them. A later Open
// of the string starts a fresh pool.
void Connection::CloseIdle(const std::u16string& connection_string) {
    ThreadPools& pools = thread_pools();
    if (connection_string.empty()) {
        for (auto& [key, pool] : pools.by_key) pools.drop(pool);
        pools.by_key.clear();
    } else if (auto it = pools.by_key.find(connection_string); it != pools.by_key.end()) {
        pools.drop(it->second);
        pools.by_key.erase(it);
    }
}

// The null test comes first because a closed or moved-from connection has no link_. A joined
// connection also stops being open when its owner closes.
bool Connection::IsOpen() const {
    return session_ != nullptr && link_->open;
}

Session& Connection::session() {
    if (!IsOpen()) connection_closed();
    return *session_;
}

namespace {

// Raised before the session check and the run, so statements that fail are counted too.
thread_local uint64_t statement_counter = 0;

}  // namespace

uint64_t statements_run() {
    return statement_counter;
}

// A statement that fails inside a transaction dooms it, even when its caller traps the error.
template <class Run>
auto Connection::noting_failure(Run&& run) {
    // Runs when run() throws, since dismiss is then not reached; the error itself passes on to the
    // caller.
    base::ScopeExit doom([this] {
        if (link_->in_transaction) link_->failed = true;
    });
    auto result = run();
    doom.dismiss();
    return result;
}

Recordset Connection::Execute(std::u16string_view sql, CursorLocation location) {
    ++statement_counter;
    Session& s = session();
    // The Recordset is built inside the guarded run because its constructor already fetches: an
    // error reading the first row, or any client-side row, marks the transaction too.
    return noting_failure([&] { return Recordset(s.Execute(sql), location, open_); });
}

void Connection::BeginTrans(bool after_conflict) {
    Session& s = session();
    if (IsJoined()) {
        // Nothing is sent to the session; the count lets Close notice a level that was left open.
        ++joined_levels_;
        return;
    }
    if (link_->in_transaction)
        raise_provider(err::ErrorsInCommand, u"A transaction is already open on this connection", u"Database");
    if (after_conflict)
        s.BeginAfterConflict();
    else
        s.Begin();
    // Set only once Begin has returned, so a Begin that throws leaves no transaction recorded.
    link_->in_transaction = true;
    link_->failed = false;
}

void Connection::CommitTrans() {
    Session& s = session();
    if (IsJoined()) {
        if (joined_levels_ > 0) --joined_levels_;
        return;
    }
    if (!link_->in_transaction)
        raise_provider(err::ErrorsInCommand, u"No transaction is open on this connection", u"Database");
    // Cleared before Commit, so the link shows no open transaction even when Commit throws and
    // roll_back undoes the work.
    link_->in_transaction = false;
    base::ScopeExit roll_back([&s] { s.Rollback(); });
    s.Commit();
    roll_back.dismiss();
}

void Connection::RollbackTrans() {
    Session& s = session();
    if (IsJoined()) {
        if (joined_levels_ > 0) --joined_levels_;
        // A level cannot be undone apart from the owner's transaction, so the whole is marked.
        // After two begins and one rollback joined_levels_ is 1, and committing the other level
        // leaves failed true.
        link_->failed = true;
        return;
    }
    link_->in_transaction = false;
    s.Rollback();
}

void Connection::ShareWithThread() {
    session();
    if (IsJoined()) return;
    // Replaces an entry another owner made for this string; that owner's Close then leaves this
    // one in place, as the links differ.
    shared_sessions()[pool_->key] = {session_, link_};
}

// The mark outlasts the commit or rollback; the owner's next BeginTrans clears it.
bool Connection::TransactionFailed() const {
    return link_->failed;
}
bool Connection::TransactionConflicted() const {
    return session_ != nullptr && session_->TransactionConflicted();
}
void Connection::MarkTransactionFailed() {
    link_->failed = true;
}

Recordset Connection::Execute(std::u16string_view sql, std::span<const Variant> values, CursorLocation location) {
    ++statement_counter;
    Session& s = session();
    return noting_failure([&] { return Recordset(s.Execute(sql, values), location, open_); });
}

void Connection::Close() {
    if (!session_) return;
    *open_ = false;
    Session* session = std::exchange(session_, nullptr);
    if (!owned_) {
        // Levels begun here and never committed roll back with the whole transaction.
        if (joined_levels_ > 0) link_->failed = true;
        joined_levels_ = 0;
        link_ = nullptr;
        return;
    }
    // Joined connections may still hold this link; the flag stops them from using a session that
    // is going away.
    link_->open = false;
    link_->in_transaction = false;
    if (auto& shared = shared_sessions(); !shared.empty()) {
        // Comparing the link as well as the key keeps a connection that was not shared from
        // erasing another's entry.
        if (auto it = shared.find(pool_->key); it != shared.end() && it->second.second == link_) shared.erase(it);
    }
    link_ = nullptr;
    std::unique_ptr<Session> owned = std::move(owned_);
    try {
        session->Reset();
    } catch (...) {
        return;  // a session that cannot roll back is dropped, not pooled
    }
    // With four sessions already idle, or a pool dropped by CloseIdle, owned goes out of scope and
    // the session is destroyed.
    if (pool_->listed && pool_->idle.size() < kIdlePerConnectionString) pool_->idle.push_back(std::move(owned));
}

// --- Recordset ---

namespace {

[[noreturn]] void no_current_record() {
    raise_provider(err::NoCurrentRecord,
                   u"Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a "
                   u"current record.",
                   u"Database");
}

[[noreturn]] void no_field_at(int32_t index) {
    raise_provider(err::ItemNotFound, u"Item cannot be found in the collection: field " + automation::decimal(index),
                   u"Database");
}

}  // namespace

Recordset::Recordset(std::unique_ptr<Cursor> cursor, CursorLocation location,
                     std::shared_ptr<const bool> connection_open)
    : cursor_(std::move(cursor)), connection_open_(std::move(connection_open)), location_(location) {
    // check_open takes a null cursor for a closed recordset; an empty one gives an open recordset
    // with no fields and no rows.
    if (!cursor_) cursor_ = std::make_unique<BufferedCursor>();
    if (location_ == CursorLocation::Client) {
        std::vector<Variant> row;
        while (cursor_->Fetch(row)) buffered_.push_back(row);
        record_count_ = static_cast<int32_t>(buffered_.size());
    }
    fetch();
}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

void Recordset::check_open() const {
    if (!cursor_ || (connection_open_ && !*connection_open_))
        raise_provider(err::ObjectClosed, u"Operation is not allowed when the recordset is closed", u"Database");
}

void Recordset::fetch() {
    if (!cursor_) {
        eof_ = true;
        return;
    }
    if (location_ == CursorLocation::Client) {
        // With two rows the constructor takes row 0 and next_buffered_ becomes 1; the first
        // MoveNext takes row 1, the second finds 2 >= 2 and sets eof_.
        eof_ = next_buffered_ >= buffered_.size();
        if (!eof_) row_ = std::move(buffered_[next_buffered_++]);
        return;
    }
    eof_ = !cursor_->Fetch(row_);
}

void Recordset::MoveNext() {
    check_open();
    if (eof_) no_current_record();
    fetch();
}

int32_t Recordset::FieldCount() const {
    check_open();
    return static_cast<int32_t>(cursor_->Columns().size());
}

const Variant& Recordset::Field(int32_t index) const {
    check_open();
    // Read once per field of every row: the open check is not made twice through FieldCount.
    if (index < 0 || static_cast<size_t>(index) >= cursor_->Columns().size()) no_field_at(index);
    if (eof_) no_current_record();
    // The reference points into row_, which the next MoveNext overwrites. Fetch must have filled
    // one value for each column.
    return row_[static_cast<size_t>(index)];
}

const Variant& Recordset::Field(std::u16string_view name) const {
    check_open();
    const auto& columns = cursor_->Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (automation::equals_ignore_case(columns[i], name)) return Field(static_cast<int32_t>(i));
    }
    raise_provider(err::ItemNotFound,
                   u"Item cannot be found in the collection: field \"" + std::u16string(name) + u"\"", u"Database");
}

const std::u16string& Recordset::FieldName(int32_t index) const {
    check_open();
    if (index < 0 || index >= FieldCount()) no_field_at(index);
    return cursor_->Columns()[static_cast<size_t>(index)];
}

int32_t Recordset::RecordCount() const {
    return record_count_;
}

void Recordset::Close() {
    cursor_.reset();
    buffered_.clear();
    eof_ = true;
}

// --- Command ---

Command::Command(Connection& connection, std::u16string procedure)
    : connection_(&connection), procedure_(std::move(procedure)) {}

Parameter Command::CreateParameter(std::u16string name, DataType type, Direction direction, int32_t size,
                                   Variant value) {
    return Parameter{std::move(name), type, direction, size, std::move(value)};
}

void Command::Append(Parameter parameter) {
    parameters_.push_back(std::move(parameter));
}

// The reference points into parameters_, so a later Append can invalidate it.
Parameter& Command::Item(std::u16string_view name) {
    for (auto& p : parameters_) {
        if (automation::equals_ignore_case(p.name, name)) return p;
    }
    raise_provider(err::ItemNotFound,
                   u"Item cannot be found in the collection: parameter \"" + std::u16string(name) + u"\"", u"Database");
}

Recordset Command::Execute() {
    std::vector<Session::Argument> inputs;
    for (const auto& p : parameters_) {
        // Inputs keep their Append order because procedures bind them by position; a return-value
        // parameter among them does not shift that order.
        if (p.direction == Direction::Input) inputs.push_back({p.name, p.type, p.size, p.value});
    }
    ++statement_counter;
    Session& session = connection_->session();
    Session::ProcedureResult result = connection_->noting_failure([&] { return session.Call(procedure_, inputs); });
    for (auto& p : parameters_) {
        // The caller reads this through Item after Execute; if the call throws, the old value
        // stays.
        if (p.direction == Direction::ReturnValue) p.value = result.return_value;
    }
    return Recordset(std::move(result.rows), CursorLocation::Server, connection_->open_);
}

}  // namespace db
