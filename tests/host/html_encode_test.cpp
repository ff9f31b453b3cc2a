// The page's HTML encoder: the four markup characters anywhere in and around the blocks the
// scanner reads; every other character, control or not, ASCII or not, is copied.
#include <gtest/gtest.h>

#include "host/server_object.h"

TEST(PageHtmlEncode, MarkupAnywhereOtherCharactersAsTheyAre) {
    const std::pair<std::u16string, std::u16string> specials[] = {{u"<", u"&lt;"},
                                                                  {u">", u"&gt;"},
                                                                  {u"&", u"&amp;"},
                                                                  {u"\"", u"&quot;"},
                                                                  {u"\n\u00E9\u0416\u20AC'", u"\n\u00E9\u0416\u20AC'"}};
    for (size_t length : {0u, 7u, 8u, 9u, 16u, 17u})
        for (const auto& [special, encoded] : specials)
            for (size_t at = 0; at <= length; ++at) {
                std::u16string plain(length, u'y');
                std::u16string text = plain.substr(0, at) + special + plain.substr(at);
                EXPECT_EQ(host::html_encode(text), plain.substr(0, at) + encoded + plain.substr(at))
                    << length << " " << at;
            }
    EXPECT_EQ(host::html_encode(u"<a href=\"x&y\">"), u"&lt;a href=&quot;x&amp;y&quot;&gt;");
}
