/*
 * Turns one request into a PageResult on the calling thread. Both entry points pass
 * run_with_objects a small callable, which differs in whether the engine runs a file or a text.
 * The shared part builds the page objects, joins them through the scripting context, runs the page
 * and copies the response out. A PageError or automation::Error gives the 500 error page instead,
 * and nothing the response had gathered goes into the result.
 */
#include "host/page_runner.h"

#include "automation/error.h"
#include "automation/strings.h"
#include "component/binder.h"
#include "host/application_object.h"
#include "host/error_page.h"
#include "host/js_engine.h"
#include "host/response.h"
#include "host/scripting_context.h"
#include "host/server_object.h"
#include "host/session_object.h"

namespace host {

namespace {

PageResult failed(PageFailure failure) {
    PageResult result;
    result.status = 500;
    result.status_text = "500 Internal Server Error";
    // The body is made before the failure is moved into the result; in the other order the page
    // would be built from a moved-from failure.
    result.body = error_page_html(failure);
    result.failure = std::move(failure);
    return result;
}

// Builds the page objects, runs the page with run(engine, objects) and collects the response.
template <class Run>
PageResult run_with_objects(const std::filesystem::path& root, const std::string& url_path, const std::string& label,
                            const RequestData& data, Run run) {
    auto context = std::make_shared<ScriptingContext>(data);
    auto response = std::make_shared<Response>();
    auto server = std::make_shared<Server>(root, url_path, context);
    auto session = std::make_shared<SessionObject>(data);
    context->SetResponse(component::wrap(response));
    context->SetServer(component::wrap(server));
    context->SetSession(component::wrap(session));
    context->SetApplication(component::wrap(std::make_shared<ApplicationObject>()));
    // The session is finished inside the try as well, so a PageError or automation error raised
    // there also ends in the error page, although the page itself ran to its end.
    try {
        run(JsEngine::this_thread(), PageObjects{context->server(), context->request(), context->response(),
                                                 context->session(), context->application(), response.get()});
        // Only a page that finished keeps what it changed in its session.
        session->finish(*response);
    } catch (const PageError& e) {
        return failed(e.failure());
    } catch (const automation::Error& e) {
        return failed({e.number(), e.description(), e.source(), label, 0});
    }
    PageResult result;
    result.status = response->status_code();
    result.status_text = automation::to_utf8(response->status_text());
    result.content_type = automation::to_utf8(response->content_type());
    for (const auto& [name, value] : response->headers())
        result.headers.emplace_back(automation::to_utf8(name), automation::to_utf8(value));
    // Each cookie gets a Set-Cookie entry of its own, which is why headers is a list of pairs and
    // not a map: joining them with commas would be ambiguous, as an Expires date contains one.
    for (const auto& cookie : response->cookies().all())
        result.headers.emplace_back("Set-Cookie", cookie->header_value());
    result.body = response->take_body_bytes();
    return result;
}

}  // namespace

PageResult run_page(const std::filesystem::path& root, const std::string& url_path, const std::filesystem::path& file,
                    const std::string& label, const RequestData& data) {
    return run_with_objects(root, url_path, label, data, [&](JsEngine& engine, const PageObjects& objects) {
        engine.run_file(file, label, PagePlace{root, url_path}, objects);
    });
}

PageResult run_page_text(std::string_view page, const std::filesystem::path& root, const std::string& label,
                         const RequestData& data) {
    // The label doubles as the URL path, so "x.page" runs as "/x.page" directly under root.
    return run_with_objects(root, "/" + label, label, data, [&](JsEngine& engine, const PageObjects& objects) {
        engine.run_text(page, label, PagePlace{root, "/" + label}, objects);
    });
}

}  // namespace host
