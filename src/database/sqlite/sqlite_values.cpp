#include "database/sqlite/sqlite_values.h"

#include "automation/convert.h"
#include "automation/strings.h"
#include "database/column_types.h"
#include "database/datetime_text.h"

namespace db::sqlite {

using automation::Variant;

ColumnKind column_kind(const char* declared) {
    const std::u16string t = base_type_name(declared);
    if (t.empty()) return ColumnKind::Dynamic;
    if (t == u"int" || t == u"integer") return ColumnKind::Long;
    if (t == u"smallint") return ColumnKind::Integer;
    if (t == u"tinyint") return ColumnKind::Byte;
    if (t == u"bit" || t == u"boolean") return ColumnKind::Boolean;
    if (t == u"real" || t == u"float" || t == u"double" || t == u"money" || t == u"smallmoney" || t == u"decimal" ||
        t == u"numeric")
        return ColumnKind::Double;
    if (is_datetime_type(t)) return ColumnKind::Date;
    if (is_text_type(t)) return ColumnKind::Text;
    return ColumnKind::Dynamic;
}

namespace {

// The text of a cell into v, reusing the buffer of the text v holds (the previous row's). Text all
// in ASCII, nearly every cell, is widened from the file's UTF-8 as it is; any other text takes
// SQLite's own UTF-16 conversion, so every text reads exactly as SQLite converts it.
void read_text(sqlite3_stmt* s, int i, bool utf8_file, Variant& v) {
    if (!v.is_string()) v.storage().emplace<std::u16string>();
    std::u16string& out = v.as_string();
    if (utf8_file) {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        const std::string_view text(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, i)));
        if (automation::assign_if_ascii(out, text)) return;
    }
    auto p = static_cast<const char16_t*>(sqlite3_column_text16(s, i));
    out.assign(p ? p : u"", static_cast<size_t>(sqlite3_column_bytes16(s, i)) / 2);
}

// A cell stored as anything but text, as it is stored.
Variant dynamic_value(sqlite3_stmt* s, int i, int storage) {
    switch (storage) {
        case SQLITE_INTEGER: return whole_number(sqlite3_column_int64(s, i));
        case SQLITE_FLOAT: return Variant(sqlite3_column_double(s, i));
        case SQLITE_BLOB: {
            auto p = static_cast<const char*>(sqlite3_column_blob(s, i));
            return Variant(
                automation::from_utf8(std::string_view(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, i)))));
        }
        default: return Variant::null();
    }
}

// A cell stored as anything but text, as the Variant its column's kind gives.
Variant stored_value(sqlite3_stmt* s, int i, ColumnKind kind, int storage) {
    switch (kind) {
        case ColumnKind::Long:
            if (storage == SQLITE_INTEGER) return whole_number(sqlite3_column_int64(s, i));
            break;
        case ColumnKind::Integer:
            if (storage == SQLITE_INTEGER) {
                const int64_t v = sqlite3_column_int64(s, i);
                if (v >= -32768 && v <= 32767) return Variant(static_cast<int16_t>(v));
            }
            break;
        case ColumnKind::Byte:
            if (storage == SQLITE_INTEGER) {
                const int64_t v = sqlite3_column_int64(s, i);
                if (v >= 0 && v <= 255) return Variant(static_cast<uint8_t>(v));
            }
            break;
        case ColumnKind::Boolean:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return Variant(sqlite3_column_double(s, i) != 0);
            break;
        case ColumnKind::Double:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return Variant(sqlite3_column_double(s, i));
            break;
        case ColumnKind::Text:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
                return Variant(automation::CStr(dynamic_value(s, i, storage)));
            break;
        case ColumnKind::Date:
        case ColumnKind::Dynamic: break;
    }
    return dynamic_value(s, i, storage);
}

}  // namespace

void read_value(sqlite3_stmt* s, int i, ColumnKind kind, bool utf8_file, Variant& out) {
    const int storage = sqlite3_column_type(s, i);
    if (storage != SQLITE_TEXT) {
        out = stored_value(s, i, kind, storage);
        return;
    }
    // Text, in a column of any kind: read in place; in a date column a date when it reads as one
    // (otherwise shown as it is stored).
    read_text(s, i, utf8_file, out);
    if (kind == ColumnKind::Date)
        if (auto d = parse_datetime_text(out.as_string())) out = Variant(*d);
}

int bind_value(sqlite3_stmt* s, int index, const Variant& v) {
    switch (v.type()) {
        case automation::VarType::Empty:
        case automation::VarType::Null:
        case automation::VarType::Missing: return sqlite3_bind_null(s, index);
        case automation::VarType::Boolean: return sqlite3_bind_int(s, index, v.as_bool() ? 1 : 0);
        case automation::VarType::Byte: return sqlite3_bind_int(s, index, v.as_byte());
        case automation::VarType::Integer: return sqlite3_bind_int(s, index, v.as_integer());
        case automation::VarType::Long: return sqlite3_bind_int(s, index, v.as_long());
        case automation::VarType::Double: return sqlite3_bind_double(s, index, v.as_double());
        case automation::VarType::Date: {
            const std::u16string text = format_stored_datetime(v.as_date());
            return sqlite3_bind_text16(s, index, text.data(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
        }
        case automation::VarType::String:
            return sqlite3_bind_text16(s, index, v.as_string().data(), static_cast<int>(v.as_string().size() * 2),
                                       SQLITE_TRANSIENT);
        case automation::VarType::Object: {
            const std::u16string text = automation::CStr(v);
            return sqlite3_bind_text16(s, index, text.data(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
        }
    }
    return SQLITE_MISUSE;
}

}  // namespace db::sqlite
