// The value classes of the report model: one parameter of a page instance (ReportParameter), one
// parameter definition of a report (ReportOriginalParameter) and the key/value pair of a page
// instance's temporary and user-defined parameters (ReportPageInstanceTpParam).
//
// Texts marked "un-doubled" are stored as written and read back with every "''" made "'".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "automation/variant.h"
#include "reports/report_enums.h"

namespace reports {

using automation::Variant;

// The values a save writes for a parameter (beside its keys and the set's user context).
struct ParameterRow {
    std::u16string name, value, prompt;
    bool user_defined = false;
    int32_t data_type = 0;
    bool is_public = false;
    bool operator==(const ParameterRow&) const = default;
};

class ReportParameter {
public:
    int16_t ParameterRef = 0;  // key of the saved row; 0 until the parameter is first saved
    int16_t ParameterDefinitionRef = 0;
    bool ParameterUserDefined = false;
    std::u16string ParameterName() const;  // un-doubled
    void put_ParameterName(const std::u16string& value) { name_ = value; }
    // Always text: the stored value converted, un-doubled and stripped of blanks at both ends.
    std::u16string ParameterValue() const;
    // Stores a copy with its own type (a number stays a number).
    void put_ParameterValue(const Variant& value) { value_ = value; }
    int32_t ParameterDataType = rpdtUnknown;
    std::u16string ParameterPrompt() const;  // un-doubled
    void put_ParameterPrompt(const std::u16string& value) { prompt_ = value; }
    std::u16string ParameterDefPassName;      // the name under which the render page receives the value
    std::u16string ParameterDefName() const;  // un-doubled
    void put_ParameterDefName(const std::u16string& value) { def_name_ = value; }
    std::u16string ParameterDefDefaultValue;
    int32_t ParameterDefValueType = rpdtUnknown;
    int16_t ParameterDefOrder = 0;
    std::u16string ParameterDefPrompt() const;  // un-doubled
    void put_ParameterDefPrompt(const std::u16string& value) { def_prompt_ = value; }
    std::u16string ParameterUserContext() const;  // un-doubled
    void put_ParameterUserContext(const std::u16string& value) { user_context_ = value; }
    bool ParameterPublic = false;

    ParameterRow row() const;
    // Whether the values differ from those last loaded or saved (a parameter never loaded or saved
    // differs); a report's save writes only such parameters, and those without a row yet.
    bool changed() const { return !stored_ || *stored_ != row(); }
    void mark_stored() { stored_ = row(); }

private:
    std::u16string name_, prompt_, def_name_, def_prompt_, user_context_;
    std::optional<ParameterRow> stored_;
    Variant value_ = Variant(u"");
};

// Every member is returned exactly as stored.
struct ReportOriginalParameter {
    int16_t ReportParameterDefinitionRef = 0;
    int16_t ReportRef = 0;
    std::u16string ParameterName;
    std::u16string ParameterPassName;
    std::u16string ParameterDefaultValue;
    int32_t ParameterValueType = 0;
    int16_t ParameterOrder = 0;
    std::u16string ParameterPrompt;
};

struct ReportPageInstanceTpParam {
    std::u16string ParameterKey;
    std::u16string ParameterValue;
};

}  // namespace reports
