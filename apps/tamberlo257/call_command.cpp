// tamberlo257 call CLASS MEMBER [ARG ...] and tamberlo257 call --get CLASS PROPERTY.
#include <cstdio>
#include <vector>

#include "automation/convert.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/factory.h"
#include "automation/strings.h"
#include "commands.h"
#include "json_variant.h"

namespace app {

namespace {

// Members keep the order they are written in: result, type, args; number, description, source.
// JSON with a blank after each ":" and ",", as the documented line reads:
// {"result": V, "type": "T", "args": [A1, A2]}.
std::string spaced(const nlohmann::ordered_json& value) {
    // With error_handler_t::replace, bytes that are not valid UTF-8 come out as the replacement
    // character; the default handler would throw in the middle of printing a result.
    auto scalar = [](const nlohmann::ordered_json& v) {
        return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    std::string out;
    if (value.is_object()) {
        out += "{";
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it != value.begin()) out += ", ";
            // Keys go through the same dump as values, so they are quoted and escaped too; nested
            // values recurse.
            out += scalar(it.key()) + ": " + spaced(it.value());
        }
        return out + "}";
    }
    if (value.is_array()) {
        out += "[";
        for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + spaced(value[i]);
        return out + "]";
    }
    return scalar(value);
}

void print(const nlohmann::ordered_json& line) {
    std::printf("%s\n", spaced(line).c_str());
}

}  // namespace

int call_command(const Args& args) {
    bool get = !args.empty() && args[0] == "--get";
    // Index of the class name: args[first] is the class, args[first + 1] the member, and a
    // method's arguments start at first + 2.
    size_t first = get ? 1 : 0;
    if (args.size() < first + 2) throw UsageError{"call needs a class and a member"};
    if (get && args.size() != first + 2) throw UsageError{"call --get takes a class and one property"};
    try {
        std::vector<automation::Variant> values;
        for (size_t i = first + 2; i < args.size(); ++i) {
            // Exceptions are off, so bad text yields a discarded value that is reported below as
            // an automation error. A string needs its own JSON quotes: a bare abc is refused.
            nlohmann::json parsed = nlohmann::json::parse(args[i], nullptr, false);
            // Positions count from 1: in "call C M 1 x" the x has i = 3 and first = 0, giving
            // argument 2.
            if (parsed.is_discarded())
                automation::raise(automation::err::TypeMismatch,
                                  u"argument " + automation::decimal(static_cast<int64_t>(i - first - 1)) +
                                      u" is not a JSON value: " + automation::from_utf8(args[i]));
            values.push_back(variant_from_json(parsed));
        }
        automation::Object object =
            automation::Factory::instance().create(u"tamberlo257." + automation::from_utf8(args[first]));
        automation::Variant result =
            object->Invoke(automation::from_utf8(args[first + 1]),
                           get ? automation::CallKind::PropertyGet : automation::CallKind::Method, values);
        // Built after Invoke from the same vector the call was given, so a value the member
        // changed is printed as it now stands.
        nlohmann::ordered_json out_args = nlohmann::ordered_json::array();
        for (const auto& v : values) out_args.push_back(nlohmann::ordered_json(variant_to_json(v)));
        print({{"result", variant_to_json(result)},
               // The type family ("Object" for any object; the result names its class).
               {"type", automation::to_utf8(automation::VarTypeName(result.type()))},
               {"args", out_args}});
        return 0;
    } catch (const automation::Error& e) {
        // Automation errors go to standard output as JSON, like results, so a caller tells them
        // apart by the "error" key or exit code 1. UsageError is thrown before the try and reaches
        // main.
        print({{"error",
                {{"number", e.number()},
                 {"description", automation::to_utf8(e.description())},
                 {"source", automation::to_utf8(e.source())}}}});
        return 1;
    }
}

}  // namespace app
