// SharedReportConnection: the one connection per thread that a parameter set's load or add holds
// open while it adds parameters, each of which queries its definition on it.
#pragma once

#include "database/database.h"

namespace reports {

class SharedReportConnection {
public:
    // Opens the thread's connection with the shared connection string, unless an outer load or add
    // already holds it; the outermost holder closes it when it ends.
    SharedReportConnection();
    ~SharedReportConnection();
    SharedReportConnection(const SharedReportConnection&) = delete;
    SharedReportConnection& operator=(const SharedReportConnection&) = delete;

    // The open connection; error 91 when no load or add holds it.
    static db::Connection& current();
};

}  // namespace reports
