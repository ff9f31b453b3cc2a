// What differs between the databases the ODBC back end reaches: the statements a batch becomes,
// how stored procedures run, how a script splits into statements and how a session is reset. The
// back end passes SQL Server's dialect unchanged; a driver that needs more gets an adapter of its
// own, chosen by the driver named in the connection string.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"
#include "database/emulated_procedures.h"

namespace db::odbc {

// How text crosses to a driver: as UTF-16 through the wide calls, or as UTF-8 through the narrow
// ones for a driver that has only those (the driver manager's own conversion for such a driver
// keeps the low byte of each UTF-16 unit, so "€" would arrive as "¬").
enum class TextForm { Utf16, Utf8 };

class DriverAdapter {
public:
    virtual ~DriverAdapter() = default;

    virtual TextForm text_form() const { return TextForm::Utf16; }

    // Before the driver connects.
    virtual void before_connect() {}
    // Statements run once on a new connection.
    virtual std::vector<std::u16string> setup_statements() const { return {}; }
    // The statements that run a batch of SQL Server's dialect; each one's first result with columns is kept.
    virtual std::vector<std::u16string> batch_statements(std::u16string_view sql, StatementRunner& session);
    // True when stored procedures run from the procedures table instead of the ODBC call escape.
    virtual bool emulates_procedures() const { return false; }
    // The statements of a set-up script: SQL Server's batches, split at "GO" lines.
    virtual std::vector<std::u16string> script_statements(std::u16string_view script) const;
    // The statement that ends a transaction begun in SQL text, which the driver's autocommit state
    // does not know of; its failure is ignored when ignore_failure is set (no transaction was open).
    struct Reset {
        std::u16string statement;
        bool ignore_failure = false;
    };
    virtual Reset reset() const { return {u"IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"}; }
    // The declared type of table.column for the dialect's translation; empty when unknown.
    virtual std::u16string column_type(StatementRunner&, std::u16string_view, std::u16string_view) { return {}; }
};

// The adapter for the driver a connection string names.
std::unique_ptr<DriverAdapter> adapter_for(const std::u16string& connection_string);

// The adapter of the SQLite ODBC driver (sqlite_driver.cpp).
std::unique_ptr<DriverAdapter> sqlite_driver_adapter();

}  // namespace db::odbc
