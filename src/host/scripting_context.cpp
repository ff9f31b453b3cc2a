/*
 * Builds the object through which components reach the page's objects, and binds its five
 * properties for lookup by name.
 */
#include "host/scripting_context.h"

#include "component/binder.h"

namespace host {

// Only the request exists from the start; the other four properties read as Empty until the host
// calls their setters, which should happen before the context is handed to a component.
ScriptingContext::ScriptingContext(const RequestData& data)
    : request_(component::wrap(std::make_shared<host::Request>(data))) {}

automation::Object new_scripting_context(const RequestData& data) {
    return component::wrap(std::make_shared<ScriptingContext>(data));
}

namespace {

component::ClassBuilder<ScriptingContext> describe_scripting_context() {
    return std::move(component::ClassBuilder<ScriptingContext>(u"ScriptingContext")
                         .get(u"Request", &ScriptingContext::Request)
                         .get(u"Response", &ScriptingContext::Response)
                         .get(u"Server", &ScriptingContext::Server)
                         .get(u"Session", &ScriptingContext::Session)
                         .get(u"Application", &ScriptingContext::Application));
}

TAMBERLO257_BIND(ScriptingContext, describe_scripting_context);

}  // namespace

}  // namespace host
