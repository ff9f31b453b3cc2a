// AddressDropDownList: lookup values by key as a select element. The keys and the code prefix
// reach the database as bound values, never as query text.
#include <vector>

#include "address/builders/form_builders.h"
#include "address/builders/form_rows.h"
#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "shared/db_helpers.h"
#include "shared/debug_convention.h"
#include "shared/labels.h"
#include "shared/page_settings.h"
#include "shared/text_helpers.h"

namespace contacts::builders {

namespace {

using automation::Variant;

// Marked as not returning, so key_values can use it as a final exit and needs no return value
// after a bad item.
[[noreturn]] void bad_key_list(const std::u16string& what) {
    automation::raise(automation::err::InvalidCall, u"address.AddressDropDownList: argument AddressTypes " + what);
}

// An item as an error shows it: quoted, and cut short when long.
std::u16string quoted_item(std::u16string_view item) {
    // The limit counts UTF-16 units. An item of exactly 40 is shown whole, and one of 41 is cut to
    // 40 and followed by three dots.
    constexpr size_t kShown = 40;
    if (item.size() <= kShown) return u"'" + std::u16string(item) + u"'";
    return u"'" + std::u16string(item.substr(0, kShown)) + u"...'";
}

// The keys of a comma-separated list, each a whole number in the 32-bit range (blanks around it
// allowed).
std::vector<Variant> key_values(const std::u16string& list) {
    // A blank list is refused before splitting, because an IN clause with no placeholder in it is
    // not valid SQL.
    if (automation::Trim(list).empty()) bad_key_list(u"is an empty list");
    std::vector<Variant> keys;
    // Empty pieces are not skipped: "3,,5" fails with item 2 named, since one key has been stored
    // by then.
    for (const std::u16string& piece : automation::Split(list, u',')) {
        const std::u16string item = automation::Trim(piece);
        // This is the index of the first digit, not a count: 1 after a leading minus, otherwise 0.
        // A lone "-" keeps 0 and then fails the digit test, as does a leading plus.
        size_t digits = item.size() > 1 && item[0] == u'-' ? 1 : 0;
        bool whole = digits < item.size();
        int64_t value = 0;
        for (size_t i = digits; whole && i < item.size(); ++i) {
            whole = item[i] >= u'0' && item[i] <= u'9';
            value = value * 10 + (item[i] - u'0');
            // Stopping here keeps the 64-bit value from overflowing on a very long item. The bound
            // is one above the largest positive key so that "-2147483648" gets through; the same
            // digits without the minus are refused by the range test below.
            if (value > 2147483648LL) whole = false;
        }
        if (digits) value = -value;
        if (!whole || value > INT32_MAX || value < INT32_MIN)
            bad_key_list(u"item " + automation::decimal(static_cast<int64_t>(keys.size() + 1)) + u" " +
                         quoted_item(item) + u" is not a whole number");
        keys.emplace_back(static_cast<int32_t>(value));
    }
    return keys;
}

// lookup_code begins with the prefix: LIKE with the prefix's own wildcard characters escaped.
std::u16string begins_with_pattern(std::u16string_view prefix) {
    std::u16string pattern;
    for (char16_t ch : prefix) {
        // The backslash is escaped too, because the query names it as the escape character. The
        // prefix "A_1%" becomes "A\_1\%%", in which only the last percent sign is a wildcard.
        if (ch == u'\\' || ch == u'%' || ch == u'_' || ch == u'[') pattern += u'\\';
        pattern += ch;
    }
    return pattern + u"%";
}

// Only the number of placeholders and the choice of condition vary. Three keys give "IN (?, ?,
// ?)", and the placeholder for the prefix, if there is one, comes last.
std::u16string lookup_query(size_t key_count, bool filtered, bool contains) {
    std::u16string sql = u"SELECT lookup_ref, lookup_full_desc FROM lookup WHERE lookup_ref IN (";
    for (size_t i = 0; i < key_count; ++i) sql += i ? u", ?" : u"?";
    sql += u")";
    // The excluding form names NULL codes explicitly, since NOT LIKE on NULL is not true in SQL
    // and those rows would otherwise drop out of the list.
    if (filtered)
        sql += contains ? u" AND lookup_code LIKE ? ESCAPE '\\'"
                        : u" AND (lookup_code IS NULL OR lookup_code NOT LIKE ? ESCAPE '\\')";
    return sql + u" ORDER BY lookup_full_desc";
}

}  // namespace

Variant AddressDropDownList(const AddressContext& c, const std::u16string& AddressTypes, int32_t DefaultID,
                            const std::u16string& SelectID, bool ContainsBoolean,
                            const std::u16string& ContainsLookupType, const std::u16string& connectionString) {
    const shared::LabelModeOnce label_mode;
    std::u16string query, html;
    auto diagnostics = [&] {
        return u"Query:" + query + u"<br>Contains:" + ContainsLookupType + u"<br>Contains Bool:" +
               automation::CStr(Variant(ContainsBoolean));
    };
    auto describe = [&](const automation::Error& e) { return shared::error_number_text(e) + u"\r\n" + diagnostics(); };
    auto built = [&] { return html.empty() ? Variant() : Variant(html); };
    return shared::trap_to_last_error(c.LastError, describe, built, [&] {
        shared::adopt_connection_string(connectionString);
        std::vector<Variant> values = key_values(AddressTypes);
        const bool filtered = !ContainsLookupType.empty();
        query = lookup_query(values.size(), filtered, ContainsBoolean);
        if (filtered) values.push_back(Variant(begins_with_pattern(ContainsLookupType)));
        db::Connection connection = shared::OpenConnection();
        db::Recordset rows = connection.Execute(query, values);
        if (!rows.EOF()) {
            const std::u16string name = shared::HTMLEncode(SelectID);
            html = u"<select class=\"AnswerText\" id=\"" + name + u"\" name=\"" + name + u"\">\r\n";
            shared::WebTextList names(u"Lookup");
            std::u16string value;  // reused from row to row
            for (; !rows.EOF(); rows.MoveNext()) {
                const int32_t key = automation::CLng(rows.Field(0));
                value.clear();
                automation::append_decimal(value, key);
                html.append(u"\t<option value=\"").append(value).append(key == DefaultID ? u"\" selected>" : u"\">");
                names.append(html, value, automation::text_or_empty(rows.Field(1)));
                html.append(u"</option>\r\n");
            }
            html += u"</select>";
        }
        rows.Close();
        connection.Close();
        if (shared::writing_diagnostics()) c.LastError = diagnostics();
        return built();
    });
}

}  // namespace contacts::builders
