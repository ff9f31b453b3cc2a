/*
 * Creates and checks session ids and keeps sessions as rows of web_session. Each database function
 * opens its own connection through open_store(), so the connection string is the one piece of
 * state they share, guarded by a mutex. Expiry is judged in whole seconds against seconds_now(),
 * both when a session is loaded and when old rows are removed.
 */
#include "host/session_store.h"

#include <openssl/rand.h>

#include <ctime>
#include <mutex>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "shared/module_state.h"

namespace host {

namespace {

constexpr size_t kIdBytes = 16;

std::mutex connection_mutex;
// The static is built on first call, so it does not depend on the initialization order of other
// files. Hold connection_mutex while using the reference.
std::u16string& configured_connection() {
    static std::u16string connection_string;
    return connection_string;
}

db::Connection open_store() {
    std::u16string cs;
    {
        // The string is copied under the lock and the lock released before opening, so a slow open
        // holds up no other thread.
        std::lock_guard lock(connection_mutex);
        cs = configured_connection();
    }
    return db::Connection::Open(cs.empty() ? shared::GetConnectionString() : cs);
}

// Seconds as the contract binds them: a Double holds every whole number of seconds exactly.
Variant seconds_value(int64_t seconds) {
    return Variant(static_cast<double>(seconds));
}

}  // namespace

void set_session_connection(std::u16string connection_string) {
    std::lock_guard lock(connection_mutex);
    configured_connection() = std::move(connection_string);
}

std::u16string new_session_id() {
    unsigned char bytes[kIdBytes];
    // Without random bytes this raises an error rather than hand out an id that could be guessed.
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        automation::raise(automation::err::InvalidCall, u"the system's random generator gave no session id",
                          u"Session");
    static const char16_t* hex = u"0123456789abcdef";
    std::u16string id;
    for (unsigned char b : bytes) {
        // High half first: byte 0xa7 becomes "a7", so 16 bytes give 32 digits.
        id += hex[b >> 4];
        id += hex[b & 15];
    }
    return id;
}

// Must accept exactly what new_session_id() makes: upper-case digits are refused because it writes
// lower case.
bool is_session_id(std::u16string_view text) {
    if (text.size() != 2 * kIdBytes) return false;
    for (char16_t c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

int64_t seconds_now() {
    return static_cast<int64_t>(std::time(nullptr));
}

std::optional<StoredSession> load_session(const std::u16string& id) {
    db::Connection connection = open_store();
    Variant key[] = {Variant(id)};
    db::Recordset rows =
        connection.Execute(u"SELECT contents, timeout_minutes, expires_at FROM web_session WHERE session_id = ?", key);
    if (rows.EOF()) return std::nullopt;
    StoredSession session;
    session.expires_at = static_cast<int64_t>(automation::CDbl(rows.Field(2)));
    // A session ends in the very second of its expiry. The row is left in place for
    // remove_expired_sessions().
    if (session.expires_at <= seconds_now()) return std::nullopt;
    session.timeout_minutes = automation::CLng(rows.Field(1));
    session.values = NamedValues::from_text(automation::to_utf8(automation::text_or_empty(rows.Field(0))));
    return session;
}

void save_session(const std::u16string& id, const StoredSession& session) {
    db::Connection connection = open_store();
    // Delete then insert serves a new id and a stored one alike, and the commit makes both take
    // effect together.
    connection.BeginTrans();
    Variant key[] = {Variant(id)};
    connection.Execute(u"DELETE FROM web_session WHERE session_id = ?", key);
    Variant row[] = {Variant(id), Variant(automation::from_utf8(session.values.to_text())),
                     Variant(session.timeout_minutes), seconds_value(session.expires_at)};
    connection.Execute(
        u"INSERT INTO web_session (session_id, contents, timeout_minutes, expires_at) VALUES (?, ?, ?, ?)", row);
    connection.CommitTrans();
}

// An UPDATE only, so a session deleted in the meantime is not brought back. The values are bound
// in the order of the placeholders: expiry, then id.
void touch_session(const std::u16string& id, int64_t expires_at) {
    db::Connection connection = open_store();
    Variant values[] = {seconds_value(expires_at), Variant(id)};
    connection.Execute(u"UPDATE web_session SET expires_at = ? WHERE session_id = ?", values);
}

void delete_session(const std::u16string& id) {
    db::Connection connection = open_store();
    Variant key[] = {Variant(id)};
    connection.Execute(u"DELETE FROM web_session WHERE session_id = ?", key);
}

void remove_expired_sessions() {
    db::Connection connection = open_store();
    Variant now[] = {seconds_value(seconds_now())};
    // The same boundary as load_session(): a row with expires_at 1000 is refused and removable
    // from second 1000 on.
    connection.Execute(u"DELETE FROM web_session WHERE expires_at <= ?", now);
}

}  // namespace host
