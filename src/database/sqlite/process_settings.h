// SQLite settings of the whole process, made before this library first uses SQLite.
#pragma once

namespace db::sqlite {

// Page caches take their pages as they are used instead of twenty at once. Every statement with an
// IN list, a DISTINCT or a temporary index opens a page cache of its own for one statement, and
// the 87 KB it took and gave back each time made the heap grow and shrink (a page fault for every
// page touched) around a query that needs a page or two. Once per process, before the first
// connection; a program that started SQLite itself keeps the settings it has.
void apply_process_settings();

}  // namespace db::sqlite
