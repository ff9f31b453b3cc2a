/*
 * Gives page script a connection object and the recordsets its queries return, both reached by
 * member name through Invoke. Open stores the connection string and opens a connection; Execute
 * hands the rows to a recordset that shares that connection. A transaction is a unit of work held
 * beside the connection, and because a connection joins the unit when it is opened, the connection
 * is dropped and opened again at both ends of a transaction. Calls that need an open connection or
 * a running transaction raise InvalidCall without one.
 */
#include "host/page_database.h"

#include <memory>

#include "automation/convert.h"
#include "automation/dictionary.h"
#include "automation/error.h"
#include "automation/platform_members.h"
#include "base/scope_exit.h"
#include "database/database.h"
#include "shared/db_helpers.h"
#include "shared/unit_of_work.h"

namespace host {

namespace {

using automation::CallKind;
using automation::is_member;
using automation::Variant;

// One result set as script sees it. It owns a share of the connection, so its rows can still be
// read after the page has closed or replaced its own connection object.
class PageRecordset final : public automation::Dispatch {
public:
    PageRecordset(std::shared_ptr<db::Connection> connection, db::Recordset rows)
        : connection_(std::move(connection)), rows_(std::move(rows)) {}

    std::u16string ClassName() const override { return u"Recordset"; }

    // Names answered here must match those handled in Invoke. The empty name stands for Fields, so
    // calling the recordset itself with a column reads that column.
    automation::MemberFlags Member(std::u16string_view m) const override {
        if (is_member(m, u"EOF")) return {false, true, false};
        if (is_member(m, u"Fields") || is_member(m, u"")) return {true, true, false};
        if (is_member(m, u"MoveNext") || is_member(m, u"Close")) return {true, false, false};
        return {};
    }

    Variant Invoke(std::u16string_view m, CallKind, std::span<Variant> args) override {
        if (is_member(m, u"EOF")) return Variant(rows_.EOF());
        if (is_member(m, u"MoveNext")) {
            rows_.MoveNext();
            return Variant();
        }
        if (is_member(m, u"Close")) {
            // The rows are closed first, while the connection they came from is still held; only
            // then is this share of it let go.
            rows_.Close();
            connection_.reset();
            return Variant();
        }
        if (is_member(m, u"Fields") || m.empty()) {
            automation::check_arguments(u"Recordset.Fields", args, 1, 1);
            // A string is taken as a column name and anything else is converted to a number and
            // taken as a position, so "2" looks for a column named 2, while the number 2 is a
            // position.
            if (args[0].is_string()) return rows_.Field(args[0].as_string());
            return rows_.Field(automation::CLng(args[0]));
        }
        automation::raise(automation::err::NoSuchMember, u"Recordset has no '" + std::u16string(m) + u"'");
    }

private:
    std::shared_ptr<db::Connection> connection_;  // kept open while the rows are read
    db::Recordset rows_;
};

class PageConnection final : public automation::Dispatch {
public:
    std::u16string ClassName() const override { return u"Connection"; }

    automation::MemberFlags Member(std::u16string_view m) const override {
        for (std::u16string_view name :
             {u"Open", u"Execute", u"Close", u"BeginTrans", u"CommitTrans", u"RollbackTrans"})
            if (is_member(m, name)) return {true, false, false};
        return {};
    }

    Variant Invoke(std::u16string_view m, CallKind, std::span<Variant> args) override {
        if (is_member(m, u"Open")) {
            automation::check_arguments(u"Connection.Open", args, 0, 1);
            // A missing, absent or empty argument selects the thread's shared connection string.
            // The choice is stored because BeginTrans and the end of a transaction open the
            // connection again with it.
            const std::u16string given = args.empty() || args[0].is_absent() ? u"" : automation::CStr(args[0]);
            connection_string_ = given.empty() ? shared::GetConnectionString() : given;
            connection_ = std::make_shared<db::Connection>(db::Connection::Open(connection_string_));
            return Variant();
        }
        if (is_member(m, u"Execute")) {
            automation::check_arguments(u"Connection.Execute", args, 1, 2);
            check_open(u"Connection.Execute");
            const std::u16string sql = automation::CStr(args[0]);
            // Without a second argument the statement goes out as it is; with one, it must be an
            // array, even for a single marker.
            if (args.size() < 2 || args[1].is_absent())
                return recordset(connection_->Execute(sql, db::CursorLocation::Client));
            return recordset(connection_->Execute(sql, bound_values(args[1]), db::CursorLocation::Client));
        }
        if (is_member(m, u"BeginTrans")) {
            automation::check_arguments(u"Connection.BeginTrans", args, 0, 0);
            check_open(u"Connection.BeginTrans");
            // One transaction at a time: unit_ being set is the sign that one is open, and a
            // second BeginTrans raises before anything is changed.
            if (unit_)
                automation::raise(automation::err::InvalidCall,
                                  u"Connection.BeginTrans: a transaction is already open");
            // The unit of work makes the components' own connections on this connection string join
            // the page's transaction; the page's connection is opened again to join it too.
            // After the page's last transaction lost to a concurrent one, the next runs alone.
            connection_.reset();
            unit_ = std::make_unique<shared::UnitOfWork>(connection_string_, lost_last_ ? 2 : 1);
            connection_ = std::make_shared<db::Connection>(db::Connection::Open(connection_string_));
            return Variant();
        }
        if (is_member(m, u"CommitTrans") || is_member(m, u"RollbackTrans")) {
            automation::check_arguments(u"Connection.CommitTrans", args, 0, 0);
            if (!unit_) automation::raise(automation::err::InvalidCall, u"Connection: no transaction is open");
            connection_.reset();  // the joined connection lets go before its transaction ends
            // Whether the commit succeeds or raises, the transaction is over and the connection open again.
            base::ScopeExit reopen([this] {
                lost_last_ = unit_->conflicted();
                unit_.reset();  // without complete() the unit rolls back
                connection_ = std::make_shared<db::Connection>(db::Connection::Open(connection_string_));
            });
            // This call is all that separates a commit from a rollback; the steps before and after
            // it are the same for both.
            if (is_member(m, u"CommitTrans")) unit_->complete();
            return Variant();
        }
        if (is_member(m, u"Close")) {
            // Closing again does nothing, as both pointers are then null, and a later Execute or
            // BeginTrans is refused by check_open.
            connection_.reset();
            unit_.reset();  // a transaction left open is rolled back
            return Variant();
        }
        automation::raise(automation::err::NoSuchMember, u"Connection has no '" + std::u16string(m) + u"'");
    }

private:
    void check_open(std::u16string_view call) const {
        if (!connection_)
            automation::raise(automation::err::InvalidCall, std::u16string(call) + u": the connection is not open");
    }
    Variant recordset(db::Recordset rows) {
        return Variant(automation::Object(std::make_shared<PageRecordset>(connection_, std::move(rows))));
    }
    // The values of a statement's "?" markers: an array of values (a JavaScript array), bound in order.
    static std::vector<Variant> bound_values(const Variant& values) {
        // A plain value and an object of another kind both end as a null pointer here, so they
        // raise the same error below.
        auto* array = values.is_object() ? dynamic_cast<automation::VariantArray*>(values.as_object().get()) : nullptr;
        if (!array)
            automation::raise(automation::err::InvalidCall,
                              u"Connection.Execute: the values of the statement's markers must be an array");
        return array->values();
    }

    // Set by Open and kept after Close.
    std::u16string connection_string_;
    std::unique_ptr<shared::UnitOfWork> unit_;  // declared before the connection: it ends after it
    bool lost_last_ = false;                    // the last transaction lost to a concurrent one
    // Null while the connection is closed, which is what check_open tests.
    std::shared_ptr<db::Connection> connection_;
};

}  // namespace

automation::Object new_page_connection() {
    return std::make_shared<PageConnection>();
}

}  // namespace host
