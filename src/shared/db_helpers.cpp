#include "shared/db_helpers.h"

#include <array>

#include "automation/convert.h"
#include "automation/dictionary.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "shared/module_state.h"
#include "shared/sql_literals.h"

namespace shared {

namespace {

// The first field of the first row as trimmed text; nullopt when there is no row.
std::optional<std::u16string> first_field_text(const std::u16string& sql, const std::u16string& connection_string) {
    db::Connection connection = OpenConnection(connection_string);
    db::Recordset rs = connection.Execute(sql);
    if (rs.EOF()) return std::nullopt;
    // value & " ", then Trim: a null reads as text.
    return automation::Trim(automation::text_or_empty(rs.Field(0)));
}

}  // namespace

void ExecuteSql(const std::u16string& sql, const std::u16string& connection_string) {
    db::Connection connection = OpenConnection(connection_string);
    connection.Execute(sql);
}

Variant GetSingleValue(const std::u16string& sql, const std::u16string& connection_string) {
    auto text = first_field_text(sql, connection_string);
    // No row, a null and blank text all end up as false. Any other result is text, so a Boolean
    // tells callers that nothing was found, even when the field holds "0".
    if (!text || text->empty()) return Variant(false);
    return Variant(std::move(*text));
}

Variant LookupValue(const std::u16string& sql, const std::u16string& connection_string) {
    auto text = first_field_text(sql, connection_string);
    return Variant(text ? std::move(*text) : std::u16string());
}

Variant InsertAndGetIdentity(const std::u16string& sql, const std::u16string& connection_string) {
    db::Connection connection = OpenConnection(connection_string);
    try {
        db::Recordset rs = connection.Execute(u"SET NOCOUNT ON\r\n" + sql + u"\r\nSELECT SCOPE_IDENTITY() as IDENT");
        if (rs.EOF()) return Variant(false);
        Variant identity = rs.Field(u"IDENT");
        // No identity (the statement inserted nothing) is a failure, as a failing insert is.
        if (identity.is_null()) return Variant(false);
        return identity;
    } catch (const automation::Error& e) {
        // A text longer than its column is the caller's fault to hear about, not a refused insert.
        if (e.number() == automation::err::TextTooLong || e.number() == automation::err::TextTooLongNamed) throw;
        return Variant(false);
    }
}

Variant GetConfigSetting(const std::u16string& name, int16_t type) {
    ModuleState& state = module_state();
    Variant value;
    bool nothing_found = false;
    if (const DictionaryItem entry = dictionary_entry(state.web_config, name)) {
        // A key held with a null counts as found: it reads as "" and the database is not asked.
        value = entry->is_null() ? Variant(std::u16string()) : *entry;
    } else {
        value = GetSingleValue(u"SELECT setting FROM web_config WHERE global_config = " + sql::text(name));
        // Remembered before the conversions, so that type 3 can return "" rather than the text of
        // a Boolean false. The other types work on that false itself.
        nothing_found = value.type() == automation::VarType::Boolean;
    }
    switch (type) {
        case 1: return Variant(automation::CInt(value));
        case 2: return Variant(automation::CDate(value));
        case 3:
            if (nothing_found) return Variant(std::u16string());
            return Variant(automation::CStr(value));
        case 4: return Variant(automation::CBool(value));
        default: return value;
    }
}

db::Connection OpenConnection(const std::u16string& connection_string) {
    // Must come before the open, which reads the string back from the thread's state.
    adopt_connection_string(connection_string);
    return db::Connection::Open(GetConnectionString());
}

db::Connection OpenConnection() {
    return db::Connection::Open(GetConnectionString());
}

DictionaryReader::DictionaryReader(automation::Object dictionary)
    : dictionary_(std::move(dictionary)), platform_(dynamic_cast<const automation::Dictionary*>(dictionary_.get())) {}

DictionaryItem DictionaryReader::find(std::u16string_view key) const {
    if (platform_) return DictionaryItem(platform_->FindText(key));
    if (!dictionary_) return {};
    if (automation::CLng(automation::call(dictionary_, u"Count", {}, automation::CallKind::PropertyGet)) <= 0)
        return {};
    std::array<Variant, 1> args{Variant(key)};
    if (!automation::CBool(automation::call(dictionary_, u"Exists", args))) return {};
    return DictionaryItem(automation::call(dictionary_, u"Item", args, automation::CallKind::PropertyGet));
}

DictionaryItem dictionary_entry(const automation::Object& dictionary, std::u16string_view key) {
    return DictionaryReader(dictionary).find(key);
}

}  // namespace shared
