// The database objects a page creates for its own queries, as "ADODB.Connection": Open (on the
// thread's connection string when none is given), Execute returning a forward-only recordset
// (EOF, MoveNext, Fields by name or position, Close), and Close.
#pragma once

#include "automation/dispatch.h"

namespace host {

// A new, closed page connection.
automation::Object new_page_connection();

}  // namespace host
