// The three enumerations of the report classes. Enumeration-typed properties hold any 32-bit value;
// nothing checks membership.
#pragma once

#include <cstdint>

namespace reports {

enum ReportParameterDataType : int32_t {
    rpdtNumber = 1,
    rpdtDateTime = 2,
    rpdtText = 3,
    rpdtBoolean = 4,
    rpdtCurrency = 5,
    rpdtDate = 6,
    rpdtUnknown = 7,
    rpdtSQL = 8,
};

enum ReportPageInstanceStatus : int32_t {
    rpisActive = 1,
    rpisPaused = 2,
    rpisDeleted = 3,
    rpisNotConfigured = 4,
};

enum ReportStatusEnum : int32_t {
    rsRepStatusActive = 1,
    rsRepStatusPaused = 2,
    rsRepStatusDeleted = 3,
    rsRepStatusUnknown = 99,
};

}  // namespace reports
