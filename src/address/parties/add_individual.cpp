// Creates a person: the individual row with its derived names, then the member row.
#include "address/parties/insert_values.h"
#include "address/parties/name_formatting.h"
#include "address/parties/party_creation.h"
#include "automation/strings.h"
#include "shared/db_helpers.h"
#include "shared/page_settings.h"
#include "shared/sql_literals.h"

namespace contacts::parties {

namespace {

// "M" or "F" from a title, "" when it tells nothing. A plain substring test of title + "|" in the
// lists, so a tail of a listed title ("S" of "MRS") matches too; a female match wins.
std::u16string gender_from_title(const std::u16string& title) {
    std::u16string key = automation::UCase(title) + u"|";
    std::u16string gender;
    if (automation::InStr(u"MR|SIR|LORD|MASTER|MR.|", key) > 0) gender = u"M";
    if (automation::InStr(u"MRS|MISS|MADAM|LADY|MS|MISS.|MRS.|MS.|", key) > 0) gender = u"F";
    return gender;
}

}  // namespace

int32_t AddIndividual(const AddressContext& c, const std::u16string& Title, std::u16string& Forenames,
                      const std::u16string& Surname, std::u16string& Gender, const std::u16string& DateOfBirth,
                      const std::u16string& Honours, int32_t Status, const std::u16string& Comments,
                      const std::u16string& PreviousSurname, const std::u16string& Overseas,
                      const std::u16string& ExlcudeDirectMailing, int32_t IndividualType,
                      const std::u16string& NINumber, const std::u16string& ConectionString,
                      const std::u16string& Salutation) {
    shared::adopt_connection_string(ConectionString);
    if (Gender.empty() && !Title.empty()) {
        std::u16string gender = gender_from_title(Title);
        if (!gender.empty()) Gender = gender;
    }

    // The forenames and initials columns hold the full forenames; the known-as name then shortens
    // Forenames to its first word, which the salutation, label and account names see.
    std::u16string sql =
        u"INSERT INTO individual (individual_status, title, forenames, initials, surname, honours, "
        u"known_as, salutation, label_name, date_of_birth, gender, comments, previous_surname, overseas, "
        u"exclude_direct_m, type, ni_number) VALUES (";
    sql += number_value(Status);
    sql += text_value(Title);
    sql += text_value(Forenames);
    const std::u16string initials = GetInitials(Forenames);
    sql += Forenames.empty() ? u"null, " : text_value(initials);
    sql += text_value(Surname);
    sql += text_value(Honours);
    const bool has_name = !(Title.empty() && Forenames.empty() && Surname.empty() && Honours.empty());
    std::u16string known_as, salutation, label_name;
    if (has_name) {
        known_as = GetKnownAsName(Title, Surname, Forenames, Honours, initials, {});
        // From here Forenames is its first word, and the initials are those of that word.
        const std::u16string first_initials = GetInitials(Forenames);
        salutation = GetSalutationName(Title, Surname, Forenames, Honours, first_initials, {});
        label_name = GetLabelName(Title, Surname, Forenames, Honours, first_initials, {});
    }
    sql += text_value(known_as);
    sql += text_value(Salutation.empty() ? salutation : Salutation);
    sql += text_value(label_name);
    sql += text_value(DateOfBirth);
    sql += text_value(Gender);
    sql += text_value(Comments);
    sql += text_value(PreviousSurname);
    sql += text_value(Overseas);
    sql += ExlcudeDirectMailing.empty() ? u"null," : text_value(ExlcudeDirectMailing);
    sql += number_value(IndividualType);
    sql += NINumber.empty() ? u"null) " : sql::text(NINumber) + u")";

    int32_t key = new_key(shared::InsertAndGetIdentity(sql));
    if (key != 0) {
        std::u16string account = has_name ? sql::text(label_name) : std::u16string(sql::null);
        sql = u"INSERT INTO member (individual_ref, account_name) VALUES (" + automation::decimal(key) + u"," +
              account + u")";
        shared::ExecuteSql(sql);
    }
    c.LastSql = sql;
    return key;
}

}  // namespace contacts::parties
