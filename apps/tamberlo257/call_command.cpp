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
void print(const nlohmann::ordered_json& line) {
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::printf("%s\n", text.c_str());
}

}  // namespace

int call_command(const Args& args) {
    bool get = !args.empty() && args[0] == "--get";
    size_t first = get ? 1 : 0;
    if (args.size() < first + 2) throw UsageError{"call needs a class and a member"};
    if (get && args.size() != first + 2) throw UsageError{"call --get takes a class and one property"};
    try {
        std::vector<automation::Variant> values;
        for (size_t i = first + 2; i < args.size(); ++i) {
            nlohmann::json parsed = nlohmann::json::parse(args[i], nullptr, false);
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
        nlohmann::ordered_json out_args = nlohmann::ordered_json::array();
        for (const auto& v : values) out_args.push_back(nlohmann::ordered_json(variant_to_json(v)));
        print({{"result", variant_to_json(result)},
               {"type", automation::to_utf8(automation::TypeName(result))},
               {"args", out_args}});
        return 0;
    } catch (const automation::Error& e) {
        print({{"error",
                {{"number", e.number()},
                 {"description", automation::to_utf8(e.description())},
                 {"source", automation::to_utf8(e.source())}}}});
        return 1;
    }
}

}  // namespace app
