// tamberlo257.MailMerge: merge fields, e-mail address options and the merge of e-mail text.
#include "component/binder.h"
#include "component/page_setting_members.h"
#include "mailmerge/mail_merge.h"

namespace component {

namespace {

using mailmerge::MailMerge;

// Works on a named builder instead of one chained expression, because page_setting_members has to
// be handed the builder partway through.
ClassBuilder<MailMerge> describe_mail_merge() {
    ClassBuilder<MailMerge> builder(u"MailMerge");
    builder.class_id(u"{D297D130-CB0C-4126-B1F6-626FECB2A412}");
    builder.field(u"LastSql", &MailMerge::LastSql)
        .field(u"LastError", &MailMerge::LastError)
        .field(u"clearSqlMergeObj", &MailMerge::clearSqlMergeObj)
        .field(u"clearMergeObj", &MailMerge::clearMergeObj);
    // Adds its members to this same builder, so a name bound here must not collide with one that
    // it contributes.
    page_setting_members(builder);
    // Optional arguments stand last, so they can be left off from the right: GetMergeFields(group)
    // runs with clear false and an empty connectionString, and BuildEmailText with three arguments
    // runs with ReturnIfMergeValuesFalse true. To pass connectionString by position, a caller
    // gives the flag before it as well.
    builder.method(u"addMergeField", &MailMerge::addMergeField, {u"Description", u"MergeField"})
        .method(u"addSqlField", &MailMerge::addSqlField, {u"sql", u"MergeField"})
        .method(u"ReturnMergeOptionsList", &MailMerge::ReturnMergeOptionsList)
        .method(u"ClearMergeList", &MailMerge::ClearMergeList)
        .method(u"ClearSqlList", &MailMerge::ClearSqlList)
        .method(u"GetMergeFields", &MailMerge::GetMergeFields,
                {u"group", optional(u"clear", false), optional(u"connectionString", u"")})
        .method(u"GetEmailAddresses", &MailMerge::GetEmailAddresses, {u"emailRefs", optional(u"connectionString", u"")})
        .method(u"CheckEmailAddress", &MailMerge::CheckEmailAddress, {u"emailAddress"})
        .method(u"GetIndividualRef", &MailMerge::GetIndividualRef, {u"emailRef"})
        .method(u"GetEmailAddress", &MailMerge::GetEmailAddress, {u"emailRef"})
        .method(u"BuildEmailText", &MailMerge::BuildEmailText,
                {u"emailBody", u"emailRef", u"group", optional(u"ReturnIfMergeValuesFalse", true),
                 optional(u"connectionString", u"")})
        // The two lists, for a page that reads or walks them.
        .get(u"MergeFieldList", &MailMerge::MergeFieldList)
        .get(u"MergeSqlList", &MailMerge::MergeSqlList);
    // A local returned by name is moved or built in place, so no std::move is needed here.
    return builder;
}

TAMBERLO257_REGISTER(MailMerge, describe_mail_merge);

}  // namespace

}  // namespace component
