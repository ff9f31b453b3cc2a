#include "database/sqlite/statement_clock.h"

#include <sqlite3.h>

#include <ctime>
#include <iterator>

namespace db::sqlite {

namespace {

// "yyyy-mm-dd hh:nn:ss.fff": SQLite's own form of a date-time with milliseconds.
constexpr int kTextLength = 23;
// Data SQLite keeps under a negative index belongs to the statement's run, not to one argument: it
// is dropped when the statement is reset.
constexpr int kWholeRun = -1;

// value in width decimal digits, zeros in front.
char* put_digits(char* out, int value, int width) {
    for (int k = width - 1; k >= 0; --k, value /= 10) out[k] = static_cast<char>('0' + value % 10);
    return out + width;
}

// The clock read now, in local time to the millisecond (SQLite's 'now' is the same clock, cut to
// milliseconds). Writes kTextLength characters.
void local_time_text(char* out) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const int fields[] = {local.tm_year + 1900,
                          local.tm_mon + 1,
                          local.tm_mday,
                          local.tm_hour,
                          local.tm_min,
                          local.tm_sec,
                          static_cast<int>(now.tv_nsec / 1000000)};
    constexpr int kWidths[] = {4, 2, 2, 2, 2, 2, 3};
    constexpr char kAfter[] = "-- ::.";
    for (size_t k = 0; k < std::size(fields); ++k) {
        out = put_digits(out, fields[k], kWidths[k]);
        if (k < std::size(kAfter) - 1) *out++ = kAfter[k];
    }
}

void getdate(sqlite3_context* context, int, sqlite3_value**) {
    if (auto* kept = static_cast<const char*>(sqlite3_get_auxdata(context, kWholeRun))) {
        sqlite3_result_text(context, kept, kTextLength, SQLITE_TRANSIENT);
        return;
    }
    char* text = static_cast<char*>(sqlite3_malloc(kTextLength));
    if (!text) return sqlite3_result_error_nomem(context);
    local_time_text(text);
    sqlite3_result_text(context, text, kTextLength, SQLITE_TRANSIENT);
    // Kept for the rest of the run; SQLite may free it at once instead (then the next call reads
    // the clock again).
    sqlite3_set_auxdata(context, kWholeRun, text, sqlite3_free);
}

}  // namespace

int register_statement_clock(sqlite3* db) {
    return sqlite3_create_function_v2(db, "getdate", 0, SQLITE_UTF8, nullptr, getdate, nullptr, nullptr, nullptr);
}

}  // namespace db::sqlite
