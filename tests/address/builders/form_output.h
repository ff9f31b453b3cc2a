// Builder calls as a page makes them, and their whole output compared with expected texts kept in
// tests/fixtures/address/. Set TAMBERLO257_WRITE_EXPECTED=1 to write the texts from the output
// instead (then read every changed line before committing it).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "automation/convert.h"
#include "automation/dispatch.h"
#include "automation/factory.h"
#include "automation/strings.h"
#include "component/binder.h"
#include "formvalidator/form_validator.h"

namespace test_support {

using automation::Variant;

inline std::string expected_path(const std::string& name) {
    return std::string(TAMBERLO257_SOURCE_DIR) + "/tests/fixtures/address/" + name + ".html";
}

// Compares html with the expected text of name, byte for byte (line breaks are CRLF).
inline void expect_matches_file(const std::u16string& html, const std::string& name) {
    const std::string actual = automation::to_utf8(html);
    const std::string path = expected_path(name);
    if (std::getenv("TAMBERLO257_WRITE_EXPECTED")) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no expected text " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str()) << "output differs from " << path;
}

// An address object and a FormValidator as a page creates them; the validator's C++ side stays
// reachable, to see what the builder registered with it.
struct BuilderPage {
    automation::Object address = automation::Factory::instance().create(u"tamberlo257.address");
    std::shared_ptr<formvalidator::FormValidator> validator = std::make_shared<formvalidator::FormValidator>();
    Variant validator_object{component::wrap(validator)};

    Variant call(std::u16string_view member, std::vector<Variant>& args) {
        return address->Invoke(member, automation::CallKind::Method, args);
    }
    std::u16string last_error() {
        return automation::CStr(address->Invoke(u"LastError", automation::CallKind::PropertyGet, {}));
    }
    // The value the validator registered for a field; "(none)" when it registered none.
    std::u16string registered(std::u16string_view name) const {
        for (const auto& e : validator->Entries().entries())
            if (e.name == name) return e.value;
        return u"(none)";
    }
};

}  // namespace test_support
