/*
 * Checks what a component reads from its page context, through late-bound property reads. The
 * Request tests build a fresh context from one set of form, query and server values, then read its
 * collections by name, by position and by walking them. The last test sets Server on the C++
 * object and reads it back through a wrapper over that object.
 */
#include "host/scripting_context.h"

#include <gtest/gtest.h>

#include "automation/dictionary.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "component/binder.h"

using namespace automation;

namespace {

// Four posted fields give three names, because Colour and colour differ only in case. Name is in
// both form and query, which makes the lookup order visible.
Object make_context() {
    host::RequestData data;
    data.form = {{u"Colour", u"red"}, {u"Name", u"O'Brien"}, {u"colour", u"blue"}, {u"Empty", u""}};
    data.query = {{u"id", u"7"}, {u"Name", u"from query"}};
    data.server_variables = {{u"REMOTE_ADDR", u"10.0.0.9"}};
    return host::new_scripting_context(data);
}

Variant get(const Object& o, std::u16string_view member, std::vector<Variant> args = {}) {
    return call(o, member, args, CallKind::PropertyGet);
}

}  // namespace

TEST(ScriptingContext, RequestReadsFormQueryAndServerVariables) {
    Object request = get(make_context(), u"Request").as_object();
    // A repeated name joins its values in posted order; names ignore letter case.
    EXPECT_EQ(get(request, u"Form", {Variant(u"COLOUR")}), Variant(u"red, blue"));
    EXPECT_EQ(get(request, u"Form", {Variant(u"Empty")}), Variant(u""));
    // A name not posted gives Empty, unlike the field posted blank above.
    EXPECT_TRUE(get(request, u"Form", {Variant(u"NotPosted")}).is_empty());
    EXPECT_EQ(get(request, u"QueryString", {Variant(u"id")}), Variant(u"7"));
    EXPECT_EQ(get(request, u"ServerVariables", {Variant(u"remote_addr")}), Variant(u"10.0.0.9"));
    // Request(name) looks in the query string before the form.
    EXPECT_EQ(get(request, u"", {Variant(u"Name")}), Variant(u"from query"));
    EXPECT_EQ(get(request, u"", {Variant(u"Colour")}), Variant(u"red, blue"));
}

TEST(ScriptingContext, FormIteratesDistinctNames) {
    Object form = get(get(make_context(), u"Request").as_object(), u"Form").as_object();
    EXPECT_EQ(get(form, u"Count"), Variant(int32_t{3}));
    // Positions start at 1 and follow first appearance: the second colour adds none, so Name is 2.
    EXPECT_EQ(get(form, u"Key", {Variant(int32_t{2})}), Variant(u"Name"));
    EXPECT_EQ(get(form, u"", {Variant(int32_t{1})}), Variant(u"red, blue"));
    std::vector<Variant> names;
    auto walk = form->NewEnum();
    for (Variant v; walk->Next(v);) names.push_back(v);
    EXPECT_EQ(names, (std::vector<Variant>{u"Colour", u"Name", u"Empty"}));
    try {
        get(form, u"Key", {Variant(int32_t{4})});
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::SubscriptOutOfRange);
    }
}

TEST(ScriptingContext, ResponseAndServerAreWhatTheHostSets) {
    auto context = std::make_shared<host::ScriptingContext>(host::RequestData{});
    Object bound = component::wrap(context);
    EXPECT_TRUE(get(bound, u"Response").is_empty());
    auto server = std::make_shared<Dictionary>();
    // Set after wrapping, so the read below needs the wrapper to reach the live context.
    context->SetServer(server);
    EXPECT_EQ(get(bound, u"server").as_object(), server);
}
