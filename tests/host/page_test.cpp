// Pages end to end on the JavaScript engine: templates, the page objects, values crossing between
// JavaScript and components, by-reference arguments, enumerators and failures.
#include <gtest/gtest.h>

#include "automation/convert.h"
#include "component/binder.h"
#include "host/js_engine.h"
#include "host/page_runner.h"

using namespace automation;

namespace {

// A component bound like the library's classes, to see what a page hands over.
struct HostProbe {
    static inline int live = 0;
    HostProbe() { ++live; }
    HostProbe(const HostProbe&) = delete;
    ~HostProbe() { --live; }
    std::u16string sLabel = u"start";
    std::u16string Kind(Variant v) { return TypeName(v); }
    std::u16string KindOrMissing(Variant v) { return v.is_missing() ? u"Missing" : TypeName(v); }
    void Append(std::u16string& text, const std::u16string& tail) { text += tail; }
    void Bump(int32_t& counter) { ++counter; }
    Variant Give(const std::u16string& kind) {
        if (kind == u"date") return Variant(make_date({2004, 3, 5, 10, 30, 0}));
        if (kind == u"integer") return Variant(int16_t{7});
        if (kind == u"null") return Variant::null();
        if (kind == u"empty") return Variant();
        raise(err::InvalidCall, u"Give: unknown kind '" + kind + u"'");
    }
};

component::ClassBuilder<HostProbe> describe_probe() {
    return std::move(component::ClassBuilder<HostProbe>(u"HostProbe")
                         .method(u"Kind", &HostProbe::Kind, {u"v"})
                         .method(u"KindOrMissing", &HostProbe::KindOrMissing, {component::optional(u"v")})
                         .method(u"Append", &HostProbe::Append, {u"text", u"tail"})
                         .method(u"Bump", &HostProbe::Bump, {u"counter"})
                         .method(u"Give", &HostProbe::Give, {u"kind"})
                         .field(u"sLabel", &HostProbe::sLabel)
                         .default_member(u"sLabel"));
}
TAMBERLO257_REGISTER(HostProbe, describe_probe);

host::PageResult render(std::string_view page, host::RequestData data = {}) {
    return host::run_page_text(page, ".", "test.page", data);
}

std::string body(std::string_view page, host::RequestData data = {}) {
    host::PageResult r = render(page, std::move(data));
    EXPECT_FALSE(r.failure) << (r.failure ? host::describe(*r.failure) : "");
    return r.body;
}

const char* kProbe = "<% var p = Server.CreateObject('tamberlo257.HostProbe'); %>";

}  // namespace

TEST(PageTemplate, TextCodeAndExpressions) {
    EXPECT_EQ(body("a \"quoted\" \\ line\r\n<% for (var i = 0; i < 3; i++) { %><%= i %>,<% } %>\nend"),
              "a \"quoted\" \\ line\r\n0,1,2,\nend");
    // Values are written as the platform writes them: booleans as "True" and "False".
    EXPECT_EQ(body("<%= 1 < 2 %> <%= 0.5 %>"), "True 0.5");
    // A line comment at the end of a block and a semicolon after an expression do not swallow text.
    EXPECT_EQ(body("<% var x = 2 // two %>x=<%= x * 2; %>!<%@ Language=JavaScript %>"), "x=4!");
    EXPECT_EQ(body(""), "");
    // Text outside the 16-bit range arrives whole, from page text and from a JavaScript escape.
    EXPECT_EQ(body("\u00e9\U0001F600<%= '\\ud83d\\ude00' %>"), "\u00e9\U0001F600\U0001F600");
    // Text runs go to the same body as Response.Write: in order with it, and cleared with it.
    EXPECT_EQ(body("dropped<% Response.Clear(); Response.Write('w'); %>\u2028kept<%= 1 %>"), "w\u2028kept1");
}

TEST(PageTemplate, ExpressionsWriteWhatResponseWriteWrites) {
    struct Case {
        const char* page;
        const char* written;
    } cases[] = {
        {"<%= undefined %><%= null %>|", "|"},
        {"<%= 'a' + 1 %>|<%= -2.5 %>|<%= false %>|<%= Ref('in a ref') %>|<%= new Date(2004, 2, 5) %>",
         "a1|-2.5|False|in a ref|05/03/2004"},
        // An expression is one statement, as the call of Response.Write it stands for: it ends a
        // statement left without a semicolon and is the body of an if or a loop left without one.
        {"<% var a = [1]; a.push(2) %><%= a.length %>|<% if (false) %><%= 'hidden' %>shown|"
         "<% for (var i = 0; i < 3; i++) %><%= i %>",
         "2|shown|012"},
        // An object writes its default member's value.
        {"<% var p = Server.CreateObject('tamberlo257.HostProbe'); %><%= p %>", "start"},
        // The halves of a pair written apart make one character; a half alone is U+FFFD.
        {"<% Response.Write('\\ud83d'); %><%= '\\ude00' %>|<%= '\\ud83d' %>|\xF0\x9F\x98\x80<%= '\\ud83d' %>",
         "\xF0\x9F\x98\x80|\xEF\xBF\xBD|\xF0\x9F\x98\x80\xEF\xBF\xBD"},
        // Another Response in the page's scope is the one written to, as Response.Write would.
        {"<% var page = Response; Response = {seen: '', Write: function (v) { this.seen += v; }}; %><%= 'x' %>"
         "<%= 'y' %><% page.Write(Response.seen) %>",
         "xy"},
    };
    for (const auto& c : cases) EXPECT_EQ(body(c.page), c.written) << c.page;
    // Two values are two arguments and none is none, which Write refuses as such calls of it are.
    for (const char* page : {"<%= 1, 2 %>", "<%= %>", "<%= /* nothing */ %>"}) {
        host::PageResult r = render(page);
        ASSERT_TRUE(r.failure) << page;
        EXPECT_EQ(r.failure->number, err::WrongArgumentCount) << page;
    }
}

TEST(PageTemplate, ErrorsNameThePageLine) {
    struct Case {
        const char* page;
        int number, line;
    } cases[] = {
        {"one\ntwo\n<% undefinedThing.x = 1 %>", 5022, 3},
        {"one\n<%= 1 +\n\n 2 %> <% var = ; %>", 1002, 4},
        {"one\n\n<% x", 1002, 3},
        {"<% var d = Server.CreateObject('Scripting.Dictionary');\n d.Add('k', 1);\n d.Add('k', 2) %>",
         err::DuplicateKey, 3},
        {"<% throw new Error('plain') %>", 5022, 1},
    };
    for (const auto& c : cases) {
        host::PageResult r = render(c.page);
        ASSERT_TRUE(r.failure) << c.page;
        EXPECT_EQ(r.failure->number, c.number) << c.page;
        EXPECT_EQ(r.failure->line, c.line) << c.page;
        EXPECT_EQ(r.failure->file, "test.page");
        EXPECT_EQ(r.status, 500);
    }
}

TEST(PageObjects, RequestResponseAndServer) {
    host::RequestData data;
    data.form = {{u"Name", u"Ann"}, {u"pick", u"a"}, {u"pick", u"b"}};
    data.query = {{u"q", u"<b>"}};
    data.server_variables = {{u"REMOTE_ADDR", u"10.1.2.3"}};
    EXPECT_EQ(
        body("<%= Request.Form('name') %>|<%= Request.Form('pick') %>|<%= Request.Form.Count %>|"
             "<%= Server.HTMLEncode(Request.QueryString('q')) %>|<%= Request.ServerVariables('REMOTE_ADDR') %>|"
             "<% for (var e = new Enumerator(Request.Form); !e.atEnd(); e.moveNext()) { %><%= e.item() %>;<% } %>|"
             "<%= Server.HTMLEncode(Request.Form('absent')) %>",
             data),
        "Ann|a, b|2|&lt;b&gt;|10.1.2.3|Name;pick;|");

    host::PageResult r = render(
        "<% Response.ContentType = 'text/plain'; Response.Status = '404 Not Found'; %>gone"
        "<% Response.End() %>never");
    EXPECT_EQ(r.body, "gone");
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.content_type, "text/plain");

    r = render("before<% Response.Redirect('/next.page?a=1') %>after");
    EXPECT_FALSE(r.failure);
    EXPECT_EQ(r.status, 302);
    ASSERT_EQ(r.headers.size(), 1u);
    EXPECT_EQ(r.headers[0], (std::pair<std::string, std::string>("Location", "/next.page?a=1")));
    // A header value cannot carry a line break into the response.
    EXPECT_EQ(render("<% Response.Redirect('/x\\r\\nSet-Cookie: a=b') %>").failure->number, err::InvalidCall);
}

TEST(PageObjects, ValuesCrossingToComponents) {
    ASSERT_TRUE(tamberlo257_registered_HostProbe);
    EXPECT_EQ(body(std::string(kProbe) +
                   "<%= [p.Kind('t'), p.Kind(5), p.Kind(-2147483648), p.Kind(2147483648), p.Kind(1.5), p.Kind(true),"
                   " p.Kind(null), p.KindOrMissing(undefined), p.KindOrMissing(), p.Kind(new Date(2004, 2, 5)),"
                   " p.Kind(p), p.Kind([1, 2])].join() %>"),
              "String,Long,Long,Double,Double,Boolean,Null,Missing,Missing,Date,HostProbe,Variant()");
    EXPECT_EQ(body(std::string(kProbe) +
                   "<% var d = p.Give('date'); %><%= d.getFullYear() %>-<%= d.getMonth() + 1 %>-<%= d.getDate() %> "
                   "<%= d.getHours() %>:<%= d.getMinutes() %>|<%= typeof p.Give('integer') %>|"
                   "<%= p.Give('null') === null %>|<%= p.Give('empty') === undefined %>"),
              "2004-3-5 10:30|number|True|True");
    // Properties read and write as JavaScript properties; the default member gives the object's text.
    EXPECT_EQ(body(std::string(kProbe) + "<% p.sLabel = 'changed' %><%= p.sLabel %>|<%= p %>|<%= 'x' + p %>"),
              "changed|changed|xchanged");
    // A JavaScript object that is not a value of the platform is refused, not guessed at.
    EXPECT_EQ(render(std::string(kProbe) + "<% p.Kind({a: 1}) %>").failure->number, err::TypeMismatch);
}

TEST(PageObjects, RefArgumentsAreWrittenBack) {
    EXPECT_EQ(body(std::string(kProbe) +
                   "<% var t = Ref('ab'), n = Ref(41), plain = 'ab'; p.Append(t, 'cd'); p.Append(plain, 'cd');"
                   " p.Bump(n); p.Bump(n); %><%= t.value %>|<%= plain %>|<%= n.value %>|<%= typeof n.value %>"),
              "abcd|ab|43|number");
    // The binder converts a by-reference argument in the caller's variable: "5" becomes the Long 6.
    EXPECT_EQ(body(std::string(kProbe) + "<% var n = Ref('5'); p.Bump(n); %><%= n.value === 6 %>"), "True");
}

TEST(PageObjects, EnumeratorWalksCollections) {
    EXPECT_EQ(body("<% var d = Server.CreateObject('Scripting.Dictionary'); d.Add('x', 1); d.Add('y', 2);"
                   " var e = new Enumerator(d); %><% for (; !e.atEnd(); e.moveNext()) { %><%= e.item() %><% } %>"
                   "|<%= e.item() === undefined %>|<% e.moveFirst() %><%= e.item() %>"),
              "xy|True|x");
    EXPECT_EQ(render(std::string(kProbe) + "<% new Enumerator(p) %>").failure->number, err::NoSuchMember);
}

TEST(PageObjects, ComponentErrorsReachThePage) {
    // Caught: a JavaScript Error carrying the platform's number, description and source.
    EXPECT_EQ(body(std::string(kProbe) +
                   "<% try { p.Give('other') } catch (e) { %><%= e.number %>|<%= e.description %>|<%= e.source %>"
                   "|<%= e instanceof Error %><% } %>"),
              "5|Invalid procedure call or argument: Give: unknown kind 'other'|tamberlo257.HostProbe|True");
    // undefined stands for an omitted argument, which a required one cannot be.
    EXPECT_EQ(body(std::string(kProbe) +
                   "<% try { p.Kind(undefined) } catch (e) { %><%= e.number %>|<%= e.description %><% } %>"),
              "449|HostProbe.Kind: argument v: Argument not optional");
    struct Case {
        const char* code;
        int number;
    } cases[] = {
        {"p.NoSuchMethod()", err::NoSuchMember},
        {"p.Kind()", err::WrongArgumentCount},
        {"p.Kind(1, 2)", err::WrongArgumentCount},
        {"p.Bump(Ref('x'))", err::TypeMismatch},
        {"Server.CreateObject('tamberlo257.NoSuchClass')", err::CannotCreateObject},
    };
    for (const auto& c : cases) {
        host::PageResult r = render(std::string(kProbe) + "\n<% " + c.code + " %>");
        ASSERT_TRUE(r.failure) << c.code;
        EXPECT_EQ(r.failure->number, c.number) << c.code;
        EXPECT_EQ(r.failure->line, 2) << c.code;
    }
}

// Names looked up from a page's input are not all kept: thousands of unknown names each still fail
// as unknown, and the class's own members go on working beside them.
TEST(PageObjects, ManyUnknownNamesStayUnknownAndMembersKeepWorking) {
    EXPECT_EQ(body(std::string(kProbe) +
                   "<% var failed = 0, present = 0;"
                   "   for (var i = 0; i < 6000; i++) {"
                   "     if (('n' + i) in p) present++;"
                   "     try { p['n' + i]; } catch (e) { if (e.number == 438) failed++; }"
                   "   } %><%= failed %>|<%= present %>|<%= p.Kind(1) %>|<%= 'Kind' in p %>|<%= p.sLabel %>"),
              "6000|0|Long|True|start");
}

TEST(PageObjects, ErrorPageEncodesTheMessage) {
    host::PageResult r = render("<% var e = new Error('<script>x</script>'); e.number = 5; throw e; %>");
    ASSERT_TRUE(r.failure);
    EXPECT_NE(r.body.find("Error 5: &lt;script&gt;x&lt;/script&gt;"), std::string::npos) << r.body;
    EXPECT_EQ(r.body.find("<script>"), std::string::npos);
}

TEST(PageObjects, ComponentsEndWithTheRequest) {
    // A function declared by the page closes over the page's scope, which holds the function: a
    // cycle that must not keep the request's objects alive.
    EXPECT_EQ(body(std::string(kProbe) + "<% function label() { return p.sLabel; } %><%= label() %>"), "start");
    EXPECT_EQ(HostProbe::live, 0);
    EXPECT_TRUE(render(std::string(kProbe) + "<% function f() { return p; } throw new Error('x') %>").failure);
    EXPECT_EQ(HostProbe::live, 0);
}

TEST(PageObjects, ObjectKeptPastItsRequestIsRefusedLater) {
    // A page that leaves objects in the thread's global scope: the next page on the thread finds
    // them ended (424) rather than alive or dangling.
    EXPECT_EQ(
        body(std::string(kProbe) + "<% kept = p; var d = Server.CreateObject('Scripting.Dictionary'); d.Add('k', 1);"
                                   " keptWalk = new Enumerator(d); keptRequest = Request; keptResponse = Response;"
                                   " keptWrite = Response.Write; %>ok"),
        "ok");
    EXPECT_EQ(HostProbe::live, 0);
    // The page's own objects too: a later page does not reach them, nor its own through them.
    for (const char* use : {"kept.sLabel", "kept.Kind(1)", "keptWalk.item()", "keptRequest.Form('a')",
                            "keptResponse.Write('x')", "keptWrite('x')"}) {
        std::string page = std::string("<% try { ") + use + "; %>used<% } catch (e) { %><%= e.number %><% } %>";
        EXPECT_EQ(body(page), "424") << use;
    }
}

TEST(PageObjects, HeapStaysFlatWithoutCollectingEveryPage) {
    // Every run leaves cycles behind (a compiled page, functions over its scope); the heap is
    // collected only when it has grown well past its last size, so it must level off.
    const std::string page = std::string(kProbe) +
                             "<% var rows = []; function add(i) { rows.push({ i: i, label: p.sLabel + i }); }"
                             " for (var i = 0; i < 50; i++) add(i); %><%= rows.length %>";
    auto& engine = host::JsEngine::this_thread();
    size_t first_peak = 0, later_peak = 0;
    for (int run = 0; run < 3000; ++run) {
        ASSERT_EQ(body(page), "50");
        size_t& peak = run < 1000 ? first_peak : later_peak;
        peak = std::max(peak, engine.heap_bytes());
    }
    EXPECT_EQ(HostProbe::live, 0);
    EXPECT_LE(later_peak, first_peak + first_peak / 4) << first_peak << " then " << later_peak;
    EXPECT_LT(later_peak, 4 * host::JsEngine::kCollectFloor);
}
