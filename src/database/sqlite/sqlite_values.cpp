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

// Cells are read through the statement's own value of the column (sqlite3_column_value): one call
// finds the cell, and reading its type and content then costs no further look-up per call. The
// sessions use each connection from one thread only, so the value needs no mutex of its own.

// The text of a cell into v, reusing the buffer of the text v holds (the previous row's). Text all
// in ASCII, nearly every cell, is widened from the file's UTF-8 as it is; any other text takes
// SQLite's own UTF-16 conversion, so every text reads exactly as SQLite converts it.
void read_text(sqlite3_value* cell, bool utf8_file, Variant& v) {
    if (!v.is_string()) v.storage().emplace<std::u16string>();
    std::u16string& out = v.as_string();
    if (utf8_file) {
        auto p = reinterpret_cast<const char*>(sqlite3_value_text(cell));
        const std::string_view text(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(cell)));
        if (automation::assign_if_ascii(out, text)) return;
    }
    auto p = static_cast<const char16_t*>(sqlite3_value_text16(cell));
    out.assign(p ? p : u"", static_cast<size_t>(sqlite3_value_bytes16(cell)) / 2);
}

// A cell stored as anything but text, as it is stored.
Variant dynamic_value(sqlite3_value* cell, int storage) {
    switch (storage) {
        case SQLITE_INTEGER: return whole_number(sqlite3_value_int64(cell));
        case SQLITE_FLOAT: return Variant(sqlite3_value_double(cell));
        case SQLITE_BLOB: {
            auto p = static_cast<const char*>(sqlite3_value_blob(cell));
            return Variant(
                automation::from_utf8(std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(cell)))));
        }
        default: return Variant::null();
    }
}

// A cell stored as anything but text, as the Variant its column's kind gives.
Variant stored_value(sqlite3_value* cell, ColumnKind kind, int storage) {
    switch (kind) {
        case ColumnKind::Long:
            if (storage == SQLITE_INTEGER) return whole_number(sqlite3_value_int64(cell));
            break;
        case ColumnKind::Integer:
            if (storage == SQLITE_INTEGER) {
                const int64_t v = sqlite3_value_int64(cell);
                if (v >= -32768 && v <= 32767) return Variant(static_cast<int16_t>(v));
            }
            break;
        case ColumnKind::Byte:
            if (storage == SQLITE_INTEGER) {
                const int64_t v = sqlite3_value_int64(cell);
                if (v >= 0 && v <= 255) return Variant(static_cast<uint8_t>(v));
            }
            break;
        case ColumnKind::Boolean:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return Variant(sqlite3_value_double(cell) != 0);
            break;
        case ColumnKind::Double:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return Variant(sqlite3_value_double(cell));
            break;
        case ColumnKind::Text:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
                return Variant(automation::CStr(dynamic_value(cell, storage)));
            break;
        case ColumnKind::Date:
        case ColumnKind::Dynamic: break;
    }
    return dynamic_value(cell, storage);
}

}  // namespace

void read_value(sqlite3_stmt* s, int i, ColumnKind kind, bool utf8_file, Variant& out) {
    sqlite3_value* cell = sqlite3_column_value(s, i);
    const int storage = sqlite3_value_type(cell);
    if (storage != SQLITE_TEXT) {
        out = stored_value(cell, kind, storage);
        return;
    }
    // Text, in a column of any kind: read in place; in a date column a date when it reads as one
    // (otherwise shown as it is stored).
    read_text(cell, utf8_file, out);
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
