/*
 * Builds and runs the statements that store or change a row of the telephone table. Both
 * operations adopt the connection string and then work inside one transaction: for a main number
 * they look up whether its type is a fax, demote the owner's main numbers of that kind, and then
 * write the row. The demotion has to come first, because its UPDATE covers the owner's rows
 * without exception and would otherwise clear the flag just written. The insert or update
 * statement is put in LastSql before it runs, so it can be read after a failure too.
 */
#include "address/telephones/telephone_numbers.h"

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "shared/db_helpers.h"
#include "shared/page_settings.h"
#include "shared/sql_literals.h"
#include "shared/unit_of_work.h"

namespace contacts::telephones {

namespace {

constexpr std::u16string_view kNull = u"Null";
// Differs from 0, which is written as null: -1 leaves a key column alone, 0 clears it.
constexpr int32_t kKeepNumber = -1;
// Compared exactly, so "blank" in small letters is stored as a text. An empty text is no
// substitute, since it sets a text column to null.
constexpr std::u16string_view kKeepText = u"Blank";

// The text is not trimmed, so "Y" and "y" count but "Y " does not.
bool is_main(const std::u16string& Main) {
    return automation::UCase(Main) == u"Y";
}

// Demotes the owner's other numbers of the kind of TeleType before a main number is stored.
void demote_main_numbers(bool fax, int32_t individualRef, int32_t organisationRef) {
    // The individual goes before the organisation: with individualRef 12 and organisationRef 5 the
    // rows of individual 12 are demoted and those of organisation 5 are not selected by their key.
    const bool individual = individualRef >= 1;
    std::u16string sql =
        u"UPDATE telephone SET main_number = 'N' WHERE type IN (SELECT lookup_ref FROM lookup INNER JOIN "
        u"lookup_type ON lookup_type.lookup_type_ref = lookup.lookup_type_ref WHERE ";
    // The kind is decided by the prefix of the lookup code, not by the single type, so two
    // different types that are not faxes share one main number.
    sql += fax ? u"lookup_code like 'FAX%'" : u"NOT lookup_code like 'FAX%'";
    // Without this limit the negated test would also pick up lookup values that belong to other
    // lists.
    sql += u" AND lookup_type.lookup_type_code = 'TELT') AND ";
    sql += individual ? u"individual_ref" : u"organisation_ref";
    sql += u"=" + sql::number(individual ? individualRef : organisationRef);
    shared::ExecuteSql(sql);
}

// The tail of a query that finds a row only when TeleType is a fax type; the caller puts the
// column or the count in front.
std::u16string kind_condition(int32_t TeleType) {
    return u" FROM lookup WHERE lookup_ref = " + sql::number(TeleType) + u" AND lookup_code like 'FAX%'";
}

// A trimmed text value, or null for an empty text.
std::u16string trimmed_text_or_null(const std::u16string& value) {
    // Emptiness is tested before trimming, so a text of blanks is written as a quoted text and not
    // as null.
    return value.empty() ? std::u16string(kNull) : sql::text(automation::Trim(value));
}

// A date: the server's current time for getdate() in any case, else the text as given.
std::u16string date_value(const std::u16string& value) {
    // GetDate() has to stay outside quotes, or the server would take it as a text instead of
    // calling it.
    return sql::is_now(value) ? std::u16string(u"GetDate()") : sql::text(value);
}

}  // namespace

std::u16string InsertTelephoneNumber(const AddressContext& c, int32_t TeleType, int32_t individualRef,
                                     int32_t organisationRef, const std::u16string& STD, const std::u16string& Number,
                                     const std::u16string& Extension, const std::u16string& Main,
                                     const std::u16string& ValidFrom, const std::u16string& ValidTo,
                                     const std::u16string& Comments, const std::u16string& connectionString,
                                     int32_t contactRef) {
    // Must come before the database helpers below, which are given a statement but no connection
    // string.
    shared::adopt_connection_string(connectionString);
    // The demotion and the insert are one transaction: a failed insert leaves the other numbers main.
    return shared::in_one_transaction(u"", [&] {
        if (is_main(Main)) {
            automation::Variant count = shared::GetSingleValue(u"SELECT count(lookup_ref)" + kind_condition(TeleType));
            // The count arrives as text, "0" when TeleType is no fax type. A result that is not
            // text, such as false, also counts as no fax.
            const bool fax = count.is_string() && count.as_string() != u"0";
            demote_main_numbers(fax, individualRef, organisationRef);
        }
        std::u16string sql =
            u"INSERT INTO telephone (individual_ref, organisation_ref, type, std_code, number, extension, main_number, "
            u"comments, valid_from, valid_to, Contact_Ref) VALUES (";
        // The values have to follow the column list above. Keys 12, 0 and 3 give "12, Null, 3, ".
        for (int32_t key : {individualRef, organisationRef, TeleType}) sql += sql::key_or_null(key, kNull) + u", ";
        // Pointers keep the list from copying the three texts.
        for (const std::u16string* text : {&STD, &Number, &Extension}) sql += trimmed_text_or_null(*text) + u", ";
        // An empty Main stores null, as the other empty values do.
        sql += Main.empty() ? std::u16string(kNull) : is_main(Main) ? u"'Y'" : u"'N'";
        sql += u", " + trimmed_text_or_null(Comments) + u", ";
        sql += (ValidFrom.empty() ? std::u16string(kNull) : date_value(ValidFrom)) + u", ";
        sql += (ValidTo.empty() ? std::u16string(kNull) : date_value(ValidTo)) + u",";
        sql += sql::key_or_null(contactRef, kNull) + u" )";

        c.LastSql = sql;
        automation::Variant identity = shared::InsertAndGetIdentity(sql);
        // The insert reports its failure as false; the caller gets an error, not the text "False".
        if (identity.type() == automation::VarType::Boolean)
            automation::raise(automation::err::InvalidCall,
                              u"InsertTelephoneNumber: the database did not store the telephone number");
        // Still inside the transaction, so a Null identity, on which CStr raises an error, also
        // fails the whole operation.
        return automation::CStr(identity);
    });
}

void UpdateTelephoneNumber(const AddressContext& c, int32_t TelephoneRef, int32_t TeleType, int32_t individualRef,
                           int32_t organisationRef, const std::u16string& STD, const std::u16string& Number,
                           const std::u16string& Extension, const std::u16string& Main, const std::u16string& ValidFrom,
                           const std::u16string& ValidTo, const std::u16string& Comments,
                           const std::u16string& connectionString) {
    shared::adopt_connection_string(connectionString);
    shared::in_one_transaction(u"", [&] {
        if (is_main(Main)) {
            // Here the lookup_ref itself is fetched: a text means a row was found, so the type is
            // a fax.
            const bool fax = shared::GetSingleValue(u"SELECT lookup_ref" + kind_condition(TeleType)).is_string();
            demote_main_numbers(fax, individualRef, organisationRef);
        }
        // Collects "column = value, " pieces for the columns that change; the last separator is
        // cut off below.
        std::u16string sets;
        auto number_part = [&](std::u16string_view column, int32_t value) {
            if (value != kKeepNumber) sets += std::u16string(column) + u" = " + sql::key_or_null(value, kNull) + u", ";
        };
        auto text_part = [&](std::u16string_view column, const std::u16string& value) {
            if (value != kKeepText) sets += std::u16string(column) + u" = " + trimmed_text_or_null(value) + u", ";
        };
        // Main and the dates change only when given.
        auto given_part = [&](std::u16string_view column, const std::u16string& value, const std::u16string& set) {
            // An empty value keeps the column here, while text_part writes null for it, so this
            // operation cannot clear a stored date.
            if (value != kKeepText && !value.empty()) sets += std::u16string(column) + u" = " + set + u", ";
        };
        number_part(u" individual_ref", individualRef);
        number_part(u" organisation_ref", organisationRef);
        number_part(u"type", TeleType);
        text_part(u"std_code", STD);
        text_part(u"number", Number);
        text_part(u"extension", Extension);
        given_part(u"main_number", Main, is_main(Main) ? u"'Y'" : u"'N'");
        text_part(u"comments", Comments);
        given_part(u" valid_from", ValidFrom, date_value(ValidFrom));
        given_part(u" valid_to", ValidTo, date_value(ValidTo));
        // Without a piece there is no separator to cut, and the subtraction below would wrap
        // round. A demotion cannot have run before this error, because a Main of "Y" adds a piece.
        if (sets.empty())
            automation::raise(automation::err::InvalidCall,
                              u"UpdateTelephoneNumber: every argument keeps its value, so there is nothing to change");

        sets.resize(sets.size() - 2);
        c.LastSql = u"UPDATE telephone SET " + sets + u" WHERE telephone_ref = " + sql::number(TelephoneRef);
        shared::ExecuteSql(c.LastSql);
    });
}

}  // namespace contacts::telephones
