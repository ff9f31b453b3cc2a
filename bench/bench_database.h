// A fresh database file built from the schema (and the demo data on request), the thread's connection
// string while it lives.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "automation/strings.h"
#include "database/database.h"
#include "database/database_setup.h"
#include "shared/module_state.h"

namespace bench {

// Keeps one database in a temporary folder of its own from construction to destruction. The
// constructor empties the folder, builds the file and only then makes its connection string the
// shared one. The destructor closes the idle connections first, then deletes the folder with
// whatever SQLite left in it.
class BenchDatabase {
public:
    explicit BenchDatabase(const std::string& name, bool seed_demo = false) {
        static int counter = 0;
        namespace fs = std::filesystem;
        // The process id separates processes and the counter separates instances within one: the
        // first two named text in process 812 end in text-812-0 and text-812-1.
        folder_ = fs::temp_directory_path() /
                  ("tamberlo257-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = (folder_ / "bench.db").string();
        connection_string_ = u"Provider=SQLite;Data Source=" + automation::from_utf8(file_);
        db::initialise_database(connection_string_, db::find_db_folder(TAMBERLO257_SOURCE_DIR), seed_demo);
        shared::SetSharedConnectionString(connection_string_);
    }
    ~BenchDatabase() {
        db::Connection::CloseIdle(connection_string_);
        std::filesystem::remove_all(folder_);
    }
    // A copy's destructor would delete the folder while the other object still used it.
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    const std::string& file() const { return file_; }
    const std::u16string& connection_string() const { return connection_string_; }

private:
    std::filesystem::path folder_;
    std::string file_;
    std::u16string connection_string_;
};

}  // namespace bench
