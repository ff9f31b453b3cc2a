// The render link of a page instance: each parameter's value under its pass name with an MD5
// checksum of the value and the caller's key, and day, month and year checks for dates.
#include "automation/convert.h"
#include "automation/strings.h"
#include "base/md5.h"
#include "reports/references.h"
#include "reports/report.h"

namespace reports {

namespace {

const char16_t* const kNotPassed = u"[/NULL]";

// The key follows the value with no separator: value "12" and key "ab" hash the text "12ab".
// Callers pass the value before URL encoding, so a check has to hash the decoded text.
std::u16string checksum(std::u16string_view value, std::u16string_view key) {
    std::u16string text(value);
    text += key;
    return base::md5_hex(text);
}

// The value sent for a parameter: a temporary parameter named by its value, else a user-defined
// parameter named by its definition name, else its own value; none for a stored "[/NULL]".
std::optional<std::u16string> value_to_send(const ReportPageInstance& page, const ReportParameter& p) {
    // The parameter's own value serves first as a lookup key. With the value "Region" and a
    // temporary parameter "region" holding "North", "North" is sent, since keys ignore case.
    const Variant value(p.ParameterValue());
    if (page.CheckInstanceTempParameterExists(value)) return page.PageInstanceTempParameterItem(value)->ParameterValue;
    const Variant def_name(p.ParameterDefName());
    if (page.CheckInstanceUserDefinedParameterExists(def_name))
        return page.PageInstanceUserDefinedParameterItem(def_name)->ParameterValue;
    // Tested last, so it applies only to the parameter's own value; a temporary or user-defined
    // value is sent whatever its text.
    if (value.as_string() == kNotPassed) return std::nullopt;
    return value.as_string();
}

}  // namespace

void Report::SetupReportToRender(int16_t theReportRef, int16_t theReportPageRef,
                                 const std::u16string& strConnectionString) {
    reset_report();
    LoadReport(theReportRef, u"", strConnectionString);
    // Set after the load, which replaces the whole content of the object and would lose a
    // reference set earlier.
    current_page_instance_ref_ = theReportPageRef;  // not checked against the page instances held
}

std::u16string Report::EncodeUrlValue(std::u16string_view text) {
    static const char16_t* const hex = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
            out += c;
        } else if (c == u' ') {
            out += u'+';
        } else {
            // The code's high and low four bits each pick one hex digit: "&" is 38, giving 2 and
            // 6, so "%26". Punctuation such as "-" and "." is escaped too.
            const int code = automation::Asc(c);
            out += u'%';
            out += hex[(code >> 4) & 15];
            out += hex[code & 15];
        }
    }
    return out;
}

// For 5 March 2024 at position 2 with pass name "From" the pairs are FromD=5, FromM=3 and
// FromY=2024, each followed by its checksum PCheckSum2D, PCheckSum2M or PCheckSum2Y, and the end
// is "&PCheckSumDateCheck2=Y". Day and month carry no leading zero, and the checksums cover
// exactly that text.
std::u16string Report::BuildDateCheck(automation::Date value, int16_t position, std::u16string_view pass_name,
                                      std::u16string_view key) {
    const automation::DateParts parts = automation::date_parts(value);
    const std::u16string at = automation::decimal(position);
    std::u16string out;
    for (auto [letter, number] :
         {std::pair{u"D", parts.day}, std::pair{u"M", parts.month}, std::pair{u"Y", parts.year}}) {
        const std::u16string t = automation::decimal(number);
        out += u"&" + std::u16string(pass_name) + letter + u"=" + EncodeUrlValue(t);
        out += u"&PCheckSum" + at + letter + u"=" + checksum(t, key);
    }
    return out + u"&PCheckSumDateCheck" + at + u"=Y";
}

std::u16string Report::ReportRenderURL(const std::u16string& theGlobalHashKey, int16_t ReportPageInstanceRef) const {
    const int16_t ref = ReportPageInstanceRef != 0 ? ReportPageInstanceRef : current_page_instance_ref_;
    // The reference goes in as text so that it is matched as a key; a number would be taken as a
    // position in the list, as it is for the parameters below.
    const ReportPageInstance& page = *page_instances_.item(Variant(automation::decimal(ref)));
    const ReportParameterSet& set = *page.ParameterSet();
    const int16_t n = set.ParameterCount();
    std::u16string query;
    for (int16_t i = 1; i <= n; ++i) {
        if (i > 1) query += u"&";
        const ReportParameter& p = *set.Item(Variant(i));
        const std::optional<std::u16string> value = value_to_send(page, p);
        // A skipped parameter still uses up its position and still counts in ParamCount: with
        // three parameters and the second skipped, the link has PCheckSum1, PCheckSum3 and
        // ParamCount=3.
        if (!value) continue;
        const std::u16string at = automation::decimal(i);
        query += p.ParameterDefPassName + u"=" + EncodeUrlValue(*value);
        query += u"&PCheckSum" + at + u"=" + checksum(*value, theGlobalHashKey);
        // The date pairs come on top of the plain value and its checksum, and a date parameter
        // whose text does not parse is sent with those two alone.
        if (p.ParameterDataType == rpdtDate || p.ParameterDataType == rpdtDateTime)
            if (std::optional<automation::Date> date = automation::parse_date(*value))
                query += BuildDateCheck(*date, i, p.ParameterDefPassName, theGlobalHashKey);
    }
    return render_page_name_ + u"?" + query + u"&ParamCount=" + automation::decimal(n);
}

}  // namespace reports
