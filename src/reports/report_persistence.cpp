// Loading a report with its page instances and definitions, adding a page instance, and saving.
#include "automation/strings.h"
#include "reports/one_save.h"
#include "reports/procedure_call.h"
#include "reports/references.h"
#include "reports/report.h"
#include "shared/db_helpers.h"
#include "shared/module_state.h"
#include "shared/text_helpers.h"

namespace reports {

// Reads in three steps: the report's own row, then its page instances one by one through
// add_page_instance, then the parameter definitions. reset_report runs before the first query, so
// an error on the way leaves a partly loaded report and not the previous one.
void Report::LoadReport(int16_t theReportRef, const std::u16string& theUserContext,
                        const std::u16string& theConnectionString) {
    reset_report();
    // Has to come before OpenConnection, which is called without a string and uses the shared one.
    shared::adopt_connection_string(theConnectionString);
    db::Connection connection = shared::OpenConnection();

    ProcedureCall properties(connection, u"usp_getReportPropsFromReportRef");
    properties.integer(u"ReportRef", theReportRef);
    report_ref_ = theReportRef;
    db::Recordset row = properties.first_row();
    ReportName = text_column(row, u"ReportName");
    file_name_old_ = text_column(row, u"ReportFileNameOld");
    file_name_new_ = text_column(row, u"ReportFileNameNew");
    ReportStatus = number_column(row, u"ReportStatus");
    render_page_name_ = text_column(row, u"ASPFileNameNew");
    ReportUserContext = theUserContext.empty() ? u"Unknown" : theUserContext;
    // Taken once the fields above are filled, since save_rows compares current_row() with it; an
    // earlier copy would make an untouched report look changed.
    stored_ = current_row();
    row.Close();

    db::Recordset refs =
        ProcedureCall(connection, u"usp_getReportPageInstsRefFromReportRef").integer(u"ReportRef", theReportRef).run();
    for (; !refs.EOF(); refs.MoveNext()) add_page_instance(reference_column(refs, u"ReportPageInstance_Ref"));
    refs.Close();

    db::Recordset definitions =
        ProcedureCall(connection, u"usp_getReportDefParamPropsFromReportRef").integer(u"ReportRef", theReportRef).run();
    // The pass name comes before the name in this call. Both are texts, so a swap would compile
    // without complaint.
    for (; !definitions.EOF(); definitions.MoveNext())
        add_original_parameter(
            reference_column(definitions, u"ReportParameterDefinition_REF"),
            reference_column(definitions, u"Report_REF"), text_column(definitions, u"parameterpassname"),
            text_column(definitions, u"Parametername"), text_column(definitions, u"ParameterDefaultValue"),
            number_column(definitions, u"ParameterValueType"), reference_column(definitions, u"ParameterOrder"),
            text_column(definitions, u"ParameterPrompt"));
}

// Loads the report, then inserts the page instance, reloads it with its parameters and saves the
// report, all inside one one_save. When a step fails, the entry is taken out of the list again and
// the error goes on to the caller.
void Report::CreateNewPageInstance(int16_t theReportRef, const std::u16string& thePageName,
                                   const std::u16string& theUserContext, const std::u16string& theConnectionString) {
    shared::adopt_connection_string(theConnectionString);
    reset_report();
    LoadReport(theReportRef, theUserContext, shared::GetConnectionString());
    ReportPageInstance fresh;  // outlives the save, which may take its new key back
    try {
        one_save([&] { add_new_page_instance(fresh, theReportRef, thePageName, theUserContext); });
    } catch (...) {
        // The new page instance was rolled back with the rest: the report no longer holds it.
        const std::u16string key = automation::decimal(current_page_instance_ref_);
        // Removes by the decimal text of the reference, because the list takes a number as a
        // position, as the loop in save_rows does.
        if (current_page_instance_ref_ != 0 && page_instances_.contains_key(key)) page_instances_.remove(Variant(key));
        current_page_instance_ref_ = 0;
        throw;
    }
}

void Report::add_new_page_instance(ReportPageInstance& fresh, int16_t theReportRef, const std::u16string& thePageName,
                                   const std::u16string& theUserContext) {
    db::Connection connection = shared::OpenConnection();
    db::Recordset row = ProcedureCall(connection, u"usp_getnextPageInstanceRefFromReportRef")
                            .integer(u"ReportRef", theReportRef)
                            .first_row();
    // The sum is made before reference16 narrows it to 16 bits: a highest page number of 4 gives
    // 5.
    const int16_t next =
        reference16(Variant(number_column(row, u"maxPageReport_Ref") + 1), u"the page number after maxPageReport_Ref");
    row.Close();

    fresh.put_PageName(thePageName);
    fresh.ReportRef = theReportRef;
    fresh.PageReportRef = next;
    fresh.put_ReportPageUserContext(theUserContext);
    fresh.SavePageInstance();  // inserts the row; the set is empty, so no parameter rows yet

    // The page instance held is loaded from the new row, with a parameter per definition, which the
    // report's save writes as the new page instance's values.
    add_page_instance(fresh.ReportPageInstanceRef());
    current_page_instance_ref_ = fresh.ReportPageInstanceRef();
    // A freshly loaded parameter set reports no change although its defaults have no rows yet, and
    // save_rows passes over a page instance whose changed() is false. Without this mark the new
    // parameters could stay unwritten.
    page_instances_.item(Variant(automation::decimal(current_page_instance_ref_)))->mark_changed();
    SaveReport();
}

void Report::SaveReport() {
    one_save([&] { save_rows(); });
}

void Report::save_rows() {
    using shared::SqlQuote;
    db::Connection connection = shared::OpenConnection();
    // Without a stored row, or with one that differs from the current values, the report's own row
    // is written; page instances are checked separately below, so a change in one of them does not
    // rewrite the report's row.
    if (!stored_ || *stored_ != current_row()) {
        ProcedureCall(connection, u"usp_updateReport")
            .integer(u"ReportRef", report_ref_)
            .text(u"ReportName", SqlQuote(ReportName))
            .integer(u"ReportStatus", ReportStatus)
            .text(u"ContextUser", SqlQuote(ReportUserContext))
            .run();
        // The values are copied now, as they were sent. If a field changes before the callback
        // runs, stored_ still holds the written values and the next save sees the difference.
        after_commit([this, saved = current_row()] { stored_ = saved; });
    }
    const int16_t n = PageInstanceCount();
    for (int16_t i = 1; i <= n; ++i) {
        ReportPageInstance& page_instance = *page_instances_.item(Variant(i));
        if (page_instance.changed()) page_instance.save_changes();
    }
}

}  // namespace reports
