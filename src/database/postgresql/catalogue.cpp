/*
 * Reads a PostgreSQL schema into maps in memory, so that lookups made during translation cost no
 * query. read() runs two queries: one fills the column types, renamed by sql_server_type(), and
 * the identity columns; the other fills the packed keys that is_tinyint() looks up. Names are
 * stored in lower case, and the two text lookups lower their arguments to match. A query that
 * fails leaves its part empty, so its lookups answer as for an unknown name.
 */
#include "database/postgresql/catalogue.h"

#include <cstdlib>

#include "automation/strings.h"

namespace db::postgresql {

namespace {

// PostgreSQL's type names as SQL Server names the same types.
std::u16string sql_server_type(std::string_view t) {
    if (t == "integer") return u"int";
    if (t == "character varying") return u"varchar";
    if (t == "character") return u"char";
    if (t == "timestamp without time zone" || t == "timestamp with time zone") return u"datetime";
    if (t == "boolean") return u"bit";
    if (t == "numeric") return u"decimal";
    if (t == "double precision") return u"float";
    return automation::from_utf8(t);
}

}  // namespace

Catalogue Catalogue::read(PGconn* connection) {
    Catalogue c;
    PGresult* r = PQexec(connection,
                         "SELECT lower(table_name), lower(column_name), coalesce(domain_name, data_type), is_identity "
                         "FROM information_schema.columns WHERE table_schema = current_schema()");
    if (r && PQresultStatus(r) == PGRES_TUPLES_OK) {
        for (int i = 0; i < PQntuples(r); ++i) {
            const std::u16string table = automation::from_utf8(PQgetvalue(r, i, 0));
            const std::u16string column = automation::from_utf8(PQgetvalue(r, i, 1));
            // The separator keeps pairs apart: without it, table "ab" column "c" and table "a"
            // column "bc" would share a key.
            c.types_[table + u'\x01' + column] = sql_server_type(PQgetvalue(r, i, 2));
            if (std::string_view(PQgetvalue(r, i, 3)) == "YES") c.identities_[table] = column;
        }
    }
    PQclear(r);
    r = PQexec(connection,
               "SELECT a.attrelid, a.attnum FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
               "WHERE t.typname = 'tinyint' AND t.typtype = 'd'");
    if (r && PQresultStatus(r) == PGRES_TUPLES_OK) {
        // Packs both numbers into one key: OID 16400, column 3 gives 16400 * 65536 + 3 =
        // 1074790403. is_tinyint() must pack the same way.
        for (int i = 0; i < PQntuples(r); ++i)
            c.tinyints_.insert((std::strtoull(PQgetvalue(r, i, 0), nullptr, 10) << 16) |
                               static_cast<uint16_t>(std::strtol(PQgetvalue(r, i, 1), nullptr, 10)));
    }
    PQclear(r);
    return c;
}

std::u16string Catalogue::column_type(std::u16string_view table, std::u16string_view column) const {
    auto it = types_.find(automation::LCase(table) + u'\x01' + automation::LCase(column));
    return it == types_.end() ? std::u16string() : it->second;
}

std::u16string Catalogue::identity_column(std::u16string_view table) const {
    auto it = identities_.find(automation::LCase(table));
    return it == identities_.end() ? std::u16string() : it->second;
}

}  // namespace db::postgresql
