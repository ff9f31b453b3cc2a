#include "host/js_engine.h"

#include <duktape.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>

#include "automation/strings.h"
#include "base/file_contents.h"
#include "host/js_bridge.h"
#include "host/js_strings.h"
#include "host/page_error.h"
#include "host/page_limits.h"
#include "host/response.h"

namespace host {

namespace {

void fatal(void*, const char* message) {
    std::fprintf(stderr, "tamberlo257: JavaScript engine failure: %s\n", message ? message : "unknown");
    std::abort();
}

std::string string_property(duk_context* ctx, duk_idx_t index, const char* name) {
    duk_get_prop_string(ctx, index, name);
    std::string value;
    if (duk_is_string(ctx, -1)) {
        duk_size_t length = 0;
        const char* text = duk_get_lstring(ctx, -1, &length);
        value.assign(text, length);
    }
    duk_pop(ctx);
    return value;
}

// The first "(label:N)" of a stack trace: the line of the page where the failure happened.
int line_in_stack(const std::string& stack, const std::string& label) {
    std::string marker = "(" + label + ":";
    size_t at = stack.find(marker);
    if (at == std::string::npos) return 0;
    return std::atoi(stack.c_str() + at + marker.size());
}

// The failure described by the value thrown (at the top of the stack).
PageFailure failure_of(duk_context* ctx, const std::string& label, const CompiledPage& page) {
    PageFailure f;
    f.file = label;
    if (!duk_is_error(ctx, -1) && !duk_is_object(ctx, -1)) {
        f.number = automation::err::ScriptRuntimeError;
        f.description = from_engine(duk_safe_to_string(ctx, -1));
        return f;
    }
    duk_get_prop_string(ctx, -1, "number");
    bool numbered = duk_is_number(ctx, -1);
    f.number = numbered ? duk_get_int(ctx, -1) : 0;
    duk_pop(ctx);
    std::string description = string_property(ctx, -1, "description");
    std::string message = string_property(ctx, -1, "message");
    if (numbered) {
        f.description = from_engine(description.empty() ? message : description);
        f.source = from_engine(string_property(ctx, -1, "source"));
    } else {
        std::string name = string_property(ctx, -1, "name");
        // The engine ends syntax errors with " (line N)" of the generated source; the page line follows.
        size_t suffix = message.rfind(" (line ");
        if (suffix != std::string::npos && message.back() == ')') message.resize(suffix);
        f.number = name == "SyntaxError" ? automation::err::ScriptSyntaxError : automation::err::ScriptRuntimeError;
        f.description = from_engine(name.empty() ? message : name + ": " + message);
    }
    int source_line = 0;
    if (string_property(ctx, -1, "fileName") == label) {
        duk_get_prop_string(ctx, -1, "lineNumber");
        source_line = duk_get_int(ctx, -1);
        duk_pop(ctx);
    }
    if (source_line == 0) source_line = line_in_stack(string_property(ctx, -1, "stack"), label);
    f.line = source_line > 0 ? page.page_line(source_line) : 0;
    return f;
}

PageError file_not_found(const std::string& label) {
    return PageError({automation::err::FileNotFound, u"File not found: " + automation::from_utf8(label), {}, label, 0});
}

}  // namespace

// What the heap's allocator counts, and the limits of the page that runs.
struct HeapAccount {
    size_t bytes = 0;                                 // the heap holds now
    size_t cap = std::numeric_limits<size_t>::max();  // allocations past it fail while a page runs
    bool out_of_memory = false;                       // the page is stopped for its memory
    bool timed_out = false;                           // the page is stopped for its time
};

namespace {

// The heap's allocations carry their size in front, so the engine knows how large its heap is.
constexpr size_t kSizeHeader = alignof(std::max_align_t);

// An allocation past the cap is refused and stops the page (at the engine's next check): letting
// the engine collect garbage and try again would collect the whole heap at every allocation from
// then on.
bool within_cap(HeapAccount& account, size_t growth) {
    if (growth <= account.cap - std::min(account.cap, account.bytes)) return true;
    account.out_of_memory = true;
    return false;
}

void* counted_alloc(void* udata, duk_size_t size) {
    if (size == 0) return nullptr;
    auto& account = *static_cast<HeapAccount*>(udata);
    if (!within_cap(account, size)) return nullptr;
    auto* block = static_cast<char*>(std::malloc(size + kSizeHeader));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    account.bytes += size;
    return block + kSizeHeader;
}

void counted_free(void* udata, void* ptr) {
    if (!ptr) return;
    char* block = static_cast<char*>(ptr) - kSizeHeader;
    static_cast<HeapAccount*>(udata)->bytes -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

void* counted_realloc(void* udata, void* ptr, duk_size_t size) {
    if (!ptr) return counted_alloc(udata, size);
    if (size == 0) {
        counted_free(udata, ptr);
        return nullptr;
    }
    auto& account = *static_cast<HeapAccount*>(udata);
    char* block = static_cast<char*>(ptr) - kSizeHeader;
    size_t old = *reinterpret_cast<size_t*>(block);
    if (size > old && !within_cap(account, size - old)) return nullptr;
    auto* moved = static_cast<char*>(std::realloc(block, size + kSizeHeader));
    if (!moved) return nullptr;
    *reinterpret_cast<size_t*>(moved) = size;
    account.bytes += size;
    account.bytes -= old;
    return moved + kSizeHeader;
}

// The page running on this thread: its text runs and the response they go to.
struct RunningPage {
    const std::vector<PreparedText>* texts = nullptr;
    Response* writer = nullptr;
    const automation::Object* response = nullptr;  // writer's object, as the page sees it
};
thread_local RunningPage running_page;

// Sets the running page for one run, and gives back the one it interrupted.
class RunningPageScope {
public:
    explicit RunningPageScope(RunningPage page) : outer_(running_page) { running_page = page; }
    ~RunningPageScope() { running_page = outer_; }
    RunningPageScope(const RunningPageScope&) = delete;
    RunningPageScope& operator=(const RunningPageScope&) = delete;

private:
    RunningPage outer_;
};

constexpr const char* kPageTextKey = "pageText";
constexpr const char* kPageWriteKey = "pageWrite";
constexpr const char* kPageWriteOfKey = "pageWriteOf";

// __pageText(k): writes the running page's text run k.
duk_ret_t write_page_text(duk_context* ctx) {
    const duk_int_t k = duk_require_int(ctx, 0);
    const RunningPage& page = running_page;
    if (!page.texts || !page.writer || k < 0 || static_cast<size_t>(k) >= page.texts->size()) return 0;
    bool failed = false;
    try {
        page.writer->WritePrepared((*page.texts)[static_cast<size_t>(k)]);
    } catch (...) {
        failed = true;  // out of memory; raised below, outside the handler
    }
    if (failed) return duk_error(ctx, DUK_ERR_ERROR, "out of memory writing the page");
    return 0;
}

// __pageWrite(...): what <%= ... %> calls while Response is the page's own: Response.Write(...)
// straight into the running page's response.
duk_ret_t write_page_value(duk_context* ctx) {
    const RunningPage& page = running_page;
    if (!page.writer || !page.response) return 0;
    return js::write_to_response(ctx, *page.writer, *page.response);
}

// __pageWriteOf(Response): what <%= ... %> calls once the page has given Response another value:
// its Write bound to it, which is what Response.Write(...) calls.
duk_ret_t write_function_of(duk_context* ctx) {
    duk_get_prop_string(ctx, 0, "Write");
    if (!duk_is_callable(ctx, -1)) return 1;
    duk_push_string(ctx, "bind");
    duk_dup(ctx, 0);
    duk_call_prop(ctx, -3, 1);
    return 1;
}

}  // namespace

JsEngine::JsEngine()
    : account_(std::make_unique<HeapAccount>()),
      ctx_(duk_create_heap(counted_alloc, counted_realloc, counted_free, account_.get(), fatal)) {
    if (!ctx_) fatal(nullptr, "cannot create a heap");
    js::install(ctx_);
    duk_push_global_stash(ctx_);
    duk_push_c_function(ctx_, write_page_text, 1);
    duk_put_prop_string(ctx_, -2, kPageTextKey);
    duk_push_c_function(ctx_, write_page_value, DUK_VARARGS);
    duk_put_prop_string(ctx_, -2, kPageWriteKey);
    duk_push_c_function(ctx_, write_function_of, 1);
    duk_put_prop_string(ctx_, -2, kPageWriteOfKey);
    duk_pop(ctx_);
}

JsEngine::~JsEngine() {
    duk_destroy_heap(ctx_);
}

size_t JsEngine::heap_bytes() const {
    return account_->bytes;
}

JsEngine& JsEngine::this_thread() {
    thread_local JsEngine engine;
    return engine;
}

void JsEngine::stopped_by_limit(PageFailure& failure, const std::string& label, const HeapAccount& account,
                                std::chrono::seconds time_limit, size_t memory_limit) {
    if (!account.timed_out && !account.out_of_memory) return;
    std::string what;
    if (account.out_of_memory) {
        failure.number = automation::err::OutOfMemory;
        what = "its memory limit of " + std::to_string(memory_limit >> 20) + " MiB";
    } else {
        failure.number = automation::err::ScriptTimedOut;
        what = "its time limit of " + std::to_string(time_limit.count()) + " s";
    }
    failure.description = u"the page was stopped: it ran past " + automation::from_utf8(what) +
                          (account.out_of_memory ? u"" : u" (Server.ScriptTimeout)");
    failure.source.clear();
    std::fprintf(stderr, "tamberlo257: page %s stopped (in %s, line %d): it ran past %s\n", label.c_str(),
                 failure.file.c_str(), failure.line, what.c_str());
}

void JsEngine::locate(PageFailure& failure, const Compiled& entry) {
    if (failure.line <= 0) return;
    LineOrigin origin = entry.origins.origin(failure.line);
    failure.file = entry.origins.files[static_cast<size_t>(origin.file)];
    failure.line = origin.line;
}

void JsEngine::compile(std::string_view page_text, const std::string& label, const PagePlace& place, Compiled& entry) {
    entry.origins = expand_includes(page_text, label, place);
    try {
        entry.page = compile_page(entry.origins.text);
    } catch (PageError& e) {
        locate(e.failure(), entry);
        throw;
    }
    entry.origins.text = std::string();
    if (entry.stash_key.empty()) entry.stash_key = "page" + std::to_string(next_key_++);
    duk_push_global_stash(ctx_);
    duk_push_lstring(ctx_, label.data(), label.size());
    if (duk_pcompile_lstring_filename(ctx_, DUK_COMPILE_FUNCTION, entry.page.source.data(), entry.page.source.size())) {
        PageFailure f = failure_of(ctx_, label, entry.page);
        duk_pop_2(ctx_);
        locate(f, entry);
        throw PageError(std::move(f));
    }
    duk_put_prop_string(ctx_, -2, entry.stash_key.c_str());
    duk_pop(ctx_);
}

void JsEngine::run(const Compiled& entry, const std::string& label, const PageObjects& objects) {
    duk_push_global_stash(ctx_);
    duk_get_prop_string(ctx_, -1, entry.stash_key.c_str());
    duk_remove(ctx_, -2);
    const size_t page_objects = js::page_objects_mark();
    js::push_page_object(ctx_, objects.server);
    js::push_page_object(ctx_, objects.request);
    js::push_page_object(ctx_, objects.response);
    const duk_idx_t response = duk_get_top_index(ctx_);
    js::push_stash_value(ctx_, kPageTextKey);
    js::push_page_object(ctx_, objects.session);
    js::push_page_object(ctx_, objects.application);
    js::push_stash_value(ctx_, kPageWriteKey);
    duk_dup(ctx_, response);  // __pageResponse: the value Response starts with
    js::push_stash_value(ctx_, kPageWriteOfKey);
    RunningPageScope running({&entry.page.texts, objects.writer, &objects.response});
    HeapAccount& account = *account_;
    const size_t memory_limit = default_page_limits().memory_bytes;
    account.cap = account.bytes + memory_limit;
    start_page_clock();
    const bool threw = duk_pcall(ctx_, 9) != DUK_EXEC_SUCCESS;
    const bool ended = threw && js::is_end_marker(ctx_, -1);
    const std::chrono::seconds time_limit = page_script_timeout();
    stop_page_clock();
    account.cap = std::numeric_limits<size_t>::max();
    std::optional<PageFailure> failure;
    // A page stopped for a limit has failed even when it caught the engine's error and ended.
    if ((threw && !ended) || account.timed_out || account.out_of_memory) {
        failure = threw && !ended ? failure_of(ctx_, label, entry.page) : PageFailure{0, {}, {}, label, 0};
        locate(*failure, entry);
        stopped_by_limit(*failure, label, account, time_limit, memory_limit);
    }
    account.timed_out = account.out_of_memory = false;
    duk_pop(ctx_);
    // Functions a page declares close over its scope, which holds them in turn; reference counting
    // cannot free such cycles. The page's objects end here all the same; the JavaScript values
    // left in cycles go with the engine's own periodic collection, and with a full one here
    // should the heap ever grow well past its size after the last one, not after every page.
    js::end_page_objects(page_objects);
    js::end_request_objects();
    if (account.bytes > std::max(kCollectFloor, 2 * bytes_after_collect_)) {
        duk_gc(ctx_, 0);
        bytes_after_collect_ = account.bytes;
    }
    if (failure) throw PageError(std::move(*failure));
}

void JsEngine::run_file(const std::filesystem::path& file, const std::string& label, const PagePlace& place,
                        const PageObjects& objects) {
    // One stat for both the modification time and the size that tell a changed page.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) throw file_not_found(label);
    const auto mtime = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    const auto size = static_cast<uintmax_t>(info.st_size);
    Compiled& entry = cache_[file.string()];
    bool changed = entry.stash_key.empty() || entry.mtime != mtime || entry.size != size;
    for (size_t i = 0; i < entry.origins.included.size() && !changed; ++i)
        changed = stamp_of(entry.origins.included[i].path) != entry.origins.included[i];
    if (changed) {
        std::optional<std::string> text = base::read_file_contents(file);
        if (!text) throw file_not_found(label);
        entry.mtime = {};  // a failed compilation is tried again next time
        compile(*text, label, place, entry);
        entry.mtime = mtime;
        entry.size = size;
    }
    run(entry, label, objects);
}

void JsEngine::run_text(std::string_view page, const std::string& label, const PagePlace& place,
                        const PageObjects& objects) {
    Compiled entry;
    compile(page, label, place, entry);
    run(entry, label, objects);
    duk_push_global_stash(ctx_);
    duk_del_prop_string(ctx_, -1, entry.stash_key.c_str());
    duk_pop(ctx_);
}

}  // namespace host

// Duktape's execution-timeout check (configured in cmake/duktape.cmake), called every so many
// instructions with the heap's udata: true stops the running page, and keeps stopping it until it
// has left the engine.
extern "C" int tamberlo257_duk_timed_out(void* udata) {
    auto& account = *static_cast<host::HeapAccount*>(udata);
    if (!account.timed_out && !account.out_of_memory && std::chrono::steady_clock::now() > host::page_deadline())
        account.timed_out = true;
    return account.timed_out || account.out_of_memory;
}
