/*
 * Builds the errors that reach the calling page and supplies the standard wording for each number.
 * raise looks the number up, adds the caller's detail and throws; code further up may then add a
 * source or a prefix as the error passes.
 */
#include "automation/error.h"

#include "automation/strings.h"

namespace automation {

// The base class is initialised first, so it converts description to UTF-8 before the move empties
// it.
Error::Error(int32_t number, std::u16string description, std::u16string source)
    : std::runtime_error(to_utf8(description)),
      number_(number),
      description_(std::move(description)),
      source_(std::move(source)) {}

void Error::set_source_if_empty(const std::u16string& source) {
    if (source_.empty()) source_ = source;
}

// Changes description() alone; what() keeps the text given at construction.
void Error::prefix_description(const std::u16string& prefix) {
    description_ = prefix + description_;
}

std::u16string standard_description(int32_t number) {
    switch (number) {
        case err::InvalidCall: return u"Invalid procedure call or argument";
        case err::Overflow: return u"Overflow";
        case err::OutOfMemory: return u"Out of memory";
        case err::SubscriptOutOfRange: return u"Subscript out of range";
        case err::TypeMismatch: return u"Type mismatch";
        case err::FileNotFound: return u"File not found";
        case err::PathFileAccess: return u"Path/File access error";
        case err::ObjectNotSet: return u"Object variable not set";
        case err::InvalidUseOfNull: return u"Invalid use of Null";
        case err::ObjectRequired: return u"Object required";
        case err::CannotCreateObject: return u"ActiveX component can't create object";
        case err::NoSuchMember: return u"Object doesn't support this property or method";
        case err::ArgumentNotOptional: return u"Argument not optional";
        case err::WrongArgumentCount: return u"Wrong number of arguments or invalid property assignment";
        case err::DuplicateKey: return u"This key is already associated with an element of this collection";
        // Numbers without a case, 3021 and 8152 among them, get this general wording.
        default: return u"Application-defined or object-defined error";
    }
}

// raise(9, u"position 4") throws "Subscript out of range: position 4"; with no detail the standard
// wording stands alone.
void raise(int32_t number, const std::u16string& detail, const std::u16string& source) {
    std::u16string text = standard_description(number);
    if (!detail.empty()) text += u": " + detail;
    throw Error(number, std::move(text), source);
}

}  // namespace automation
