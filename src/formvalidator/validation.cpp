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

// Whether the form identifier is stored for this security reference.
bool form_found(db::Connection& connection, const std::u16string& guid, int32_t securita) {
    db::Recordset found = connection.Execute(
        u"SELECT COUNT('X') AS FormFoundCount "
        u"FROM FormValidator fv "
        u"WHERE fv.FormGuid = " +
        guid + u" " + u"AND fv.Securita = " + sql::number(securita) + u" ");
    if (found.EOF() || automation::CLng(found.Field(u"FormFoundCount")) == 0) return false;
    found.Close();
    return true;
}

// Whether a stored form was committed by another page than page_path: by a page, and not this one.
// Forms committed without a page (no scripting context) belong to no page. The identifier and the
// security reference are bound values, so that the statement is prepared once for every form.
bool committed_by_another_page(db::Connection& connection, const std::u16string& form_guid, int32_t securita,
                               const std::u16string& page_path) {
    const Variant values[] = {Variant(form_guid), Variant(securita)};
    for (db::Recordset rows = connection.Execute(u"SELECT fv.PagePath "
                                                 u"FROM FormValidator fv "
                                                 u"WHERE fv.FormGuid = ? AND fv.Securita = ? "
                                                 u"AND fv.PagePath IS NOT NULL",
                                                 values);
         !rows.EOF(); rows.MoveNext())
        if (text_or_empty(rows.Field(0)) != page_path) return true;
    return false;
}

// The stored entries of the form (only those named only_name when it is not empty), by name, each
// with the number of stored rows of its name.
std::vector<StoredEntry> stored_entries(db::Connection& connection, const std::u16string& guid,
                                        const std::u16string& only_name) {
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
    std::vector<StoredEntry> stored;
    for (db::Recordset rows = connection.Execute(sql); !rows.EOF(); rows.MoveNext()) {
        automation::count16(stored.size() + 1);  // 16-bit positions
        stored.push_back({text_or_empty(rows.Field(0)), text_or_empty(rows.Field(1)), automation::CLng(rows.Field(2))});
    }
    return stored;
}

// How many posted parts of a group's posted value match the group of stored rows that starts at
// first. The request joins a group's posted values with ", "; each stored value takes its own posted
// part, and a posted part left over counts as a mismatch (the posted count is then reported).
int32_t group_parts_found(const std::vector<StoredEntry>& stored, size_t first, const std::u16string& value) {
    const StoredEntry& entry = stored[first];
    const size_t group = static_cast<size_t>(entry.name_count);
    const std::vector<std::u16string> parts = automation::Split(value, u',');
    std::vector<bool> used(parts.size(), false);
    int32_t found = 0;
    for (size_t j = first; j < first + group; ++j) {
        if (j >= stored.size()) continue;
        for (size_t k = 0; k < group && k < parts.size(); ++k)
            if (!used[k] && automation::Trim(parts[k]) == stored[j].value) {
                used[k] = true;
                ++found;
                break;
            }
    }
    if (found == entry.name_count && parts.size() != group) found = static_cast<int32_t>(parts.size());
    return found;
}

}  // namespace

bool FormValidator::IsValid(Variant& sName) {
    // Forms of users without a security reference are checked only when the page asks for it.
    if (securita_ == 0 && !bAcceptNoSecurita) return true;

    // The posted identifier.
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

    // The stored form and its entries.
    const std::u16string guid = sql::text(sFormGuid);
    std::vector<StoredEntry> stored;
    {
        db::Connection connection = shared::OpenConnection();
        if (!form_found(connection, guid, securita_)) {
            sName = u"FormGuid Not Found";
            return false;
        }
        if (committed_by_another_page(connection, sFormGuid, securita_, page_path_)) {
            sName = u"FormGuid Of Another Page";
            return false;
        }
        stored = stored_entries(connection, guid, requested_name(sName));
        connection.Close();
    }

    // The posted fields against the stored entries, a group of rows of one name at a time.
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
        const int32_t found = group_parts_found(stored, i, value);
        if (found != entry.name_count) {
            sName = entry.name + u" (multi - Found:" + decimal(found) + u" Amount:" + decimal(entry.name_count) + u" )";
            return false;
        }
        i += static_cast<size_t>(entry.name_count);
    }
    return true;
}

}  // namespace formvalidator
