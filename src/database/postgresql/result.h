// A libpq result that frees itself.
#pragma once

#include <libpq-fe.h>

#include <memory>

namespace db::postgresql {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

}  // namespace db::postgresql
