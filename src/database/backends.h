// The back ends' entry points: a new session for a connection string.
#pragma once

#include <memory>
#include <string>

#include "database/database.h"

namespace db {

std::unique_ptr<Session> open_sqlite_session(const std::u16string& connection_string);
std::unique_ptr<Session> open_postgresql_session(const std::u16string& connection_string);
std::unique_ptr<Session> open_odbc_session(const std::u16string& connection_string);

}  // namespace db
