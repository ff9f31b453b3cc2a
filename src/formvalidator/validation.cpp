// Checking a posted form against the read-only list stored for its form identifier.
#include <vector>

#include "automation/checked.h"
#include "automation/convert.h"
#include "automation/regexp.h"
#include "automation/strings.h"
#include "formvalidator/form_validator.h"
#include "shared/db_helpers.h"
#include "shared/sql_literals.h"

namespace formvalidator {

using automation::decimal;
using automation::text_or_empty;

namespace {

struct StoredEntry {
    std::u16string name, value;
    int32_t name_count = 0;  // stored rows of the form with this name
};

// A run of the identifier's form anywhere in the text (digits, A to F and commas).
bool holds_guid(const std::u16string& text) {
    thread_local automation::RegExp guid(u"[0-9A-F,]{8}-[0-9A-F,]{4}-[0-9A-F,]{4}-[0-9A-F,]{4}-[0-9A-F,]{12}");
    return guid.Test(text);
}

// A field name given to IsValid: anything but a missing, empty or null value.
std::u16string requested_name(const Variant& sName) {
    if (sName.is_missing() || sName.is_null()) return {};
    return automation::CStr(sName);
}

}  // namespace

bool FormValidator::IsValid(Variant& sName) {
    // Forms of users without a security reference are checked only when the page asks for it.
    if (securita_ == 0 && !bAcceptNoSecurita) return true;

    Variant posted_guid = posted(u"FormGuid");
    if (posted_guid.is_empty()) {
        sName = u"Invalid FormGuid";
        return false;
    }
    sFormGuid = text_or_empty(posted_guid);
    if (!holds_guid(sFormGuid)) {
        sName = u"Invalid FormGuid";
        return false;
    }

    const std::u16string guid = sql::text(sFormGuid);
    const std::u16string only_name = requested_name(sName);
    std::vector<StoredEntry> stored;
    {
        db::Connection connection = shared::OpenConnection(u"");
        db::Recordset found = connection.Execute(
            u"SELECT COUNT('X') AS FormFoundCount "
            u"FROM FormValidator fv "
            u"WHERE fv.FormGuid = " +
            guid + u" " + u"AND fv.Securita = " + sql::number(securita_) + u" ");
        if (found.EOF() || automation::CLng(found.Field(u"FormFoundCount")) == 0) {
            sName = u"FormGuid Not Found";
            return false;
        }
        found.Close();
        std::u16string sql =
            u"SELECT fvd.Name, "
            u"fvd.Value, "
            u"(SELECT COUNT('X') "
            u"FROM FormValidatorData fvd2 "
            u"WHERE fvd2.FormGuid = fvd.FormGuid "
            u"AND fvd2.Name IN (SELECT fvd3.Name "
            u"FROM FormValidatorData fvd3 "
            u"WHERE fvd3.FormGuid = fvd.FormGuid "
            u"AND fvd3.Name = fvd.Name)) AS NameCount "
            u"FROM FormValidatorData fvd "
            u"WHERE fvd.FormGuid = " +
            guid + u" ";
        if (!only_name.empty()) sql += u"AND fvd.Name = " + sql::text(only_name) + u" ";
        sql += u"ORDER BY fvd.Name ASC ";
        for (db::Recordset rows = connection.Execute(sql); !rows.EOF(); rows.MoveNext()) {
            automation::count16(stored.size() + 1);  // 16-bit positions
            stored.push_back(
                {text_or_empty(rows.Field(0)), text_or_empty(rows.Field(1)), automation::CLng(rows.Field(2))});
        }
        connection.Close();
    }

    for (size_t i = 0; i < stored.size();) {
        const StoredEntry& entry = stored[i];
        const std::u16string value = text_or_empty(posted(entry.name));
        if (value == entry.value) {
            ++i;
            continue;
        }
        if (entry.name_count <= 1) {
            sName = entry.name + u" " + u" (single)";
            return false;
        }
        // A group of rows with one name: the request joins its posted values with ", ". Each stored
        // value takes its own posted part, and no posted part may be left over.
        const size_t group = static_cast<size_t>(entry.name_count);
        const std::vector<std::u16string> parts = automation::Split(value, u',');
        std::vector<bool> used(parts.size(), false);
        int32_t found = 0;
        for (size_t j = i; j < i + group; ++j) {
            if (j >= stored.size()) continue;
            for (size_t k = 0; k < group && k < parts.size(); ++k)
                if (!used[k] && automation::Trim(parts[k]) == stored[j].value) {
                    used[k] = true;
                    ++found;
                    break;
                }
        }
        if (found == entry.name_count && parts.size() != group) found = static_cast<int32_t>(parts.size());
        if (found != entry.name_count) {
            sName = entry.name + u" (multi - Found:" + decimal(found) + u" Amount:" + decimal(entry.name_count) + u" )";
            return false;
        }
        i += group;
    }
    return true;
}

}  // namespace formvalidator
