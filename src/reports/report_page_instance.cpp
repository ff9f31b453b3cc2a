/*
 * Loads and saves one page instance's row together with its parameter set, and tracks what has
 * changed in between. A load or a committed save leaves a copy of the row's values in stored_, and
 * changed() and save_changes() compare the current values with it. Saves run inside one_save, so
 * they join a save already open on the thread. New references go through assign_key and the copies
 * through after_commit, so a failed save leaves the object as it was before. The object must
 * therefore outlive the outermost save.
 */
#include "reports/report_page_instance.h"

#include "reports/one_save.h"
#include "reports/procedure_call.h"
#include "shared/db_helpers.h"
#include "shared/text_helpers.h"

namespace reports {

std::u16string ReportPageInstance::PageName() const {
    return shared::SqlUnquote(page_name_);
}
std::u16string ReportPageInstance::ReportPageUserContext() const {
    return shared::SqlUnquote(user_context_);
}

void ReportPageInstance::SavePageInstance() {
    one_save([&] { save_row(); });
}

// The test of stored_ guards the dereference after it. ReportRef is not among the compared values,
// so changing it alone does not count as a change.
bool ReportPageInstance::changed() const {
    return page_instance_ref_ == 0 || !stored_ || *stored_ != current_row() || parameter_set_->changed();
}

void ReportPageInstance::save_changes() {
    // mark_changed() empties stored_, which leads here and forces a whole save. Past this line
    // stored_ holds a value, which the comparison below relies on.
    if (page_instance_ref_ == 0 || !stored_) return SavePageInstance();
    one_save([&] {
        // stored_ does not move until the commit, so a run repeated after a conflict compares with
        // the same values and writes the row again.
        if (*stored_ != current_row()) {
            write_row();
            // The values are copied now and not at the commit, so an edit made between this write
            // and the commit still shows as a change.
            after_commit([this, saved = current_row()] { stored_ = saved; });
        }
        // Called even when the row is unchanged, since a parameter can change on its own.
        parameter_set_->save_changes();
    });
}

void ReportPageInstance::save_row() {
    write_row();
    after_commit([this, saved = current_row()] { stored_ = saved; });
    // Comes after write_row(), which for a new page instance gives the set the reference its
    // cross-reference rows need.
    parameter_set_->SaveReportParameters();
}

// The page name and user context are sent as stored, doubled.
void ReportPageInstance::write_row() {
    using shared::SqlQuote;
    db::Connection connection = shared::OpenConnection();
    if (page_instance_ref_ != 0) {
        ProcedureCall(connection, u"usp_updateReportPageInstance")
            .integer(u"ReportPageInstanceRef", page_instance_ref_)
            .text(u"PageName", SqlQuote(page_name_))
            .integer(u"PageReportRef", PageReportRef)
            .integer(u"PageReportStatus", PageReportStatus)
            .text(u"ContextUser", SqlQuote(user_context_))
            .run();
    } else {
        ProcedureCall insert(connection, u"usp_insertNewPageInstance");
        insert.returns(u"ReturnID")
            .integer(u"ReportRef", ReportRef)
            .text(u"PageName", SqlQuote(page_name_))
            .integer(u"PageReportRef", PageReportRef)
            .text(u"ContextUser", SqlQuote(user_context_))
            .run();
        // If the save fails or runs again, the reference goes back to 0, so the next attempt takes
        // the insert branch again instead of updating a row that was rolled back.
        assign_key(page_instance_ref_, insert.returned_reference());
        parameter_set_->page_instance_inserted(page_instance_ref_);
    }
}

void ReportPageInstance::LoadPageInstance(int16_t thePageInstanceRef, const std::u16string& theUserContext) {
    db::Connection connection = shared::OpenConnection();
    ProcedureCall call(connection, u"usp_getReportPageInstanceFromRptPgInstanceRef");
    call.integer(u"PageInstanceRef", thePageInstanceRef);
    page_instance_ref_ = thePageInstanceRef;
    db::Recordset row = call.first_row();
    ReportRef = reference_column(row, u"Report_REF");
    page_name_ = text_column(row, u"PageName");
    PageReportRef = reference_column(row, u"PageReport_REF");
    PageReportStatus = number_column(row, u"PageReportStatus");
    // The user context comes from the caller, not from the row read above.
    user_context_ = theUserContext;
    row.Close();
    parameter_set_->LoadReportParameters(thePageInstanceRef, ReportRef, user_context_);
    // Taken last, once all compared fields are set, so a freshly loaded row does not count as
    // changed.
    stored_ = current_row();
}

// Neither these nor the user-defined parameters take part in changed() or in a save. Adding
// "Region" and then "region" leaves one entry, holding the second value.
void ReportPageInstance::AddTempParameter(const std::u16string& theKey, const std::u16string& theValue) {
    temporary_.add(theKey, theValue);
}
void ReportPageInstance::AddUserDefinedParameter(const std::u16string& theKey, const std::u16string& theValue) {
    user_defined_.add(theKey, theValue);
}
std::shared_ptr<ReportPageInstanceTpParam> ReportPageInstance::PageInstanceTempParameterItem(
    const Variant& vIndex) const {
    return temporary_.item(vIndex);
}
std::shared_ptr<ReportPageInstanceTpParam> ReportPageInstance::PageInstanceUserDefinedParameterItem(
    const Variant& vIndex) const {
    return user_defined_.item(vIndex);
}
void ReportPageInstance::RemoveTempParameter(const Variant& vIndex) {
    temporary_.remove(vIndex);
}
void ReportPageInstance::RemoveUserDefinedParameter(const Variant& vIndex) {
    user_defined_.remove(vIndex);
}
// The render link asks this before it reads the item, so a parameter without a temporary value
// falls through to the next source.
bool ReportPageInstance::CheckInstanceTempParameterExists(const Variant& vntIndexKey) const {
    return temporary_.exists(vntIndexKey);
}
bool ReportPageInstance::CheckInstanceUserDefinedParameterExists(const Variant& vntIndexKey) const {
    return user_defined_.exists(vntIndexKey);
}

}  // namespace reports
