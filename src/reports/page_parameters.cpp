/*
 * Stores parameters by key, first removing an item that has the same key, so the later value wins.
 */
#include "reports/page_parameters.h"

namespace reports {

void PageParameters::add(const std::u16string& key, const std::u16string& value) {
    if (items_.contains_key(key)) items_.remove(Variant(key));
    auto p = std::make_shared<ReportPageInstanceTpParam>();
    p->ParameterKey = key;
    p->ParameterValue = value;
    items_.add(std::move(p), key);
}

}  // namespace reports
