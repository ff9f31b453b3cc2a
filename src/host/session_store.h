// Session state in the database, so that every serve process on one database (or one server
// database) shares it. Table web_session: session_id (the cookie's value), contents (the values
// as JSON text), timeout_minutes, expires_at (seconds since 1970, UTC). Statements go through the
// database contract with bound values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/stored_values.h"

namespace host {

// The connection string the session table is reached on; empty (the default) uses the calling
// thread's shared connection string. serve sets the one it serves with.
void set_session_connection(std::u16string connection_string);

// A new session id: 128 bits from the system's cryptographic generator, as 32 hexadecimal digits.
std::u16string new_session_id();
// Whether text has the form of an id new_session_id makes (anything else is never looked up).
bool is_session_id(std::u16string_view text);

int64_t seconds_now();

struct StoredSession {
    NamedValues values;
    int32_t timeout_minutes = 20;
    int64_t expires_at = 0;
};

// The session of that id, unless there is none or it has expired.
std::optional<StoredSession> load_session(const std::u16string& id);
// Writes the session under id (replacing what it held), in one transaction.
void save_session(const std::u16string& id, const StoredSession& session);
// Moves a session's expiry on without rewriting its values.
void touch_session(const std::u16string& id, int64_t expires_at);
void delete_session(const std::u16string& id);
// Removes every session whose time has run out (the maintenance thread's job).
void remove_expired_sessions();

}  // namespace host
