/*
 * Answers every request for an ODBC session by raising a provider error.
 */
#include "shared/database/backends.h"
#include "shared/database/provider_error.h"

namespace db {

std::unique_ptr<Session> open_odbc_session(const std::u16string&) {
    raise_provider(kInvalidConnection, u"ODBC connections are not available yet", u"ODBC");
}

}  // namespace db
