// Creates a contact: a person's role at an organisation, keeping one main contact per
// organisation and one main organisation per person.
#include "address/parties/insert_values.h"
#include "address/parties/party_creation.h"
#include "automation/convert.h"
#include "automation/strings.h"
#include "shared/db_helpers.h"
#include "shared/page_settings.h"
#include "shared/sql_literals.h"
#include "shared/unit_of_work.h"

namespace contacts::parties {

namespace {

constexpr std::u16string_view kCurrentContacts =
    u"SELECT count(*) AS cnt FROM contact WHERE (valid_from IS null OR valid_from < getDate()) AND "
    u"(valid_to IS null OR valid_to >= getDate()) AND ";

// The first current contact of an organisation is its main contact, and the first current
// organisation of a person the main one, whatever the caller asked.
void main_when_first(std::u16string& flag, std::u16string_view condition, int32_t key) {
    std::u16string sql(kCurrentContacts);
    sql.append(condition).append(automation::decimal(key));
    if (automation::CLng(shared::GetSingleValue(sql)) == 0 && automation::UCase(flag) != u"Y") flag = u"Y";
}

// "GetDate(), " for the server's current time (any letter case), otherwise a text value.
std::u16string date_value(const std::u16string& date) {
    if (sql::is_now(date)) return u"GetDate(), ";
    return text_value(date);
}

}  // namespace

int32_t AddContact(const AddressContext& c, int32_t organisationRef, int32_t individualRef,
                   const std::u16string& DisplayName, const std::u16string& JobTitle, int32_t ContactStatus,
                   int32_t ContactType, const std::u16string& ValidFrom, const std::u16string& ValidTo,
                   std::u16string& MainContact, std::u16string& MainOrganisation, const std::u16string& ExcludeDirectM,
                   int16_t Rank, const std::u16string& connectionString) {
    using automation::decimal;
    shared::adopt_connection_string(connectionString);
    // One unit of work: the counts, the clearing of the old main rows and the insert see one state of
    // the table, and a refused insert takes the clearing back with it.
    // The flags as asked: a unit that is run again starts from them, not from what a first run made of them.
    const std::u16string asked_main_contact = MainContact, asked_main_organisation = MainOrganisation;
    return shared::in_one_transaction(u"", [&] {
        MainContact = asked_main_contact;
        MainOrganisation = asked_main_organisation;
        main_when_first(MainContact, u" main_contact = 'Y' AND organisation_ref = ", organisationRef);
        main_when_first(MainOrganisation, u"main_organisation = 'Y' AND individual_ref = ", individualRef);
        // A lower-case "y" clears the old main rows here, but only an exact "Y" is stored below.
        if (automation::UCase(MainOrganisation) == u"Y")
            shared::ExecuteSql(
                u"UPDATE contact SET main_organisation = null WHERE main_organisation = 'Y' AND individual_ref = " +
                decimal(individualRef));
        if (automation::UCase(MainContact) == u"Y")
            shared::ExecuteSql(
                u"UPDATE contact SET main_contact = null WHERE main_contact= 'Y' AND organisation_ref = " +
                decimal(organisationRef));

        std::u16string sql =
            u"INSERT INTO contact (organisation_ref, individual_ref, job_title, "
            u"display_name, contact_status, type, valid_from, valid_to, main_contact, "
            u"main_organisation, exclude_direct_m, rank) VALUES (" +
            decimal(organisationRef) + u", " + decimal(individualRef) + u", ";
        sql += text_value(JobTitle);
        if (!DisplayName.empty()) {
            sql += text_value(DisplayName);
        } else {
            automation::Variant label = shared::GetSingleValue(
                u"SELECT label_name FROM individual WHERE individual_ref = " + decimal(individualRef));
            sql += label.is_string() ? text_value(label.as_string()) : u"null, ";
        }
        sql += number_value(ContactStatus);
        sql += number_value(ContactType);
        sql += date_value(ValidFrom);
        sql += date_value(ValidTo);
        sql += flag_value(MainContact);
        sql += flag_value(MainOrganisation);
        sql += ExcludeDirectM == u"Y" ? u"'Y', " : u"'N', ";
        sql += decimal(Rank) + u") ";

        int32_t key = new_key(shared::InsertAndGetIdentity(sql));
        c.LastSql = sql;
        return key;
    });
}

}  // namespace contacts::parties
