/*
 * Counts the holders of a connection kept per thread: the first opens it, the last closes it, and
 * current() lends it out in between.
 */
#include "reports/shared_report_connection.h"

#include <optional>

#include "automation/error.h"
#include "shared/db_helpers.h"

namespace reports {

namespace {

struct ThreadConnection {
    std::optional<db::Connection> connection;
    int holders = 0;
};

ThreadConnection& thread_connection() {
    thread_local ThreadConnection state;
    return state;
}

}  // namespace

SharedReportConnection::SharedReportConnection() {
    ThreadConnection& t = thread_connection();
    // Opened before the count rises: if opening throws, the count stays 0 and the next holder
    // tries again, since no destructor runs for a failed constructor.
    if (t.holders == 0) t.connection.emplace(shared::OpenConnection());
    ++t.holders;
}

SharedReportConnection::~SharedReportConnection() {
    ThreadConnection& t = thread_connection();
    if (--t.holders == 0) t.connection.reset();
}

db::Connection& SharedReportConnection::current() {
    ThreadConnection& t = thread_connection();
    if (!t.connection)
        automation::raise(automation::err::ObjectNotSet,
                          u"SharedReportConnection is not open: parameters are added through LoadReportParameters or "
                          u"AddParameter");
    return *t.connection;
}

}  // namespace reports
