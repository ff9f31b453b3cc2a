// Runs pages on this thread's JavaScript heap. Each thread keeps its own heap and its own cache of
// compiled pages (by path, modification time and size), since a compiled function belongs to a heap.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "automation/variant.h"
#include "host/page_compiler.h"
#include "host/page_error.h"
#include "host/page_includes.h"

struct duk_hthread;

namespace host {

struct HeapAccount;

class Response;

struct PageObjects {
    automation::Object server, request, response, session, application;
    Response* writer = nullptr;  // response's own object, which the page's text runs go to
};

class JsEngine {
public:
    JsEngine();
    ~JsEngine();
    JsEngine(const JsEngine&) = delete;
    JsEngine& operator=(const JsEngine&) = delete;

    static JsEngine& this_thread();

    // Bytes the heap holds now.
    size_t heap_bytes() const;
    // Below this the heap is not collected between pages.
    static constexpr size_t kCollectFloor = 2 << 20;

    // Throws PageError for a page that cannot be read or compiled, or that fails. Response.End and
    // Response.Redirect finish a page normally. label names the page in error reports; place is
    // where its includes are found. A page is compiled again when it or a file it includes changed.
    void run_file(const std::filesystem::path& file, const std::string& label, const PagePlace& place,
                  const PageObjects& objects);
    // The same for page text (tests); label names it in error reports.
    void run_text(std::string_view page, const std::string& label, const PagePlace& place, const PageObjects& objects);

private:
    struct Compiled {
        std::chrono::nanoseconds mtime{};  // of the page file, since the epoch
        uintmax_t size = 0;
        CompiledPage page;
        PageSource origins;  // without its text: the files and lines the source came from
        std::string stash_key;
    };
    // Compiles the page into the heap, stores the function in the stash under entry.stash_key.
    void compile(std::string_view page_text, const std::string& label, const PagePlace& place, Compiled& entry);
    // A page stopped for its time or memory: the failure says so, and the log names the page.
    static void stopped_by_limit(PageFailure& failure, const std::string& label, const HeapAccount& account,
                                 std::chrono::seconds time_limit, size_t memory_limit);
    // Names the file and line of the page or include where a failure at a source line happened.
    static void locate(PageFailure& failure, const Compiled& entry);
    void run(const Compiled& entry, const std::string& label, const PageObjects& objects);

    std::unique_ptr<HeapAccount> account_;  // the heap's bytes and the running page's limits
    size_t bytes_after_collect_ = 0;
    duk_hthread* ctx_;
    std::unordered_map<std::string, Compiled> cache_;
    unsigned next_key_ = 0;
};

}  // namespace host
