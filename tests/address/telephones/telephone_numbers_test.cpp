// Telephone and fax numbers stored through the late-bound address class on a fresh database with the
// demo lookup lists (30 home, 31 work telephone, 32 mobile; 33 fax, 34 work fax).
#include <gtest/gtest.h>

#include <functional>

#include "automation/convert.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/factory.h"
#include "automation/strings.h"
#include "database/database.h"
#include "support/test_database.h"

using automation::Variant;

namespace {

// These must match the keys of the demo lists. Home and work are one kind and the two faxes
// another, and a new main number replaces the old one within its kind.
constexpr int32_t kHome = 30, kWork = 31, kFax = 33, kWorkFax = 34;

class TelephoneNumbers : public ::testing::Test {
protected:
    // Although only address_ is named here, db_ is declared before it and so is set up first.
    TelephoneNumbers() : address_(automation::Factory::instance().create(u"tamberlo257.address")) {}

    // InsertTelephoneNumber with its arguments in interface order.
    std::u16string insert(int32_t type, int32_t individual, int32_t organisation, std::u16string number,
                          std::u16string main = u"", std::u16string valid_to = u"", int32_t contact = 0,
                          std::u16string std_code = u"0113", std::u16string valid_from = u"") {
        // The vector follows the interface order, not the order of this helper's parameters: the
        // contact comes last and std_code before the number. Extension is sent blank and the
        // comment is fixed.
        std::vector<Variant> args{Variant(type),     Variant(individual), Variant(organisation), Variant(std_code),
                                  Variant(number),   Variant(u""),        Variant(main),         Variant(valid_from),
                                  Variant(valid_to), Variant(u"note"),    Variant(u""),          Variant(contact)};
        // The new key comes back as text, ready to be put into a query; tests convert it where
        // they need a number.
        return address_->Invoke(u"InsertTelephoneNumber", automation::CallKind::Method, args).as_string();
    }
    // Takes a copy, so anything the call writes into its arguments stays here and a test can reuse
    // its own values.
    void update(std::vector<Variant> args) {
        address_->Invoke(u"UpdateTelephoneNumber", automation::CallKind::Method, args);
    }
    std::u16string last_sql() {
        return address_->Invoke(u"LastSql", automation::CallKind::PropertyGet, {}).as_string();
    }
    Variant column(const std::u16string& ref, const std::u16string& name) {
        return db_.value(u"SELECT " + name + u" FROM telephone WHERE telephone_ref = " + ref);
    }
    // One character for each number of the owner in key order, which is the order of insertion:
    // the stored letter, or a dash for null. The owner is passed as an SQL condition.
    std::u16string main_flags(const std::u16string& owner) {
        std::u16string flags;
        db::Connection c = db::Connection::Open(db_.connection_string());
        for (db::Recordset rs =
                 c.Execute(u"SELECT main_number FROM telephone WHERE " + owner + u" ORDER BY telephone_ref");
             !rs.EOF(); rs.MoveNext())
            flags += rs.Field(0).is_null() ? u'-' : rs.Field(0).as_string()[0];
        return flags;
    }

    test_support::TestDatabase db_{test_support::Seed::Demo};
    automation::Object address_;
};

}  // namespace

// The values are normalised on the way: the number is trimmed, y becomes Y, getdate() becomes an
// unquoted call and the organisation 0 becomes Null. The statement is compared as a whole,
// including its irregular blanks.
TEST_F(TelephoneNumbers, InsertWritesTheStatementAsComposed) {
    std::u16string ref = insert(kHome, 1, 0, u" 496 0123 ", u"y", u"getdate()", 0, u"0113", u"2024-01-02");
    EXPECT_EQ(last_sql(),
              u"INSERT INTO telephone (individual_ref, organisation_ref, type, std_code, number, extension, "
              u"main_number, comments, valid_from, valid_to, Contact_Ref) VALUES (1, Null, 30, '0113', '496 0123', "
              u"Null, 'Y', 'note', '2024-01-02', GetDate(),Null )");
    EXPECT_EQ(column(ref, u"number"), Variant(u"496 0123"));
    EXPECT_EQ(column(ref, u"main_number"), Variant(u"Y"));
    EXPECT_FALSE(column(ref, u"valid_to").is_null());
    EXPECT_EQ(automation::CLng(Variant(ref)), automation::CLng(db_.value(u"SELECT max(telephone_ref) FROM telephone")));

    // Stored as given: letters, blanks, "+" and apostrophes; an empty Main stores null.
    ref = insert(kWork, 1, 0, u"+44 (0)113 O'Neill ext", u"", u"", 0, u"");
    EXPECT_EQ(column(ref, u"number"), Variant(u"+44 (0)113 O'Neill ext"));
    EXPECT_TRUE(column(ref, u"main_number").is_null());
    EXPECT_TRUE(column(ref, u"std_code").is_null());
    EXPECT_TRUE(column(ref, u"valid_to").is_null());
}

// Demotion needs the same owner and the same kind. It writes N, whereas a number stored without a
// main request has null.
TEST_F(TelephoneNumbers, AMainNumberDemotesOnlyTheOwnersNumbersOfItsKind) {
    // Removes the seeded numbers, so the flag strings hold only the rows inserted here.
    db_.exec(u"DELETE FROM telephone");
    insert(kHome, 1, 0, u"1", u"Y");
    insert(kFax, 1, 0, u"2", u"Y");
    insert(kHome, 2, 0, u"3", u"Y");  // another owner
    insert(kWork, 1, 0, u"4", u"y");  // lower case counts
    // Numbers 1, 2 and 4 in that order: the work number demotes the home number because both are
    // telephones, and the fax keeps its Y.
    EXPECT_EQ(main_flags(u"individual_ref = 1"), u"NYY");
    EXPECT_EQ(main_flags(u"individual_ref = 2"), u"Y");
    insert(kWorkFax, 1, 0, u"5", u"Y");
    // The work fax now demotes fax number 2, the second letter, and leaves the telephones alone.
    EXPECT_EQ(main_flags(u"individual_ref = 1"), u"NNYY");

    // A contact's number has no owner column: the demotion targets organisation_ref = 0.
    std::u16string ref = insert(kHome, 0, 0, u"6", u"Y", u"", 7);
    EXPECT_EQ(column(ref, u"Contact_Ref"), Variant(int32_t{7}));
    EXPECT_TRUE(column(ref, u"individual_ref").is_null());
    EXPECT_EQ(main_flags(u"individual_ref = 1"), u"NNYY");
}

// An update has separate signs for keeping and clearing. A -1 for a reference and the word Blank
// for a text keep the column, while 0 and an empty text set it to null. The main flag and the two
// dates differ: for them an empty text also keeps the column.
TEST_F(TelephoneNumbers, UpdateKeepsWhatItIsToldToKeep) {
    std::u16string ref = insert(kHome, 1, 2, u"111", u"N", u"", 0, u"0113", u"2024-01-02");
    const Variant keep(int32_t{-1}), blank(u"Blank"), id(automation::CLng(Variant(ref)));
    update({id, keep, keep, keep, blank, Variant(u" 222 "), blank, Variant(u""), Variant(u""), Variant(u""), blank,
            Variant(u"")});
    // Columns that are kept don't appear in the statement at all, so just the trimmed number is
    // set.
    EXPECT_EQ(last_sql(), u"UPDATE telephone SET number = '222' WHERE telephone_ref = " + ref);
    EXPECT_EQ(column(ref, u"individual_ref"), Variant(int32_t{1}));
    EXPECT_EQ(column(ref, u"std_code"), Variant(u"0113"));
    EXPECT_EQ(column(ref, u"main_number"), Variant(u"N"));
    EXPECT_FALSE(column(ref, u"valid_from").is_null());

    // The opposite case: the same positions now carry 0 and empty texts, which clear the owners,
    // the code and the number.
    update({id, Variant(int32_t{kWork}), Variant(int32_t{0}), Variant(int32_t{0}), Variant(u""), Variant(u""),
            Variant(u"9"), Variant(u"Y"), Variant(u"getdate()"), Variant(u"2030-01-01"), Variant(u"x'y"),
            Variant(u"")});
    EXPECT_EQ(last_sql(),
              u"UPDATE telephone SET  individual_ref = Null,  organisation_ref = Null, type = 31, std_code = Null, "
              u"number = Null, extension = '9', main_number = 'Y', comments = 'x''y',  valid_from = GetDate(),  "
              u"valid_to = '2030-01-01' WHERE telephone_ref = " +
                  ref);
    EXPECT_TRUE(column(ref, u"individual_ref").is_null());
    EXPECT_TRUE(column(ref, u"number").is_null());
    EXPECT_EQ(column(ref, u"comments"), Variant(u"x'y"));
}

TEST_F(TelephoneNumbers, FailuresReachTheCaller) {
    auto number_of = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const automation::Error& e) {
            return e.number();
        }
        return 0;
    };
    const Variant keep(int32_t{-1}), blank(u"Blank");
    EXPECT_EQ(number_of([&] {
                  update({Variant(int32_t{1}), keep, keep, keep, blank, blank, blank, blank, blank, blank, blank,
                          Variant(u"")});
              }),
              automation::err::InvalidCall);
    db_.refuse("INSERT", "telephone");
    EXPECT_NE(number_of([&] { insert(kHome, 1, 0, u"1"); }), 0);
    // The demotion that ran before the refused insert is undone with it.
    const std::u16string before = main_flags(u"individual_ref = 1");
    ASSERT_NE(before.find(u'Y'), std::u16string::npos);
    EXPECT_NE(number_of([&] { insert(kHome, 1, 0, u"1", u"Y"); }), 0);
    EXPECT_EQ(main_flags(u"individual_ref = 1"), before);
    std::vector<Variant> too_few{Variant(int32_t{1})};
    EXPECT_EQ(number_of([&] { update(too_few); }), automation::err::WrongArgumentCount);
}
