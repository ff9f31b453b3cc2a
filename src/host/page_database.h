// The database objects a page creates for its own queries, as "ADODB.Connection": Open (on the
// thread's connection string when none is given), Execute returning a forward-only recordset
// (EOF, MoveNext, Fields by name or position, Close), and Close.
//   db.Execute(sql, [v1, v2])   one statement whose "?" markers take the values in order, bound as
//                               values (never part of the SQL text): how a page writes what it was sent
//   db.BeginTrans(), db.CommitTrans(), db.RollbackTrans()
//                               one transaction, which the components' calls on the same connection
//                               string join; one left open when the connection closes is rolled back
#pragma once

#include "automation/dispatch.h"

namespace host {

// A new, closed page connection.
automation::Object new_page_connection();

}  // namespace host
