// ReportPageInstance: one saved page instance of a report, with its parameter set and its
// temporary and user-defined parameters (in memory only; the render link reads them).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "reports/page_parameters.h"
#include "reports/report_parameter_set.h"

namespace reports {

class ReportPageInstance {
public:
    int16_t ReportPageInstanceRef() const { return page_instance_ref_; }  // 0 until first saved
    int16_t ReportRef = 0;
    std::u16string PageName() const;  // un-doubled
    void put_PageName(const std::u16string& value) { page_name_ = value; }
    int16_t PageReportRef = 0;  // the page's number within its report
    int32_t PageReportStatus = 0;
    // The same set for the life of the page instance.
    std::shared_ptr<ReportParameterSet> ParameterSet() const { return parameter_set_; }
    std::u16string ReportPageUserContext() const;  // un-doubled
    void put_ReportPageUserContext(const std::u16string& value) { user_context_ = value; }

    // Updates the row, or inserts it and takes the new reference (which the parameter set then
    // writes into its cross-reference rows); then saves the parameter set. One transaction.
    void SavePageInstance();
    // What a report's save writes of a changed page instance (changed()): its row when that changed
    // since it was loaded or saved, and the parameters that changed or have no row yet. A new page
    // instance, or one marked changed, is saved whole.
    void save_changes();
    bool changed() const;
    void mark_changed() { stored_.reset(); }
    void LoadPageInstance(int16_t thePageInstanceRef, const std::u16string& theUserContext);

    void AddTempParameter(const std::u16string& theKey, const std::u16string& theValue);
    void AddUserDefinedParameter(const std::u16string& theKey, const std::u16string& theValue);
    std::shared_ptr<ReportPageInstanceTpParam> PageInstanceTempParameterItem(const Variant& vIndex) const;
    std::shared_ptr<ReportPageInstanceTpParam> PageInstanceUserDefinedParameterItem(const Variant& vIndex) const;
    void RemoveTempParameter(const Variant& vIndex);
    void RemoveUserDefinedParameter(const Variant& vIndex);
    // A key present, or a position in range; never raises.
    bool CheckInstanceTempParameterExists(const Variant& vntIndexKey) const;
    bool CheckInstanceUserDefinedParameterExists(const Variant& vntIndexKey) const;

private:
    // The values of the page instance's row as last loaded or saved.
    struct PageRow {
        std::u16string page_name, user_context;
        int16_t page_report_ref = 0;
        int32_t status = 0;
        bool operator==(const PageRow&) const = default;
    };
    PageRow current_row() const { return {page_name_, user_context_, PageReportRef, PageReportStatus}; }
    void save_row();
    void write_row();
    int16_t page_instance_ref_ = 0;
    std::u16string page_name_;
    std::u16string user_context_;
    std::shared_ptr<ReportParameterSet> parameter_set_ = std::make_shared<ReportParameterSet>();
    PageParameters temporary_{u"the page instance's temporary parameters"};
    PageParameters user_defined_{u"the page instance's user-defined parameters"};
    std::optional<PageRow> stored_;
};

}  // namespace reports
