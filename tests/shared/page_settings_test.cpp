// The setters as a page calls them, through the registered class.
#include <gtest/gtest.h>

#include <thread>

#include "automation/dictionary.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/factory.h"
#include "shared/module_state.h"

using namespace automation;

namespace {

// Calls the member by name with value as its one argument, so the test goes through the same
// dispatch as a page rather than calling C++ setters.
void set(const Object& o, std::u16string_view member, Variant value) {
    Variant args[] = {std::move(value)};
    o->Invoke(member, CallKind::Method, args);
}

}  // namespace

TEST(PageSettings, SettersWriteTheThreadsModuleState) {
    // The state belongs to the thread, so a new one starts empty and leaves nothing behind for
    // tests on the main thread.
    std::thread([] {
        Object o = Factory::instance().create(u"tamberlo257.address");
        auto dict = std::make_shared<Dictionary>();
        set(o, u"SysDebug", Variant(true));
        set(o, u"OnErrorOnly", Variant(u"True"));
        set(o, u"RemoteHostIP", Variant(u"10.0.0.7"));
        set(o, u"Connection", Variant(u"Provider=SQLite;Data Source=x.db"));
        set(o, u"TextID", Variant(u"3"));
        set(o, u"appDictShowText", Variant(dict));
        set(o, u"appDictWebConfig", Variant(dict));
        // A second component on the thread sees the settings of the first.
        Object later = Factory::instance().create(u"tamberlo257.address");
        set(later, u"TextID", Variant(int32_t{4}));

        const shared::ModuleState& s = shared::module_state();
        EXPECT_TRUE(s.sys_debug);
        // Set from the text "True", which the setter converts to a flag.
        EXPECT_TRUE(s.on_error_only);
        EXPECT_EQ(s.remote_host_ip, u"10.0.0.7");
        EXPECT_EQ(shared::GetConnectionString(), u"Provider=SQLite;Data Source=x.db");
        // The first component set the text "3", the second the number 4: both write one state, and
        // the last write stands.
        EXPECT_EQ(s.text_id, 4);
        EXPECT_EQ(s.show_text, Object(dict));
        EXPECT_EQ(s.web_config, Object(dict));
    }).join();
    // Another thread starts with its own, empty state.
    std::thread([] {
        // The first thread was joined before this one began, so a state shared between threads
        // would show true here.
        EXPECT_FALSE(shared::module_state().sys_debug);
        EXPECT_EQ(shared::GetConnectionString(), u"");
    }).join();
}

TEST(PageSettings, RefusesAWrongValue) {
    Object o = Factory::instance().create(u"tamberlo257.address");
    // Text passes only if it converts to a number, as "3" does above; "seven" makes Invoke throw.
    Variant args[] = {Variant(u"seven")};
    EXPECT_THROW(o->Invoke(u"TextID", CallKind::Method, args), Error);
    Variant text[] = {Variant(u"not a dictionary")};
    EXPECT_THROW(o->Invoke(u"appDictShowText", CallKind::Method, text), Error);
}
