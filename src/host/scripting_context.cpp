#include "host/scripting_context.h"

#include "automation/platform_members.h"

namespace host {

using automation::is_member;

ScriptingContext::ScriptingContext(const RequestData& data) : request_(std::make_shared<Request>(data)) {}

automation::MemberFlags ScriptingContext::Member(std::u16string_view m) const {
    if (is_member(m, u"Request") || is_member(m, u"Response") || is_member(m, u"Server")) return {true, true, false};
    return {};
}

Variant ScriptingContext::Invoke(std::u16string_view m, automation::CallKind kind, std::span<Variant> args) {
    if (kind != automation::CallKind::PropertyPut) {
        automation::Object object;
        bool known = true;
        if (is_member(m, u"Request"))
            object = request_;
        else if (is_member(m, u"Response"))
            object = response_;
        else if (is_member(m, u"Server"))
            object = server_;
        else
            known = false;
        if (known) {
            automation::check_arguments(u"ScriptingContext." + std::u16string(m), args, 0, 0);
            if (!object) return {};
            return Variant(std::move(object));
        }
    }
    automation::no_such_member(ClassName(), m);
}

}  // namespace host
