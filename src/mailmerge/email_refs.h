// The e-mail reference list of GetEmailAddresses, read as whole numbers so that the references
// reach the query only as numbers.
#pragma once

#include <string>
#include <string_view>

namespace mailmerge {

// The comma-separated references as a list of decimal numbers for an IN (...) list, appended to
// query as each piece is read: blanks around a piece are allowed; a piece that is not a whole number
// raises error 5, and one outside the 32-bit range of the keys error 6, each naming the piece.
void append_email_refs(std::u16string& query, std::u16string_view emailRefs);

}  // namespace mailmerge
