// The scripting context the page host hands to every object it creates (OnStartPage). Components
// reach it only through Dispatch: ScriptingContext.Request, .Response, .Server, .Session and
// .Application are property reads giving the page's objects (Empty when the host has not set one).
//
// For the page host:
//   auto context = std::make_shared<host::ScriptingContext>(request_data);
//   context->SetResponse(response_object);
//   context->SetServer(server_object);
//   automation::Variant args[] = {automation::Variant(component::wrap(context))};
//   if (object->Member(u"OnStartPage").method) automation::call(object, u"OnStartPage", args);
#pragma once

#include "automation/variant.h"
#include "host/request.h"

namespace host {

class ScriptingContext {
public:
    explicit ScriptingContext(const RequestData& data);

    const automation::Object& request() const { return request_; }
    const automation::Object& response() const { return response_; }
    const automation::Object& server() const { return server_; }
    const automation::Object& session() const { return session_; }
    const automation::Object& application() const { return application_; }
    void SetResponse(automation::Object response) { response_ = std::move(response); }
    void SetServer(automation::Object server) { server_ = std::move(server); }
    void SetSession(automation::Object session) { session_ = std::move(session); }
    void SetApplication(automation::Object application) { application_ = std::move(application); }

    // The page objects as the context's properties give them: Empty for one not set.
    Variant Request() const { return object_or_empty(request_); }
    Variant Response() const { return object_or_empty(response_); }
    Variant Server() const { return object_or_empty(server_); }
    Variant Session() const { return object_or_empty(session_); }
    Variant Application() const { return object_or_empty(application_); }

private:
    static Variant object_or_empty(const automation::Object& o) { return o ? Variant(o) : Variant(); }
    automation::Object request_, response_, server_, session_, application_;
};

// A new context as an object, as components get it (tests and tools that have no page).
automation::Object new_scripting_context(const RequestData& data);

}  // namespace host
