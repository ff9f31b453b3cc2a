// One call, one transaction: a refused or failing statement anywhere in a call leaves every
// table as it was, and concurrent saves of the same owners are serialised.
#include <atomic>
#include <thread>

#include "amend_fixture.h"
#include "shared/module_state.h"

using namespace location_test;

TEST_F(LocationTest, RefusedInsertsLeaveEveryTableAsItWas) {
    home_of(1);
    const std::string before = dump();
    // The location insert refused: 0, and no link or member row refers to location 0.
    refuse("INSERT", "location");
    Fields f;
    f.Main = u"Y";
    f.IsInvoiceAddress = true;
    EXPECT_EQ(insert_individual(1, f), 0);
    EXPECT_EQ(dump(), before);
    // The link insert of a link method refused: 0, and the main flags it had cleared are back.
    refuse("INSERT", "individual_loc");
    std::u16string main = u"Y";
    bool invoice = true;
    EXPECT_EQ(a.CreateIndividualLinkAddress(1, 1, 0, main, 0, invoice, u"", u""), 0);
    EXPECT_EQ(dump(), before);
}

TEST_F(LocationTest, TrappedInsertFailureReportsItsStepAndRollsBack) {
    shared::module_state().sys_debug = true;
    const std::string before = dump();
    refuse("UPDATE", "member");
    Fields f;
    f.Address1 = u"x";
    a.LastSql = u"unchanged";
    EXPECT_EQ(insert_individual(1, f), 0);
    EXPECT_EQ(a.LastError, test_support::on_postgresql()
                               ? u"Description: refused; PostgreSQL has ended the transaction, which will be rolled "
                                 u"back<br>Source: PostgreSQL<br>Step: 5 of 6"
                               : u"Description: refused<br>Source: SQLite<br>Step: 5 of 6");
    EXPECT_EQ(a.LastSql, u"unchanged");
    EXPECT_EQ(dump(), before);
    shared::module_state().sys_debug = false;
    EXPECT_THROW(insert_individual(1, f), automation::Error);
    EXPECT_EQ(dump(), before);
}

namespace {

// Makes the database refuse the n-th row written to any of the address tables (n = 0: none), with
// BEFORE triggers and a counter. A refused write rolls back its own counting, so each attempt
// starts the counter afresh.
class FaultInjection : public AmendTest {
protected:
    void SetUp() override {
        AmendTest::SetUp();
        const bool pg = test_support::on_postgresql();
        std::string sql = "CREATE TABLE fault (seen INTEGER, refuse_at INTEGER); INSERT INTO fault VALUES (0, 0);";
        if (pg)
            sql +=
                "CREATE FUNCTION fault_count() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
                "UPDATE fault SET seen = seen + 1; IF (SELECT seen = refuse_at FROM fault) THEN "
                "RAISE EXCEPTION 'refused by the test'; END IF; RETURN NEW; END$$;";
        for (const char* table : {"location", "individual_loc", "organisation_loc", "contact_loc", "member"})
            for (const char* event : {"INSERT", "UPDATE"})
                sql += std::string("CREATE TRIGGER fault_") + table + "_" + event + " BEFORE " + event + " ON " +
                       table +
                       (pg ? " FOR EACH ROW EXECUTE FUNCTION fault_count();"
                           : " BEGIN UPDATE fault SET seen = seen + 1; SELECT RAISE(ABORT, 'refused by the test') "
                             "WHERE (SELECT seen FROM fault) = (SELECT refuse_at FROM fault); END;");
        native(sql);
    }
    void refuse_write(int n) { database.exec(u"UPDATE fault SET seen = 0, refuse_at = " + num(n)); }

    // Refuses each write of the call in turn: every refused attempt must leave the tables exactly
    // as they were. Returns the number of writes of the call (its run with nothing refused).
    int every_write_refused(const std::function<int32_t()>& call, bool trapping) {
        shared::module_state().sys_debug = trapping;
        for (int n = 1;; ++n) {
            SCOPED_TRACE("refused write " + std::to_string(n));
            refuse_write(n);
            const std::string before = dump();
            bool failed = false;
            int32_t result = 0;
            try {
                result = call();
            } catch (const automation::Error&) {
                failed = true;
            }
            if (count(u"SELECT seen FROM fault") < n && !failed && (trapping ? result != 0 : true)) {
                shared::module_state().sys_debug = false;
                return n - 1;  // nothing was refused: the call ran to its end
            }
            EXPECT_EQ(dump(), before);
            EXPECT_TRUE(trapping ? result == 0 && !failed : failed) << "result " << result;
            if (n > 100) return -1;
        }
    }
};

}  // namespace

TEST_F(FaultInjection, EveryRefusedWriteOfAnAmendmentLeavesTheTablesAsTheyWere) {
    setting(u"globalNewUpdate", u"3");
    for (bool trapping : {false, true}) {
        SCOPED_TRACE(trapping ? "SysDebug on" : "SysDebug off");
        refuse_write(0);
        Form first = saved(u"INDIVIDUAL", 2);
        // A first address, with the invoice rule.
        Form fresh;
        fresh.sfSysRef = 1;
        fresh.sfAddress1 = u"New";
        fresh.sfInvoiceAddress = true;
        EXPECT_GE(every_write_refused(
                      [&] {
                          Form f = fresh;
                          return amend(f);
                      },
                      trapping),
                  3);
        // An update in place (two changed fields under the threshold).
        Form in_place = first;
        in_place.sfTown = u"Otley";
        in_place.sfPostcode = u"LS21 1AA";
        in_place.sfInvoiceAddress = true;
        EXPECT_GE(every_write_refused(
                      [&] {
                          Form f = in_place;
                          return amend(f);
                      },
                      trapping),
                  3);
        // The old link ended, a new address stored and linked to further parties.
        Form replaced = first;
        replaced.sfAddress1 = u"Elsewhere";
        replaced.OverrideAction = 2;
        replaced.sfLinkToOrgRef = 1;
        replaced.sfLinkToContRef = 1;
        replaced.sfLinkToIndRef = 1;
        EXPECT_GE(every_write_refused(
                      [&] {
                          Form f = replaced;
                          return amend(f);
                      },
                      trapping),
                  8);
    }
}

TEST_F(FaultInjection, EveryRefusedWriteOfASingleMethodLeavesTheTablesAsTheyWere) {
    const int32_t location = home_of(1);
    const int32_t link = link_of(u"individual_loc", u"ind_loc_ref", location);
    Fields f;
    f.Address1 = u"x";
    f.IsInvoiceAddress = true;
    struct Call {
        const char* name;
        std::function<int32_t()> run;
    };
    const Call calls[] = {
        {"insert",
         [&] {
             Fields g = f;
             return insert_individual(2, g);
         }},
        {"link",
         [&] {
             std::u16string main = u"Y";
             bool invoice = true;
             return a.CreateOrganisationLinkAddress(1, location, 0, main, 0, invoice, u"", u"");
         }},
        {"update",
         [&] {
             std::u16string display, country, main = u"Y";
             return a.UpdateIndividualAddress(location, link, display, u"", u"y", u"", u"", u"", u"", u"", country, 0,
                                              0, 0, 0, main, u"", u"getdate()", true, u"", u"");
         }},
        {"owner", [&] { return int32_t{a.ChangeLocationOwner(location, link, u"I")}; }},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        // A trapped failure or a refused insert gives 0; any other refusal raises.
        for (int n = 1; n < 10; ++n) {
            refuse_write(n);
            const std::string before = dump();
            int32_t result = -1;
            try {
                result = call.run();
            } catch (const automation::Error&) {
            }
            if (count(u"SELECT seen FROM fault") < n) break;
            EXPECT_EQ(dump(), before) << "refused write " << n;
            EXPECT_LE(result, 0);
        }
    }
}

TEST_F(AmendTest, EightThreadsAmendingTheSameOwners) {
    setting(u"globalNewUpdate", u"3");
    constexpr int kThreads = 8, kRounds = 40;
    std::atomic<int> saved_count{0};
    std::vector<std::string> failures(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            shared::SetSharedConnectionString(database.connection_string());
            contacts::address on;
            try {
                for (int i = 0; i < kRounds; ++i) {
                    const int32_t owner = i % 2 + 1;
                    Form f;
                    f.sfSysRef = owner;
                    f.sfMain = u"Y";
                    // Three fields differ from any stored address: an amendment always replaces it.
                    f.sfAddress1 = u"Thread " + num(t) + u" round " + num(i);
                    f.sfAddress2 = f.sfAddress1;
                    f.sfAddress3 = f.sfAddress1;
                    f.sfTown = u"Town " + num(i);
                    f.sfPostcode = u"T" + num(t);
                    if (i % 2) {
                        // Amend the owner's current main address; three changed fields replace it.
                        f.sfEntLocRef = location_test::LocationTest::key_of_current_main(owner);
                    }
                    if (amend(on, f) > 0) ++saved_count;
                }
            } catch (const automation::Error& e) {
                failures[t] = automation::to_utf8(e.description());
            }
            db::Connection::CloseIdle();
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], "") << "thread " << t;
    EXPECT_EQ(saved_count.load(), kThreads * kRounds);
    for (int owner : {1, 2}) {
        EXPECT_EQ(
            count(u"SELECT count(*) FROM individual_loc WHERE main_location = 'Y' AND individual_ref = " + num(owner)),
            1);
        EXPECT_EQ(count(u"SELECT count(*) FROM individual_loc WHERE main_location = 'Y' AND valid_to IS NULL AND "
                        u"individual_ref = " +
                        num(owner)),
                  1);
    }
    EXPECT_EQ(count(u"SELECT count(*) FROM individual_loc WHERE location_ref = 0 OR location_ref NOT IN "
                    u"(SELECT location_ref FROM location)"),
              0);
}
