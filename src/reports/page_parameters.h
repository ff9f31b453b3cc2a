// The temporary or the user-defined parameters of a page instance: key/value pairs in memory only,
// keyed by their ParameterKey without regard to case.
#pragma once

#include <memory>
#include <string>

#include "automation/keyed_list.h"
#include "reports/report_parameter.h"

namespace reports {

class PageParameters {
public:
    explicit PageParameters(std::u16string name) : items_(std::move(name)) {}

    // A key already present is replaced, and its entry moves to the end.
    void add(const std::u16string& key, const std::u16string& value);
    void remove(const Variant& index) { items_.remove(index); }
    std::shared_ptr<ReportPageInstanceTpParam> item(const Variant& index) const { return items_.item(index); }
    // A key present, or a position in range; never raises.
    bool exists(const Variant& index) const { return items_.has(index); }

private:
    automation::KeyedList<std::shared_ptr<ReportPageInstanceTpParam>> items_;
};

}  // namespace reports
