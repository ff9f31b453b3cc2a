// Errors raised to the calling page: the platform's number, a description for people, and the
// name of whatever raised it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace automation {

// Every error number the library and its host raise, in one table: the scripting platform's own,
// the script engine's, and the data access layer's (the numbers a page sees from ADO). The names
// are the table's enumerators, used as err::Overflow. A database's own numbers (SQLite's result
// codes, a driver's native errors) are passed through as the provider gives them.
namespace err {
// The scripting runtime.
inline constexpr int32_t InvalidCall = 5;  // invalid procedure call or argument
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;  // also a page whose JavaScript took more than its memory cap
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t ScriptTimedOut = 113;  // the page ran past Server.ScriptTimeout
inline constexpr int32_t PathFileAccess = 75;   // path/file access error
inline constexpr int32_t ObjectNotSet = 91;
inline constexpr int32_t InvalidUseOfNull = 94;
inline constexpr int32_t ObjectRequired = 424;
inline constexpr int32_t CannotCreateObject = 429;
inline constexpr int32_t NoSuchMember = 438;
inline constexpr int32_t ArgumentNotOptional = 449;
inline constexpr int32_t WrongArgumentCount = 450;
inline constexpr int32_t DuplicateKey = 457;
// The script engine.
inline constexpr int32_t ScriptSyntaxError = 1002;
inline constexpr int32_t RegExpSyntax = 5017;        // syntax error in regular expression
inline constexpr int32_t ScriptRuntimeError = 5022;  // an exception thrown and not caught
// Data access.
inline constexpr int32_t NoCurrentRecord = 3021;         // BOF or EOF: the recordset has no current row
inline constexpr int32_t ItemNotFound = 3265;            // no field or parameter of that name or position
inline constexpr int32_t ObjectClosed = 3704;            // the recordset or connection is closed
inline constexpr int32_t InvalidConnection = 3709;       // no usable connection string
inline constexpr int32_t ErrorsInCommand = -2147217900;  // the provider refused the statement
// A text longer than its column (SQL Server's 8152; its 2628 says the same naming the column). The
// SQLite schema's width checks are reported with this number too.
inline constexpr int32_t TextTooLong = 8152;
inline constexpr int32_t TextTooLongNamed = 2628;
inline constexpr int32_t UnspecifiedFailure = -2147467259;  // a provider failure with no number of its own
}  // namespace err

class Error : public std::runtime_error {
public:
    Error(int32_t number, std::u16string description, std::u16string source = {});

    int32_t number() const noexcept { return number_; }
    const std::u16string& description() const noexcept { return description_; }
    const std::u16string& source() const noexcept { return source_; }
    // Fills in the source when the raiser left it empty (the binder names the class).
    void set_source_if_empty(const std::u16string& source);
    // Prefixes the description with context ("md5: argument sMessage: ...").
    void prefix_description(const std::u16string& prefix);
    // The argument (by position in the called member's argument list) the error is about. The
    // binder puts the member's and the argument's names from the class description in front of
    // the description, so code below the binder never spells them.
    const std::optional<size_t>& argument() const noexcept { return argument_; }
    void set_argument(std::optional<size_t> position) { argument_ = position; }

private:
    int32_t number_;
    std::u16string description_;
    std::u16string source_;
    std::optional<size_t> argument_;
};

// The platform's standard wording for a number ("Overflow", "Type mismatch", ...).
std::u16string standard_description(int32_t number);

[[noreturn]] void raise(int32_t number, const std::u16string& detail = {}, const std::u16string& source = {});

// Runs fn; an automation error it raises is handed to amend (which adds what the caller knows)
// and goes on its way.
template <class Fn, class Amend>
decltype(auto) amending_errors(Fn&& fn, Amend&& amend) {
    try {
        return fn();
    } catch (Error& e) {
        amend(e);
        throw;
    }
}

// Runs fn, putting context in front of the description of an automation error it raises
// ("context: description"). context is text, or an object whose text() is built only on failure.
template <class Context, class Fn>
decltype(auto) with_context(const Context& context, Fn&& fn) {
    return amending_errors(std::forward<Fn>(fn), [&context](Error& e) {
        if constexpr (requires { context.text(); })
            e.prefix_description(context.text() + u": ");
        else
            e.prefix_description(std::u16string(context) + u": ");
    });
}

}  // namespace automation
