// A fresh database with a few parties, their member rows and the lookup rows the location tests
// use, and helpers to read rows back and to make the database refuse writes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "address/address.h"
#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "shared/db_helpers.h"
#include "support/test_database.h"

namespace location_test {

using automation::Variant;

inline std::u16string num(int64_t n) {
    return automation::decimal(n);
}

// The rows of a query, each field as the database gives it.
inline std::vector<std::vector<Variant>> rows(const std::u16string& sql) {
    db::Connection c = db::Connection::Open(shared::GetConnectionString());
    db::Recordset rs = c.Execute(sql);
    std::vector<std::vector<Variant>> all;
    for (; !rs.EOF(); rs.MoveNext()) {
        std::vector<Variant> values;
        for (int32_t i = 0; i < rs.FieldCount(); ++i) values.push_back(rs.Field(i));
        all.push_back(std::move(values));
    }
    return all;
}

inline std::vector<Variant> row(const std::u16string& sql) {
    auto all = rows(sql);
    return all.empty() ? std::vector<Variant>{} : all.front();
}

inline int32_t count(const std::u16string& sql) {
    return automation::CLng(row(sql).at(0));
}

// Every row of the tables the location methods write, as text, for before/after comparisons.
inline std::string dump() {
    std::string text;
    for (const char16_t* table : {u"location", u"individual_loc", u"organisation_loc", u"contact_loc", u"member"}) {
        text += automation::to_utf8(table) + ":\n";
        for (const auto& r : rows(u"SELECT * FROM " + std::u16string(table) + u" ORDER BY 1")) {
            for (const Variant& v : r)
                text += (v.is_null() ? std::string("NULL") : automation::to_utf8(automation::CStr(v))) + "|";
            text += "\n";
        }
    }
    return text;
}

class LocationTest : public ::testing::Test {
protected:
    test_support::TestDatabase database;
    contacts::address a;
    // Individuals 1 and 2 (2 already has an invoice location 99), organisation 1, contact 1.
    void SetUp() override {
        database.exec(
            u"INSERT INTO lookup_type (lookup_type_ref, lookup_type_code, lookup_type_desc) VALUES (1, 'CTRY', 'C')");
        database.exec(
            u"INSERT INTO lookup (lookup_ref, lookup_type_ref, lookup_code, lookup_full_desc) VALUES "
            u"(12, 1, 'UK', 'United Kingdom'), (13, 1, 'FR', 'France')");
        database.exec(u"INSERT INTO individual (individual_ref, surname) VALUES (1, 'Smith'), (2, 'Jones')");
        database.exec(u"INSERT INTO organisation (organisation_ref, company_name) VALUES (1, 'Acme')");
        database.exec(u"INSERT INTO contact (contact_ref, organisation_ref, individual_ref) VALUES (1, 1, 1)");
        database.exec(
            u"INSERT INTO member (individual_ref, organisation_ref, invoice_location, receipt_location) VALUES "
            u"(1, NULL, NULL, NULL), (2, NULL, 99, 98), (NULL, 1, NULL, NULL)");
    }
    void setting(const std::u16string& name, const std::u16string& value) {
        database.exec(u"INSERT INTO web_config (global_config, setting) VALUES ('" + name + u"', '" + value + u"')");
    }
    // Runs SQL with the engine's own tool: trigger bodies hold semicolons the components' dialect
    // does not split.
    void native(const std::string& sql) { database.native(sql); }
    void refuse(const char* event, const char* table) { database.refuse(event, table); }

    // The methods with their optional arguments defaulted, so a test names what it sets.
    struct Fields {
        std::u16string Display, Differentiator, Address1, Address2, Address3, Town, County, Postcode, Country;
        int32_t CountryRef = 0, AddressType = 0, Region1 = 0;
        int16_t Region2 = 0;
        std::u16string Main;
        uint8_t EditLink = 1;
        bool IsInvoiceAddress = false;
        std::u16string Comments;
    };
    int32_t insert_individual(int32_t owner, Fields& f) {
        return a.InsertIndividualAddress(owner, f.Display, f.Differentiator, f.Address1, f.Address2, f.Address3, f.Town,
                                         f.County, f.Postcode, f.Country, f.CountryRef, f.AddressType, f.Region1,
                                         f.Region2, f.Main, f.EditLink, f.IsInvoiceAddress, f.Comments, u"");
    }
    int32_t insert_organisation(int32_t owner, Fields& f) {
        return a.InsertOrganisationAddress(owner, f.Display, f.Differentiator, f.Address1, f.Address2, f.Address3,
                                           f.Town, f.County, f.Postcode, f.Country, f.CountryRef, f.AddressType,
                                           f.Region1, f.Region2, f.Main, f.EditLink, f.IsInvoiceAddress, f.Comments,
                                           u"");
    }
    int32_t insert_contact(int32_t owner, Fields& f) {
        return a.InsertContactAddress(owner, f.Display, f.Differentiator, f.Address1, f.Address2, f.Address3, f.Town,
                                      f.County, f.Postcode, f.Country, f.CountryRef, f.AddressType, f.Region1,
                                      f.Region2, f.Main, f.EditLink, f.Comments, u"");
    }
    // An individual's address with line 1 and town only; returns the location key.
    int32_t home_of(int32_t individual, const std::u16string& line1 = u"1 High St", const std::u16string& main = u"") {
        Fields f;
        f.Address1 = line1;
        f.Town = u"Leeds";
        f.Main = main;
        return insert_individual(individual, f);
    }
    // The owner's current main link, 0 when it has none.
    static int32_t key_of_current_main(int32_t individual) {
        auto r =
            row(u"SELECT ind_loc_ref FROM individual_loc WHERE main_location = 'Y' AND valid_to IS NULL AND "
                u"individual_ref = " +
                num(individual));
        return r.empty() ? 0 : automation::CLng(r[0]);
    }
    int32_t link_of(const char16_t* table, const char16_t* key, int32_t location) {
        return count(u"SELECT max(" + std::u16string(key) + u") FROM " + table + u" WHERE location_ref = " +
                     num(location));
    }
};

}  // namespace location_test
