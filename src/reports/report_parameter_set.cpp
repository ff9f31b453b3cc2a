/*
 * Fills a keyed list of parameters from the database and writes it back. A load sends the report's
 * definitions and then the page instance's saved rows through privAddParameter, so a saved row
 * takes the place of the default under the same key. Both ways of saving run save_rows inside
 * one_save and differ in whether unchanged parameters are skipped. The user context and page
 * instance reference set by the load are used again by the adds and the saves.
 */
#include "reports/report_parameter_set.h"

#include "automation/checked.h"
#include "automation/strings.h"
#include "reports/one_save.h"
#include "reports/procedure_call.h"
#include "reports/references.h"
#include "reports/shared_report_connection.h"
#include "shared/db_helpers.h"
#include "shared/text_helpers.h"

namespace reports {

namespace {

const char16_t* const kListName = u"the page instance's parameters";

}  // namespace

ReportParameterSet::ReportParameterSet() : parameters_(kListName) {}

int16_t ReportParameterSet::ParameterCount() const {
    return automation::count16(parameters_.size(), kListName);
}

std::shared_ptr<ReportParameter> ReportParameterSet::Item(const Variant& vIndex) const {
    return parameters_.item(vIndex);
}

// save_rows sends this reference with each cross-reference row, so it has to be set before the
// parameters of a new page instance are saved; a set that was never loaded holds 0.
void ReportParameterSet::page_instance_inserted(int16_t page_instance_ref) {
    assign_key(page_instance_ref_, page_instance_ref);
}

// A new list under the same name replaces the old one. A parameter that a caller still holds
// through its shared_ptr lives on, but later saves of the set no longer reach it.
void ReportParameterSet::ClearReportParameters() {
    parameters_ = Parameters(kListName);
}

void ReportParameterSet::LoadReportParameters(int16_t theReportPageInstanceRef, int16_t theReportRef,
                                              const std::u16string& theUserContext) {
    // Has to come before current(), which raises an error while nobody holds the connection. Being
    // declared first, it is also destroyed last, after both recordsets that read on the
    // connection.
    SharedReportConnection held;
    db::Connection& connection = SharedReportConnection::current();
    ClearReportParameters();
    // Set before the first add, because privAddParameter copies the context into the parameter it
    // makes.
    user_context_ = theUserContext;
    page_instance_ref_ = theReportPageInstanceRef;

    // Definitions go in with reference 0 and their default as the value. One that gets no saved
    // row below keeps the 0, and the next save inserts it.
    db::Recordset definitions =
        ProcedureCall(connection, u"usp_getReportDefRefsFromReportRef").integer(u"ReportRef", theReportRef).run();
    for (; !definitions.EOF(); definitions.MoveNext())
        privAddParameter(reference_column(definitions, u"ReportParameterDefinition_REF"), false,
                         text_column(definitions, u"ParameterName"), definitions.Field(u"ParameterDefaultValue"),
                         text_column(definitions, u"ParameterPrompt"),
                         number_column(definitions, u"ParameterValueType"), 0, false);
    definitions.Close();

    db::Recordset saved = ProcedureCall(connection, u"usp_getReportParameterPropsFromPageInstanceRef")
                              .integer(u"PageInstanceRef", page_instance_ref_)
                              .run();
    for (; !saved.EOF(); saved.MoveNext())
        privAddParameter(reference_column(saved, u"ReportParameterDefinition_REF"),
                         flag_column(saved, u"rpParameterUserDefined"), text_column(saved, u"rpParametername"),
                         saved.Field(u"rpparametervalue"), text_column(saved, u"ParameterPrompt"),
                         number_column(saved, u"rpparameterValueType"), reference_column(saved, u"reportparameter_REF"),
                         flag_column(saved, u"parameterpublic"));
    // A new parameter has no stored values and would count as changed. Marking them after both
    // passes makes changed() false for the whole set, defaults included; save_changes still writes
    // those defaults, because it also looks for reference 0.
    for (size_t i = 0; i < parameters_.size(); ++i) parameters_.at(i)->mark_stored();
}

void ReportParameterSet::AddParameter(int16_t theParameterDefRef, bool theParameterUserDefined,
                                      const std::u16string& theParameterName, const Variant& theParameterValue,
                                      const std::u16string& theParameterPrompt, int32_t theParameterDataType,
                                      int16_t theParameterRef, bool theParameterPublic) {
    // Keeps the connection open for the definition query in privAddParameter; within a load it
    // only adds a holder to the connection already open.
    SharedReportConnection held;
    privAddParameter(theParameterDefRef, theParameterUserDefined, theParameterName, theParameterValue,
                     theParameterPrompt, theParameterDataType, theParameterRef, theParameterPublic);
}

void ReportParameterSet::privAddParameter(int16_t theParameterDefRef, bool theParameterUserDefined,
                                          const std::u16string& theParameterName, const Variant& theParameterValue,
                                          const std::u16string& theParameterPrompt, int32_t theParameterDataType,
                                          int16_t theParameterRef, bool theParameterPublic) {
    // The key is text, so that a definition reference is not taken for a position: definition 7 is
    // found under "7", wherever it stands in the list.
    const std::u16string key = automation::decimal(theParameterDefRef);
    if (parameters_.contains_key(key)) parameters_.remove(Variant(key));

    // The definition's own name, prompt and default are read anew for each add and kept in the
    // ParameterDef members, beside the name, prompt and value passed in.
    db::Recordset definition =
        ProcedureCall(SharedReportConnection::current(), u"usp_getReportDefParamPropsFromReportDefRef")
            .integer(u"ParameterDefinitionRef", theParameterDefRef)
            .first_row();
    // Starts without stored values, so a parameter added after a load counts as changed until a
    // save or load marks it.
    auto p = std::make_shared<ReportParameter>();
    p->ParameterRef = theParameterRef;
    p->ParameterDefinitionRef = theParameterDefRef;
    p->ParameterUserDefined = theParameterUserDefined;
    p->put_ParameterName(theParameterName);
    p->put_ParameterValue(theParameterValue);
    p->put_ParameterPrompt(theParameterPrompt);
    p->ParameterDataType = theParameterDataType;
    p->put_ParameterDefName(text_column(definition, u"ParameterName"));
    p->ParameterDefPassName = text_column(definition, u"ParameterPassName");
    p->ParameterDefDefaultValue = text_column(definition, u"ParameterDefaultValue");
    p->ParameterDefValueType = number_column(definition, u"ParameterValueType");
    p->ParameterDefOrder = reference_column(definition, u"ParameterOrder");
    p->put_ParameterDefPrompt(text_column(definition, u"ParameterPrompt"));
    p->put_ParameterUserContext(user_context_);
    p->ParameterPublic = theParameterPublic;
    parameters_.add(std::move(p), key);
}

void ReportParameterSet::SaveReportParameters() {
    one_save([&] { save_rows(true); });
}

// Compares values only and does not look at ParameterRef: right after a load the answer is false
// even where defaults have no row yet.
bool ReportParameterSet::changed() const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_.at(i)->changed()) return true;
    return false;
}

void ReportParameterSet::save_changes() {
    one_save([&] { save_rows(false); });
}

// Every parameter, or only those changed or without a row yet.
void ReportParameterSet::save_rows(bool every) {
    using shared::SqlQuote;
    db::Connection connection = shared::OpenConnection(u"");
    const int16_t n = ParameterCount();
    // Positions in the list start at 1, and the loop itself neither adds nor removes entries, so
    // the count taken before it stays right.
    for (int16_t i = 1; i <= n; ++i) {
        std::shared_ptr<ReportParameter> written = parameters_.item(Variant(i));
        ReportParameter& p = *written;
        // With every false, a parameter with reference 12 and unchanged values is skipped, while
        // an unchanged default with reference 0 still goes on to the insert.
        if (!every && p.ParameterRef != 0 && !p.changed()) continue;
        // The callback holds its own shared_ptr, so the parameter outlives a clearing of the set
        // before it runs. mark_stored reads the values at that moment, not those at the time of
        // the write.
        after_commit([written] { written->mark_stored(); });
        // Update and insert share these arguments, so both procedures get the same values.
        // SqlQuote is given the un-doubled texts, and the context is the set's, not the copy held
        // by the parameter.
        auto values = [&](ProcedureCall& call) -> ProcedureCall& {
            return call.text(u"ParameterName", SqlQuote(p.ParameterName()))
                .text(u"ParameterValue", SqlQuote(p.ParameterValue()))
                .text(u"ParameterPrompt", SqlQuote(p.ParameterPrompt()))
                .boolean(u"ParameterUserDefined", p.ParameterUserDefined)
                .integer(u"ParameterValueType", p.ParameterDataType)
                .text(u"ParameterContextRef", SqlQuote(user_context_))
                .boolean(u"ParameterPublic", p.ParameterPublic);
        };
        if (p.ParameterRef != 0) {
            ProcedureCall update(connection, u"usp_updateReportParameter");
            values(update.integer(u"ParameterRef", p.ParameterRef)).run();
        } else {
            ProcedureCall insert(connection, u"usp_insertNewReportParameter");
            values(insert.returns(u"ReturnParamID")).run();
            assign_key(p.ParameterRef, insert.returned_reference());  // a second save updates this row
        }
        // Runs after an update as well as after an insert, and needs the parameter's reference,
        // which a new row has only once assign_key has stored it.
        ProcedureCall(connection, u"usp_updateXrefReportParamTable")
            .integer(u"ReportPageInstanceRef", page_instance_ref_)
            .integer(u"ReportParameterDefRef", p.ParameterDefinitionRef)
            .integer(u"ReportParameterRef", p.ParameterRef)
            .text(u"UserContext", SqlQuote(user_context_))
            .run();
    }
}

}  // namespace reports
