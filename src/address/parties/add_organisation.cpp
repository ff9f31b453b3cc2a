// Creates an organisation and its member row.
#include "address/parties/insert_values.h"
#include "address/parties/party_creation.h"
#include "automation/strings.h"
#include "shared/db_helpers.h"
#include "shared/page_settings.h"
#include "shared/sql_literals.h"

namespace contacts::parties {

// Inserts the organisation first, because the member row stores the key that insert returns. A key
// of 0 means no member row is written and 0 goes back to the caller.
int32_t AddOrganisation(const AddressContext& c, const std::u16string& CompanyName, const std::u16string& TradingName,
                        const std::u16string& labelname, int32_t OrganisationType, int32_t OrganisationStatus,
                        const std::u16string& Comments, const std::u16string& Overseas,
                        const std::u16string& HeadOffice, const std::u16string& ExcludeDirectM,
                        const std::u16string& connectionString) {
    shared::adopt_connection_string(connectionString);
    // The company name stands in for a missing trading name and label name.
    std::u16string sql =
        u"INSERT INTO organisation (type, company_name, trading_as, "
        u"label_name, overseas, head_office, comments, status, exclude_direct_m"
        u") VALUES (";
    // The values must keep the order of the column list above. Each piece but the last brings its
    // own trailing comma; the last one closes the bracket.
    sql += number_value(OrganisationType);
    sql += text_value(CompanyName);
    sql += text_value(TradingName.empty() ? CompanyName : TradingName);
    sql += text_value(labelname.empty() ? CompanyName : labelname);
    sql += flag_value(Overseas);
    sql += flag_value(HeadOffice);
    sql += text_value(Comments);
    sql += number_value(OrganisationStatus);
    // Only an exact "Y" is stored; "y", "N" and an empty text all become null.
    sql += ExcludeDirectM == u"Y" ? u"'Y') " : u"null) ";

    int32_t key = new_key(shared::InsertAndGetIdentity(sql));
    if (key != 0) {
        // The trading name plays no part here: with no label name, company "Acme" gives 'Acme',
        // and with neither the account name is null.
        std::u16string account = !labelname.empty()     ? sql::text(labelname) + u" "
                                 : !CompanyName.empty() ? sql::text(CompanyName)
                                                        : std::u16string(sql::null);
        sql = u"INSERT INTO member (organisation_ref, account_name) VALUES (" + automation::decimal(key) + u", " +
              account + u")";
        shared::ExecuteSql(sql);
    }
    // Holds the member insert when a key came back, otherwise the organisation insert, since sql
    // is reused above.
    c.LastSql = sql;
    return key;
}

}  // namespace contacts::parties
