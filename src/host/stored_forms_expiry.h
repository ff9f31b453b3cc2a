// Stored forms (the read-only values FormValidator keeps per rendered form) are kept for the site
// setting "globalStoredFormHours" of web_config (hours, default 24) and then removed by the
// host's maintenance thread, which looks every ten minutes.
#pragma once

#include <chrono>

namespace host {

class Maintenance;

inline constexpr std::chrono::hours kDefaultStoredFormLifetime{24};
inline constexpr std::chrono::minutes kStoredFormCheckEvery{10};

// The lifetime the site setting gives (the default when it is missing or not a whole number above 0).
std::chrono::hours stored_form_lifetime();
// Removes, in one transaction on the thread's shared connection string, the stored forms inserted
// before now minus lifetime (their data rows first); gives the number of forms removed.
int remove_old_stored_forms(std::chrono::hours lifetime);

// The maintenance job doing the above with the setting's lifetime.
void add_stored_forms_job(Maintenance& maintenance);

}  // namespace host
