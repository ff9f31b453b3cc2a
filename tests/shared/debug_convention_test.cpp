/*
 * Checks how a wrapper around a component's body treats errors, depending on the global sys_debug
 * flag. With the flag off, the error passes to the caller and LastError is untouched. With it on,
 * the error is described in LastError and a fallback is returned. The description comes either
 * from a plain number-and-text formatter or from a step trace that the body updates as it runs.
 */
#include "shared/debug_convention.h"

#include <gtest/gtest.h>

#include "automation/error.h"
#include "shared/module_state.h"

namespace {

// The flags are global to the process, so TearDown clears both, or later tests would run with
// errors trapped.
struct DebugConvention : ::testing::Test {
    void SetUp() override { shared::module_state().sys_debug = true; }
    void TearDown() override {
        shared::module_state().sys_debug = false;
        shared::module_state().on_error_only = false;
    }
    std::u16string last_error;
};

// Being noreturn, it lets the lambdas below declare a result type without a return statement.
[[noreturn]] void fail_with_overflow() {
    automation::raise(automation::err::Overflow);
}

}  // namespace

TEST_F(DebugConvention, FailuresReachTheCallerWhileSysDebugIsOff) {
    shared::module_state().sys_debug = false;
    EXPECT_THROW(
        shared::trap_to_last_error(last_error, shared::error_number_text, 0, [&]() -> int { fail_with_overflow(); }),
        automation::Error);
    EXPECT_EQ(last_error, u"");
}

TEST_F(DebugConvention, TrappedFailureRecordsAndReturnsTheFallback) {
    int result =
        shared::trap_to_last_error(last_error, shared::error_number_text, 0, [&]() -> int { fail_with_overflow(); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(last_error, u"6: Overflow");
    // A success leaves LastError alone and returns the body's result.
    EXPECT_EQ(shared::trap_to_last_error(last_error, shared::error_number_text, 0, [] { return 7; }), 7);
    EXPECT_EQ(last_error, u"6: Overflow");
}

TEST_F(DebugConvention, FallbackCanBeWhatWasBuiltSoFar) {
    std::u16string html;
    // The fallback here is a function, called only after the body has failed, so it sees the
    // "<tr>" added before the error. A plain value would have been fixed before the body ran.
    std::u16string result = shared::trap_to_last_error(
        last_error, shared::error_number_text, [&] { return html; },
        [&]() -> std::u16string {
            html += u"<tr>";
            fail_with_overflow();
        });
    EXPECT_EQ(result, u"<tr>");
}

TEST_F(DebugConvention, StepForm) {
    shared::StepTrace steps(u"tamberlo257.address", u" of 6");
    shared::trap_to_last_error(last_error, steps, 0, [&]() -> int {
        // The trace keeps the latest step, so the report names the one under way when the error
        // was raised.
        steps.at(u"2");
        fail_with_overflow();
    });
    EXPECT_EQ(last_error, u"Description: Overflow<br>Source: tamberlo257.address<br>Step: 2 of 6");
    // The error's own source wins over the component's name.
    shared::trap_to_last_error(last_error, steps, 0, [&]() -> int {
        steps.at(u"3");
        throw automation::Error(3265, u"Item not found", u"db");
    });
    EXPECT_EQ(last_error, u"Description: Item not found<br>Source: db<br>Step: 3 of 6");
}

// Diagnostics need sys_debug on and on_error_only off. Each flag is changed in turn to show that
// either one is enough to stop them.
TEST_F(DebugConvention, DiagnosticsOnlyWithoutErrorsOnly) {
    EXPECT_TRUE(shared::writing_diagnostics());
    shared::module_state().on_error_only = true;
    EXPECT_FALSE(shared::writing_diagnostics());
    shared::module_state().sys_debug = false;
    shared::module_state().on_error_only = false;
    EXPECT_FALSE(shared::writing_diagnostics());
}
