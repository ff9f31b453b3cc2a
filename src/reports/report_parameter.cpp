/*
 * Reads each stored text back with doubled quotes made single, and trims the parameter's value as
 * well.
 */
#include "reports/report_parameter.h"

#include "automation/convert.h"
#include "automation/strings.h"
#include "shared/text_helpers.h"

namespace reports {

using shared::SqlUnquote;

std::u16string ReportParameter::ParameterName() const {
    return SqlUnquote(name_);
}
std::u16string ReportParameter::ParameterPrompt() const {
    return SqlUnquote(prompt_);
}
std::u16string ReportParameter::ParameterDefName() const {
    return SqlUnquote(def_name_);
}
std::u16string ReportParameter::ParameterDefPrompt() const {
    return SqlUnquote(def_prompt_);
}
std::u16string ReportParameter::ParameterUserContext() const {
    return SqlUnquote(user_context_);
}

// A database null reads as no text.
std::u16string ReportParameter::ParameterValue() const {
    return automation::Trim(SqlUnquote(automation::text_or_empty(value_)));
}

// Built from the read forms, so changed() treats stored texts that read alike as equal: "it''s"
// and "it's" both give "it's" here and cause no write.
ParameterRow ReportParameter::row() const {
    return {ParameterName(),      ParameterValue(),  ParameterPrompt(),
            ParameterUserDefined, ParameterDataType, ParameterPublic};
}

}  // namespace reports
