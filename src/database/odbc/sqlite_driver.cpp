// The SQLite ODBC driver: a SQLite database reached through ODBC gets the SQLite translation, the
// emulated procedures, the SQL Server-like NOCASE collation and the connection settings, as the
// embedded back end does.
#include <sqlite3.h>

#include "automation/strings.h"
#include "database/column_types.h"
#include "database/odbc/driver_adapter.h"
#include "database/sqlite/connection_settings.h"
#include "database/sqlite/nocase_collation.h"
#include "database/tsql/tokenizer.h"
#include "database/tsql/translator.h"

namespace db::odbc {

namespace {

class SqliteDriver final : public DriverAdapter {
public:
    // The driver has no wide calls; SQLite itself speaks UTF-8.
    TextForm text_form() const override { return TextForm::Utf8; }
    void before_connect() override { sqlite::register_nocase_collation_everywhere(); }
    // The settings of every connection to a SQLite file of this library.
    std::vector<std::u16string> setup_statements() const override {
        std::vector<std::u16string> statements;
        for (const std::string& s : sqlite::connection_settings(sqlite::kBusyTimeout))
            statements.push_back(automation::from_utf8(s));
        return statements;
    }
    std::vector<std::u16string> batch_statements(std::u16string_view sql, StatementRunner& session) override {
        return tsql::translate_batch(sql, session.dialect());
    }
    bool emulates_procedures() const override { return true; }

    // Split where sqlite3_complete sees a statement end.
    std::vector<std::u16string> script_statements(std::u16string_view script) const override {
        std::vector<std::u16string> out;
        const std::string text = automation::to_utf8(script);
        std::string current;
        for (size_t i = 0; i < text.size(); ++i) {
            current += text[i];
            if (text[i] == ';' && sqlite3_complete(current.c_str())) {
                out.push_back(automation::from_utf8(current));
                current.clear();
            }
        }
        // a last statement without its ";", unless it is only comments
        const std::u16string last = automation::from_utf8(current);
        if (!automation::Trim(last).empty() && sqlite3_complete((current + ";").c_str()) &&
            tsql::first_significant_token(last).kind != tsql::TokenKind::Space)
            out.push_back(last);
        return out;
    }

    Reset reset() const override { return {u"ROLLBACK", true}; }

    std::u16string column_type(StatementRunner& session, std::u16string_view table,
                               std::u16string_view column) override {
        auto rows = session.run(u"SELECT type FROM pragma_table_info(@t) WHERE name = @c COLLATE NOCASE",
                                {{u"@t", Variant(std::u16string(table))}, {u"@c", Variant(std::u16string(column))}});
        std::vector<Variant> row;
        if (!rows->Fetch(row) || !row[0].is_string()) return {};
        return base_type_name(automation::to_utf8(row[0].as_string()).c_str());
    }
};

}  // namespace

std::unique_ptr<DriverAdapter> sqlite_driver_adapter() {
    return std::make_unique<SqliteDriver>();
}

}  // namespace db::odbc
