// ReportParameterSet: the parameters of one page instance, one per parameter definition of the
// report (keyed by the decimal text of the definition reference), carrying the page instance's
// saved value where there is one and the definition's default otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "automation/keyed_list.h"
#include "reports/report_parameter.h"

namespace reports {

class ReportParameterSet {
public:
    using Parameters = automation::KeyedList<std::shared_ptr<ReportParameter>>;

    ReportParameterSet();

    const Parameters& parameters() const { return parameters_; }
    int16_t ParameterCount() const;
    // Replaces the parameters by the report's definitions and then the page instance's saved rows,
    // which replace their definition's entry and move to the end.
    void LoadReportParameters(int16_t theReportPageInstanceRef, int16_t theReportRef,
                              const std::u16string& theUserContext);
    // privAddParameter on a connection of its own for the call.
    void AddParameter(int16_t theParameterDefRef, bool theParameterUserDefined, const std::u16string& theParameterName,
                      const Variant& theParameterValue, const std::u16string& theParameterPrompt,
                      int32_t theParameterDataType, int16_t theParameterRef, bool theParameterPublic);
    // Adds (or replaces and moves to the end) the parameter of a definition, with the definition's
    // values read on SharedReportConnection, which a load or add must hold open.
    void privAddParameter(int16_t theParameterDefRef, bool theParameterUserDefined,
                          const std::u16string& theParameterName, const Variant& theParameterValue,
                          const std::u16string& theParameterPrompt, int32_t theParameterDataType,
                          int16_t theParameterRef, bool theParameterPublic);
    // Empties the collection; PageInstanceRef and UserContext stay.
    void ClearReportParameters();
    std::shared_ptr<ReportParameter> Item(const Variant& vIndex) const;
    // Updates the saved rows, inserts the others (each keeping its new key), and points the page
    // instance's cross-reference rows at them, all in one transaction.
    void SaveReportParameters();
    // Whether a parameter differs from what was loaded or saved; save_changes writes only those
    // and the parameters without a row yet.
    bool changed() const;
    void save_changes();

    int16_t PageInstanceRef() const { return page_instance_ref_; }
    const std::u16string& UserContext() const { return user_context_; }
    // A page instance saved for the first time hands its new reference on, so the cross-reference
    // rows name it.
    void page_instance_inserted(int16_t page_instance_ref);

private:
    void save_rows(bool every);
    Parameters parameters_;
    int16_t page_instance_ref_ = 0;
    std::u16string user_context_;
};

}  // namespace reports
