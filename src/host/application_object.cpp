/*
 * Keeps one set of named values for the whole process, with two levels of locking. The mutex
 * covers a single call and is let go while a call waits; the page lock is the holder pointer,
 * which stays set between calls until the page's Unlock calls match its Lock calls or its object
 * is destroyed. Writes pass through wait_for_turn first, while reads take just the mutex. Contents
 * hands scripts a collection whose store forwards each operation to the same page object.
 */
#include "host/application_object.h"

#include <condition_variable>
#include <mutex>

#include "automation/error.h"
#include "component/binder.h"
#include "host/page_limits.h"

namespace host {

namespace {

struct SharedValues {
    std::mutex mutex;
    // Signalled when the page lock is let go; the waiting pages then compete for it under the
    // mutex.
    std::condition_variable released;
    NamedValues values;
    const ApplicationObject* holder = nullptr;  // the page holding the lock
};

// A function-local static is built on first use, and C++ guarantees that simultaneous first calls
// build it once.
SharedValues& shared_values() {
    static SharedValues s;
    return s;
}

// Waits until no other page holds the lock; the caller holds s.mutex through `lock`.
void wait_for_turn(SharedValues& s, std::unique_lock<std::mutex>& lock, const ApplicationObject* self) {
    // Taken once, before the loop, so that repeated wake-ups do not lengthen the wait.
    const auto deadline = page_deadline();
    while (s.holder && s.holder != self) {
        // The holder is looked at again after a timeout: a lock freed at the last moment is still
        // taken instead of raising the error.
        if (s.released.wait_until(lock, deadline) == std::cv_status::timeout && s.holder && s.holder != self)
            automation::raise(automation::err::InvalidCall,
                              u"Application: another page held the lock past this page's time limit", u"Application");
    }
}

class ApplicationValues final : public ValueStore {
public:
    // Sharing ownership keeps the page's object, and so any lock it holds, alive while the
    // collection is in use.
    explicit ApplicationValues(std::shared_ptr<ApplicationObject> app) : app_(std::move(app)) {}
    Variant get(std::u16string_view name) override { return app_->get(name); }
    void set(std::u16string_view name, const Variant& value) override { app_->set(name, value); }
    void remove(std::u16string_view name) override { app_->remove(name); }
    void clear() override { app_->clear(); }
    std::vector<std::u16string> names() override { return app_->names(); }

private:
    std::shared_ptr<ApplicationObject> app_;
};

}  // namespace

ApplicationObject::~ApplicationObject() {
    if (depth_ == 0) return;
    SharedValues& s = shared_values();
    std::lock_guard lock(s.mutex);
    if (s.holder == this) s.holder = nullptr;
    s.released.notify_all();
}

Variant ApplicationObject::Item(const std::u16string& name) {
    return get(name);
}

automation::Object ApplicationObject::Contents() {
    // shared_from_this needs the object to be owned by a shared_ptr already; otherwise it throws.
    return new_contents(std::make_shared<ApplicationValues>(shared_from_this()), u"Application");
}

void ApplicationObject::Lock() {
    SharedValues& s = shared_values();
    std::unique_lock lock(s.mutex);
    wait_for_turn(s, lock, this);
    s.holder = this;
    // Locks nest: after Lock, Lock, Unlock the depth is 1 and the page still holds the lock.
    ++depth_;
}

void ApplicationObject::Unlock() {
    // An Unlock without a matching Lock does nothing, so a page cannot free a lock held by
    // another.
    if (depth_ == 0) return;
    SharedValues& s = shared_values();
    std::lock_guard lock(s.mutex);
    if (--depth_ == 0) {
        s.holder = nullptr;
        s.released.notify_all();
    }
}

Variant ApplicationObject::get(std::u16string_view name) {
    SharedValues& s = shared_values();
    std::lock_guard lock(s.mutex);
    return s.values.get(name);
}

void ApplicationObject::set(std::u16string_view name, const Variant& value) {
    SharedValues& s = shared_values();
    std::unique_lock lock(s.mutex);
    // Returns at once when this page is the holder or nobody is. The write does not take the page
    // lock itself; the mutex alone covers it.
    wait_for_turn(s, lock, this);
    s.values.set(name, value, u"Application value '" + std::u16string(name) + u"'");
}

bool ApplicationObject::remove(std::u16string_view name) {
    SharedValues& s = shared_values();
    std::unique_lock lock(s.mutex);
    wait_for_turn(s, lock, this);
    return s.values.remove(name);
}

void ApplicationObject::clear() {
    SharedValues& s = shared_values();
    std::unique_lock lock(s.mutex);
    wait_for_turn(s, lock, this);
    s.values.clear();
}

std::vector<std::u16string> ApplicationObject::names() {
    SharedValues& s = shared_values();
    std::lock_guard lock(s.mutex);
    // Copied under the mutex, so the caller can walk the names while other pages change the
    // values.
    std::vector<std::u16string> out;
    for (size_t i = 0; i < s.values.size(); ++i) out.push_back(s.values.name_at(i));
    return out;
}

void ApplicationObject::reset_for_tests() {
    SharedValues& s = shared_values();
    std::lock_guard lock(s.mutex);
    // Only the values go; a page lock held at this time stays with its holder.
    s.values.clear();
}

namespace {

component::ClassBuilder<ApplicationObject> describe_application() {
    return std::move(component::ClassBuilder<ApplicationObject>(u"Application")
                         .get(u"Item", &ApplicationObject::Item, {u"name"})
                         .get(u"Contents", &ApplicationObject::Contents)
                         .method(u"Lock", &ApplicationObject::Lock)
                         .method(u"Unlock", &ApplicationObject::Unlock)
                         .default_member(u"Item"));
}

TAMBERLO257_BIND(ApplicationObject, describe_application);

}  // namespace

}  // namespace host
