#include "host/page_compiler.h"

#include <algorithm>
#include <string>

#include "host/js_strings.h"
#include "host/page_error.h"

namespace host {

namespace {

// Builds the source and keeps, for each source line, the page line it came from.
class Emitter {
public:
    Emitter() { lines_.push_back(1); }

    // Code copied from the page: its line breaks are the page's.
    void page_code(std::string_view code) {
        for (char c : code) {
            out_ += c;
            if (c == '\n') lines_.push_back(++page_line_);
        }
    }
    // Generated text on the current line.
    void generated(std::string_view text) { out_ += text; }
    // A line break of the generated source only.
    void generated_break() {
        out_ += '\n';
        lines_.push_back(page_line_);
    }
    // Advances the page line past text that was written as a literal.
    void skip_page_text(std::string_view text) {
        int breaks = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        page_line_ += breaks;
        if (breaks > 0) generated_break();
    }
    int page_line() const { return page_line_; }

    // A text run of the page: written by index from the texts kept beside the source.
    void text(std::string_view page_text) {
        out_ += "__pageText(" + std::to_string(texts_.size()) + ");";
        texts_.emplace_back(from_engine(page_text));
    }

    CompiledPage finish() { return {std::move(out_), std::move(lines_), std::move(texts_)}; }

private:
    std::string out_;
    std::vector<int> lines_;
    std::vector<PreparedText> texts_;
    int page_line_ = 1;
};

// An expression without the blanks and semicolons that would end the Write call early.
std::string_view expression_of(std::string_view code) {
    while (!code.empty() && (code.back() == ';' || code.back() == ' ' || code.back() == '\t' || code.back() == '\r' ||
                             code.back() == '\n'))
        code.remove_suffix(1);
    return code;
}

}  // namespace

int CompiledPage::page_line(int source_line) const {
    if (page_lines.empty()) return 0;
    if (source_line < 1) return page_lines.front();
    size_t index = std::min(static_cast<size_t>(source_line - 1), page_lines.size() - 1);
    return page_lines[index];
}

CompiledPage compile_page(std::string_view page) {
    Emitter e;
    e.generated(
        "function (Server, Request, Response, __pageText, Session, Application, __pageWrite, __pageResponse, "
        "__pageWriteOf) {");
    e.generated_break();
    size_t at = 0;
    while (at < page.size()) {
        size_t open = page.find("<%", at);
        std::string_view text = page.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at);
        if (!text.empty()) {
            e.text(text);
            e.skip_page_text(text);
        }
        if (open == std::string_view::npos) break;
        size_t close = page.find("%>", open + 2);
        if (close == std::string_view::npos)
            throw PageError(
                {automation::err::ScriptSyntaxError, u"'<%' without a closing '%>'", {}, {}, e.page_line()});
        std::string_view inner = page.substr(open + 2, close - open - 2);
        if (!inner.empty() && inner.front() == '=') {
            inner.remove_prefix(1);
            // Led by a word, as Response.Write(...) was: a statement before it that ends without a
            // semicolon still ends there, and it still is the body of an if or a loop before it.
            e.generated("void (Response === __pageResponse ? __pageWrite : __pageWriteOf(Response))(");
            e.page_code(expression_of(inner));
            e.generated(");");
            // Line breaks trimmed off the end of the expression still count on the page.
            e.skip_page_text(inner.substr(expression_of(inner).size()));
        } else if (!inner.empty() && inner.front() == '@') {
            e.skip_page_text(inner);
        } else {
            e.page_code(inner);
            e.generated_break();
        }
        at = close + 2;
    }
    e.generated_break();
    e.generated("}");
    return e.finish();
}

}  // namespace host
