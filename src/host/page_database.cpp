#include "host/page_database.h"

#include <memory>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/platform_members.h"
#include "database/database.h"
#include "shared/db_helpers.h"

namespace host {

namespace {

using automation::CallKind;
using automation::is_member;
using automation::Variant;

class PageRecordset final : public automation::Dispatch {
public:
    PageRecordset(std::shared_ptr<db::Connection> connection, db::Recordset rows)
        : connection_(std::move(connection)), rows_(std::move(rows)) {}

    std::u16string ClassName() const override { return u"Recordset"; }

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
            rows_.Close();
            connection_.reset();
            return Variant();
        }
        if (is_member(m, u"Fields") || m.empty()) {
            automation::check_arguments(u"Recordset.Fields", args, 1, 1);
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
        if (is_member(m, u"Open") || is_member(m, u"Execute") || is_member(m, u"Close")) return {true, false, false};
        return {};
    }

    Variant Invoke(std::u16string_view m, CallKind, std::span<Variant> args) override {
        if (is_member(m, u"Open")) {
            automation::check_arguments(u"Connection.Open", args, 0, 1);
            const std::u16string given = args.empty() || args[0].is_absent() ? u"" : automation::CStr(args[0]);
            connection_ = std::make_shared<db::Connection>(
                db::Connection::Open(given.empty() ? shared::GetConnectionString() : given));
            return Variant();
        }
        if (is_member(m, u"Execute")) {
            automation::check_arguments(u"Connection.Execute", args, 1, 1);
            if (!connection_)
                automation::raise(automation::err::InvalidCall, u"Connection.Execute: the connection is not open");
            return Variant(automation::Object(std::make_shared<PageRecordset>(
                connection_, connection_->Execute(automation::CStr(args[0]), db::CursorLocation::Client))));
        }
        if (is_member(m, u"Close")) {
            connection_.reset();
            return Variant();
        }
        automation::raise(automation::err::NoSuchMember, u"Connection has no '" + std::u16string(m) + u"'");
    }

private:
    std::shared_ptr<db::Connection> connection_;
};

}  // namespace

automation::Object new_page_connection() {
    return std::make_shared<PageConnection>();
}

}  // namespace host
