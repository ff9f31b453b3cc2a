// The page's Application: values shared by every page of this serve process.
//
//   Application("k"), Application.Contents("k")   a value (undefined when not set)
//   Application.Contents.k = v                     sets one (the kinds a Session keeps)
//   Application.Lock() ... Application.Unlock()    while one page holds the lock, other pages'
//                                                  Lock and writes wait for it (reads do not)
//
// A page that ends still holding the lock lets go of it then; a page that waits for the lock past
// its own time limit gets error 5. Values live in memory: each process has its own.
#pragma once

#include <memory>
#include <string>

#include "automation/variant.h"
#include "host/stored_values.h"

namespace host {

class ApplicationObject : public std::enable_shared_from_this<ApplicationObject> {
public:
    ApplicationObject() = default;
    ~ApplicationObject();  // lets go of the lock
    ApplicationObject(const ApplicationObject&) = delete;
    ApplicationObject& operator=(const ApplicationObject&) = delete;

    Variant Item(const std::u16string& name);
    automation::Object Contents();
    void Lock();
    void Unlock();

    // For the Contents collection: a write waits while another page holds the lock.
    Variant get(std::u16string_view name);
    void set(std::u16string_view name, const Variant& value);
    bool remove(std::u16string_view name);
    void clear();
    std::vector<std::u16string> names();

    // Empties the values of the process (tests).
    static void reset_for_tests();

private:
    int depth_ = 0;  // this page's Lock calls not yet undone
};

}  // namespace host
