/*
 * Turns wrong argument counts and unknown member names into the platform's errors 450 and 438,
 * worded for the page's author.
 */
#include "automation/platform_members.h"

namespace automation {

void check_arguments(std::u16string_view label, std::span<Variant> args, size_t least, size_t most) {
    if (args.size() >= least && args.size() <= most) return;
    wrong_argument_count(label, args.size(), least, most);
}

void wrong_argument_count(std::u16string_view label, size_t given, size_t least, size_t most) {
    // Equal bounds print once: 2, 2 and 1 given reads "takes 2 argument(s), 1 given", while 1 and
    // 2 read "takes 1 to 2".
    raise(err::WrongArgumentCount, std::u16string(label) + u" takes " + decimal(static_cast<int64_t>(least)) +
                                       (least == most ? u"" : u" to " + decimal(static_cast<int64_t>(most))) +
                                       u" argument(s), " + decimal(static_cast<int64_t>(given)) + u" given");
}

void no_such_member(std::u16string_view class_name, std::u16string_view member) {
    // The class name also becomes the error's source.
    raise(err::NoSuchMember, std::u16string(class_name) + u" has no '" + std::u16string(member) + u"'",
          std::u16string(class_name));
}

}  // namespace automation
