// Report: a report definition with its saved page instances (keyed by the decimal text of their
// reference) and its parameter definitions (keyed by the decimal text of the definition
// reference); loads and saves them and builds the render link of a page instance.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "automation/keyed_list.h"
#include "reports/report_page_instance.h"
#include "reports/report_parameter.h"

namespace reports {

class Report {
public:
    using PageInstances = automation::KeyedList<std::shared_ptr<ReportPageInstance>>;
    using Definitions = automation::KeyedList<std::shared_ptr<ReportOriginalParameter>>;

    Report();

    int16_t Report_REF() const { return report_ref_; }
    std::u16string ReportName;  // as stored, no un-doubling
    const std::u16string& ReportFileNameOld() const { return file_name_old_; }
    const std::u16string& ReportFileNameNew() const { return file_name_new_; }
    int32_t ReportStatus = 0;
    int16_t PageInstanceCount() const;
    const PageInstances& page_instances() const { return page_instances_; }
    std::u16string ReportUserContext;  // as stored
    // Error 91 until a load, a new page instance or a set-up has made the definitions.
    int16_t OriginalParameterCount() const;
    std::shared_ptr<ReportOriginalParameter> OriginalParameterItem(const Variant& vIndex) const;
    std::shared_ptr<ReportPageInstance> CurrentPageInstance() const;
    // Loads the report for rendering and makes theReportPageRef the current page instance.
    void SetupReportToRender(int16_t theReportRef, int16_t theReportPageRef, const std::u16string& strConnectionString);
    // RenderPageName "?" the parameters of the page instance with their checksums "&ParamCount=" n;
    // ReportPageInstanceRef 0 stands for the current page instance.
    std::u16string ReportRenderURL(const std::u16string& theGlobalHashKey, int16_t ReportPageInstanceRef) const;
    std::shared_ptr<ReportPageInstance> PageInstanceItem(const Variant& vIndex) const;
    // Replaces the whole content of the object by the report theReportRef; an empty user context
    // becomes "Unknown", a non-empty connection string becomes the thread's shared one.
    void LoadReport(int16_t theReportRef, const std::u16string& theUserContext,
                    const std::u16string& theConnectionString);
    // Loads the report, adds a new saved page instance numbered after the last, makes it current
    // and saves the report; one transaction.
    void CreateNewPageInstance(int16_t theReportRef, const std::u16string& thePageName,
                               const std::u16string& theUserContext, const std::u16string& theConnectionString);
    // Writes what this object changed since it loaded or last saved, in one transaction: the report
    // row when its name, status or user context changed, and of the page instances held those that
    // changed (save_changes). Another page's save of other page instances of the report is kept.
    void SaveReport();

    // Letters and digits kept, a blank as "+", anything else "%" and its two-digit Windows-1252 code.
    static std::u16string EncodeUrlValue(std::u16string_view text);
    // The day, month and year pairs of a date value with their checksums, and the date-check flag.
    static std::u16string BuildDateCheck(automation::Date value, int16_t position, std::u16string_view pass_name,
                                         std::u16string_view key);

private:
    // The values of the report's row as last loaded or saved.
    struct ReportRow {
        std::u16string name, user_context;
        int32_t status = 0;
        bool operator==(const ReportRow&) const = default;
    };
    ReportRow current_row() const { return {ReportName, ReportUserContext, ReportStatus}; }
    void reset_report();
    void add_page_instance(int16_t ref);
    void add_original_parameter(int16_t definition_ref, int16_t report_ref, std::u16string pass_name,
                                std::u16string name, std::u16string default_value, int32_t value_type, int16_t order,
                                std::u16string prompt);
    void save_rows();
    void add_new_page_instance(ReportPageInstance& fresh, int16_t theReportRef, const std::u16string& thePageName,
                               const std::u16string& theUserContext);
    const Definitions& definitions() const;

    int16_t report_ref_ = 0;
    std::u16string file_name_old_, file_name_new_, render_page_name_;
    int16_t current_page_instance_ref_ = 0;
    PageInstances page_instances_;
    std::optional<Definitions> definitions_;  // made by reset_report
    std::optional<ReportRow> stored_;         // none until a load
};

}  // namespace reports
