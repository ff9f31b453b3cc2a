#include "shared/text_helpers.h"

#include <gtest/gtest.h>

#include "automation/convert.h"
#include "automation/dictionary.h"
#include "automation/error.h"
#include "shared/database/database.h"
#include "shared/db_helpers.h"
#include "shared/module_state.h"
#include "support/test_database.h"

using automation::Variant;
using namespace shared;

namespace {

TEST(HtmlEncode, EncodesMarkupControlAndHighCodes) {
    EXPECT_EQ(HTMLEncode(u"a <b> & \"c\" d"), u"a &lt;b&gt; &amp; &quot;c&quot; d");
    EXPECT_EQ(HTMLEncode(u"\r\n\t"), u"&#13;&#10;&#9;");
    EXPECT_EQ(HTMLEncode(u"é€"), u"&#233;&#128;");
    EXPECT_EQ(HTMLEncode(u"x\u00C2\u00A0y"), u"x y");
    EXPECT_EQ(HTMLEncode(u"Жк 'it'"), u"Жк 'it'");  // no single-byte form: left as it is
}

// The encoder copies runs in blocks of eight characters; every position of a special character in
// and around a block, and texts of every length up to a few blocks, must give what encoding one
// character at a time gives.
TEST(HtmlEncode, RunsGiveWhatOneCharacterAtATimeGives) {
    auto one_at_a_time = [](std::u16string_view text) {
        std::u16string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'\u00C2' && i + 1 < text.size() && text[i + 1] == u'\u00A0') {
                out += u' ';
                ++i;
                continue;
            }
            out += HTMLEncode(text.substr(i, 1));
        }
        return out;
    };
    const std::u16string specials[] = {u"<",      u"&",      u"\"",           u">",      u"\n",    u"\u00E9", u"\u20AC",
                                       u"\u0416", u"\u007F", u"\u00C2\u00A0", u"\u00C2", u"\u00A0"};
    for (size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u}) {
        std::u16string plain(length, u'x');
        EXPECT_EQ(HTMLEncode(plain), plain);
        for (const std::u16string& special : specials)
            for (size_t at = 0; at <= length; ++at) {
                std::u16string text = plain.substr(0, at) + special + plain.substr(at);
                EXPECT_EQ(HTMLEncode(text), one_at_a_time(text)) << length << " " << at;
            }
    }
}

TEST(HtmlEncode, SixteenBitLimit) {
    EXPECT_EQ(HTMLEncode(std::u16string(32767, u'a')).size(), 32767u);
    try {
        HTMLEncode(std::u16string(32768, u'a'));
        FAIL() << "no error";
    } catch (const automation::Error& e) {
        EXPECT_EQ(e.number(), automation::err::Overflow);
    }
    // The limit counts the text after a misread no-break space became one blank.
    EXPECT_EQ(HTMLEncode(std::u16string(32766, u'a') + u"\u00C2\u00A0").size(), 32767u);
    try {
        HTMLEncode(std::u16string(32767, u'a') + u"\u00C2\u00A0");
        FAIL() << "no error";
    } catch (const automation::Error& e) {
        EXPECT_EQ(e.number(), automation::err::Overflow);
    }
}

TEST(SqlQuote, DoublesApostrophes) {
    EXPECT_EQ(SqlQuote(u"O'Brien's"), u"O''Brien''s");
    EXPECT_EQ(SqlQuote(u"plain"), u"plain");
}

class WebText : public ::testing::Test {
protected:
    void SetUp() override {
        db_.exec(
            u"INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES "
            u"('General', 'Name', 1, 'Your name'), ('General', 'Blank', 1, '[/BLANK]'), "
            u"('General', 'Spaces', 1, '   '), ('General', 'Var', 1, 'Hello [/VAR]'), "
            u"('Lookup', 'O''Neil', 1, 'Irish')");
        module_state().TextID = 1;
    }
    void label_mode(const char16_t* only_ip = nullptr) {
        db_.exec(u"INSERT INTO web_config (global_config, setting) VALUES ('globalShowLabel', 'true')");
        if (only_ip) {
            db_.exec(u"INSERT INTO web_config (global_config, setting) VALUES ('globalLabelsMyIPOnly', 'true')");
            db_.exec(u"INSERT INTO web_config (global_config, setting) VALUES ('globalLablesIPAddress', '" +
                     std::u16string(only_ip) + u"')");
        }
    }
    int32_t rows(const char16_t* label) {
        return automation::CLng(
            db_.value(u"SELECT count(*) FROM web_text WHERE web_text_label = '" + std::u16string(label) + u"'"));
    }
    test_support::TestDatabase db_;
};

TEST_F(WebText, WordingDefaultsAndBlank) {
    EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"Your name"));
    EXPECT_EQ(GetWebText(u"General", u"Blank", u"d"), Variant(u""));
    EXPECT_EQ(GetWebText(u"General", u"Spaces", u"d"), Variant(u"d"));
    EXPECT_EQ(GetWebText(u"General", u"Missing", u"d"), Variant(u"d"));
    EXPECT_EQ(GetWebText(u"Lookup", u"O'Neil", u"d"), Variant(u"Irish"));  // key with an apostrophe
    EXPECT_EQ(rows(u"Missing"), 0);
}

TEST_F(WebText, DictionaryIsUsedBeforeTheTable) {
    auto dict = std::make_shared<automation::Dictionary>();
    dict->Add(Variant(u"GeneralName1"), Variant(u"From page"));
    dict->Add(Variant(u"GeneralNull1"), Variant::null());
    dict->Add(Variant(u"GeneralEmpty1"), Variant());
    module_state().show_text = dict;
    EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"From page"));
    EXPECT_EQ(GetWebText(u"General", u"Null", u"d"), Variant(u"d"));
    EXPECT_EQ(GetWebText(u"General", u"Empty", u"d"), Variant(u"d"));
    EXPECT_EQ(GetWebText(u"General", u"Blank", u"d"), Variant(u""));  // not in it: read from the table
}

TEST_F(WebText, LabelModeShowsKeysAndRegistersMissingLabelsOnce) {
    label_mode();
    EXPECT_EQ(GetWebText(u"General", u"Missing", u"d"), Variant(u"(General/Missing)d"));
    EXPECT_EQ(GetWebText(u"General", u"Missing", u"d"), Variant(u"(General/Missing)d"));
    EXPECT_EQ(rows(u"Missing"), 1);
    EXPECT_EQ(automation::CLng(db_.value(u"SELECT text_id FROM web_text WHERE web_text_label = 'Missing'")), 1);
    EXPECT_EQ(GetWebText(u"General", u"Var", u"d"),
              Variant(u"(General/Var)Hello <i>(var)</i><u>[/VAR]</u><br><b><i> VAR available</i></b>"));
    EXPECT_EQ(GetWebText(u"Lookup", u"It's", u"d"), Variant(u"(Lookup/It's)d"));
    EXPECT_EQ(rows(u"It''s"), 1);
}

TEST_F(WebText, LabelModeOnlyForTheConfiguredAddress) {
    label_mode(u"10.0.0.1");
    module_state().RemoteHostIP = u"10.0.0.2";
    EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"Your name"));
    module_state().RemoteHostIP = u" 10.0.0.1 ";
    EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"(General/Name)Your name"));
}

TEST_F(WebText, LabelModeSettingsReadOncePerScope) {
    label_mode();
    auto statements_of = [](auto&& fn) {
        const uint64_t before = db::statements_run();
        fn();
        return db::statements_run() - before;
    };
    const uint64_t alone = statements_of([] { GetWebText(u"General", u"Name", u"d"); });
    uint64_t twice = 0;
    {
        LabelModeOnce once;
        twice = statements_of([] {
            EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"(General/Name)Your name"));
            LabelModeOnce nested;  // an inner scope keeps the outer one's reading
            EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"(General/Name)Your name"));
        });
    }
    // The second label ran no query for the two label-mode settings; both read their wording.
    EXPECT_EQ(twice, alone + (alone - 2));
    // Outside the scope the settings are read again: a changed setting counts at once.
    db_.exec(u"UPDATE web_config SET setting = 'false' WHERE global_config = 'globalShowLabel'");
    EXPECT_EQ(GetWebText(u"General", u"Name", u"d"), Variant(u"Your name"));
}

}  // namespace
