// The scripting context the page host hands to every object it creates (OnStartPage). Components
// reach it only through Dispatch: ScriptingContext.Request, .Response and .Server are property
// reads giving the page's objects (Empty when the host has not set one).
//
// For the page host:
//   auto context = std::make_shared<host::ScriptingContext>(request_data);
//   context->SetResponse(response_object);
//   context->SetServer(server_object);
//   automation::Variant args[] = {automation::Variant(context)};
//   if (object->Member(u"OnStartPage").method) automation::call(object, u"OnStartPage", args);
#pragma once

#include "automation/dispatch.h"
#include "host/request.h"

namespace host {

class ScriptingContext final : public automation::Dispatch {
public:
    explicit ScriptingContext(const RequestData& data);

    const std::shared_ptr<Request>& request() const { return request_; }
    const automation::Object& response() const { return response_; }
    const automation::Object& server() const { return server_; }
    void SetResponse(automation::Object response) { response_ = std::move(response); }
    void SetServer(automation::Object server) { server_ = std::move(server); }

    std::u16string ClassName() const override { return u"ScriptingContext"; }
    Variant Invoke(std::u16string_view member, automation::CallKind kind, std::span<Variant> args) override;
    automation::MemberFlags Member(std::u16string_view member) const override;

private:
    std::shared_ptr<Request> request_;
    automation::Object response_, server_;
};

}  // namespace host
